// The mini games' level build: MiniGameLevelManager makes a fresh level record from the running rules,
// MiniGameLevelBuildLogic turns it into the picture of every cell. SeparatorItem is the cell-aligned separator of
// the high-heel board. The mini-game board (mini_game_item_manager.h) calls both when it builds itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "board/item_base.h"
#include "board/level_data.h"
#include "board/level_manager.h"

namespace data {
struct LevelTemplate;
}

namespace sidemodes {

class MiniGameLevelManager {
 public:
  static MiniGameLevelManager& GetInstance();
  // The sizes that may replace a size on the layout-template path.
  static const std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>>& ColumnRowDict();

  // Level 1 of the rules' size, a picture set of the rules, no sliding; timed.
  board::LevelData CreateLevel();
  // None: mini-game levels are level 1, and the template path only serves even levels above 5.
  std::optional<data::LevelTemplate> CreateTemplate(board::LevelData& level);
};

struct MiniGameLevelBuildLogic {
  static constexpr int32_t kPictures = 21;

  // One picture a cell in row order: two tiles of each picture per pair, the pictures with a removal animation first,
  // starting over when the pictures run out; shuffled.
  static std::vector<int32_t> Build(const board::LevelData& level, const data::LevelTemplate* layout);
  // The pictures in the order they enter the board.
  static std::vector<int32_t> TakeStyles(const board::LevelData& level);
  // Moves the pictures among the non-empty cells.
  static void Shuffle(std::vector<int32_t>& styles);
  // -1 when only x has a removal animation, 1 when only y has, else 0.
  static int32_t StyleSort(int32_t x, int32_t y);

  static std::set<int32_t>& TilesSet();
  static std::vector<int32_t>& RandomStyleList();
};

// A separator on the high-heel board, aligned with a row.
class SeparatorItem : public board::ItemBase {
 public:
  SeparatorItem(engine::Node& view, float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y);
  SeparatorItem(engine::Node& view, const board::GridInfo& grid, int32_t x, int32_t y);
  void Init(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y);
  void MoveToReal();
  int32_t SeparatorPositionX() const;
  int32_t SeparatorPositionY() const;
};

}  // namespace sidemodes
