// Stand-ins for what level building and the picture sets ask of folders not here yet (see pending.h): the groups
// that the concluded or default experiments answer, no side-mode records, no developer override, and the player's
// sets read from the picture-set store.
#include "board/level/pending.h"

#include "board/level_data.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/pending.h"
#include "data/player_config.h"
#include "engine/scene/assets.h"

namespace board::level::pending {

// Answers the questions of level building and the picture sets in one place. Experiment groups and
// side modes give fixed answers, while the picture-set functions read the saved tile states, some
// of them joined with the tile catalogue. Nothing is cached here, so each call sees the current
// store.
bool Exp1IsB() { return false; }
bool Exp4IsA() { return true; }
bool Exp4IsC() { return false; }
// This answer and Exp37IsC describe one group, so at most one of them may be true; change them
// together.
bool Exp37IsA() { return false; }
bool Exp37IsC() { return true; }
bool Exp38IsB() { return false; }
int32_t Exp34GetLevelDataRepeat() { return 2; }

// Returning the optional needs the complete LevelData, which the header only forward-declares;
// hence the include of level_data.h above.
std::optional<LevelData> ActivityLevelData(int32_t) { return std::nullopt; }
std::optional<LevelData> DailyLevelData() { return std::nullopt; }
int32_t ActivityStyleId() { return -1; }

void ApplyDebugLevel(LevelData&) {}

int32_t OneTileForCurrentLevel() { return -1; }

// A set counts only if it is unlocked in the save and not locked in PlayerConfig. The result can
// be empty and follows the dictionary's order.
std::vector<int32_t> OwnedUsableTileIds() {
  std::vector<int32_t> out;
  for (const auto& [id, state] : TileSaveManager::Instance().Data().TileStateDic.Dictionary())
    if (state.Unlock && !data::PlayerConfig::TilesIsLocked(id)) out.push_back(id);
  return out;
}

std::vector<int32_t> ShowListIndex() {
  std::vector<int32_t> out;
  if (const auto* cat = engine::Assets::Instance().Load<TileCatalogue>(TileCatalogue::kAddress))
    for (const auto& row : cat->TileLockData)
      if (!row.Has(0)) out.push_back(row.TileId);
  return out;
}

int32_t OwnedTileCount() {
  int32_t n = 0;
  // Adds the unlock flag as 0 or 1. PlayerConfig is not asked, so the count can exceed the size of
  // OwnedUsableTileIds.
  for (const auto& [id, state] : TileSaveManager::Instance().Data().TileStateDic.Dictionary()) n += state.Unlock;
  return n;
}

void SetUserProperty(std::string_view name, std::string_view value) { data::pending::SetUserProperty(name, value); }

}  // namespace board::level::pending

#include <algorithm>

#include "engine/core/log.h"
#include "experiments/exp9_tile_lock_manager.h"

namespace board::level::pending {

std::vector<std::shared_ptr<experiments::TileLockData>> AllTilesData() {
  std::vector<std::shared_ptr<experiments::TileLockData>> owned, locked;
  const auto* cat = engine::Assets::Instance().Load<TileCatalogue>(TileCatalogue::kAddress);
  if (!cat) return {};
  auto& store = TileSaveManager::Instance();
  for (const auto& row : cat->TileLockData) {
    auto state = store.GetTileSaveDataViaId(row.TileId);
    // Such a row stays hidden until the player has a saved state for it; other rows are listed
    // even without one.
    if (!state && row.Has(0)) continue;
    // Each call builds new objects, so a caller that changes them does not alter the catalogue or
    // the save.
    auto out = std::make_shared<experiments::TileLockData>();
    out->TileId = row.TileId;
    out->Order = row.Order;
    for (int32_t t : row.LockTypes) out->LockTypes.push_back(experiments::TileLockType(t));
    out->ImgName = row.ImgName;
    out->TileName = row.TileName;
    out->UnlockCondition = row.UnlockCondition;
    out->AGroupUnlockCondition = row.AGroupUnlockCondition;
    // A set without a saved state counts as neither unlocked nor used.
    out->IsUnlocked = state && state->Unlock;
    out->IsUsed = state && state->Used;
    (out->IsUnlocked ? owned : locked).push_back(std::move(out));
  }
  // Owned and locked sets are sorted apart and then joined: owned orders 3 and 1 with locked order
  // 2 give 1, 3, 2. Rows of equal Order may land either way round, as std::sort is not stable.
  auto byOrder = [](const auto& a, const auto& b) { return a->Order < b->Order; };
  std::sort(owned.begin(), owned.end(), byOrder);
  std::sort(locked.begin(), locked.end(), byOrder);
  owned.insert(owned.end(), locked.begin(), locked.end());
  return owned;
}

int32_t LastUnlockTileLevel() { return -1; }

bool CheckZeroCondition() { return TileSaveManager::Instance().GetTileUnLockState(0); }

// Unlocked but not yet used is how a new set is marked, so both flags are written, even if the set
// had been used before.
void SetOwnedNewTile(int32_t id) {
  auto& store = TileSaveManager::Instance();
  store.SetTileUnLockState(id, true);
  store.SetTileUsedState(id, false);
}

void SendEvent(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> params) {
  std::string text(name);
  for (const auto& [k, v] : params) text += fmt::format(" {}={}", k, v);
  // The text goes in as an argument rather than as the format, so braces inside a parameter value
  // are printed as they are.
  engine::LogInfo("Analytics", "{}", text);
}

}  // namespace board::level::pending
