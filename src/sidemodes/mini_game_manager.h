// MiniGameManager: the mini games' energy and the game being played; the board's tile tap listener hands it taps
// when no main-board level controller exists.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace sidemodes {

class MiniGameManager {
 public:
  static MiniGameManager& Instance();

  // A mini game runs and it is the high-heel game.
  bool IsHighHeelMiniGame() const;
  // A tapped tile view, for the mini-game board.
  void UpdateSelect(engine::Node& view);
  // "mini_game_pv" with "from".
  void SendMiniGamePV(std::string_view from);
};

}  // namespace sidemodes
