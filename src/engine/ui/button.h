// Buttons and toggles: a press dips the target and every click is announced (the kit plays its sound there).
// A button that is not interactable ignores the pointer; its look reacts through OnInteractableChanged.
#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace engine {

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  Event<> OnClick;
  Event<bool> OnInteractableChanged;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Runs the click as a tap would (for keyboard shortcuts and scripted play).
  void Click();
  // Scale of the target while pressed.
  float pressScale = 0.93f;

  // Every click of every button, before its own handlers (sounds, statistics).
  static Event<Button&>& OnAnyClick();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  float dip_ = 0;  // 0 at rest, 1 fully pressed
  Vec2 restScale_{1, 1};
  bool haveRest_ = false;
};

class Toggle : public Component, public PointerClickHandler {
 public:
  Event<bool> OnValueChanged;
  // Raised before OnValueChanged at every change, silent ones too: what shows the value (a label, a knob) follows
  // it, also when a handler puts it back without telling.
  Event<bool> OnValueShown;
  bool IsOn() const { return on_; }
  // Sets the value; notifies only on a change unless told to stay silent.
  void SetIsOn(bool on, bool notify = true);
  bool interactable = true;
  void OnPointerClick(PointerEventData& e) override;

 private:
  bool on_ = false;
};

}  // namespace engine
