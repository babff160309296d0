// The bottom bar and its six booster buttons. Both looks of the button (experiment 35's A and B) come from one
// builder: a teal slab with the tool's picture, its count badge, the free marker shown at count 0, the padlock with
// the unlock level, and the ring and glow of guide state.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/day_counting.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/exp16_func_interval.h"
#include "kit/kit.h"
#include "mediation/game/ad_helper.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/guide_items.h"
#include "play/tool_pictures.h"
#include "play/views/views.h"
#include "shell/game_function_button_event.h"

namespace play::views {

using engine::Node;
using engine::Vec2;

namespace {
constexpr float kButton = 150;
// How far the bottom bar rises while a banner advertisement shows along the screen's foot: the desktop's banner
// strip (22 high) then passes under the buttons' lowest markers, and the tallest board still ends above the bar.
constexpr float kBannerLift = 15;
// How far a caption's words keep from the round ends of its pill.
constexpr float kPillEnd = 12;

// Lifts the bottom bar while the game shows a banner, so that the strip covers none of the buttons.
class BannerRoom : public engine::Component {
 protected:
  void Update() override {
    const float lift = mediation::AdHelper::GetBannerShow() ? kBannerLift : 0.f;
    if (GetNode().position.y != lift) GetNode().position.y = lift;
  }
};

struct Tool {
  const char* name;
  experiments::FunctionType type;
  data::RewardType reward;
  engine::Ref<FunctionButton> GameController::* field;
};
constexpr Tool kTools[] = {
    {"ChangeButton", experiments::FunctionType::Change, data::RewardType::Change, &GameController::ChangeButton},
    {"MagicButton", experiments::FunctionType::Magic, data::RewardType::Magic, &GameController::MagicButton},
    {"ShuffleButton", experiments::FunctionType::Shuffle, data::RewardType::Shuffle, &GameController::ShuffleButton},
    {"FindButton", experiments::FunctionType::Find, data::RewardType::Find, &GameController::FindButton},
    {"RocketButton", experiments::FunctionType::Rocket, data::RewardType::Rocket, &GameController::RocketButton},
    {"GotoNextButton", experiments::FunctionType::GotoNext, data::RewardType::Next, &GameController::GotoNextButton},
};

// The slab's looks for normal, pressed and unusable, taken from the kit's slab for this size.
std::array<engine::ShapeStyle, 3> Looks(Node& node, bool round) {
  const kit::SlabStyle style{.radius = round ? kButton / 2 : 40, .lip = 12};
  std::array<engine::ShapeStyle, 3> looks;
  const kit::Tone pressed{kit::Teal.lip, kit::Teal.lip};
  const kit::Tone tones[] = {kit::Teal, pressed, kit::Slate};
  for (size_t i = 0; i < 3; ++i) looks[i] = kit::Slab(node, tones[i], style).style;
  looks[1].lip = 4;  // pressed: the face sits down on its lip
  return looks;
}

// A round marker on the button's top right corner (the count badge, the free "+"): centred just outside the rim of
// the face where the corner rounds, so that it sits on a round button as it does on a square one rather than float
// beside it.
Node& Marker(Node& button, std::string name, kit::Tone tone, float size) {
  constexpr float kProud = 6;  // of the rim
  float inset = 0;
  if (const auto* slab = button.Get<engine::ShapeGraphic>()) {
    const float radius = std::min({slab->style.radius, button.size.x / 2, (button.size.y - slab->style.lip) / 2});
    inset = radius * (1 - std::sqrt(0.5f)) - kProud;
  }
  Node& n = kit::Place(button, std::move(name), {1, 1}, {size, size}, {-inset, -inset});
  n.pivot = {0.5f, 0.5f};
  auto& dot = n.Add<engine::ShapeGraphic>();
  dot.style.face = tone.face;
  dot.style.radius = size / 2;
  dot.style.outline = 4;
  dot.style.outlineColor = kit::White;
  dot.style.shadowColor = kit::Shadow;
  dot.style.shadowBlur = 4;
  dot.style.shadowOffset = {0, -3};
  dot.raycastTarget = false;
  return n;
}

FunctionButton& BuildToolButton(Node& parent, const Tool& tool, bool newLook) {
  Node& node = kit::Place(parent, tool.name, {0.5f, 0.5f}, {kButton, kButton});
  auto& fb = node.Add<FunctionButton>();
  fb.functionType = tool.type;
  fb.rewardType = tool.reward;

  Node& glow = kit::Glow(node, kButton * 1.8f, true);
  glow.SetAsFirstSibling();
  glow.SetActive(false);
  fb.giganticImg = glow;

  fb.bgSprites = Looks(node, newLook);
  fb.bgImg = node.Get<engine::ShapeGraphic>();
  fb.bgImg->style = fb.bgSprites[0];
  fb.button = node.Add<engine::Button>();
  fb.functionButtonEvent = node.Add<shell::GameFunctionButtonEvent>();

  Node& icon = kit::Place(node, "icon", {0.5f, 0.5f}, {100, 100}, {0, 6});
  // Both looks show the booster's one picture: the looks differ in the slab, not in what the tool is.
  const std::string picture(ToolPicture(tool.reward));
  auto& figure = kit::Figure(icon, picture, {.size = newLook ? 84.f : 78.f, .on = kit::On::Dark});
  figure.outline = 0;
  figure.shadowColor = {0, 0, 0, 0};
  fb.frontImg = figure;
  fb.frontSprites = {picture, picture, picture};
  // The unusable look fades the picture: under the padlock of a locked booster it no longer stands out round it.
  fb.frontColors[2] = kit::White.WithAlpha(0.3f);
  if (newLook) fb.NewfrontSprites = fb.frontSprites;

  // The padlock stands above the level that opens it, clear of its words.
  Node& lock = kit::Place(node, "lock", {0.5f, 0.5f}, {72, 72}, {0, 26});
  kit::Picture(lock, "ui/lock");
  lock.SetActive(false);
  fb.lockImage = lock;
  fb.unLockText = kit::Figure(kit::Place(node, "unlock", {0.5f, 0}, {140, 48}, {0, 8}), "Lv 1",
                              {.size = kit::type::Small, .on = kit::On::Colour});

  constexpr float kBadge = 58;
  Node& badge = Marker(node, "badge", kit::Coral, kBadge);
  fb.countImage = badge;
  fb.guideBadgeScale = 36 / kBadge;  // without its number, the size of the kit's plain dot
  fb.countText = kit::Figure(kit::Fill(badge, "count"), "0", {.size = kit::type::Small, .on = kit::On::Dark});
  Node& plus = Marker(node, "free", kit::Leaf, 58);
  kit::Figure(kit::Fill(plus, "plus"), "+", {.size = 46, .on = kit::On::Colour});
  plus.SetActive(false);
  fb.freeImage = plus;
  // The caption's pill grows with a long word ("Безкоштовно") up to the gap between two buttons.
  Node& free = kit::Place(node, "free_text", {0.5f, 0}, {130, 50}, {0, -14});
  kit::Slab(free, kit::Leaf, {.radius = 25, .lip = 5, .shadow = false}).raycastTarget = false;
  Node& word = kit::Fill(free, "word");
  word.size.x = -2 * kPillEnd;
  kit::FitPill(free, kit::Text(word, "Free", {.size = kit::type::Small, .on = kit::On::Colour}), kButton + 56);
  free.SetActive(false);
  fb.freeObject = free;

  Node& price = kit::Place(node, "price", {0.5f, 0}, {130, 50}, {0, -14});
  fb.priceText = kit::Figure(price, "0", {.size = kit::type::Small, .on = kit::On::Colour});
  price.SetActive(false);
  fb.priceObject = price;

  Node& ring = kit::Fill(node, "ring", -10);
  auto& outline = ring.Add<engine::ShapeGraphic>();
  outline.style.face = {1, 1, 1, 0};
  outline.style.radius = newLook ? (kButton + 20) / 2 : 48;
  outline.style.outline = 8;
  outline.style.outlineColor = kit::White;
  outline.style.shadowColor = {0, 0, 0, 0};
  outline.raycastTarget = false;
  ring.SetActive(false);
  fb.whiteCircleImg = ring;

  // Over the button in the Disable state, so that a press explains why the tool cannot be used.
  Node& unable = kit::Fill(node, "unable");
  auto& hit = unable.Add<engine::Image>();
  hit.color = {1, 1, 1, 0};
  fb.unalbeButton = unable.Add<engine::Button>();
  unable.SetActive(false);

  fb.button->OnClick.Add(&fb, &FunctionButton::OnClick);
  fb.unalbeButton->OnClick.Add(&fb, &FunctionButton::UnalbeOnClick);
  return fb;
}
}  // namespace

void BuildBottomBar(Node& canvas, GameController& game, bool newLook) {
  // Low enough that the tallest board (7 by 12) keeps clear of the buttons on every screen.
  Node& bar = kit::Place(canvas, "Bottom", {0.5f, 0}, {0, 196});
  bar.anchorMin = {0, 0};
  bar.anchorMax = {1, 0};
  game.Bottom = bar;
  game.BottomCanvas = bar;
  auto& bottom = bar.Add<GameBottom>();
  bar.Add<BannerRoom>();

  Node& viewport = kit::Fill(bar, "tools");
  auto& scroll = viewport.Add<engine::ScrollView>();
  scroll.vertical = false;
  Node& content = kit::Fill(viewport, "content");
  content.size = {0, 0};
  auto& row = content.Add<engine::RowLayout>();
  row.mainAlign = engine::Align::Center;
  row.crossAlign = engine::Align::Center;
  row.spacing = 72;
  row.padding = {0, 0, 30, 30};
  scroll.content = content;
  game.BottomScrollView = scroll;
  bottom.view = scroll;

  for (const Tool& tool : kTools) {
    FunctionButton& button = BuildToolButton(content, tool, newLook);
    game.*tool.field = button;
  }
  bottom.rocketButton = game.RocketButton->GetNode();
  bottom.nextButton = game.GotoNextButton->GetNode();
}

}  // namespace play::views
