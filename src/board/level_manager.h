// Level building: LevelManager makes the record of the level to play from the built-in rows (or from the side
// modes' own rows), LevelBuildLogic turns records into picture arrays and feeds finish times to the time tuner.
// The board calls both when a level starts; the level screen and the mini games use the time operations.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/level_data.h"

namespace data {
struct LevelTemplate;
}

namespace board {

struct TileData;
using TileDatas = std::vector<TileData>;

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
  // The row that a level number plays: itself within the list, else 50 + (level mod (rows - 50)).
  int32_t RowOf(int32_t level);
  // The level's board template; none while templates are off. Throws std::out_of_range when the level has no
  // template row or its template id is not in the list.
  std::optional<data::LevelTemplate> GetTemplate(int32_t rid);
  // The level's layout template id; -1 while templates are off.
  int32_t GetTemplateId(int32_t level);
  // Advances the game-wide current level by 1.
  void AddLevel();
  // The layout index 0 to 5 of a board size; none for any other size.
  std::optional<int32_t> GetIndexByColrow(int32_t columns, int32_t rows) const;
  // A picture set of the player's other than `current` where there is a choice; 0 when the player has none.
  int32_t GetRandomStyleValue(int32_t current);
  // Replaces `current` with GetRandomStyleValue of it and answers its picture sheet, "Items/Img<id>".
  std::string GetRandomStylePath(int32_t& current);

  // The board templates: the configuration asset's, else those of assets/settings/LevelTemplates.json.
  const std::vector<data::LevelTemplate>& Templates();

 private:
  bool mIsInitData = false;
  std::vector<LevelData> rows_;
  std::vector<data::LevelTemplate> ownTemplates_;
  bool templatesRead_ = false;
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

// One cell of a templated build.
struct BuildTemplate {
  int32_t templateId = 0;  // the picture value given to the cell
  int32_t fillState = 0;   // 1 once the filling pass has visited it
  int32_t filledId = 0;    // -1 empty, 0 ordinary, k > 0 fixed group k
  bool operator==(const BuildTemplate&) const = default;
};

struct LevelBuildLogic {
  static constexpr int32_t kPictures = 21;  // pictures 0 to 20 of a set

  // The picture values of the board's cells, shuffled: rockets, pictures (those with a removal effect first) and,
  // with a template, its empty cells and fixed groups in place. Throws std::invalid_argument for a board that
  // needs more than 21 pictures.
  static std::vector<int32_t> Build(const LevelData& levelData, const data::LevelTemplate* levelTemplate);
  // One bomb in a random level of each block of eight above level 100.
  static LevelData& RebuildLandMine(LevelData& temp, int32_t level);
  // The move mode: from the row up to level 100, drawn from the level move table above it.
  static LevelData& RebuildMoveData(LevelData& temp, int32_t level);

  // -1 when time is 0; otherwise the tuned limit of the size (a negative time counts as timed).
  static int32_t CalculateLevelTimeLimit(int32_t time, int32_t columns, int32_t rows);
  // -1 when time is 0, else the player-adapted time for the size from the skill time table.
  static int32_t TimeRebuild(int32_t time, int32_t rows, int32_t columns, int32_t level);
  static int32_t GetResultTimeB(int32_t columns, int32_t rows, int32_t level);
  // The share of the level time a bomb counts down for this size and the player's ability; 0 when the size or the
  // ability has no entry (the bomb clock then uses its own 90 seconds).
  static float GetLayoutBombTimePercent(int32_t columns, int32_t rows);
  // A won level's finish time, for the time tuner.
  static void UpdateUserVictoryData(int32_t columns, int32_t rows, int32_t time);
  // A lost level: the time the whole board would have taken, for the time tuner. Nothing is recorded when the
  // estimate is not a positive finite number (no tile removed, or no time spent).
  static void UpdateUserFailedData(int32_t columns, int32_t rows, int32_t time, int32_t deathCount, int32_t totalCount);

  // The random order in which pictures enter a level: those in `withEffect` first.
  static std::vector<int32_t> TakeStyles(const std::set<int32_t>& withEffect);
  // Moves pictures among the cells that are not NoneStyle.
  static void Shuffle(std::vector<int32_t>& styles);
  // Moves the ordinary cells (filledId 0) of a templated build among themselves.
  static void TemplateShuffle(std::vector<BuildTemplate>& cells);
  // The per-picture effect rows of a picture set: index `style` below 63, `style` - 9 from 63 on; none (logged)
  // when the list has no such entry.
  static const TileDatas* GetTileDatas(int32_t style);
  // The picture indexes of a set with a removal animation; none when the set has no rows.
  static std::set<int32_t> TilesWithEffect(int32_t style);
};

}  // namespace board
