// Hand: the tutorial's pointing hand on a pair of tiles. On later guide levels it taps the pair in a loop; in the
// first tutorial and the how-to-play level it follows the player's taps, which the board reports through
// SwitchSelect. NoviceGuideLogic makes one on a playable pair; the level controller keeps the current hand and ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

#include "board/item_base.h"
#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"

namespace board {
class CubeWayFinder;
class Item;
}  // namespace board
namespace engine {
class Graphic;
class Image;
}  // namespace engine

namespace play {

class Hand : public board::ItemBase {
 public:
  // A hand on the pair (startX, startY) - (endX, endY), placed on the start cell.
  Hand(engine::Node& view, float cellWidth, float cellHeight, int32_t columns, int32_t rows, int32_t startX,
       int32_t startY, int32_t endX, int32_t endY);

  // The plain hint loop: tap, wait, glide to the other tile, tap, and so on.
  void Hint();
  // One step after a tap: neither tile starts the tap loop where the hand is; only nowSelect sends the hand to the
  // pair's other tile, which it keeps tapping; only beforeSelect (the selection tapped again) sends it back to the
  // pair's first tile and the alternation; both end the hand. False once it has ended.
  bool SwitchSelect(board::Item* beforeSelect, board::Item* nowSelect);
  // Stops every tween of the hand.
  void KillTweens();
  // The same, leaving the finger picture's fades.
  void KillAnimation();

  int32_t Step() const { return step; }
  int32_t NextX() const { return m_endX; }
  int32_t NextY() const { return m_endY; }

  // The tutorial tap loop: a tap, then the move to the next cell, then again.
  void ClickToMove();
  void MoveToClick();
  void DoClick(float duration, float delay);
  void DoMove(float duration, float delay);
  void ResetAnim(bool reuse, int32_t x, int32_t y, std::function<void()> onComplete);
  void MoveTwice();
  // Swaps the current and next cell and, after `delay`, glides to the new current one in `duration`.
  void MoveToReal(float duration, float delay);
  void Resize();
  void HideClick1();
  void HideClick2();

  engine::Ref<engine::Node> m_parent;
  engine::Ref<engine::Node> m_hand;
  engine::Ref<engine::Node> m_click1game, m_click2game;
  engine::Ref<engine::Image> m_click1image, m_click2image;
  engine::Ref<engine::Graphic> m_handImage;  // the finger picture, which fades while the hand moves
  int32_t m_endX = 0, m_endY = 0;
  bool m_isFirst = true;
  engine::Color m_startColor;
  engine::tween::Sequence clickSequence, moveSequence;
  int32_t First_X = 0, First_Y = 0;
  int32_t Second_X = 0, Second_Y = 0;
  int32_t step = 0;

 private:
  engine::Vec2 CellCentre(int32_t x, int32_t y) const;
  void SwapCells();
  void ResetRing(const engine::Ref<engine::Node>& ring, const engine::Ref<engine::Image>& image);
  bool Gone() const;
  engine::Lifetime lifetime_;  // the hand's own callbacks end with it
};

struct NoviceGuideLogic {
  // A hand on a playable pair: the highlight action gets the views of both tiles, then the hand's view. Without a
  // pair, no hand.
  static std::tuple<std::shared_ptr<Hand>, board::Item*, board::Item*> HandOnePair(
      std::string_view handTemplate, board::CubeWayFinder& finder, std::span<board::Item* const> activeItems,
      std::function<void(engine::Node&)> highlight);
};

}  // namespace play
