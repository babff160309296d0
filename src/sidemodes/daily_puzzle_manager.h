// DailyPuzzleManager: the daily puzzle: today's level, the won days of each month (the files "DailyPuzzleDate"
// and "LastDailyPuzzleDate") and the month's plant. The level builder and the level controller ask it while a
// daily game runs; the daily screen (daily/daily_views.h) and the handbook read it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/level_data.h"

namespace sidemodes {

class DailyPuzzleSaveManager;

enum class PlantState : int32_t { Empty = 0, Level1 = 1, Level2 = 2, Level3 = 3, Level4 = 4 };

// One plant at one stage. Name is the table's plant name: the text key of its title and the base name of its
// pictures (Name + "_1" to "_4").
struct PlantItem {
  int32_t PlantID = 0;
  std::string Name;
  PlantState State = PlantState::Empty;
  PlantItem Variant(PlantState state) const { return {PlantID, Name, state}; }
  PlantItem Clone() const { return *this; }
  bool operator==(const PlantItem&) const = default;
};

// The daily puzzle's today: a local date and time.
using LocalDateTime = std::chrono::local_seconds;

class DailyPuzzleManager {
 public:
  static DailyPuzzleManager& Instance();
  DailyPuzzleManager();
  ~DailyPuzzleManager();

  static constexpr std::string_view kWonDaysKey = "DailyPuzzleDate";
  static constexpr std::string_view kShownDaysKey = "LastDailyPuzzleDate";
  static constexpr std::string_view kAtlasAddress = "DailyPuzzle/Plants";
  // Completed days of a month that reach the plant's stages 1 to 4.
  static constexpr int32_t CollectStage1 = 1;
  static constexpr int32_t CollectStage2 = 3;
  static constexpr int32_t CollectStage3 = 10;
  static constexpr int32_t CollectStage4 = 25;

  // Today := the device's local date and time (once, at start-up).
  void OnLoading();
  // CheckPlantData, then LoadAtlas.
  void Init();
  // HasPlant := the plant table has a row for the year and month of today.
  void CheckPlantData();
  void LoadAtlas();
  void UnLoadAtlas();
  // The plant's picture at its state ("" for Empty, a null item or before the atlas has loaded): an art address.
  std::string LoadSprite(const PlantItem* item) const;

  LocalDateTime NowDate() const { return nowDate_; }
  void SetNowDate(LocalDateTime date);
  std::chrono::year_month_day Today() const;

  // Plants of the table. Unknown ids and months give nothing; GetPlantDate gives (0, 0).
  std::unique_ptr<PlantItem> GetPlantItem(int32_t plantId) const;
  std::unique_ptr<PlantItem> GetPlantItem(int32_t year, int32_t month) const;
  std::unique_ptr<PlantItem> GetCurrentPlantItem() const;
  std::pair<int32_t, int32_t> GetPlantDate(int32_t plantId) const;

  // Won days of the plant's month (-1 for an unknown plant); of today's plant (0 without one).
  int32_t GetProgress(int32_t plantId);
  int32_t GetCurrentProgress();
  // Shown days of the plant's month (-1 for an unknown plant); of today's plant (0 without one).
  int32_t GetLastProgress(int32_t plantId);
  int32_t GetCurrentLastProgress();

  bool IfDayCompleted(int32_t year, int32_t month, int32_t day);
  bool IfTodayCompleted();
  bool CompleteChallenge() { return IfTodayCompleted(); }
  bool IfDayUpdated(int32_t year, int32_t month, int32_t day);
  bool IfTodayUpdated();

  void CompleteDay(int32_t year, int32_t month, int32_t day, int32_t plantID);
  // Records today as won with the month's plant and writes the won-days file at once, so that a run that ends
  // without its save step keeps the day; nothing in a month without a plant.
  void CompleteToday();
  // The won days of today's month become shown days, and the shown-days file is written at once (a growth is
  // played once); nothing in a month without a plant.
  void UpdateLastDays();

  // The stored day lists of a month (a record is made for a month that has none).
  const std::vector<int32_t>& GetCompletedDays(int32_t year, int32_t month);
  const std::vector<int32_t>& GetCompletedDays(std::chrono::year_month_day date);
  const std::vector<int32_t>& GetLastCompleteDays(int32_t year, int32_t month);
  const std::vector<int32_t>& GetLastCompleteDays(std::chrono::year_month_day date);
  static int32_t GetDaysOfMonth(int32_t year, int32_t month);
  static int32_t GetDaysOfMonth(std::chrono::year_month_day date);
  int32_t GetCurrentDaysOfMonth() const;

  int32_t TotalMonths();
  int32_t TotalWins();
  // One plant (state Empty) for every month of the won-days file with a day and a plant row, in record order.
  std::vector<PlantItem> GetAllSavedPlants();

  // Stage rules.
  static PlantState Progress2State(int32_t progress);
  static int32_t CheckStage(int32_t completed);
  std::vector<PlantState> Progress2States(int32_t plantID);
  static int32_t CheckIfCollectPlant(int32_t last, int32_t current);
  static float ProgressToFillAmount(int32_t completed);

  // Starts today's level; refused (and nothing spent) before the configuration has loaded or without a plant.
  void ToDailyGame();
  // Today's level: number = completed days + 1, layout from the daily level table (6 x 5 without a row), no time
  // of its own (the builder tunes one), no style and no mechanisms.
  board::LevelData GetDailyLevelData();
  int32_t GetCurrentDailyLevelId() { return GetCurrentProgress() + 1; }

  // Saves the won-days file, then the shown-days file; false when a write failed.
  bool SaveDailyDate();
  // Reading returns the flag and clears it.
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

  DailyPuzzleSaveManager& WonDays() { return *dateSaver_; }
  DailyPuzzleSaveManager& ShownDays() { return *lastDateSaver_; }

  bool HasPlant = false;
  bool IsDailyGame = false;  // the level being played is the daily level
  int32_t LevelId = 0;       // the daily level number of the current daily game

 private:
  LocalDateTime nowDate_{};
  std::unique_ptr<DailyPuzzleSaveManager> dateSaver_;
  std::unique_ptr<DailyPuzzleSaveManager> lastDateSaver_;
  bool atlasLoaded_ = false;
  mutable bool fromGame_ = false;
};

}  // namespace sidemodes
