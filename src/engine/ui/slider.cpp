/*
 * Turns a pointer position into a value and lays out the fill and handle to match. Presses and
 * drags share one conversion from screen to track, which feeds the same setter that code calls.
 * The setter bounds and rounds the value, and only a change reaches the layout and then the
 * listeners.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/event_system.h"

namespace engine {

// An empty or reversed range answers 0 and so never divides by zero.
float Slider::Normalized() const {
  return maxValue > minValue ? Clamp01((value_ - minValue) / (maxValue - minValue)) : 0.f;
}

void Slider::SetValue(float v, bool notify) {
  if (!std::isfinite(v)) return;
  // std::clamp needs its low bound first, hence the min and max.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = RoundHalfEven(v);
  // A drag that stays on the same whole number ends here, without an event.
  if (v == value_) return;
  value_ = v;
  Refresh();
  if (notify) OnValueChanged.Raise(v);
}

void Slider::Refresh() {
  const float t = Normalized();
  if (Node* f = fill.Get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = vertical ? Vec2{1, t} : Vec2{t, 1};
    f->size = {0, 0};
    f->position = {0, 0};
  }
  if (Node* h = handle.Get()) {
    h->anchorMin = h->anchorMax = vertical ? Vec2{0.5f, t} : Vec2{t, 0.5f};
    h->position = {0, 0};
  }
}

void Slider::SetFromScreen(Vec2 screen) {
  auto* ray = EventSystem::Instance().GetRaycaster();
  if (!ray || !interactable) return;
  const Rect r = GetNode().LocalRect();
  const float length = vertical ? r.Height() : r.Width();
  if (length <= 0) return;
  const Vec2 local = ray->ScreenToLocal(GetNode(), screen);
  const float t = Clamp01(vertical ? (local.y - r.min.y) / length : (local.x - r.min.x) / length);
  SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromScreen(e.screen); }

void Slider::OnDrag(PointerEventData& e) { SetFromScreen(e.screen); }

}  // namespace engine
