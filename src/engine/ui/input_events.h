// Input events as the device layer hands them to the engine: one pointer (mouse or first finger), the wheel, the
// back key, and the keys and typed text that only developer tools read, queued in arrival order with positions in
// logical screen pixels (top-left origin, y down). The window fills the queue; the input code drains it at the start of
// each frame.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class PointerAction {
  Down,
  Move,  // with or without the button held
  Up,
  Cancel,  // the press ended without a release (focus lost while pressed)
};

struct PointerEvent {
  PointerAction action;
  Vec2 position;
  bool pressed = false;  // the button or finger is down after this event
};

struct WheelEvent {
  Vec2 position;  // where the pointer was
  Vec2 delta;     // notches; y > 0 scrolls up (away from the user)
};

struct BackEvent {};

// The few keys that text fields and lists of the developer tools use; letters only for their shortcuts.
enum class KeyCode { Up, Down, Left, Right, Home, End, PageUp, PageDown, Backspace, Delete, Enter, Tab, A, C, V, X };

struct KeyEvent {
  KeyCode key;
  bool down = true;
  bool control = false;  // Control (or Command) held
};

// Text typed on the keyboard, as UTF-8.
struct TextEvent {
  std::string text;
};

using InputEvent = std::variant<PointerEvent, WheelEvent, BackEvent, KeyEvent, TextEvent>;

class InputQueue {
 public:
  static InputQueue& Instance();
  void Push(InputEvent event) { events_.push_back(event); }
  // Everything queued so far, oldest first; the queue is left empty.
  std::vector<InputEvent> Take() { return std::exchange(events_, {}); }
  bool Empty() const { return events_.empty(); }

 private:
  std::vector<InputEvent> events_;
};

}  // namespace engine
