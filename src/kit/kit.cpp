#include "kit/kit.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particles.h"
#include "engine/anim/tween.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/particle_graphic.h"

namespace kit {

namespace {
struct Hooks {
  TextBinder binder;
  std::function<void()> click;
  engine::Lifetime lifetime;
};
engine::RunLocal<Hooks> hooks;

// Art addresses name files under assets/art; emoji and other text are drawn as type.
bool IsArt(std::string_view icon) { return icon.find('/') != std::string_view::npos; }

float AutoRadius(Vec2 size, float radius) {
  if (radius >= 0) return radius;
  return std::min(48.f, std::min(size.x, size.y) * Roundness);
}

engine::ShapeStyle SlabShape(Tone tone, const SlabStyle& s, Vec2 size) {
  engine::ShapeStyle style;
  style.face = tone.face;
  style.faceBottom = Lerp(tone.face, tone.lip, 0.18f);
  style.radius = AutoRadius(size, s.radius);
  style.lipColor = tone.lip;
  style.lip = s.lip;
  style.gloss = s.gloss;
  style.shadowColor = s.shadow ? Shadow : Color{0, 0, 0, 0};
  style.shadowBlur = s.shadow ? 14 : 0;
  style.shadowOffset = {0, -10};
  return style;
}

Color TextColour(const TextStyle& s) {
  if (s.color) return *s.color;
  return s.on == On::Cream ? Ink : White;
}

void Style(engine::Label& label, const TextStyle& s) {
  label.size = s.size;
  label.color = TextColour(s);
  label.align = s.align;
  label.wrap = s.wrap;
  label.shrinkToFit = true;
  label.minSize = std::min(s.size, type::Small * 0.75f);
  // A title shrunk much below its size no longer reads as one: past this it takes two lines where it has room.
  label.wrapBelow = kReadableShare;
  if (s.on == On::Colour) {
    label.outline = std::max(3.f, s.size * 0.08f);
    label.outlineColor = Ink.WithAlpha(0.55f);
    label.shadowColor = Ink.WithAlpha(0.35f);
    label.shadowOffset = {0, -s.size * 0.06f};
  }
  label.raycastTarget = false;
}
}  // namespace

// --- placement ------------------------------------------------------------------------------------------------

Node& Fill(Node& parent, std::string name, float inset) {
  Node& n = parent.AddChild(std::move(name));
  n.anchorMin = {0, 0};
  n.anchorMax = {1, 1};
  n.size = {-2 * inset, -2 * inset};
  n.position = {0, 0};
  return n;
}

Node& Place(Node& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset) {
  Node& n = parent.AddChild(std::move(name));
  n.anchorMin = n.anchorMax = anchor;
  n.pivot = anchor;
  n.size = size;
  n.position = offset;
  return n;
}

Node& CanvasRoot(std::string name, int sortOrder) {
  Node& root = Node::Create(std::move(name));
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = sortOrder;
  return root;
}

// --- surfaces -------------------------------------------------------------------------------------------------

engine::ShapeGraphic& Slab(Node& node, Tone tone, SlabStyle style) {
  auto& shape = node.GetOrAdd<engine::ShapeGraphic>();
  shape.style = SlabShape(tone, style, node.LocalRect().Size());
  return shape;
}

engine::ShapeGraphic& Card(Node& node) {
  auto& shape = node.GetOrAdd<engine::ShapeGraphic>();
  engine::ShapeStyle& s = shape.style;
  s.face = Cream;
  s.faceBottom = Color::Hex(0xFBEFD9);
  s.radius = 56;
  s.lipColor = CreamLip;
  s.lip = 18;
  s.gloss = 0;
  s.shadowColor = Shadow;
  s.shadowBlur = 28;
  s.shadowOffset = {0, -16};
  return shape;
}

engine::ShapeGraphic& Inset(Node& node, Color color) {
  auto& shape = node.GetOrAdd<engine::ShapeGraphic>();
  shape.style = {};
  shape.style.face = color;
  shape.style.radius = 32;
  shape.style.shadowColor = {0, 0, 0, 0};
  shape.raycastTarget = false;
  return shape;
}

Node& TopBand(Node& page, float height, float above) {
  Node& band = Place(page, "TopBand", {0.5f, 1}, {0, height + above}, {0, above});
  band.anchorMin.x = 0;
  band.anchorMax.x = 1;
  band.pivot = {0.5f, 1};
  auto& backing = band.Add<engine::ShapeGraphic>();
  backing.style.face = Teal.lip.WithAlpha(0.85f);  // as the bottom bars
  backing.style.radius = 0;
  backing.style.shadowColor = {0, 0, 0, 0};
  return band;
}

engine::Image& Picture(Node& node, std::string_view address) {
  auto& image = node.GetOrAdd<engine::Image>();
  image.SetSprite(std::string(address));
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

engine::Image& Scenery(Node& node, std::string_view address) {
  auto& image = Picture(node, address);
  image.preserveAspect = false;
  image.cover = true;
  return image;
}

// --- type -----------------------------------------------------------------------------------------------------

void ReadingOrder::OnStart() {
  if (!engine::IsRightToLeft(engine::TextLanguage())) return;
  // A grid places its cells itself: each of its rows fills from the reading side.
  if (auto* grid = GetNode().Get<engine::GridLayout>()) {
    grid->rightToLeft = true;
    grid->Rebuild();
    return;
  }
  // So does a row: its parts run from the right end, and a row kept to one end keeps to the other.
  if (auto* row = GetNode().Get<engine::LinearLayout>(); row && !row->Vertical()) {
    row->reverse = !row->reverse;
    if (row->mainAlign != engine::Align::Center)
      row->mainAlign = row->mainAlign == engine::Align::Start ? engine::Align::End : engine::Align::Start;
    std::swap(row->padding.left, row->padding.right);
    row->Rebuild();
    return;
  }
  for (const auto& child : GetNode().Children()) {
    Node& part = *child;
    const float min = part.anchorMin.x, max = part.anchorMax.x;
    part.anchorMin.x = 1 - max;
    part.anchorMax.x = 1 - min;
    part.pivot.x = 1 - part.pivot.x;
    part.position.x = -part.position.x;
    part.rotation = -part.rotation;  // a part tilted towards one side tilts towards the other
    // A text kept to one side of its box keeps to the mirrored side: a label that ends where its value begins
    // still does once the two have traded places.
    if (auto* label = part.Get<engine::Label>()) label->TurnForRightToLeft();
    // A picture filled across (a bar's fill) fills from the other end.
    if (auto* image = part.Get<engine::Image>();
        image && image->mode == engine::Image::Mode::Filled && image->fillMethod == engine::FillMethod::Horizontal)
      image->fillReverse = !image->fillReverse;
  }
}

namespace {
// The parts that share their size with every other of their kind, wherever they stand.
std::vector<OneSize*>& Everywhere() {
  static std::vector<OneSize*> parts;
  return parts;
}
}  // namespace

OneSize::~OneSize() { std::erase(Everywhere(), this); }

void OneSize::Update() {
  engine::Label* mine = label.Get();
  if (engine::Label* other = otherLook.Get(); other && (!mine || !mine->GetNode().ActiveInHierarchy())) mine = other;
  if (!mine) return;
  bool shown = mine->GetNode().ActiveInHierarchy() && !mine->Text().empty();
  // Spread over a list, a part whose row the list has put away is faded out, not made inactive: it shows nothing,
  // and its words take no part in the size the shown ones share.
  if (everywhere)
    for (const Node* n = &mine->GetNode(); n && shown; n = n->Parent())
      if (const auto* group = n->Get<engine::CanvasGroup>(); group && group->alpha <= 0) shown = false;
  own_ = shown ? mine->OwnLayout()->FontSize() : 0;
  float shared = own_;
  if (everywhere) {
    auto& parts = Everywhere();
    if (std::find(parts.begin(), parts.end(), this) == parts.end()) parts.push_back(this);
    for (const OneSize* peer : parts)
      if (peer != this && peer->kind == kind && peer->own_ > 0 && peer->GetNode().ActiveInHierarchy() &&
          peer->GetNode().GetScene() == GetNode().GetScene())
        shared = std::min(shared, peer->own_);
  } else if (Node* row = GetNode().Parent())
    for (const auto& child : row->Children()) {
      const Node* other = child.get();
      if (other == &GetNode() || !other->ActiveInHierarchy() || (!anySize && other->size != GetNode().size)) continue;
      if (const auto* peer = other->Get<OneSize>(); peer && peer->kind == kind && peer->own_ > 0)
        shared = std::min(shared, peer->own_);
    }
  // A share of a unit is the fitting's own step: no reason to lay the text out again.
  mine->sharedSize = own_ > 0 && shared < own_ - 0.125f ? shared : 0;
}

OneSize& ShareSize(Node& part, engine::Label& label, std::string kind) {
  auto& one = part.GetOrAdd<OneSize>();
  one.label = engine::Ref<engine::Label>(&label);
  one.kind = std::move(kind);
  return one;
}

void PillFits::Update() {
  engine::Label* words = label.Alive();
  if (!words || (most <= 0 && mostHeight <= 0)) return;
  Node& pill = GetNode();
  if (least_.x < 0) least_ = pill.size;
  const std::string now = words->Text() + "|" + (words->language.empty() ? engine::TextLanguage() : words->language);
  if (now == laidOut_) return;
  laidOut_ = now;
  // The words' size with the whole room they may have, and the margins the pill keeps about its label.
  if (most > 0) pill.size.x = most;
  if (mostHeight > 0) pill.size.y = mostHeight;
  const engine::Rect box = words->GetNode().LocalRect();
  const Vec2 laid = words->OwnLayout()->Size();
  if (most > 0) pill.size.x = std::clamp(laid.x + most - box.Width(), least_.x, std::max(least_.x, most));
  // A unit over the lines' height, so that the words laid out again in it keep the lines they were found on.
  if (mostHeight > 0)
    pill.size.y = std::clamp(laid.y + 1 + mostHeight - box.Height(), least_.y, std::max(least_.y, mostHeight));
}

PillFits& FitPill(Node& pill, engine::Label& label, float most) {
  auto& fits = pill.GetOrAdd<PillFits>();
  fits.label = engine::Ref<engine::Label>(&label);
  fits.most = most;
  return fits;
}

void SetTextBinder(TextBinder binder) { hooks->binder = std::move(binder); }

engine::Label& Text(Node& node, std::string_view key, TextStyle style) {
  auto& label = node.GetOrAdd<engine::Label>();
  Style(label, style);
  // An empty key is a label that its owner fills (a count, a name): there is nothing to translate, and a binding
  // would put the empty translation back over what the owner wrote.
  if (hooks->binder && !key.empty()) {
    hooks->binder(label, std::string(key));
  } else {
    label.SetText(std::string(key));
  }
  return label;
}

engine::Label& TextChild(Node& parent, std::string_view key, TextStyle style, Vec2 size, Vec2 anchor, Vec2 offset) {
  return Text(Place(parent, std::string(key), anchor, size, offset), key, style);
}

engine::Label& Figure(Node& node, std::string text, TextStyle style) {
  auto& label = node.GetOrAdd<engine::Label>();
  Style(label, style);
  label.SetText(std::move(text));
  return label;
}

engine::Label& SlabWords(Node& slab, std::string name, std::string_view key, SlabWordsStyle style) {
  constexpr float kAboveAndBelow = 3;  // the words' room short of the face's top and the lip
  constexpr float kPastRounding = 20;  // the least air between the words and where an end starts to curve
  float ends = style.ends;
  if (const auto* face = slab.Get<engine::ShapeGraphic>())
    ends = std::max(ends, std::min(face->style.radius, slab.size.y / 2) + kPastRounding);
  Node& words = Fill(slab, std::move(name));
  words.size = {-2 * ends, -style.lip - 2 * kAboveAndBelow};
  words.position = {0, style.lip / 2};
  const TextStyle look{.size = style.size, .on = On::Colour};
  auto& label = style.translate ? Text(words, key, look) : Figure(words, std::string(key), look);
  label.wrapBelow = kTitleShare;
  label.lineSpacing = 0.9f;  // two lines of a title read as one title
  if (style.most.x > 0 || style.most.y > 0) FitPill(slab, label, style.most.x).mostHeight = style.most.y;
  return label;
}

// --- controls -------------------------------------------------------------------------------------------------

void SetClickSound(std::function<void()> play) { hooks->click = std::move(play); }

namespace {
void Sounds(engine::Button& button) {
  button.OnClick.Add(&button, [] {
    if (hooks->click) hooks->click();
  });
}

constexpr float kIconGap = 12;  // between a button's icon and its words

// The icon (emoji or art) in a square at the left of a button's content.
void AddIcon(Node& content, std::string_view icon, float size, Vec2 anchor) {
  Node& n = Place(content, "icon", anchor, {size, size});
  if (IsArt(icon)) {
    Picture(n, icon);
  } else {
    auto& l = Figure(n, std::string(icon), {.size = size * 0.82f, .on = On::Dark});
    l.outline = 0;
    l.shadowColor = {0, 0, 0, 0};
  }
}
}  // namespace

engine::Button& Button(Node& parent, std::string_view key, Tone tone, ButtonStyle style) {
  Node& node = Place(parent, std::string(key), {0.5f, 0.5f}, style.size);
  Slab(node, tone);
  auto& button = node.Add<engine::Button>();
  // The face sits above the lip: keep the words in its middle.
  Node& content = Fill(node, "content", 0);
  content.size = {-36, -28};
  content.position = {0, 6};
  Node& words = Fill(content, "label");
  auto& label = Text(words, key, {.size = style.textSize, .on = On::Colour});
  label.wrapBelow = kButtonWrapShare;
  label.lineSpacing = 0.9f;  // two lines of a button's words read as one label
  ShareSize(node, label, "button");
  if (!style.icon.empty()) {
    const float iconSize = std::min(style.size.y * 0.62f, 110.f);
    AddIcon(content, style.icon, iconSize, {0, 0.5f});
    // In a button of a full touch's height the words keep as clear of the far end as the icon is of them; a
    // smaller one has no room to spare there.
    const float end = style.size.y >= MinTouch ? kIconGap : 0;
    words.size.x -= iconSize + kIconGap + end;
    words.position.x = (iconSize + kIconGap - end) / 2;
    content.Add<ReadingOrder>();  // the icon leads the words from the side they are read from
    auto& beside = content.Add<IconBeside>();
    beside.icon = *content.Find("icon");
    beside.words = words;
    beside.above = style.iconAbove;
  }
  auto* shape = node.Get<engine::ShapeGraphic>();
  const engine::ShapeStyle live = shape->style;
  button.OnInteractableChanged.Add(&button, [shape, live, &node](bool on) {
    shape->style = on ? live : SlabShape(Slate, {}, node.LocalRect().Size());
  });
  Sounds(button);
  return button;
}

void IconBeside::Put(Way way) {
  Node* i = icon.Alive();
  Node* w = words.Alive();
  if (!i || !w || !beside_) return;
  const auto& [iconBeside, wordsBeside] = *beside_;
  const float small = iconBeside.size.y * 0.5f;
  const bool above = way == Way::Above;
  const Place iconAt = above ? Place{{0.5f, 1}, {small, small}, {}} : iconBeside;
  const Place wordsAt = way == Way::WordsOnly ? Place{{}, {0, 0}, {0, 0}}
                        : above               ? Place{{}, {0, -small}, {0, -small / 2}}
                                              : wordsBeside;
  i->anchorMin = i->anchorMax = i->pivot = iconAt.anchor;
  i->size = iconAt.size;
  i->position = iconAt.position;
  if (way == Way::WordsOnly && i->ActiveSelf()) {
    i->SetActive(false);
    hidIcon_ = true;
  } else if (way != Way::WordsOnly && hidIcon_) {
    i->SetActive(true);
    hidIcon_ = false;
  }
  w->size = wordsAt.size;  // the words keep their anchors: they span the content
  w->position = wordsAt.position;
}

IconBeside::Way IconBeside::Choose() {
  Put(Way::Beside);
  auto* label = words.Alive()->Get<engine::Label>();
  if (label->size <= 0) return Way::Beside;
  const float readable = label->size * kReadableShare;
  if (label->OwnLayout()->FontSize() >= readable) return Way::Beside;
  Put(Way::Above);
  const float above = label->OwnLayout()->FontSize();
  if (above >= readable) return Way::Above;
  Put(Way::WordsOnly);
  if (label->OwnLayout()->FontSize() > above) return Way::WordsOnly;
  Put(Way::Above);
  return Way::Above;
}

void IconBeside::Arrange() {
  Node* i = icon.Alive();
  Node* w = words.Alive();
  auto* label = w ? w->Get<engine::Label>() : nullptr;
  if (!i || !label) return;
  if (!beside_) beside_.emplace(Of(*i), Of(*w));
  const std::string now = label->Text() + "|" + std::to_string(GetNode().LocalRect().Width());
  if (now != laidOut_) {
    laidOut_ = now;
    own_ = Choose();
    if (above && own_ == Way::Beside) Put(own_ = Way::Above);
    put_ = own_;
  }
  // The buttons of this one's size beside it, under the same parent, take the arrangement the most of them needs.
  Way way = own_;
  Node* button = GetNode().Parent();
  Node* row = button ? button->Parent() : nullptr;
  if (row)
    for (const auto& child : row->Children()) {
      Node* other = child.get();
      if (other == button || !other->ActiveSelf() || other->size != button->size) continue;
      Node* content = other->Find("content");
      if (auto* peer = content ? content->Get<IconBeside>() : nullptr; peer && peer->put_)
        way = std::max(way, peer->own_);
    }
  if (put_ != way) {
    Put(way);
    put_ = way;
  }
}

engine::Button& IconButton(Node& parent, std::string_view icon, Tone tone, Vec2 size) {
  Node& node = Place(parent, std::string(icon), {0.5f, 0.5f}, size);
  Slab(node, tone, {.radius = std::min(size.x, size.y) * 0.3f, .lip = 10});
  auto& button = node.Add<engine::Button>();
  Node& content = Fill(node, "content");
  content.position = {0, 5};
  AddIcon(content, icon, std::min(size.x, size.y) * 0.66f, {0.5f, 0.5f});
  Sounds(button);
  return button;
}

engine::Button& TextButton(Node& parent, std::string_view key, Vec2 size) {
  Node& node = Place(parent, std::string(key), {0.5f, 0.5f}, size);
  auto& hit = node.Add<engine::Image>();  // an invisible surface that takes the tap
  hit.color = {1, 1, 1, 0};
  auto& button = node.Add<engine::Button>();
  // Its words keep clear of its ends, so that two such buttons side by side never read as one phrase.
  Node& words = Fill(node, "label");
  words.size.x = -2 * kTextButtonMargin;
  ShareSize(node, Text(words, key, {.size = type::Heading * 0.8f, .on = On::Cream, .color = Color::Hex(0x8A6A45)}),
            "link");
  Sounds(button);
  return button;
}

engine::Button& CloseButton(Node& parent) {
  Node& node = Place(parent, "close", {1, 1}, {MinTouch, MinTouch}, {24, 24});
  Slab(node, Coral, {.radius = MinTouch / 2, .lip = 8});
  auto& button = node.Add<engine::Button>();
  Node& glyph = Fill(node, "x");
  glyph.position = {0, 4};
  Figure(glyph, "✕", {.size = 56, .on = On::Colour});
  Sounds(button);
  // At the corner of a card under a ribbon wider than it, the button overlaps the band's right end: the title keeps
  // a gap to it, and as much from the other end, so that it stays centred.
  Node* ribbon = parent.Find("ribbon");
  Node* title = ribbon ? ribbon->Find("band/title") : nullptr;
  if (title && parent.anchorMin == parent.anchorMax && ribbon->anchorMin == ribbon->anchorMax) {
    const float overhang = (ribbon->size.x - parent.size.x) / 2;
    const float ends = overhang + MinTouch - node.position.x + kTitleGap;
    title->size.x = std::min(title->size.x, -2 * ends);
  }
  return button;
}

// --- figures --------------------------------------------------------------------------------------------------

Counter CounterPill(Node& parent, std::string_view icon, bool withPlus, Vec2 size) {
  Node& root = Place(parent, "counter", {0.5f, 0.5f}, size);
  auto& pill = root.Add<engine::ShapeGraphic>();
  pill.style.face = NightBlue.WithAlpha(0.78f);
  pill.style.radius = size.y / 2;
  pill.style.shadowColor = {0, 0, 0, 0};
  pill.raycastTarget = false;
  root.Add<ReadingOrder>();  // the picture leads its number, the plus ends the pill
  Node& iconNode = Place(root, "icon", {0, 0.5f}, {size.y * 1.15f, size.y * 1.15f}, {-size.y * 0.25f, 0});
  if (IsArt(icon)) {
    Picture(iconNode, icon);
  } else {
    Figure(iconNode, std::string(icon), {.size = size.y * 0.8f, .on = On::Dark});
  }
  // The number keeps a gap from the picture (which ends 0.9 of the height in) and, beside a plus, a wider one before
  // it (which starts 0.86 of the height before the end), so that a four-figure count does not run into the plus.
  Node& valueNode = Fill(root, "value");
  valueNode.size = {-size.y * (withPlus ? 2.02f : 1.2f), -8};
  valueNode.position = {size.y * (withPlus ? -0.01f : 0.35f), 0};
  auto& value = Figure(valueNode, "0", {.size = size.y * 0.5f, .on = On::Dark});
  Counter c{&root, &value, nullptr};
  if (withPlus) {
    Node& plusNode = Place(root, "plus", {1, 0.5f}, {size.y * 0.78f, size.y * 0.78f}, {-size.y * 0.08f, 0});
    Slab(plusNode, Leaf, {.radius = size.y * 0.39f, .lip = 5, .shadow = false});
    c.plus = &plusNode.Add<engine::Button>();
    Figure(Fill(plusNode, "glyph"), "+", {.size = size.y * 0.62f, .on = On::Colour});
    Sounds(*c.plus);
  }
  return c;
}

void FillBar(Node& fill, float amount) {
  const float a = engine::Clamp01(std::isfinite(amount) ? amount : 0.f);
  // A fill that hangs from the right (a bar in reading order, turned) grows to the left.
  if (fill.pivot.x > 0.5f)
    fill.anchorMin.x = 1 - a;
  else
    fill.anchorMax.x = a;
  fill.SetActive(a > 0);
}

void Bar::Set(float amount) const {
  if (fill) FillBar(*fill, amount);
}

Bar ProgressBar(Node& parent, Tone fillTone, Vec2 size, bool withCaption) {
  Node& root = Place(parent, "bar", {0.5f, 0.5f}, size);
  root.Add<ReadingOrder>();
  BarTrack(root, Color::Hex(0xE8D8BC), 3);
  Node& fill = root.AddChild("fill");
  fill.anchorMin = {0, 0};
  fill.anchorMax = {0, 1};
  fill.pivot = {0, 0.5f};
  fill.size = {0, -8};
  fill.position = {4, 0};
  auto& shape = fill.Add<engine::ShapeGraphic>();
  shape.style = SlabShape(fillTone, {.radius = (size.y - 8) / 2, .lip = 0, .gloss = 0.5f, .shadow = false}, size);
  shape.raycastTarget = false;
  Bar bar{&root, &fill, nullptr};
  // The count stands on the light fill as much as on the dark track.
  if (withCaption) bar.caption = &BarCaption(root);
  bar.Set(0);
  return bar;
}

engine::ShapeGraphic& BarTrack(Node& root, Color face, float edge) {
  auto& track = root.Add<engine::ShapeGraphic>();
  track.style.face = face;
  track.style.radius = root.size.y / 2;
  track.style.shadowColor = {0, 0, 0, 0};
  track.style.outline = edge;
  track.style.outlineColor = CreamLip;
  track.raycastTarget = false;
  return track;
}

engine::Label& BarCaption(Node& root, float leastEdge) {
  auto& caption = Figure(Fill(root, "caption"), "", {.size = root.size.y * 0.62f, .on = On::Colour});
  InkEdge(caption, leastEdge);
  return caption;
}

void InkEdge(engine::Label& label, float least) {
  label.outlineColor = Ink;
  label.outline = std::max(label.outline, least);
}

namespace {
// Marks a switch whose "on" end is at the left, for a language read from the right.
struct OnAtLeft : engine::Component {};
}  // namespace

float SwitchKnobX(const engine::Toggle& toggle, bool on) {
  const Node& node = toggle.GetNode();
  const bool right = on != (node.Get<OnAtLeft>() != nullptr);
  return right ? 8 + node.size.x - node.size.y : 8.f;
}

engine::Toggle& Switch(Node& parent, Vec2 size, bool onAtReadingEnd) {
  Node& node = Place(parent, "switch", {0.5f, 0.5f}, size);
  auto& track = node.Add<engine::ShapeGraphic>();
  track.style = SlabShape(Slate, {.radius = size.y / 2, .lip = 6, .gloss = 0.2f, .shadow = false}, size);
  auto& toggle = node.Add<engine::Toggle>();
  if (onAtReadingEnd && engine::IsRightToLeft(engine::TextLanguage())) node.Add<OnAtLeft>();
  Node& knob = Place(node, "knob", {0, 0.5f}, {size.y - 16, size.y - 16}, {SwitchKnobX(toggle, false), 3});
  knob.pivot = {0, 0.5f};
  auto& face = knob.Add<engine::ShapeGraphic>();
  face.style.face = White;
  face.style.radius = (size.y - 16) / 2;
  face.style.shadowColor = Shadow;
  face.style.shadowBlur = 6;
  face.style.shadowOffset = {0, -3};
  face.raycastTarget = false;
  engine::Ref<Node> knobRef(knob);
  toggle.OnValueChanged.Add(&toggle, [&track, &toggle, knobRef, size](bool on) {
    track.style = SlabShape(on ? Leaf : Slate, {.radius = size.y / 2, .lip = 6, .gloss = 0.2f, .shadow = false}, size);
    if (Node* k = knobRef.Get()) engine::tween::MoveX(*k, SwitchKnobX(toggle, on), 0.15f).Unscaled();
    if (hooks->click) hooks->click();
  });
  return toggle;
}

void TabBar::Select(int index) const {
  for (size_t i = 0; i < faces.size(); ++i) {
    Node* face = faces[i];
    const bool chosen = static_cast<int>(i) == index;
    engine::tween::Scale(*face, chosen ? Vec2{1.15f, 1.15f} : Vec2{1, 1}, 0.18f).Ease(engine::Ease::OutBack).Unscaled();
    engine::tween::MoveY(*face, chosen ? 28.f : 0.f, 0.18f).Unscaled();
    if (Node* caption = face->Find("caption")) caption->SetActive(chosen);
  }
}

namespace {
struct TabEvents : engine::Component {
  engine::Event<int> select;
};
}  // namespace

TabBar Tabs(Node& parent, const std::vector<std::pair<std::string, std::string>>& iconAndCaption, int selected,
            Vec2 size) {
  Node& root = Place(parent, "tabs", {0.5f, 0}, size);
  auto& bar = root.Add<engine::ShapeGraphic>();
  bar.style = SlabShape(Teal, {.radius = 0, .lip = 0, .gloss = 0.15f, .shadow = true}, size);
  bar.style.faceBottom = Teal.lip;
  auto& events = root.Add<TabEvents>();
  TabBar tabs{&root, {}, {}, &events.select};
  const float width = size.x / static_cast<float>(std::max<size_t>(1, iconAndCaption.size()));
  for (size_t i = 0; i < iconAndCaption.size(); ++i) {
    Node& slot = Place(root, "tab" + std::to_string(i), {0, 0.5f}, {width, size.y}, {width * static_cast<float>(i), 0});
    slot.pivot = {0, 0.5f};
    auto& hit = slot.Add<engine::Image>();
    hit.color = {1, 1, 1, 0};
    auto& button = slot.Add<engine::Button>();
    button.pressScale = 0.96f;
    Node& face = Fill(slot, "face", 10);
    AddIcon(face, iconAndCaption[i].first, size.y * 0.5f, {0.5f, 0.62f});
    Node& caption = Place(face, "caption", {0.5f, 0}, {width - 10, 56}, {0, 6});
    Text(caption, iconAndCaption[i].second, {.size = type::Small, .on = On::Colour});
    caption.SetActive(static_cast<int>(i) == selected);
    const int index = static_cast<int>(i);
    engine::Event<int>* select = &events.select;
    button.OnClick.Add(&button, [select, index] { select->Raise(index); });
    Sounds(button);
    tabs.tabs.push_back(&button);
    tabs.faces.push_back(&face);
  }
  if (selected >= 0 && selected < static_cast<int>(tabs.faces.size())) {
    tabs.faces[static_cast<size_t>(selected)]->scale = {1.15f, 1.15f};
    tabs.faces[static_cast<size_t>(selected)]->position.y = 28;
  }
  return tabs;
}

Node& Burst(Node& parent, BurstKind kind, int count) {
  Node& n = Place(parent, "burst", {0.5f, 0.5f}, {800, 800});
  engine::EmitterSettings s;
  s.emitDuration = 0.1f;
  s.unscaledTime = true;
  s.playOnAwake = true;
  std::vector<std::string> sprites;
  switch (kind) {
    case BurstKind::Confetti:
      // Paper of every colour of the palette: one emitter a piece, each piece its own colours.
      sprites = {"ui/confetti_square", "ui/confetti_strip", "ui/confetti_circle", "ui/confetti_star"};
      s.size = {30, 30};
      s.speedMin = 500, s.speedMax = 1100;
      s.gravity = {0, -1400};
      s.lifetimeMin = 1.0f, s.lifetimeMax = 1.6f;
      s.endAlpha = 0.3f;
      break;
    case BurstKind::Sparkles:
      sprites = {"board/sparkle"};
      s.size = {48, 48};
      s.speedMin = 120, s.speedMax = 380;
      s.lifetimeMin = 0.4f, s.lifetimeMax = 0.8f;
      s.startScale = 1.2f, s.endScale = 0.2f;
      break;
    case BurstKind::Coins:
      sprites = {"ui/coin"};
      s.size = {56, 56};
      s.speedMin = 400, s.speedMax = 800;
      s.angle = 90, s.spread = 120;
      s.gravity = {0, -1600};
      s.lifetimeMin = 0.8f, s.lifetimeMax = 1.2f;
      s.endAlpha = 1;
      break;
  }
  const int each = std::max(1, count / static_cast<int>(sprites.size()));
  for (const std::string& sprite : sprites) {
    Node& piece = Fill(n, sprite);
    engine::EmitterSettings p = s;
    p.sprite = sprite;
    p.burst = each;
    p.maxParticles = each;
    piece.Add<engine::ParticleEmitter>(p);
    piece.Add<engine::ParticleGraphic>();
  }
  // The burst goes once it has played.
  engine::Ref<Node> self(n);
  engine::tween::To(
      &n, [] { return 0.f; }, [](float) {}, 1.f, s.lifetimeMax + 0.2f)
      .Unscaled()
      .OnComplete(&n, [self] {
        if (Node* b = self.Alive()) b->Destroy();
      });
  return n;
}

Node& Badge(Node& parent, int count, Vec2 anchor) {
  const float size = count > 0 ? 56.f : 36.f;
  // Pinned on the corner: the centre a little inside it, so that the dot overlaps the rounded edge of its button.
  const float in = size * 0.15f;
  Node& n = Place(parent, "badge", anchor, {size, size}, {anchor.x > 0.5f ? -in : in, anchor.y > 0.5f ? -in : in});
  n.pivot = {0.5f, 0.5f};
  auto& dot = n.Add<engine::ShapeGraphic>();
  dot.style.face = Coral.face;
  dot.style.radius = size / 2;
  dot.style.outline = 4;
  dot.style.outlineColor = White;
  dot.style.shadowColor = Shadow;
  dot.style.shadowBlur = 4;
  dot.style.shadowOffset = {0, -3};
  dot.raycastTarget = false;
  if (count > 0) Figure(Fill(n, "count"), std::to_string(count), {.size = 32, .on = On::Dark});
  return n;
}

Node& StarRow(Node& parent, int lit, float starSize) {
  Node& row = Place(parent, "stars", {0.5f, 0.5f}, {starSize * 3.2f, starSize * 1.2f});
  for (int i = 0; i < 3; ++i) {
    const bool middle = i == 1;
    const float s = middle ? starSize * 1.2f : starSize;
    Node& star = Place(row, "star" + std::to_string(i), {0.5f, 0.5f}, {s, s},
                       {(static_cast<float>(i) - 1) * starSize * 1.05f, middle ? starSize * 0.12f : 0});
    star.rotation = (1 - static_cast<float>(i)) * 12;
    Picture(star, i < lit ? "ui/star_gold" : "ui/star_empty");
  }
  return row;
}

Node& Glow(Node& parent, float size, bool rays) {
  Node& n = Place(parent, "glow", {0.5f, 0.5f}, {size, size});
  if (rays) {
    Node& r = Fill(n, "rays");
    auto& img = Picture(r, "ui/sunburst");
    img.color = Sun.face.WithAlpha(0.55f);
  }
  Picture(Fill(n, "disc"), "ui/glow");
  return n;
}

}  // namespace kit
