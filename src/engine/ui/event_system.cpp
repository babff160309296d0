/*
 * Turns queued input into calls on components during the Input phase. Process drains the device
 * queue, giving keys and text to the focused field as it goes, then appends the samples queued by
 * direct calls and hands each one to Handle. A press hit-tests the topmost node and fixes one
 * target per handler type; moves and the release go to those targets wherever the pointer is by
 * then. Targets are kept as node references and the handler is looked up afresh for each call, so
 * one that has gone or been disabled during the gesture is skipped.
 */
#include "engine/ui/event_system.h"

#include "engine/core/application.h"
#include "engine/scene/scene.h"
#include "engine/ui/draw_list_raycaster.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_events.h"

namespace engine {

namespace {
RunLocal<EventSystem> instance;

template <class H>
Ref<Node> NodeOf(H* handler) {
  if (!handler) return {};
  // The handler interface is not itself a Component, so a cross-cast through the object's real
  // type reaches its node.
  return Ref<Node>(&dynamic_cast<Component*>(handler)->GetNode());
}

template <class H>
H* HandlerOn(const Ref<Node>& node) {
  // Looks at this node alone and does not climb to parents as FindHandler does, so a target that
  // was disabled is not replaced by an ancestor.
  Node* n = node.Alive();
  if (!n || !n->ActiveInHierarchy()) return nullptr;
  for (auto& c : n->Components())
    if (c->IsActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

// Collects parents before their children, an order that the Back case relies on when it walks the
// list in reverse.
void CollectBackHandlers(Node& n, std::vector<BackHandler*>& out) {
  if (!n.ActiveInHierarchy()) return;
  for (auto& c : n.Components())
    if (c->IsActiveAndEnabled())
      if (auto* h = dynamic_cast<BackHandler*>(c.get())) out.push_back(h);
  for (auto& child : n.Children()) CollectBackHandlers(*child, out);
}
}  // namespace

EventSystem& EventSystem::Instance() { return *instance; }

EventSystem::EventSystem() : raycaster_(std::make_shared<DrawListRaycaster>()) {
  Application::Current().AddStep(Phase::Input, lifetime_, [this] { Process(); });
}

void EventSystem::PointerDown(Vec2 screen) { queue_.push_back({Raw::Down, screen}); }
void EventSystem::PointerMove(Vec2 screen) { queue_.push_back({Raw::Move, screen}); }
void EventSystem::PointerUp(Vec2 screen) { queue_.push_back({Raw::Up, screen}); }
void EventSystem::Wheel(Vec2 screen, float steps) { queue_.push_back({Raw::Wheel, screen, steps}); }
void EventSystem::Back() { queue_.push_back({Raw::Back, {}}); }

namespace {
// The focused text field takes the typed text and its two editing keys.
void FeedFocusedField(const KeyEvent& key) {
  TextField* field = TextField::FocusedField();
  if (!field || !key.down) return;
  if (key.key == KeyCode::Backspace) field->Backspace();
  if (key.key == KeyCode::Enter) field->EndEdit();
}
}  // namespace

Node* EventSystem::TopHit(Vec2 screen) { return raycaster_ ? raycaster_->RaycastTop(screen) : nullptr; }

void EventSystem::Process() {
  // The device's events first (the window queued them this frame), then those given directly.
  std::vector<Raw> queue;
  for (const InputEvent& event : InputQueue::Instance().Take()) {
    if (const auto* p = std::get_if<PointerEvent>(&event)) {
      switch (p->action) {
        case PointerAction::Down: queue.push_back({Raw::Down, p->position}); break;
        case PointerAction::Move: queue.push_back({Raw::Move, p->position}); break;
        case PointerAction::Up: queue.push_back({Raw::Up, p->position}); break;
        case PointerAction::Cancel: queue.push_back({Raw::Cancel, p->position}); break;
      }
    } else if (const auto* w = std::get_if<WheelEvent>(&event)) {
      queue.push_back({Raw::Wheel, w->position, w->delta.y});
    } else if (const auto* k = std::get_if<KeyEvent>(&event)) {
      OnKey.Raise(*k);
      FeedFocusedField(*k);
    } else if (const auto* t = std::get_if<TextEvent>(&event)) {
      OnText.Raise(t->text);
      if (TextField* field = TextField::FocusedField()) field->Type(t->text);
    } else {
      queue.push_back({Raw::Back, {}});
    }
  }
  queue.insert(queue.end(), queue_.begin(), queue_.end());
  // Emptied before any handler runs, so samples that a handler queues wait for the next Process.
  queue_.clear();
  for (const Raw& raw : queue) {
    // Caught per sample, so one throwing handler does not cost the frame its remaining input.
    try {
      OnRawPointer.Raise(raw);
      Handle(raw);
    } catch (...) {
      Application::Current().Report(std::current_exception(), "input handler");
    }
  }
}

// Calls itself to fill in a missing release or move; those made-up samples are not raised through
// OnRawPointer.
void EventSystem::Handle(const Raw& raw) {
  switch (raw.kind) {
    case Raw::Down: {
      // Only new presses are gated, so one already under way can still move and end.
      if (!acceptInput) return;
      if (pressed_) Handle({Raw::Up, last_});  // a lost release ends the old press first
      Node* top = TopHit(raw.screen);
      pressed_ = true;
      last_ = raw.screen;
      current_ = PointerEventData{raw.screen, raw.screen, {}, 0, top, false, false};
      OnAnyPress.Raise(raw.screen);
      // Each kind of handler is searched for separately because they may sit on different
      // ancestors: a button inside a draggable list gives the click to the button and the drag to
      // the list.
      pressTarget_ = NodeOf(FindHandler<PointerDownHandler>(top));
      upTarget_ = NodeOf(FindHandler<PointerUpHandler>(top));
      clickTarget_ = NodeOf(FindHandler<PointerClickHandler>(top));
      dragTarget_ = NodeOf(FindHandler<DragHandler>(top));
      if (auto* h = HandlerOn<PointerDownHandler>(pressTarget_)) h->OnPointerDown(current_);
      return;
    }
    case Raw::Move: {
      current_.delta = raw.screen - last_;
      last_ = raw.screen;
      current_.screen = raw.screen;
      if (!pressed_) return;
      // With a threshold of 24, a travel of exactly 24 is still a tap and 25 starts a drag.
      if (!current_.dragging && Distance(raw.screen, current_.pressScreen) > dragThreshold) {
        if (auto* h = HandlerOn<DragHandler>(dragTarget_)) {
          current_.dragging = true;
          // Starting a drag gives up the click. Without a drag handler this is not reached, and
          // the press can still click however far it moved.
          clickTarget_.Reset();
          h->OnBeginDrag(current_);
        }
      }
      if (current_.dragging)
        if (auto* h = HandlerOn<DragHandler>(dragTarget_)) h->OnDrag(current_);
      return;
    }
    case Raw::Cancel:
      // The pointer-up and end-drag calls still go out below, so handlers can reset their pressed
      // state.
      clickTarget_.Reset();  // the press ends without a click
      [[fallthrough]];
    case Raw::Up: {
      if (!pressed_) return;
      // A release at a new point is first played as a move, which may start or extend a drag. This
      // must come while pressed_ is still true, or the move would reach no handler.
      if (raw.screen != last_) Handle({Raw::Move, raw.screen});
      pressed_ = false;
      current_.screen = raw.screen;
      current_.delta = {};
      if (auto* h = HandlerOn<PointerUpHandler>(upTarget_)) h->OnPointerUp(current_);
      if (current_.dragging) {
        if (auto* h = HandlerOn<DragHandler>(dragTarget_)) h->OnEndDrag(current_);
      } else if (clickTarget_) {
        // A click needs the release over the same handler that took the press.
        Node* top = TopHit(raw.screen);
        // Compares the nodes that own the click handler, not the nodes hit, so pressing a button's
        // label and releasing on its background still clicks.
        if (NodeOf(FindHandler<PointerClickHandler>(top)) == clickTarget_)
          if (auto* h = HandlerOn<PointerClickHandler>(clickTarget_)) h->OnPointerClick(current_);
      }
      pressTarget_.Reset();
      upTarget_.Reset();
      clickTarget_.Reset();
      dragTarget_.Reset();
      return;
    }
    case Raw::Wheel: {
      // Uses its own event data, so scrolling during a press leaves the gesture's state alone.
      PointerEventData e{raw.screen, raw.screen, {}, raw.wheel, TopHit(raw.screen), false, false};
      if (auto* h = FindHandler<ScrollHandler>(e.pressed)) h->OnScroll(e);
      return;
    }
    case Raw::Back: {
      std::vector<BackHandler*> handlers;
      auto& scenes = Scenes::Instance();
      // Persistent nodes are gathered last, so the reverse walk offers them the back key first.
      for (Scene* s : {scenes.Active(), &scenes.Persistent()})
        if (s)
          for (auto& root : s->Roots()) CollectBackHandlers(*root, handlers);
      PointerEventData e;
      // Newest first: what is drawn last sits on top.
      for (auto it = handlers.rbegin(); it != handlers.rend() && !e.used; ++it) (*it)->OnBack(e);
      return;
    }
  }
}

}  // namespace engine
