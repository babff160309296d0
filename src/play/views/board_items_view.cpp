// Templates of the board area: flying stars, the combo banner, the pieces and points of hint, removal and tutorial
// paths, the tutorial hand, the tip bubble and skip control, and the red wrong-move items. Each is placed by its
// anchored position in the board's space, so every root is centred with a centred pivot.
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "play/combo_controller.h"
#include "play/guide_items.h"
#include "play/views/views.h"

namespace play::views {

using engine::Node;
using engine::Vec2;

namespace {
void CentreRoot(Node& root, Vec2 size) {
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
  root.size = size;
  root.position = {0, 0};
}

// A picture child that drawings fade: LineOrPoint fades the child "content", starting from clear.
engine::Image& Content(Node& root, std::string_view sprite, engine::Color tint) {
  Node& content = kit::Fill(root, "content");
  auto& image = content.Add<engine::Image>();
  if (!sprite.empty()) image.SetSprite(std::string(sprite));
  image.color = tint.WithAlpha(0);
  image.raycastTarget = false;
  return image;
}

engine::Label& Number(Node& parent, float size) {
  auto& label = kit::Figure(kit::Fill(parent, "number"), "1", {.size = size, .on = kit::On::Colour});
  label.color.a = 0;
  return label;
}
}  // namespace

Node& Centred(Node& parent, std::string_view name, float width, float height) {
  Node& n = parent.AddChild(std::string(name));
  CentreRoot(n, {width, height});
  return n;
}

// --- stars and combos -------------------------------------------------------------------------------------------

void BuildStar(Node& root) {
  CentreRoot(root, {96, 96});
  auto& image = root.Add<engine::Image>();
  image.SetSprite("ui/star_gold");
  image.preserveAspect = true;
  image.raycastTarget = false;
  Node& hit = Centred(root, "HitParticle", 150, 150);
  kit::Picture(hit, "board/sparkle").color = kit::Sun.face;
  hit.SetActive(false);
}

void BuildComboBanner(Node& root) {
  CentreRoot(root, {360, 96});
  root.AddChild("bg");
  Node& bg = *root.Find("bg");
  bg.anchorMin = {0, 0};
  bg.anchorMax = {1, 1};
  bg.size = {0, 0};
  kit::Slab(bg, kit::Sun, {.radius = 48, .lip = 8, .gloss = 0.4f}).raycastTarget = false;
  // The combo display writes the tier's translated word; a bound label would put its own key back at start.
  kit::Figure(kit::Fill(root, "what", 8), "", {.size = kit::type::Heading, .on = kit::On::Colour});
  auto& listener = root.Add<ComboCloseListener>();
  // The banner rises out of the counter, holds, and fades; its end closes it.
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Pop";
  clip->tracks.push_back({"",
                          "scale",
                          {{0, Vec2{0.3f, 0.3f}, engine::Interp::Smooth},
                           {0.18f, Vec2{1.12f, 1.12f}, engine::Interp::Smooth},
                           {0.3f, Vec2{1, 1}}}});
  clip->tracks.push_back({"", "position.y", {{0, 0.f, engine::Interp::Smooth}, {0.9f, 120.f}}});
  clip->tracks.push_back({"", "alpha", {{0, 1.f}, {0.6f, 1.f}, {0.9f, 0.f}}});
  clip->events.push_back({0.9f, "Close"});
  root.Add<engine::CanvasGroup>();
  auto& animator = root.Add<engine::Animator>();
  animator.AddState("Pop", clip, false);
  animator.AddState("Done");
  animator.AddTransition({.from = "Pop", .to = "Done", .exitTime = 1});
  engine::Ref<ComboCloseListener> ref(listener);
  animator.On("Close", &listener, [ref] {
    if (ref) ref->Close();
  });
}

// --- paths ------------------------------------------------------------------------------------------------------

void BuildPathPiece(Node& root) {
  CentreRoot(root, {15, 15});
  Content(root, "", kit::Sun.face);
}

void BuildPathPoint(Node& root) {
  CentreRoot(root, {64, 64});
  Content(root, "board/path_spark", engine::Color{1, 1, 1, 1});
}

void BuildGuidePiece(Node& root) {
  CentreRoot(root, {10, 10});
  Content(root, "", kit::Leaf.face);
}

void BuildGuidePoint(Node& root) {
  CentreRoot(root, {72, 72});
  Content(root, "board/path_spark", kit::Leaf.face);
}

void BuildGuideTurn(Node& root) {
  CentreRoot(root, {76, 76});
  auto& point = root.Add<GreenPoint>();
  Node& disc = kit::Fill(root, "disc");
  auto& image = disc.Add<engine::Image>();
  image.SetSprite("play/red_point");
  image.color = kit::Leaf.face.WithAlpha(0);
  image.raycastTarget = false;
  point.PointImage = image;
  point.NumberText = Number(root, 40);
}

// --- the tutorial -----------------------------------------------------------------------------------------------

void BuildHand(Node& root) {
  CentreRoot(root, {140, 140});
  for (const char* ring : {"click_1", "click_2"}) {
    Node& n = Centred(root, ring, 150, 150);
    auto& image = n.Add<engine::Image>();
    image.SetSprite("ui/light_ring");
    image.color = kit::White;
    image.raycastTarget = false;
    n.scale = {0, 0};
  }
  // The fingertip sits on the cell's centre; the hand hangs below and to the right of it.
  Node& hand = Centred(root, "hand", 120, 120);
  hand.pivot = {0.3f, 0.9f};
  auto& finger = kit::Figure(hand, "👆", {.size = 96, .on = kit::On::Dark});
  finger.outline = 0;
  finger.shadowColor = {0, 0, 0, 0};
}

void BuildGuideTip(Node& root) {
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 1};
  root.size = {860, 150};
  auto& tip = root.Add<GuideTip>();
  tip.group = root.Add<engine::CanvasGroup>();
  tip.group->blocksRaycasts = false;
  Node& back = kit::Fill(root, "background");
  auto& image = back.Add<engine::Image>();
  image.mode = engine::Image::Mode::Sliced;
  image.borders = {60, 60, 60, 60};
  image.raycastTarget = false;
  tip.background = image;
  tip.backA = tip.back_B = "play/tip_bubble";
  // The tip translates what it is given; a label bound to a key would blank it again when it starts.
  tip.ContentText = kit::Figure(kit::Fill(root, "text", 28), "", {.size = kit::type::Body, .wrap = true});
}

void BuildGuideSkip(Node& root) {
  root.anchorMin = root.anchorMax = root.pivot = {1, 1};
  root.size = {310, kit::MinTouch};
  // Wide enough for the long words of Skip ("Überspringen") at their size; it grows leftwards, its right edge kept.
  auto& skip = kit::Button(root, "Skip", kit::Teal, {.size = {310, kit::MinTouch}, .textSize = kit::type::Body});
  skip.GetNode().position = {-155, -55};
}

// --- wrong moves ------------------------------------------------------------------------------------------------

namespace {
engine::Image& Picture(Node& parent, std::string_view name, std::string_view sprite, Vec2 size) {
  Node& n = Centred(parent, name, size.x, size.y);
  auto& image = n.Add<engine::Image>();
  image.SetSprite(std::string(sprite));
  image.color.a = 0;
  image.raycastTarget = false;
  return image;
}
}  // namespace

void BuildRedLine(Node& root) {
  CentreRoot(root, {0, 0});
  root.Add<RedLine>().LineImage = Picture(root, "line", "play/red_line", {64, 64});
}

void BuildRedTurnLine(Node& root) {
  CentreRoot(root, {0, 0});
  root.Add<RedTurnLine>().LineImage = Picture(root, "turn", "play/red_turn", {64, 64});
}

void BuildRedPoint(Node& root) {
  CentreRoot(root, {0, 0});
  auto& point = root.Add<RedPoint>();
  point.PointImage = Picture(root, "point", "play/red_point", {72, 72});
  point.NumberText = Number(point.PointImage->GetNode(), 40);
}

void BuildRedBgPoint(Node& root) {
  CentreRoot(root, {0, 0});
  root.Add<RedBgPoint>().PointImage = Picture(root, "point", "play/red_point", {48, 48});
}

void BuildErrorPoint(Node& root) {
  CentreRoot(root, {0, 0});
  Picture(root, "mark", "play/error_point", {84, 84});
}

}  // namespace play::views
