// Small pieces the dialogs' templates share.
#include "dialogs/views/parts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/shape_graphic.h"
#include "kit/dialog.h"

namespace dialogs::views::parts {

using engine::Node;
using engine::Vec2;

namespace {
// Keeps a kit switch's look (track colour, knob place) on its value when the value is set without notice.
class SwitchLook : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  std::optional<bool> shown;

 protected:
  void Update() override {
    if (!toggle || shown == toggle->IsOn()) return;
    shown = toggle->IsOn();
    Node& node = toggle->GetNode();
    const Vec2 size = node.size;
    if (auto* track = node.Get<engine::ShapeGraphic>())
      track->style = kit::Slab(node, *shown ? kit::Leaf : kit::Slate,
                               {.radius = size.y / 2, .lip = 6, .gloss = 0.2f, .shadow = false})
                         .style;
    if (Node* knob = node.Find("knob")) knob->position.x = *shown ? 8 + (size.x - size.y) : 8.f;
  }
};

class CardArrival : public engine::Component {
 public:
  engine::Ref<Node> lead;
  std::vector<engine::Ref<Node>> riders;

 protected:
  // Hidden as the panel shows; the dialog shrinks the lead to nothing as it starts, before the first frame.
  void OnEnable() override { Show(shown_ = 0); }
  void Update() override {
    if (shown_ >= 1) return;
    Show(shown_ = lead ? std::max(shown_, std::clamp(lead->scale.x, 0.f, 1.f)) : 1.f);
  }

 private:
  void Show(float alpha) {
    if (auto* face = GetNode().Get<engine::ShapeGraphic>()) face->color.a = alpha;
    for (const auto& rider : riders)
      if (Node* node = rider.Get()) node->GetOrAdd<engine::CanvasGroup>().alpha = alpha;
  }
  float shown_ = 0;
};
}  // namespace

void ArriveWith(Node& body, Node& lead, std::vector<Node*> riders) {
  auto& arrival = body.GetOrAdd<CardArrival>();
  arrival.lead = lead;
  for (Node* rider : riders) arrival.riders.emplace_back(*rider);
}

engine::Toggle& Switch(Node& parent, Vec2 size) {
  auto& toggle = kit::Switch(parent, size);
  toggle.GetNode().Add<SwitchLook>().toggle = toggle;
  return toggle;
}

Node& TapBlocker(Node& root) {
  Node& blocker = kit::Fill(root, "ScreenBlocker");
  auto& hit = blocker.Add<engine::Image>();
  hit.color = {0, 0, 0, 0};
  blocker.SetActive(false);
  return blocker;
}

Node& Panel(Node& root) {
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  root.GetOrAdd<engine::CanvasGroup>().alpha = 0;
  root.GetOrAdd<kit::FitToCanvas>();
  return root;
}

engine::Graphic& Dim(Node& root, float alpha) {
  Node& dim = kit::Fill(root, "Mask");
  // The veil's ink as a plain colour, which draws the same pixels as its flat picture (ui/veil) tinted: the white
  // raster of the screen's size serves every veil and backdrop, where the picture would be rasterised anew.
  auto& veil = dim.Add<engine::Image>();
  veil.color = engine::Color::Hex(0x101828, alpha);
  return veil;
}

Node& Body(Node& root, Vec2 size, Vec2 at) {
  Node& body = kit::Place(root, "Container", {0.5f, 0.5f}, size, at);
  if (auto* fit = root.GetInParent<kit::FitToCanvas>()) fit->Reach(size.x + 2 * std::abs(at.x));
  kit::Card(body);
  return body;
}

Ribbon TitleRibbon(Node& body, std::string_view key, kit::Tone tone, float width, bool translate) {
  Ribbon r;
  Node& ribbon = kit::Place(body, "ribbon", {0.5f, 1}, {width, 150}, {0, 62});
  ribbon.pivot = {0.5f, 1};
  // The folded ends are coral cloth: they go with a coral band only.
  for (int side = 0; side < (tone == kit::Coral ? 2 : 0); ++side) {
    Node& end = kit::Place(ribbon, side ? "end_right" : "end_left", {side ? 1.f : 0.f, 0.5f}, {130, 150},
                           {side ? 15.f : -15.f, -28});
    end.pivot = {0.5f, 0.5f};
    end.scale.x = side ? -1.f : 1.f;
    kit::Picture(end, "ui/ribbon_end");
  }
  // The folded ends reach 80 units past the band's either end, as the kit's dialog frame has them.
  if (auto* fit = body.GetInParent<kit::FitToCanvas>()) fit->Reach(width + (tone == kit::Coral ? 160.f : 0.f));
  Node& band = kit::Fill(ribbon, "band");
  kit::Slab(band, tone, {.radius = 26, .lip = 14, .gloss = 0.4f}).raycastTarget = false;
  // A close button at the card's corner, which overlaps the band's right end, narrows the words when it comes.
  r.root = &ribbon;
  r.title = &kit::SlabWords(band, "title", key, {.ends = 60, .lip = 14, .translate = translate});
  return r;
}

engine::ParticleEmitter& Twinkles(Node& parent, Vec2 size) {
  Node& n = kit::Place(parent, "twinkles", {0.5f, 0.5f}, size);
  engine::EmitterSettings s;
  s.sprite = "board/sparkle";
  s.loop = true;
  s.rate = 6;
  s.emitDuration = 1;
  s.unscaledTime = true;
  s.speedMin = 10, s.speedMax = 40;
  s.lifetimeMin = 0.6f, s.lifetimeMax = 1.2f;
  s.size = {46, 46};
  s.startScale = 0.2f, s.endScale = 1.1f;
  s.startAlpha = 1, s.endAlpha = 0;
  s.maxParticles = 14;
  s.spread = 360;
  auto& emitter = n.Add<engine::ParticleEmitter>(s);
  n.Add<engine::ParticleGraphic>().raycastTarget = false;
  return emitter;
}

engine::SkeletonView& Banner(Node& node, float turnSeconds) {
  auto& view = node.Add<engine::SkeletonView>();
  auto in = std::make_shared<engine::Clip>();
  in->name = "danru";
  in->tracks.push_back(
      {"", "scale", {{0, Vec2{0.2f, 0.2f}, engine::Interp::Smooth}, {0.35f, Vec2{1.08f, 1.08f}}, {0.5f, Vec2{1, 1}}}});
  in->tracks.push_back({"", "alpha", {{0, 0.f}, {0.3f, 1.f}}});
  view.AddAnimation(in);
  auto idle = std::make_shared<engine::Clip>();
  idle->name = "xunhuan";
  idle->loop = true;
  idle->tracks.push_back({"", "rotation", {{0, 0.f}, {turnSeconds, -360.f}}});
  view.AddAnimation(idle);
  auto out = std::make_shared<engine::Clip>();
  out->name = "danchu";
  out->tracks.push_back({"", "alpha", {{0, 1.f}, {0.15f, 0.f}}});
  out->tracks.push_back({"", "scale", {{0, Vec2{1, 1}}, {0.15f, Vec2{0.6f, 0.6f}}}});
  view.AddAnimation(out);
  return view;
}

}  // namespace dialogs::views::parts

namespace dialogs::views::parts {

FillBar Bar(Node& parent, std::string name, Vec2 size, Vec2 at) {
  FillBar bar;
  Node& root = kit::Place(parent, std::move(name), {0.5f, 0.5f}, size, at);
  root.Add<kit::ReadingOrder>();  // filled from the side the player starts reading at
  kit::BarTrack(root, engine::Color::Hex(0x2A3A5C), 4);
  Node& fillNode = kit::Fill(root, "fill", 5);
  auto& fill = fillNode.Add<engine::Image>();
  fill.SetSprite("play/star_bar_fill");
  fill.mode = engine::Image::Mode::Filled;
  fill.fillAmount = 0;
  fill.raycastTarget = false;
  bar.root = &root;
  bar.fill = &fill;
  // The count stands on the light fill as much as on the dark track, and often across the fill's end: white
  // letters read on the track, a full ink edge around them, wider than the kit's own, on the yellow fill.
  bar.caption = &kit::BarCaption(root, 5);
  return bar;
}

engine::Label& Words(Node& parent, std::string_view key, Vec2 size, Vec2 at, float textSize) {
  Node& n = kit::Place(parent, std::string(key), {0.5f, 0.5f}, size, at);
  auto& label = kit::Text(n, key, {.size = textSize, .on = kit::On::Cream, .wrap = true});
  kit::ShareSize(n, label, "words " + std::to_string(textSize)).anySize = true;
  return label;
}

engine::Button& ButtonAt(Node& parent, std::string_view key, kit::Tone tone, Vec2 at, kit::ButtonStyle style) {
  auto& button = kit::Button(parent, key, tone, style);
  button.GetNode().position = at;
  return button;
}

Node& PictureAt(Node& parent, std::string name, std::string_view address, Vec2 size, Vec2 at) {
  Node& n = kit::Place(parent, std::move(name), {0.5f, 0.5f}, size, at);
  kit::Picture(n, address);
  return n;
}

}  // namespace dialogs::views::parts
