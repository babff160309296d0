// Level building: LevelManager makes the record of the level to play from the built-in rows (or from the side
// modes' own rows), LevelBuildLogic turns records into picture arrays and feeds finish times to the time tuner.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/level_data.h"

namespace board {

class LevelManager {
 public:
  static LevelManager& Instance();

  // The sliding ways that the developer level form may set.
  static constexpr std::array<int32_t, 3> AllMoveWay{0, 1, 4};

  // The record to play; a negative level means the game-wide current level. Event games and daily puzzles take
  // their own rows.
  LevelData CreateLevel(int32_t wantLevel);
  // The built-in rows, patched on the first call; row i is level i.
  std::span<const LevelData> GetLevelDataList();
  // The level's layout template id; -1 while templates are off.
  int32_t GetTemplateId(int32_t level);
  // Advances the game-wide current level by 1.
  void AddLevel();
};

// Fills picture arrays: writes `target` into the next `count` cells from `start` that are not NoneStyle; returns the
// index after the last cell visited, never past the end.
class IStyleBuild {
 public:
  virtual ~IStyleBuild() = default;
  virtual int32_t Build(std::span<int32_t> styles, int32_t startIndex, int32_t count, int32_t target) = 0;
  virtual int32_t Build(std::span<int32_t> styles, int32_t startIndex, int32_t count, int32_t target,
                        int32_t limitStyle) = 0;
};

class StyleBuild : public IStyleBuild {
 public:
  int32_t Build(std::span<int32_t> styles, int32_t startIndex, int32_t count, int32_t target) override;
  // limitStyle is not used.
  int32_t Build(std::span<int32_t> styles, int32_t startIndex, int32_t count, int32_t target,
                int32_t limitStyle) override;
};

struct LevelBuildLogic {
  // -1 when time is 0, else the player-adapted time for the size from the skill time table.
  static int32_t TimeRebuild(int32_t time, int32_t rows, int32_t columns, int32_t level);
  // A won level's finish time, for the time tuner.
  static void UpdateUserVictoryData(int32_t columns, int32_t rows, int32_t time);
  // A lost level: the time the whole board would have taken, for the time tuner.
  static void UpdateUserFailedData(int32_t columns, int32_t rows, int32_t time, int32_t deathCount, int32_t totalCount);
};

}  // namespace board
