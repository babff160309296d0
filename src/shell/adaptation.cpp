// Screen adaptation and the small widgets of adaptation.h, and the booster button's relay.
#include "shell/adaptation.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/game_function_button_event.h"

namespace shell {

// --- AdaptationUtil ------------------------------------------------------------------------------------------------

AdaptationUtil& AdaptationUtil::Instance() {
  // A registered instance is returned as it is; otherwise a node is created to carry a new one.
  // The registry is asked a second time because adding the component may already have run Awake
  // and registered it. The component just made is the answer when nothing is registered even then.
  if (AdaptationUtil* live = SceneSingleton::Instance()) return *live;
  engine::Node& node = engine::Node::Create("AdaptationUtil");
  auto& made = node.Add<AdaptationUtil>();
  if (AdaptationUtil* live = SceneSingleton::Instance()) return *live;
  return made;
}

void AdaptationUtil::Awake() {
  SceneSingleton::Awake();
  if (engine::Node* canvas = engine::Scenes::Instance().FindByName("Canvas")) {
    // The rectangle is kept even if the node has no Canvas component; the width and height then
    // stay at their defaults of 1080 and 1920.
    CanvasRect = canvas;
    if (auto* c = canvas->Get<engine::Canvas>()) {
      const engine::Vec2 size = c->Size();
      CanvasWidth = size.x;
      CanvasHeight = size.y;
    }
  }
}

// The tween belongs to the background node rather than to this component, so it has to be stopped
// explicitly.
void AdaptationUtil::OnDestroy() { KillAnimation(); }

void AdaptationUtil::UpdateAllAdaptation() {}

int32_t AdaptationUtil::ScreenHeight() const { return engine::Screen::Instance().Info().height; }
int32_t AdaptationUtil::ScreenWidth() const { return engine::Screen::Instance().Info().width; }

int32_t AdaptationUtil::SafeAreaOffsetFor(int32_t screenHeight, int32_t safeAreaTop) {
  // With a screen height of 1920 and a safe top of 1830, the result is 90 / 4 = 22.
  return (screenHeight - safeAreaTop) / 4;  // C++ division truncates towards zero, as the offset wants
}

int32_t AdaptationUtil::SafeAreaOffset() {
  // The desktop screen has no notch: its safe area reaches the top.
  safeAreaOffset_ = SafeAreaOffsetFor(ScreenHeight(), ScreenHeight());
  // Both arguments are the screen height, so the offset is 0 here: DoAdaptationScale then yields a
  // scale of 1, and DoAdaptationPosition the node's first recorded position.
  return safeAreaOffset_;
}

// Sizes the picture so that it covers the canvas without changing its aspect. At aspect
// 0.60546875, a 1080 x 1920 canvas needs a width of 1162.5 at full height, so the height decides
// and the size is 1162.5 x 1920. A 1200 x 1920 canvas is wider than that, so the width decides and
// the height becomes about 1982.
void AdaptationUtil::Cover(engine::Node& background, float bgScale, bool scale) {
  if (!(bgScale > 0)) return;  // a picture without width would make the size infinite
  lastBackground_ = &background;
  const float W = CanvasWidth;
  const float H = CanvasHeight;
  const float fitHeightWidth = bgScale * H;
  if (W > fitHeightWidth) {
    background.size = {W, W / bgScale};
    // For the 1200 x 1920 canvas the target is 1982 / 1920 + 0.1, about 1.13.
    if (scale) engine::tween::Scale(&background, (W / bgScale) / H + 0.1f, 0);
  } else {
    // A canvas of exactly the fitting width also comes here; both formulas give the same size
    // then.
    background.size = {fitHeightWidth, H};
  }
}

void AdaptationUtil::DoAdaptationBg(engine::Node& background, float bgScale) { Cover(background, bgScale, true); }

void AdaptationUtil::DoAdaptationFadeBg(engine::Node& background) { Cover(background, kBackgroundAspect, false); }

// Rebuilds the four lists from the tags at each call, replacing the earlier contents, so it has to
// run again after nodes change. The listed nodes are only gathered; the safe-area node is the one
// resized here.
void AdaptationUtil::UpdateAdaptionList() {
  auto collect = [](std::string_view tag) {
    std::vector<engine::Ref<engine::Node>> out;
    for (engine::Node* n : engine::Scenes::Instance().FindAllWithTag(tag)) out.emplace_back(n);
    return out;
  };
  needAdaptScaleArray = collect("AdaptationScale");
  needAdaptPositionArray = collect("AdaptationPosition");
  needBgScaleArray = collect("AdaptationBg");
  needFadeBgScaleArray = collect("AdaptationFade");
  SafeArea = engine::Scenes::Instance().FindByName("SafeArea");
  if (engine::Node* safeArea = SafeArea.Alive()) {
    // The top edge comes down by the offset: with top-stretching anchors that is the size's top less it.
    safeArea->size.y = -static_cast<float>(SafeAreaOffset());
    // Moving the centre by half the lost height keeps the bottom edge in place when the pivot is
    // in the middle: an offset of 40 gives a size of -40 and a position of -20.
    safeArea->position.y = -static_cast<float>(SafeAreaOffset()) / 2;
  }
}

void AdaptationUtil::DoAdaptationScale(engine::Node& node) {
  const float height = node.size.y;
  if (!(height > 0)) return;
  // The scale comes from the unscaled height, so repeated calls do not add up. A node 400 high
  // with an offset of 20 gets 420 / 400 = 1.05 on both axes.
  const float s = (height + static_cast<float>(SafeAreaOffset())) / height;
  node.scale = {s, s};
}

void AdaptationUtil::DoAdaptationPosition(engine::Node& node) {
  // try_emplace stores the position only on the node's first visit. Later calls start from that
  // stored value, so the offset is not added twice: a node first seen at y 100 with offset 20
  // lands on 120 each time.
  auto [it, fresh] = goPosDic_.try_emplace(node.Id().serial, node.position);
  node.position = it->second + engine::Vec2{0, static_cast<float>(SafeAreaOffset())};
}

void AdaptationUtil::KillAnimation() {
  if (lastBackground_) engine::tween::Kill(lastBackground_);
}

// --- CanvasAdaptation ----------------------------------------------------------------------------------------------

float CanvasAdaptation::MatchFor(float width, float height, std::pair<int32_t, int32_t> higher,
                                 std::pair<int32_t, int32_t> wider) {
  // Guards the division, and a NaN height fails the test as well.
  if (!(height > 0)) return 0;
  const float aspect = width / height;
  const float narrow = static_cast<float>(higher.first) / static_cast<float>(higher.second);
  const float broad = static_cast<float>(wider.first) / static_cast<float>(wider.second);
  // The two reference aspects must differ, since their difference is the divisor. With 720:1280
  // (0.5625) and 1200:1920 (0.625), a 1140 x 1920 screen has aspect 0.59375 and gets 0.5; a 1536 x
  // 2048 screen at 0.75 is clamped to 1.
  return std::clamp((aspect - narrow) / (broad - narrow), 0.f, 1.f);
}

void CanvasAdaptation::Adaptation() {
  if (!Scaler) return;
  const auto& screen = engine::Screen::Instance().Info();
  Scaler->match = MatchFor(static_cast<float>(screen.width), static_cast<float>(screen.height), HigherResolutionRatio,
                           WiderResolutionRatio);
}

// --- TextFontTwoColor ----------------------------------------------------------------------------------------------

void TextFontTwoColor::setColor(std::vector<engine::MeshVertex>& vertices, size_t index, engine::Color color) {
  if (index < vertices.size()) vertices[index].color = color;
}

void TextFontTwoColor::ModifyVertices(std::vector<engine::MeshVertex>& vertices) const {
  // Adding 6 on the left avoids an unsigned wrap for lists shorter than one quad. Leftover
  // vertices stay as they were: of 13, the first 12 are coloured.
  for (size_t quad = 0; quad + 6 <= vertices.size(); quad += 6) {
    for (size_t top : {0u, 1u, 5u}) setColor(vertices, quad + top, colorTop);
    for (size_t bottom : {2u, 3u, 4u}) setColor(vertices, quad + bottom, colorBottom);
  }
}

void TextFontTwoColor::OnEnable() {
  auto* label = GetNode().Get<engine::Label>();
  if (!label) return;
  // The label's own colour must be saved before the next line overwrites it, because OnDisable
  // puts it back.
  plainColor_ = label->color;
  label->color = colorTop;
  label->gradientBottom = colorBottom;
  applied_ = true;
}

void TextFontTwoColor::OnDisable() {
  auto* label = GetNode().Get<engine::Label>();
  // Without the applied_ test, a label added after OnEnable found none would be given a
  // plainColor_ that was never read from it.
  if (!label || !applied_) return;
  label->color = plainColor_;
  label->gradientBottom.reset();
  applied_ = false;
}

// --- StateImage, ConditionImage ------------------------------------------------------------------------------------

void StateImage::Check() {
  const int32_t index = CheckState ? CheckState() : 0;
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
  // index outside the list leaves the picture now shown.
  if (!targetImage || index < 0 || static_cast<size_t>(index) >= sourceSprites.size()) return;
  targetImage->SetSprite(sourceSprites[static_cast<size_t>(index)]);
}

bool ConditionImage::Check() {
  // A missing condition counts as true, and the result is returned even when there is no image to
  // update.
  const bool holds = !CheckCondition || CheckCondition();
  if (targetImage) targetImage->SetSprite(holds ? trueSprite : falseSprite);
  return holds;
}

// --- GameFunctionButtonEvent ---------------------------------------------------------------------------------------

void GameFunctionButtonEvent::OnPointerDown(engine::PointerEventData& e) {
  // The base button handles the press before the callback hears of it; OnPointerUp keeps the same
  // order.
  Button::OnPointerDown(e);
  engine::Log(engine::LogLevel::Debug, "Function", "GameFunctionButtonEvent OnPointerDown");
  if (FunctionButtonEventCallback) FunctionButtonEventCallback->OnPointerDown();
}

void GameFunctionButtonEvent::OnPointerUp(engine::PointerEventData& e) {
  Button::OnPointerUp(e);
  engine::Log(engine::LogLevel::Debug, "Function", "GameFunctionButtonEvent OnPointerUp");
  if (FunctionButtonEventCallback) FunctionButtonEventCallback->OnPointerUp();
}

}  // namespace shell
