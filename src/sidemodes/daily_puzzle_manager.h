// DailyPuzzleManager: the daily puzzle: today's level, the won days of each month (the files "DailyPuzzleDate"
// and "LastDailyPuzzleDate") and the month's plant. The level builder and the level controller ask it while a
// daily game runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/level_data.h"

namespace sidemodes {

class DailyPuzzleManager {
 public:
  static DailyPuzzleManager& Instance();

  static constexpr std::string_view kWonDaysKey = "DailyPuzzleDate";
  static constexpr std::string_view kShownDaysKey = "LastDailyPuzzleDate";

  // Today := the device's local date and time (once, at start-up).
  void OnLoading();
  // Today's level: number = completed days + 1, layout from the daily level table (6 x 5 without a row), untimed,
  // no style and no mechanisms.
  board::LevelData GetDailyLevelData();
  // Records today as won with the month's plant.
  void CompleteToday();
  // Saves the won-days file, then the shown-days file; false when a write failed.
  bool SaveDailyDate();
  bool FromGame() const;
  void SetFromGame(bool fromGame);

  // The daily puzzle is switched on for this player.
  bool IsDailyActive() const;
  // Developer moves of today's date, and a forced win (today won, else the next day).
  void AddDay();
  void ReduceDay();
  void AddMonth();
  void ReduceMonth();
  void AddProgress();

  bool IsDailyGame = false;  // the level being played is the daily level
  int32_t LevelId = 0;       // the daily level number of the current daily game
};

}  // namespace sidemodes
