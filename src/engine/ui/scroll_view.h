// A scroll view: its content moves under the pointer with inertia and springs back past its edges; wheel steps
// scroll it too. The normalised position is 0 at the start (top, or left) and 1 at the end. A drag anywhere in the
// viewport moves it, in the gaps between the content's pieces too: a viewport that shows nothing of its own takes
// pointer events through a clear surface, and one that draws a backdrop through that.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace engine {

class Node;

class ScrollView : public Component, public DragHandler, public ScrollHandler, public PointerDownHandler {
 public:
  Ref<Node> content;  // a child of the viewport (this node), anchored at the viewport's top-left
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float elasticity = 0.1f;          // seconds to spring back
  float wheelStep = 120;            // canvas units a wheel step

  Event<float> OnValueChanged;  // the normalised position

  // 0 at the start, 1 at the end; 0 also when the content fits.
  float NormalizedPosition() const;
  void SetNormalizedPosition(float t);
  // Brings the content's point at `offset` (canvas units from its start) to the viewport's start.
  void ScrollToOffset(float offset);
  float Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0; }
  bool Dragging() const { return dragging_; }
  // How far the content can move: content length minus viewport length, never below 0.
  float Range() const;
  float Offset() const;  // how far the content has moved from its start, canvas units

  // Either axis, whichever one the view scrolls along: pointer and wheel move the content only along that one, but
  // code may place the content along the other too (to bring a child into view). 0 at the start (left, or top).
  enum class Axis { Horizontal, Vertical };
  float NormalizedPosition(Axis axis) const;
  void SetNormalizedPosition(Axis axis, float t);
  float Range(Axis axis) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Axis ScrollAxis() const { return vertical ? Axis::Vertical : Axis::Horizontal; }
  float Offset(Axis axis) const;
  void SetOffset(float offset) { SetOffset(ScrollAxis(), offset); }
  void SetOffset(Axis axis, float offset);
  float UnitsPerPixel() const;
  bool dragging_ = false;
  float velocity_ = 0;  // canvas units a second, positive toward the end
  float lastNotified_ = -1;
};

}  // namespace engine
