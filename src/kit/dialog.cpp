#include "kit/dialog.h"

#include "engine/anim/animator.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace kit {

namespace {
constexpr float kRibbonHeight = 150;
constexpr float kRibbonTallest = 200;  // for a title on two lines
constexpr float kBodyPadding = 48;
constexpr float kRibbonLip = 14;
constexpr float kCloseInset = 10;  // the close button from the ribbon band's right end

engine::ClipPtr EnterClip(float seconds) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Enter";
  clip->tracks.push_back({"", "alpha", {{0, 0.f}, {seconds * 0.6f, 1.f}}});
  clip->tracks.push_back({"card",
                          "scale",
                          {{0, Vec2{0.72f, 0.72f}, engine::Interp::Smooth},
                           {seconds * 0.7f, Vec2{1.04f, 1.04f}, engine::Interp::Smooth},
                           {seconds, Vec2{1, 1}}}});
  clip->events.push_back({seconds, "OnEnterEnd"});
  return clip;
}

engine::ClipPtr ExitClip(float seconds) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Exit";
  clip->tracks.push_back({"", "alpha", {{0, 1.f}, {seconds, 0.f}}});
  clip->tracks.push_back({"card", "scale", {{0, Vec2{1, 1}}, {seconds, Vec2{0.86f, 0.86f}}}});
  clip->events.push_back({seconds, "OnExitEnd"});
  return clip;
}

engine::LayoutElement& Sized(Node& n, float height) {
  auto& e = n.GetOrAdd<engine::LayoutElement>();
  e.preferredHeight = height;
  return e;
}

// The ribbon stays the card's last child, drawn over its rows: what moves in a row (a reward flying out of its
// chest) passes behind the title rather than over its words.
void RibbonOnTop(Node& card) {
  if (Node* ribbon = card.Find("ribbon")) ribbon->SetAsLastSibling();
}

}  // namespace

DialogCard Dialog(Node& root, DialogHost& host, DialogOptions options) {
  DialogCard d;
  d.root = &root;
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  d.group = &root.GetOrAdd<engine::CanvasGroup>();
  d.group->alpha = 0;  // invisible until its enter clip shows it

  // The card, its ribbon 20 units past either side and a coral ribbon's folded ends 80 beyond that.
  const bool ends = !options.title.empty() && options.ribbon == Coral;
  root.GetOrAdd<FitToCanvas>().Reach(options.width + (ends ? 200.f : options.title.empty() ? 0.f : 40.f));
  Node& card = Place(root, "card", {0.5f, 0.5f}, {options.width, 400});
  d.card = &card;
  Card(card);
  auto& column = card.Add<engine::ColumnLayout>();
  column.padding = {kBodyPadding, kBodyPadding, options.title.empty() ? kBodyPadding : kRibbonHeight * 0.72f,
                    kBodyPadding + 18};
  column.spacing = 28;
  column.stretchCross = true;
  auto& fit = card.Add<engine::ContentSizeFitter>();
  fit.fitHeight = true;
  d.body = &card;

  if (!options.title.empty()) {
    // The ribbon hangs over the card's top edge and past its sides, ends folded behind. A title on two lines makes
    // it taller upwards, so that it overlaps the card no further.
    Node& ribbon =
        Place(card, "ribbon", {0.5f, 1}, {options.width + 40, kRibbonHeight}, {0, kRibbonHeight * (0.42f - 1)});
    ribbon.pivot = {0.5f, 0};
    ribbon.Add<engine::LayoutElement>().ignore = true;
    // The folded ends stick out 80 units either side, behind the band. They are coral cloth: they go with a coral
    // band only.
    for (int side = 0; side < (ends ? 2 : 0); ++side) {
      Node& end = Place(ribbon, side ? "end_right" : "end_left", {side ? 1.f : 0.f, 0.5f}, {130, 150},
                        {side ? -15.f : 15.f, -28});
      end.pivot = {side ? 0.f : 1.f, 0.5f};
      end.position.x = side ? -50.f : 50.f;
      end.scale.x = side ? -1.f : 1.f;
      if (side) end.pivot = {1.f, 0.5f};
      Picture(end, "ui/ribbon_end");
    }
    Node& band = Fill(ribbon, "band");
    Slab(band, options.ribbon, {.radius = 26, .lip = kRibbonLip, .gloss = 0.4f});
    // With a close button on the band's right end, the words keep as far from the other end as from the button, so
    // that they stay centred.
    d.title = &SlabWords(band, "title", options.title,
                         {.ends = options.close ? kCloseInset + MinTouch + kTitleGap : 60.f, .lip = kRibbonLip});
    FitPill(ribbon, *d.title, 0).mostHeight = kRibbonTallest;
  }
  if (options.close) {
    // On the ribbon's right end when there is one, else at the card's corner.
    Node* ribbon = card.Find("ribbon");
    d.close = &CloseButton(ribbon ? *ribbon->Find("band") : card);
    Node& c = d.close->GetNode();
    c.Add<engine::LayoutElement>().ignore = true;
    if (ribbon) {
      c.anchorMin = c.anchorMax = c.pivot = {1, 0.5f};
      c.position = {-kCloseInset, 8};
    }
  }

  auto& animator = root.Add<engine::Animator>();
  d.animator = &animator;
  animator.unscaledTime = true;  // dialogs move while the game's clock is paused
  animator.AddState("Hidden");
  animator.AddState("Enter", EnterClip(options.enterSeconds));
  animator.AddState("Shown");
  animator.AddState("Exit", ExitClip(options.exitSeconds));
  animator.AddState("Gone");
  animator.AddTransition({.to = "Enter", .conditions = {{"Enter"}}});
  animator.AddTransition({.from = "Enter", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.to = "Exit", .conditions = {{"Exit"}}});
  animator.AddTransition({.from = "Exit", .to = "Gone", .exitTime = 1});
  animator.On("OnEnterEnd", &root, [&host] { host.OnEnterEnd(); });
  animator.On("OnExitEnd", &root, [&host] { host.OnExitEnd(); });
  return d;
}

float FitToCanvas::ScaleFor(float canvasWidth) const {
  const float room = canvasWidth - 2 * kMargin;
  return width > room && room > 0 ? room / width : 1.f;
}

void FitToCanvas::Fit() {
  Node& root = GetNode();
  const auto* canvas = root.GetInParent<engine::Canvas>();
  if (!canvas || !root.Parent()) return;
  const float s = ScaleFor(canvas->Size().x);
  root.scale = {s, s};
  // A root stretched over its parent grows so that, scaled, it covers the same rectangle.
  if (root.anchorMin == Vec2{0, 0} && root.anchorMax == Vec2{1, 1}) root.size = root.Parent()->RectSize() * (1 / s - 1);
}

engine::Label& DialogCard::Text(std::string_view key, TextStyle style, float height) const {
  Node& n = body->AddChild(std::string(key));
  Sized(n, height);
  RibbonOnTop(*body);
  style.wrap = true;
  auto& label = kit::Text(n, key, style);
  ShareSize(n, label, "paragraph " + std::to_string(style.size)).anySize = true;
  return label;
}

engine::Button& DialogCard::Button(std::string_view key, Tone tone, ButtonStyle style) const {
  Node& row = Row(style.size.y + 14, std::string(key) + " row");
  return kit::Button(row, key, tone, style);
}

engine::Button& DialogCard::TextButton(std::string_view key) const {
  Node& row = Row(MinTouch, std::string(key) + " row");
  return kit::TextButton(row, key);
}

Node& DialogCard::Row(float height, std::string name) const {
  Node& n = body->AddChild(std::move(name));
  Sized(n, height);
  RibbonOnTop(*body);
  return n;
}

void DialogCard::Space(float height) const { Row(height, "space"); }

}  // namespace kit
