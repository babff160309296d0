// EventSystem: turns raw pointer input (pressed, moved, released, wheel, back) into handler calls in the Input
// phase of the frame. What lies under a screen point is asked of the Raycaster, which the drawing module provides
// (it knows what was drawn where); interactability follows CanvasGroup-like blockers that the raycaster applies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/input_events.h"
#include "engine/ui/pointer.h"

namespace engine {

class Raycaster {
 public:
  virtual ~Raycaster() = default;
  // Nodes under the screen point that take input, topmost first.
  virtual std::vector<Node*> Raycast(Vec2 screen) = 0;
  // The first of them, or none: all that a press or a release asks for.
  virtual Node* RaycastTop(Vec2 screen) {
    const auto hits = Raycast(screen);
    return hits.empty() ? nullptr : hits.front();
  }
  // Pixels of the screen per unit of the node's own space (for turning pointer motion into node motion).
  virtual float PixelsPerUnit(const Node& node) = 0;
  // A screen point in the node's own space (origin at its pivot, y up).
  virtual Vec2 ScreenToLocal(const Node& node, Vec2 screen) = 0;
};

// One raw pointer sample as the event system takes it, before any handler sees it.
struct PointerSample {
  enum Kind { Down, Move, Up, Cancel, Wheel, Back } kind;
  Vec2 screen;
  float wheel = 0;
};

class EventSystem {
 public:
  static EventSystem& Instance();
  EventSystem();

  void SetRaycaster(std::shared_ptr<Raycaster> raycaster) { raycaster_ = std::move(raycaster); }
  Raycaster* GetRaycaster() const { return raycaster_.get(); }

  // Raw input, queued and handled in the next frame's input phase.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void Wheel(Vec2 screen, float steps);
  void Back();

  // Pixels the press may travel before it turns into a drag (about 1.5 mm at 420 dpi).
  float dragThreshold = 24;
  // While false, presses are dropped (for scripted sequences that must not be interrupted).
  bool acceptInput = true;

  bool IsPressed() const { return pressed_; }
  Vec2 PointerPosition() const { return last_; }
  // Raised with every press, before handlers run (for sounds and statistics).
  Event<Vec2> OnAnyPress;
  // Every raw sample, key and piece of typed text in arrival order, before hit testing: for an immediate-mode
  // interface that reads input by itself. Raised even while input is not accepted.
  Event<const PointerSample&> OnRawPointer;
  Event<const KeyEvent&> OnKey;
  Event<const std::string&> OnText;

 private:
  using Raw = PointerSample;
  void Process();
  void Handle(const Raw& raw);
  Node* TopHit(Vec2 screen);

  std::shared_ptr<Raycaster> raycaster_;
  std::vector<Raw> queue_;
  bool pressed_ = false;
  Vec2 last_;
  PointerEventData current_;
  Ref<Node> pressTarget_, clickTarget_, upTarget_, dragTarget_;
  Lifetime lifetime_;
};

// The nearest component of type H on `node` or above it that is active and enabled.
template <class H>
H* FindHandler(Node* node) {
  for (; node; node = node->Parent()) {
    if (!node->ActiveInHierarchy()) continue;
    for (auto& c : node->Components())
      if (c->IsActiveAndEnabled())
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
  }
  return nullptr;
}

}  // namespace engine
