// The effects of the Rocket, Magic and Find boosters on the level screen. The board fills the rocket launcher's
// completion slots and launches it; the Magic booster's defuse plays on the bomb tile.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace board {
class Item;
}

namespace play {

class RocketFunction : public engine::Component {
 public:
  // Stores the targets, resets the progress, shows the rockets and the game mask; rocket i runs OnComplete[i] when
  // it hits.
  void Launch(std::span<const engine::Ref<engine::Node>> targets);
  // One entry per rocket slot; the board fills entries 0 to n - 1 before a launch.
  std::vector<std::function<void(int32_t)>> OnComplete;
};

class BombFunction : public engine::Component {
 public:
  // Fades the game mask in, shows the tile's magic mask, plays the magic effect and sound, clears the bomb, hides
  // the mask and then calls onComplete with the tile. targets is not used.
  void Disposal(board::Item& bomb, std::function<void(board::Item&)> onComplete,
                std::span<const engine::Ref<engine::Node>> targets);
};

class FindFunction : public engine::Component {
 public:
  void ResetObject();
  void AnimationKill();
};

}  // namespace play
