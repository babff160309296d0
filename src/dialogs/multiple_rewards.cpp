// The multiplier slider (multiple_rewards.h).
#include "dialogs/multiple_rewards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace dialogs {

// Swings a pointer between two ends by a damped approach, finds the area under it and reports that
// area's multiplier. Step does nothing until playing is switched on; then it moves the pointer,
// passes the area to SetCurrent and lights it by position. ValidateAreas sets the area types that
// the lighting depends on. SmoothDamp keeps its speed in the caller's variable, which must survive
// between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below from dividing by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x): a smoothing time of 0.3 and a step of 1/60 s give x = 0.111 and e =
  // 0.895.
  const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never past the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = dt > 0 ? (result - target) / dt : 0;
  }
  return result;
}

std::pair<float, float> MultipleRewards::Area::Edges() const {
  // Equal edges make Contain false for every point.
  if (!Source) return {0, 0};
  // Border is added in local units, so the node's scale stretches it too.
  const float half = Source->LocalRect().Size().x / 2 + Border;
  const engine::Affine toRoot = Source->LocalToRoot();
  return {toRoot.Apply({-half, 0}).x, toRoot.Apply({half, 0}).x};
}

bool MultipleRewards::Area::Contain(engine::Vec2 p) const {
  const auto [left, right] = Edges();
  return left < p.x && p.x <= right;
}

float MultipleRewards::Area::GetAlphaRatio(engine::Vec2 p) const {
  const auto [left, right] = Edges();
  const float half = (right - left) / 2;
  if (half <= 0) return 0;
  float d = 0;
  switch (Type) {
    // For edges 0 and 100, x = 75 gives 25 / 50 = 0.5 in a Left area, and x = 25 gives 1.5,
    // clamped to 1.
    case AreaType::Left: d = right - p.x; break;
    case AreaType::Right: d = p.x - left; break;
    case AreaType::Center: d = std::min(p.x - left, right - p.x); break;
    default: return 0;
  }
  return std::clamp(d / half, 0.f, 1.f);
}

void MultipleRewards::SetCurrent(Area* area) {
  // The old area must go dark before current_ changes, or its highlight would stay lit.
  if (current_ && current_->HighlightImage) current_->HighlightImage->color.a = 0;
  // This points into AreaList, so the list must not be resized while an area is current.
  current_ = area;
  if (current_ && current_->HighlightImage) current_->HighlightImage->color.a = 0;
  OnAreaChangeEvent.Raise(current_ ? current_->Multiple : 0);
}

void MultipleRewards::Step(float dt) {
  if (!IsPlaying || !Pointer) return;
  const float x = Pointer->position.x;
  float next = x;
  if (SlideRight) {
    next = SmoothDamp(x, SlidingRange, velocity_, SmoothTime, dt);
    // With a range of 20 and a braking distance of 10 the pointer turns once x is past 10. The
    // speed carries over, so it slows and swings back without a jerk.
    if (std::abs(x - SlidingRange) < BrakingDistance) SlideRight = false;
  } else {
    next = SmoothDamp(x, -SlidingRange, velocity_, SmoothTime, dt);
    if (std::abs(x + SlidingRange) < BrakingDistance) SlideRight = true;
  }
  Pointer->position.x = next;
  const engine::Vec2 at = Pointer->RootPosition();
  for (Area& area : AreaList) {
    if (area.Contain(at)) {
      SetCurrent(&area);
      // Where borders overlap, the first area in the list wins.
      break;
    }
  }
  if (current_ && current_->HighlightImage) current_->HighlightImage->color.a = current_->GetAlphaRatio(at);
}

void MultipleRewards::RandomPlay() {
  if (IsPlaying) return;
  auto& rng = engine::Application::Current().Rng();
  const float bound = SlidingRange - BrakingDistance;
  if (Pointer) Pointer->position.x = rng.Range(-bound, bound);
  SlideRight = rng.Range(0, 2) == 1;
  velocity_ = 0;
  IsPlaying = true;
}

void MultipleRewards::ValidateAreas() {
  for (Area& area : AreaList) {
    if (area.HighlightImage) area.HighlightImage->color.a = 0;
    area.Type = AreaType::Center;
  }
  if (AreaList.empty()) return;
  AreaList.front().Type = AreaType::Left;
  // Set last, so a single area ends up as Right.
  AreaList.back().Type = AreaType::Right;
}

void MultipleAdButton::SetMultiple(int32_t value) {
  multiple_ = value;
  // With three sprites, a value of 5 gives index 3: the picture stays, but multiple_ is already 5.
  const int32_t index = value - 2;
  if (index < 0 || index >= int32_t(MultipleSprite.size()) || !MultipleImage) return;
  MultipleImage->SetSprite(MultipleSprite[size_t(index)]);
}

}  // namespace dialogs
