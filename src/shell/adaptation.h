// Screen adaptation: AdaptationUtil (one instance kept across scenes) sizes backgrounds to cover the canvas;
// CanvasAdaptation, embedded in the home, level and mini-game controllers, sets the canvas scaler's match from the
// screen's aspect.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Canvas;
class Node;
}  // namespace engine

namespace shell {

class AdaptationUtil : public engine::Component {
 public:
  static AdaptationUtil& Instance();

  // No effect.
  void UpdateAllAdaptation();
  // Covers the canvas with the background: the scaled width is the picture's height x bgScale; a canvas wider
  // than that fits the width (scale + 0.1), else the height.
  void DoAdaptationBg(engine::Node& background, float bgScale);
  void DoAdaptationFadeBg(engine::Node& background);
};

class CanvasAdaptation {
 public:
  void Adaptation();

  std::pair<int32_t, int32_t> HigherResolutionRatio{720, 1280};
  std::pair<int32_t, int32_t> WiderResolutionRatio{1200, 1920};
  engine::Ref<engine::Canvas> Scaler;  // the canvas: reference resolution and match
};

}  // namespace shell
