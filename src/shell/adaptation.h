// Screen adaptation and small widgets. AdaptationUtil (one instance kept across scenes) sizes full-screen
// backgrounds to cover the canvas and offers safe-area corrections; CanvasAdaptation, embedded in the home, level
// and mini-game controllers, sets the canvas's match from the screen's aspect. TextFontTwoColor, StateImage,
// ConditionImage and RuntimeAnchorBase are small parts that templates and data assets carry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/singleton.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "shell/event_channels.h"

namespace engine {
class Canvas;
class Image;
class Label;
class Node;
}  // namespace engine

namespace shell {

class AdaptationUtil : public base::SceneSingleton<AdaptationUtil> {
 public:
  // The registered instance; one is made (kept across scenes) when none exists yet.
  static AdaptationUtil& Instance();

  // The home, level and world-trip backgrounds: width over height.
  static constexpr float kBackgroundAspect = 0.60546875f;  // 155 / 256

  // No effect: the panels and tutorials that call it need no refresh here.
  void UpdateAllAdaptation();
  // Covers the canvas: a canvas wider than the picture at canvas height fits the width (and scales up by the
  // picture's overhang plus 0.1), else the height.
  void DoAdaptationBg(engine::Node& background, float bgScale);
  // The same at kBackgroundAspect, without the scale.
  void DoAdaptationFadeBg(engine::Node& background);
  // The objects tagged for adaptation and the safe-area node; then the operations below apply to them.
  void UpdateAdaptionList();
  void DoAdaptationScale(engine::Node& node);
  void DoAdaptationPosition(engine::Node& node);
  // Stops the size tween of the last background sized.
  void KillAnimation();

  float CanvasHeight = 1920;
  float CanvasWidth = 1080;
  int32_t ScreenHeight() const;
  int32_t ScreenWidth() const;
  // (screen height - top of the safe area) / 4, in whole pixels, recomputed at every read.
  int32_t SafeAreaOffset();
  static int32_t SafeAreaOffsetFor(int32_t screenHeight, int32_t safeAreaTop);

  std::vector<engine::Ref<engine::Node>> needAdaptScaleArray, needAdaptPositionArray, needBgScaleArray,
      needFadeBgScaleArray;
  engine::Ref<engine::Node> SafeArea;    // the rectangle named "SafeArea", found by UpdateAdaptionList
  engine::Ref<engine::Node> CanvasRect;  // the canvas's rectangle, found at creation

 protected:
  // Reads the size of the canvas named "Canvas" (the reference size without one).
  void Awake() override;
  void OnDestroy() override;

 private:
  void Cover(engine::Node& background, float bgScale, bool scale);
  std::map<uint64_t, engine::Vec2> goPosDic_;  // node serial -> its first local position
  int32_t safeAreaOffset_ = 0;
  engine::Ref<engine::Node> lastBackground_;
};

class CanvasAdaptation {
 public:
  // The match moves from the width (0) to the height (1) as the aspect goes from 9:16 to 10:16.
  void Adaptation();
  static float MatchFor(float width, float height, std::pair<int32_t, int32_t> higher,
                        std::pair<int32_t, int32_t> wider);

  std::pair<int32_t, int32_t> HigherResolutionRatio{720, 1280};
  std::pair<int32_t, int32_t> WiderResolutionRatio{1200, 1920};
  engine::Ref<engine::Canvas> Scaler;  // the canvas: reference resolution and match
};

// A two-colour text: the top corners of every character quad take colorTop, the bottom ones colorBottom. The
// engine draws a label as one picture, so on a label this is its vertical gradient.
class TextFontTwoColor : public engine::Component {
 public:
  engine::Color colorTop{1, 0, 0, 1};
  engine::Color colorBottom{0, 1, 0, 1};
  // A triangle list of character quads, six vertices each: 1st, 2nd and 6th on top, 3rd, 4th and 5th below.
  void ModifyVertices(std::vector<engine::MeshVertex>& vertices) const;
  static void setColor(std::vector<engine::MeshVertex>& vertices, size_t index, engine::Color color);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Color plainColor_;
  bool applied_ = false;
};

// An image that shows the sprite its owner's state picks (the first without a state function).
struct StateImage {
  std::function<int32_t()> CheckState;
  std::vector<std::string> sourceSprites;  // picture addresses
  engine::Ref<engine::Image> targetImage;
  void Check();
};

// An image that shows one sprite while its condition holds (or has none), the other otherwise.
struct ConditionImage {
  engine::Ref<engine::Image> targetImage;
  std::string trueSprite;
  std::string falseSprite;
  std::function<bool()> CheckCondition;
  bool Check();
};

// A data asset that holds one object handed in at run time.
template <class T>
class RuntimeAnchorBase : public SerializableAssetObject {
 public:
  std::function<void()> OnAnchorProvided;
  std::string name;  // the asset's, for the log

  void Provide(engine::Ref<T> value) {
    if (!value) {
      engine::LogError("Anchor", "A null value was provided to the {} runtime anchor.", name);
      return;
    }
    value_ = value;
    isSet = true;
    if (OnAnchorProvided) OnAnchorProvided();
  }
  void UnSet() {
    value_.Reset();
    isSet = false;
  }
  T* Value() const { return value_.Alive(); }

  bool isSet = false;

 private:
  engine::Ref<T> value_;
};

}  // namespace shell
