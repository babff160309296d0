// The mini-game level record and its cell pictures; the separator cell.
#include "sidemodes/minigame/mini_game_level.h"

#include <algorithm>

#include "board/level_manager.h"
#include "data/game_asset.h"
#include "debug/debug_controller.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_item_manager.h"

namespace sidemodes {

namespace {
// The picture sets that have a mini-game effect table.
bool HasMiniGameTable(int32_t set) { return MiniGameItemManager::GetTileDatas(set) != nullptr; }
}  // namespace

MiniGameLevelManager& MiniGameLevelManager::GetInstance() {
  static engine::RunLocal<MiniGameLevelManager> instance;
  return *instance;
}

const std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>>&
MiniGameLevelManager::ColumnRowDict() {
  // The keys and the sizes listed for them have an even number of cells, so an exchange still
  // leaves whole pairs. The cell count itself may change, as from 7 x 10 = 70 to 8 x 9 = 72 or 8 x
  // 8 = 64. Each list also holds its own key, so a size may stay as it is.
  static const std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>> table{
      {{5, 8}, {{5, 8}}},
      {{5, 6}, {{5, 6}}},
      {{7, 10}, {{7, 10}, {8, 9}, {8, 8}}},
      {{7, 12}, {{7, 12}, {8, 10}}},
  };
  return table;
}

// Starts from the hub's size and time and a picture set drawn anew on each call, then takes the
// debug values over field by field, never as a whole record.
board::LevelData MiniGameLevelManager::CreateLevel() {
  auto& hub = MiniGameManager::Instance();
  board::LevelData level = hub.GetMiniGameLevelData();
  level.Level = 1;
  level.Style = hub.GetTileStyle();
  level.MoveWay = -1;
  // A developer override counts only where the mini-game board can play it: a size with whole pairs and a
  // picture set with a mini-game table. Rockets, bombs and sliding have no mini-game handling and are left out.
  board::LevelData overridden = level;
  debug::DebugController::Update(overridden);
  // 7 x 7 = 49 is odd and would leave one tile without a partner, so the size stays; 6 x 7 = 42 is
  // taken. The sign tests are needed because two negative sizes also give a positive, even
  // product.
  if (overridden.Column * overridden.Row % 2 == 0 && overridden.Column > 0 && overridden.Row > 0) {
    level.Column = overridden.Column;
    level.Row = overridden.Row;
  }
  level.Time = overridden.Time;
  if (HasMiniGameTable(overridden.Style)) level.Style = overridden.Style;
  // Runs last because it works on the final row and column counts, which the override may just
  // have changed.
  level.Time = board::LevelBuildLogic::TimeRebuild(level.Time, level.Row, level.Column, level.Level);
  return level;
}

std::optional<data::LevelTemplate> MiniGameLevelManager::CreateTemplate(board::LevelData&) {
  // The layout-template switch answers false, and mini-game levels are level 1 in any case.
  return std::nullopt;
}

// Shared between calls: TakeStyles fills it and StyleSort reads it, so StyleSort answers for the
// level whose styles were taken last.
std::set<int32_t>& MiniGameLevelBuildLogic::TilesSet() {
  static engine::RunLocal<std::set<int32_t>> set;
  return *set;
}

std::vector<int32_t>& MiniGameLevelBuildLogic::RandomStyleList() {
  static engine::RunLocal<std::vector<int32_t>> list;
  return *list;
}

// With 3 and 7 in the set, (3, 5) gives -1, (5, 3) gives 1, and (3, 7) gives 0, as does a pair
// with neither in it.
int32_t MiniGameLevelBuildLogic::StyleSort(int32_t x, int32_t y) {
  const bool hasX = TilesSet().count(x) > 0, hasY = TilesSet().count(y) > 0;
  if (hasX && !hasY) return -1;
  if (hasY && !hasX) return 1;
  return 0;
}

std::vector<int32_t> MiniGameLevelBuildLogic::TakeStyles(const board::LevelData& level) {
  auto& set = TilesSet();
  // The pictures of the previous level must go first. A style without a table then leaves the set
  // empty, and no picture is preferred.
  set.clear();
  if (const board::TileDatas* rows = MiniGameItemManager::GetTileDatas(level.Style))
    for (int32_t k : board::TilesWithDestroyAnimationEffect(*rows)) set.insert(k);
  // The board's own order: shuffled, those with a removal animation first, each group in shuffled order.
  auto order = board::LevelBuildLogic::TakeStyles(set);
  RandomStyleList() = order;
  return order;
}

void MiniGameLevelBuildLogic::Shuffle(std::vector<int32_t>& styles) { board::LevelBuildLogic::Shuffle(styles); }

std::vector<int32_t> MiniGameLevelBuildLogic::Build(const board::LevelData& level, const data::LevelTemplate*) {
  const std::vector<int32_t> order = TakeStyles(level);
  // The clamp keeps a negative product from turning into a huge size_t. Cells start at 0 and keep
  // it if no picture order is available.
  std::vector<int32_t> styles(size_t(std::max(0, level.Column * level.Row)), 0);
  board::StyleBuild fill;
  // The index of the next free cell is carried from one fill to the next. Special tiles go in
  // first, counted in pairs, and the pictures take what remains.
  int32_t at = fill.Build(styles, 0, 2 * level.Rocket, board::LevelData::RocketStyle);
  at = fill.Build(styles, at, 2 * level.Stone, board::LevelData::StoneStyle);
  at = fill.Build(styles, at, 2 * level.Wood, board::LevelData::WoodStyle);
  // At least 2, so the loop below moves on even when Repeat is 0. On 40 cells without special
  // tiles, Repeat 1 uses 20 entries of the order and Repeat 2 uses 10, four tiles each.
  const int32_t perPicture = 2 * std::max(1, level.Repeat);
  const auto end = int32_t(styles.size());
  for (size_t k = 0; at < end && !order.empty(); ++k) at = fill.Build(styles, at, perPicture, order[k % order.size()]);
  // Until here equal tiles lie side by side in fill order.
  Shuffle(styles);
  return styles;
}

// --- the separator ---------------------------------------------------------------------------------------------------

SeparatorItem::SeparatorItem(engine::Node& view, float width, float height, int32_t columns, int32_t rows, int32_t x,
                             int32_t y)
    : ItemBase(&view, width, height, columns, rows, x, y) {}

SeparatorItem::SeparatorItem(engine::Node& view, const board::GridInfo& grid, int32_t x, int32_t y)
    : ItemBase(&view, grid, x, y) {}

void SeparatorItem::Init(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y) {
  Reset(width, height, columns, rows, x, y);
  if (engine::Node* view = ViewObject.Alive()) {
    // A tween still running on the view would move it away again after the position is set.
    engine::tween::Kill(engine::Owner(*view));
    view->position = {0, 0};
    view->SetActive(true);
  }
}

int32_t SeparatorItem::SeparatorPositionX() const { return int32_t(Width() * 0.5f); }
// Row 0 gives 200, row 2 gives 600.
int32_t SeparatorItem::SeparatorPositionY() const { return Y * 200 + 200; }

// Init leaves the view at the origin, so this has to follow it to bring the separator to its row.
void SeparatorItem::MoveToReal() {
  if (engine::Node* view = ViewObject.Alive())
    view->position = {float(SeparatorPositionX()), float(SeparatorPositionY())};
}

}  // namespace sidemodes
