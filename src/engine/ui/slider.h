// A slider: a value between a minimum and a maximum, set by pressing or dragging along its track; optionally
// whole numbers only. The fill and handle nodes follow the value.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace engine {

class Node;

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  Event<float> OnValueChanged;
  Ref<Node> fill;    // stretched from the track's start to the value
  Ref<Node> handle;  // placed at the value
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  bool vertical = false;

  float Value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float Normalized() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}

 protected:
  void Awake() override { Refresh(); }

 private:
  void SetFromScreen(Vec2 screen);
  void Refresh();
  float value_ = 0;
};

}  // namespace engine
