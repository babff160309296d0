// The easing equations. Back and elastic overshoot between the ends; every curve meets 0 and 1 exactly.
#include "engine/anim/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of about 10%
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness; each branch shifts t to its arc's lowest point and lifts
// the arc so that neighbours meet. Because n equals d * d, the first arc reaches exactly 1 at t =
// 1/d, and the second starts there at 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The first half plays `in` at double speed and half height, the second half is the same turned
// about (0.5, 0.5). With InQuad, t = 0.75 gives 1 - in(0.5) / 2 = 0.875.
float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
// Gives 2^-10, about 0.001, at t = 0; the exact 0 comes from Evaluate's end test.
float InExpo(float t) { return std::pow(2.f, 10 * t - 10); }
// Negative until t = kBack / (kBack + 1), about 0.63, which is the pull back before the run.
float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float InBackStrong(float t) { return (kBackInOut + 1) * t * t * t - kBackInOut * t * t; }
float InElastic(float t) { return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3)); }
float InElasticSoft(float t) { return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 4.5f)); }
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Expects t strictly between 0 and 1, as Evaluate ensures. Most Out curves are the In curve turned
// round, 1 - in(1 - t).
float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return 1 - InQuad(1 - t);
    case Ease::InOutQuad: return InOut(t, InQuad);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return 1 - InCubic(1 - t);
    case Ease::InOutCubic: return InOut(t, InCubic);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return 1 - InQuart(1 - t);
    case Ease::InOutQuart: return InOut(t, InQuart);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return 1 - InQuint(1 - t);
    case Ease::InOutQuint: return InOut(t, InQuint);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return 1 - InExpo(1 - t);
    case Ease::InOutExpo: return InOut(t, InExpo);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return 1 - InBack(1 - t);
    case Ease::InOutBack: return InOut(t, InBackStrong);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return 1 - InElastic(1 - t);
    case Ease::InOutElastic: return InOut(t, InElasticSoft);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, InBounce);
  }
  // Reached only by a value that is none of the enumerators; it counts as linear.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Negated because comparisons with NaN are false: `t <= 0` would let NaN through to Curve.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  return Curve(ease, t);
}

}  // namespace engine
