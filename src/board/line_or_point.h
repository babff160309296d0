// LineOrPoint: one drawn piece of a hint, guide or removal path (or a point of it), made by the level screen and
// the mini-game board from a template ("Board/Line", "Board/Point"); it fades the template's "content" picture in
// and out. Its fades do not need the object to stay: a piece shown with autoHide goes by itself.
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace board {

class LineOrPoint {
 public:
  // Fade-out 0.35 s, hide delay 0.2 s.
  explicit LineOrPoint(engine::Node& view);

  // Fades in over 0.35 s; with autoHide, then Hidden(false).
  void Show(bool autoHidden);
  // Fades in over `duration` s and keeps `hiddenTime` as the fade-out; with autoHide, waits the hide delay (read
  // when the fade-in ends), then Hidden(false).
  void Show(bool autoHidden, float duration, float hiddenTime);
  // force: transparent at once, the object stays; otherwise fades out and destroys the object.
  void Hidden(bool force);
  void SetDelay(float delay);

  engine::Ref<engine::Node> View() const { return view_; }

  struct Shared;

 private:
  engine::Ref<engine::Node> view_;
  engine::Ref<engine::Graphic> content_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace board
