// The one pointer: pointer events as components receive them, and the handler interfaces they implement. The
// event system raycasts the screen point, then sends each event to the nearest node up the hierarchy that handles it.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Node;

struct PointerEventData {
  Vec2 screen;              // pixels from the top left of the logical screen
  Vec2 pressScreen;         // where the press began
  Vec2 delta;               // pixels moved since the last event, y down
  float wheel = 0;          // wheel steps, positive away from the user
  Node* pressed = nullptr;  // the node that took the press
  bool dragging = false;
  bool used = false;  // a handler may mark the event as used to stop it
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// The press leaves the pointer's drag threshold: the drag goes to the nearest drag handler, and no click follows.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Escape on the desktop, the back key on the phone: delivered to every active handler, newest first, until one
// uses it.
class BackHandler {
 public:
  virtual ~BackHandler() = default;
  virtual void OnBack(PointerEventData& e) = 0;
};

}  // namespace engine
