// Easing curves: progress in, shaped progress out. Tweens and sequences use them; keyframe clips use their own
// per-key interpolation (clip.h).
#pragma once

#include <functional>

namespace engine {

// clang-format off: one family a line
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// A curve of one's own: f(0) should be 0 and f(1) should be 1; values between may overshoot.
using EaseCurve = std::function<float(float)>;

// The curve at `t`. Exactly 0 at or before 0 and exactly 1 at or after 1, so that ends are exact.
float Evaluate(Ease ease, float t);

}  // namespace engine
