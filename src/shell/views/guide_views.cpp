// The tutorials' templates: the mechanism tutorials (a dimmed board, a card with a picture and the rule, closed by
// a tap anywhere), the tool tutorial (the tool's copy over the real button, with its ring and description) and the
// three-step rocket tutorial. Each root is named as the level controller's checks expect of its copy.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "shell/guides.h"
#include "shell/views/home_views.h"

namespace shell::views {

namespace {
using engine::Node;
using engine::Vec2;

struct GuideLook {
  std::string_view kind;  // the copy's name before "(Clone)"
  std::string_view picture;
  std::string_view title;
  std::string_view rule;
};
constexpr GuideLook kGuides[] = {
    {"time", "ui/clock", "Beat the clock", "Clear every tile before time runs out."},
    {"Rocket", "board/rocket", "Rockets", "Match a rocket pair to send rockets off: each one clears a tile."},
    {"Bomb", "board/bomb", "Bombs", "Watch the bomb! Clear the board before its countdown reaches zero."},
    {"Bomb_B", "board/bomb", "Bombs", "Watch the bomb! Clear the board before its countdown reaches zero."},
    {"Countdown", "board/tile_hint", "Countdown",
     "Cleared tiles can grow back: new pairs appear in empty cells as you play."},
};

engine::Animator& Closing(Node& root) {
  root.GetOrAdd<engine::CanvasGroup>();
  auto close = std::make_shared<engine::Clip>();
  close->name = "Close";
  close->tracks.push_back({"", "alpha", {{0, 1.f}, {0.4f, 0.f}}});
  close->tracks.push_back({"card", "scale", {{0, Vec2{1, 1}}, {0.4f, Vec2{0.85f, 0.85f}}}});
  auto open = std::make_shared<engine::Clip>();
  open->name = "Open";
  open->tracks.push_back({"", "alpha", {{0, 0.f}, {0.25f, 1.f}}});
  open->tracks.push_back(
      {"card",
       "scale",
       {{0, Vec2{0.7f, 0.7f}, engine::Interp::Smooth}, {0.2f, Vec2{1.05f, 1.05f}}, {0.3f, Vec2{1, 1}}}});
  auto& animator = root.Add<engine::Animator>();
  animator.unscaledTime = true;  // the level clock is paused behind a tutorial
  animator.AddState("Open", open, false);
  animator.AddState("Shown");
  animator.AddState("Close", close, false);
  animator.AddTransition({.from = "Open", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.to = "Close", .conditions = {{"close"}}});
  return animator;
}

Node& Mask(Node& root) {
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  auto& dim = root.Add<engine::Image>();
  dim.color = kit::Backdrop;
  return root;
}
}  // namespace

void BuildGenericGuide(Node& root, std::string_view kind) {
  const GuideLook* look = &kGuides[0];
  for (const GuideLook& row : kGuides)
    if (row.kind == kind) look = &row;
  root.SetName(std::string(look->kind) + "(Clone)");
  Mask(root);
  auto& guide = root.Add<GenericGuide>();
  guide.isDialog = true;
  guide.animator = Closing(root);
  root.Add<engine::Button>().OnClick.Add(&guide, &GenericGuide::OnMaskClick);

  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {860, 820}, {0, 60});
  kit::Card(card);
  Node& ribbon = kit::Place(card, "ribbon", {0.5f, 1}, {640, 130}, {0, 50});
  kit::Slab(ribbon, kit::Coral, {.radius = 40, .lip = 12}).raycastTarget = false;
  kit::SlabWords(ribbon, "words", look->title);
  Node& picture = kit::Place(card, "picture", {0.5f, 1}, {300, 300}, {0, -130});
  picture.pivot = {0.5f, 1};
  kit::Glow(picture, 420);
  if (kind == "time") {
    // The level's own clock, larger, in place of a picture.
    Node& copy = kit::Place(picture, "clock", {0.5f, 0.5f}, {300, 110});
    copy.scale = {1.7f, 1.7f};
    picture.Add<TimeGuide>().timeParent = copy;
  } else {
    Node& icon = kit::Fill(picture, "icon", 20);
    kit::Picture(icon, look->picture);
    // A tile that has grown back into an empty cell: a sprout on its face.
    if (kind == "Countdown") kit::Figure(kit::Place(icon, "sprout", {0.5f, 0.55f}, {180, 180}), "🌱", {.size = 110});
  }
  kit::TextChild(card, look->rule, {.size = kit::type::Body, .wrap = true}, {760, 190}, {0.5f, 0}, {0, 150});
  // Quieter than the rule above it, yet as large and still dark enough on the card to read at a glance.
  kit::TextChild(card, "Tap to continue", {.size = kit::type::Body, .color = kit::Ink.WithAlpha(0.75f)}, {700, 60},
                 {0.5f, 0}, {0, 50});
}

void BuildFunctionGuide(Node& root) {
  Mask(root);
  auto& guide = root.Add<FunctionGuideButton>();
  root.Add<engine::Button>().OnClick.Add(&guide, &FunctionGuideButton::OnMaskClick);
  Node& copy = kit::Place(root, "tool", {0.5f, 0.5f}, {170, 170});
  guide.buttonTransform = copy;
  Node& ring = kit::Glow(copy, 340, true);
  guide.circleImage = ring;
  ring.SetActive(false);
  guide.slab = kit::Slab(kit::Fill(copy, "slab"), kit::Teal, {.radius = 40, .lip = 12});
  auto& image = kit::Fill(copy, "picture", 24).Add<engine::Image>();
  image.raycastTarget = false;
  guide.buttonImage = image;
  Node& glyph = kit::Fill(copy, "glyph", 30);
  auto& label = kit::Figure(glyph, "", {.size = 96, .on = kit::On::Dark});
  label.outline = 0;
  glyph.SetActive(false);
  guide.toolPicture = label;
  copy.Add<engine::Button>().OnClick.Add(&guide, &FunctionGuideButton::OnFunctionClick);
  // The count badge at the top right corner, as on the bar's buttons.
  Node& badge = kit::Place(copy, "badge", {1, 1}, {64, 64}, {14, 14});
  badge.pivot = {0.5f, 0.5f};
  auto& dot = badge.Add<engine::ShapeGraphic>();
  dot.style.face = kit::Coral.face;
  dot.style.radius = 32;
  dot.style.outline = 4;
  dot.style.outlineColor = kit::White;
  dot.raycastTarget = false;
  guide.badgeCount = kit::Figure(kit::Fill(badge, "count"), "", {.size = kit::type::Small, .on = kit::On::Dark});
  badge.SetActive(false);
  guide.badge = badge;
  // The hand points down at the button a little left of its middle, clear of the badge on its rim.
  Node& hand = kit::Place(copy, "hand", {0.5f, 1}, {130, 130}, {-24, 64});
  kit::Figure(hand, "👇", {.size = 110, .on = kit::On::Dark}).outline = 0;

  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {800, 260}, {0, 120});
  kit::Card(card);
  guide.desc = kit::TextChild(card, "", {.size = kit::type::Body, .wrap = true}, {720, 200});
}

void BuildSlideRocketGuide(Node& root) {
  Mask(root).Get<engine::Image>()->color = kit::Backdrop.WithAlpha(0.45f);
  auto& guide = root.Add<SlideRocketGuide>();
  root.Add<engine::Button>().OnClick.Add(&guide, &SlideRocketGuide::OnMaskClick);
  Node& highlight = kit::Place(root, "highlight", {0.5f, 0.5f}, {190, 190});
  guide.buttonTransform = highlight;
  kit::Glow(highlight, 360, true);
  highlight.Add<engine::Image>().color = {1, 1, 1, 0};
  highlight.Add<engine::Button>().OnClick.Add(&guide, &SlideRocketGuide::OnFunctionClick);
  Node& hand = kit::Place(root, "hand", {0.5f, 0}, {140, 140}, {120, 360});
  kit::Figure(hand, "👈", {.size = 110, .on = kit::On::Dark}).outline = 0;
  Node& card = kit::Place(root, "card", {0.5f, 0}, {820, 220}, {0, 520});
  kit::Card(card);
  guide.Desc = kit::TextChild(card, "", {.size = kit::type::Body, .wrap = true}, {740, 180});
  // Step 1 points the hand along the bar; step 2 pops the rocket's highlight and calls the next step.
  auto& animator = root.Add<engine::Animator>();
  animator.unscaledTime = true;
  auto slide = std::make_shared<engine::Clip>();
  slide->name = "Slide";
  slide->loop = true;
  slide->length = 1.2f;
  slide->tracks.push_back({"hand", "position.x", {{0, 220.f, engine::Interp::Smooth}, {0.9f, -200.f}, {1.2f, 220.f}}});
  auto pop = std::make_shared<engine::Clip>();
  pop->name = "Pop";
  pop->tracks.push_back(
      {"highlight",
       "scale",
       {{0, Vec2{0.4f, 0.4f}, engine::Interp::Smooth}, {0.35f, Vec2{1.1f, 1.1f}}, {0.5f, Vec2{1, 1}}}});
  pop->tracks.push_back({"hand", "active", {{0, false}}});
  pop->events.push_back({0.5f, "OnRocketAnimation"});
  animator.AddState("Idle");
  animator.AddState("Slide", slide, true);
  animator.AddState("Pop", pop, false);
  animator.AddState("Tap");
  animator.AddTransition({.to = "Slide", .conditions = {{"step", engine::AnimatorCondition::Op::Equals, 1}}});
  animator.AddTransition(
      {.from = "Slide", .to = "Pop", .conditions = {{"step", engine::AnimatorCondition::Op::Equals, 2}}});
  animator.AddTransition({.from = "Pop", .to = "Tap", .exitTime = 1});
  guide.animator = animator;
  animator.On("OnRocketAnimation", &guide, [&guide] { guide.OnRocketAnimation(); });
}

}  // namespace shell::views
