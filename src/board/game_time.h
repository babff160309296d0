// GameTime: the timer view of the level's top bar. It only holds its parts; the top bar (play::GameTop) and the
// clock tutorial fill them.
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace board {

class GameTime : public engine::Component {
 public:
  engine::Ref<engine::Node> NormalTimeRoot;   // shown while the clock is shown
  engine::Ref<engine::Label> NormalTimeText;  // the clock's text
  engine::Ref<engine::Node> StarSourceTime;   // where time stars start
};

}  // namespace board
