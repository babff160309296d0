/*
 * Turns pointer events into clicks and a short scale dip for Button, and into value flips for
 * Toggle. The pointer handlers only record the press; Update then moves the dip up or down in
 * unscaled time and writes the node's scale. The rest scale is captured at a press and kept until
 * the dip is back at 0, so a second press midway does not take a shrunken scale for the resting
 * one.
 */
#include "engine/ui/button.h"

#include "engine/core/application.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
struct ButtonEvents {
  Event<Button&> anyClick;
};
RunLocal<ButtonEvents> buttonEvents;
constexpr float kDipSeconds = 0.07f;
}  // namespace

Event<Button&>& Button::OnAnyClick() { return buttonEvents->anyClick; }

void Button::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  if (!value) pressed_ = false;
  OnInteractableChanged.Raise(value);
}

void Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  // A listener of the shared event may destroy this button, so the reference is tested before its
  // own event is raised.
  Ref<Button> self(this);
  OnAnyClick().Raise(*this);
  if (self) OnClick.Raise();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!interactable_) return;
  if (!haveRest_) {
    restScale_ = GetNode().scale;
    haveRest_ = true;
  }
  pressed_ = true;
}

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Update() {
  if (!haveRest_) return;
  // A frame of 0.035 s moves the dip by 0.5, which the easing below turns into t = 0.75.
  const float step = Application::Current().Time().unscaledDeltaTime / kDipSeconds;
  const float before = dip_;
  dip_ = pressed_ ? std::min(1.f, dip_ + step) : std::max(0.f, dip_ - step);
  if (dip_ == before) return;
  // Ease out on the way down, so the dip is felt at once.
  const float t = 1 - (1 - dip_) * (1 - dip_);
  GetNode().scale = restScale_ * Lerp(1.f, pressScale, t);
  if (dip_ == 0) haveRest_ = false;
}

void Button::OnDisable() {
  pressed_ = false;
  if (haveRest_) GetNode().scale = restScale_;
  dip_ = 0;
  haveRest_ = false;
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == on_) return;
  on_ = on;
  OnValueShown.Raise(on);
  if (notify) OnValueChanged.Raise(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!interactable) return;
  SetIsOn(!on_);
}

}  // namespace engine
