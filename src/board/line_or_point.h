// LineOrPoint: one drawn piece of a hint, guide or removal path (or a point of it), made by the level screen and
// the mini-game board from a template; it fades the template's "content" picture in and out.
#pragma once

#include "engine/core/object.h"

namespace engine {
class Node;
}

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
};

}  // namespace board
