#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace engine {

float ScrollView::UnitsPerPixel() const {
  auto* ray = EventSystem::Instance().GetRaycaster();
  const float ppu = ray ? ray->PixelsPerUnit(GetNode()) : 1.f;
  return ppu > 0 ? 1.f / ppu : 1.f;
}

float ScrollView::Range() const { return Range(ScrollAxis()); }

float ScrollView::Range(Axis axis) const {
  Node* c = content.Get();
  if (!c) return 0;
  const Vec2 view = GetNode().LocalRect().Size();
  const Vec2 size = c->LocalRect().Size();
  return std::max(0.f, axis == Axis::Vertical ? size.y - view.y : size.x - view.x);
}

float ScrollView::Offset() const { return Offset(ScrollAxis()); }

// The content's start edge sits at the viewport's start edge at offset 0; moving toward the end raises the content
// (vertical) or moves it left (horizontal).
float ScrollView::Offset(Axis axis) const {
  Node* c = content.Get();
  if (!c) return 0;
  const Rect view = GetNode().LocalRect();
  const Affine m = c->LocalToParent();
  const Rect r = c->LocalRect();
  if (axis == Axis::Vertical) return m.Apply({0, r.max.y}).y - view.max.y;
  return view.min.x - m.Apply({r.min.x, 0}).x;
}

void ScrollView::SetOffset(Axis axis, float offset) {
  Node* c = content.Get();
  if (!c) return;
  const float delta = offset - Offset(axis);
  if (axis == Axis::Vertical) {
    c->position.y += delta;
  } else {
    c->position.x -= delta;
  }
  if (axis != ScrollAxis()) return;  // the value reported is the scrolling axis's
  const float t = NormalizedPosition();
  if (t != lastNotified_) {
    lastNotified_ = t;
    OnValueChanged.Raise(t);
  }
}

float ScrollView::NormalizedPosition() const { return NormalizedPosition(ScrollAxis()); }

float ScrollView::NormalizedPosition(Axis axis) const {
  const float range = Range(axis);
  return range > 0 ? Clamp01(Offset(axis) / range) : 0.f;
}

void ScrollView::SetNormalizedPosition(float t) { SetNormalizedPosition(ScrollAxis(), t); }

void ScrollView::SetNormalizedPosition(Axis axis, float t) {
  if (axis == ScrollAxis()) velocity_ = 0;
  SetOffset(axis, Clamp01(t) * Range(axis));
}

void ScrollView::ScrollToOffset(float offset) {
  velocity_ = 0;
  SetOffset(std::clamp(offset, 0.f, Range()));
}

void ScrollView::OnPointerDown(PointerEventData&) { velocity_ = 0; }

void ScrollView::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollView::OnDrag(PointerEventData& e) {
  // Screen y grows downward: dragging up (or left) moves the content toward its end.
  float step = -(vertical ? e.delta.y : e.delta.x) * UnitsPerPixel();
  // Past an edge the content follows at a third of the pointer's pace.
  const float offset = Offset();
  if (offset + step < 0 || offset + step > Range()) step *= 0.33f;
  SetOffset(offset + step);
  const float dt = std::max(1e-4f, Application::Current().Time().unscaledDeltaTime);
  velocity_ = Lerp(velocity_, step / dt, 0.5f);
}

void ScrollView::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

void ScrollView::OnScroll(PointerEventData& e) {
  velocity_ = 0;
  SetOffset(std::clamp(Offset() - e.wheel * wheelStep, 0.f, Range()));
}

void ScrollView::Awake() {
  // A viewport's own backdrop (an inset drawn behind the cards) takes the pointer too: left out of hit tests, it let
  // a drag started between the cards reach nothing.
  if (auto* backdrop = GetNode().Get<Graphic>()) {
    backdrop->raycastTarget = true;
    return;
  }
  auto& surface = GetNode().Add<Image>();
  surface.color = {1, 1, 1, 0};
}

void ScrollView::Update() {
  if (dragging_ || !content) return;
  const float dt = Application::Current().Time().unscaledDeltaTime;
  if (dt <= 0) return;
  float offset = Offset();
  const float range = Range();
  if (offset < 0 || offset > range) {
    // Spring back over about `elasticity` seconds.
    const float target = offset < 0 ? 0 : range;
    const float k = 1 - std::exp(-dt / std::max(0.01f, elasticity) * 3);
    offset = Lerp(offset, target, k);
    if (std::abs(offset - target) < 0.5f) offset = target;
    velocity_ = 0;
    SetOffset(offset);
    return;
  }
  if (velocity_ == 0) return;
  velocity_ *= std::pow(decelerationRate, dt);
  if (std::abs(velocity_) < 1) velocity_ = 0;
  SetOffset(offset + velocity_ * dt);
}

}  // namespace engine
