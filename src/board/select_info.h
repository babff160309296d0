// SelectInfo: the board's statistics of taps for the match analytics: when play started, the time since the last
// selection event, the matches counted, and runs of taps that keep switching between two tiles of different
// pictures. It also formats a pair's cells and counts a path's turns. The board (item_manager.h) owns one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/item_base.h"

namespace board {

class Item;

class SelectInfo {
 public:
  void StartTime();
  float GetTime() const;  // scaled seconds since StartTime
  // Scaled seconds since the last selection event; with isSuccess one more match is counted.
  float GetInterval(bool isSuccess);
  float GetSuccessCount() const;  // the matches, or 1 while there are none
  void OnSelectOne(Item& tile);
  // A tile of another picture was tapped while one was selected; every second return to the same two tiles on
  // levels up to 10 sends the repeat event.
  void OnSelectDiff(Item& tile, float duration, int32_t level);
  void OnSameClicked();
  void OnMatchOrWrong();

  // "01|05|12|03": both cells counted from 1, two digits at least.
  static std::string GetPosition(const ItemBase& start, const ItemBase& end);
  // The turns of a path given cell by cell or by its corners; -2 without a path.
  static int32_t GetTurn(const std::vector<Position>* positions);

 private:
  Item* lastSelect_ = nullptr;
  Item* currentSelect_ = nullptr;
  double lastTime_ = 0;
  int32_t count_ = 0;
  double startTime_ = 0;
  int32_t successCount_ = 0;
};

}  // namespace board
