// Hand: the tutorial's pointing hand on a pair of tiles, advanced by the board at each tap; NoviceGuideLogic makes
// one on a playable pair. The level controller keeps the current hand and ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

#include "board/item_base.h"

namespace board {
class CubeWayFinder;
class Item;
}  // namespace board

namespace play {

class Hand : public board::ItemBase {
 public:
  // A hand on the pair (startX, startY) - (endX, endY).
  Hand(engine::Node& view, float cellWidth, float cellHeight, int32_t columns, int32_t rows, int32_t startX,
       int32_t startY, int32_t endX, int32_t endY);

  // The plain hint loop.
  void Hint();
  // One step after a tap: neither tile starts the tap animation; only nowSelect moves there and taps; only
  // beforeSelect (the selection tapped again) moves between the two; both end the hand. False once it has ended.
  bool SwitchSelect(board::Item* beforeSelect, board::Item* nowSelect);
  // Stops every tween of the hand.
  void KillTweens();
};

struct NoviceGuideLogic {
  // A hand on a playable pair: the highlight action gets the views of both tiles, then the hand's view. Without a
  // pair, no hand.
  static std::tuple<std::shared_ptr<Hand>, board::Item*, board::Item*> HandOnePair(
      std::string_view handTemplate, board::CubeWayFinder& finder, std::span<board::Item* const> activeItems,
      std::function<void(engine::Node&)> highlight);
};

}  // namespace play
