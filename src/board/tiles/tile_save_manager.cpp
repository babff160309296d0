// TileSaveManager: the owned and used flags of every picture set in "TileUnlockStorage", and the lists of sets
// the builder and the picture-set list may use. The unlock progression, purchases and milestone rewards write it.
#include "board/tile_save_manager.h"

#include <algorithm>
#include <limits>

#include "board/neighbours.h"
#include "data/player_config.h"
#include "engine/core/run_local.h"
#include "experiments/exp9_tile_lock_manager.h"

namespace board {

namespace {
// Callers add in 64 bits and clamp afterwards, so 2147483647 plus 1 stays 2147483647 instead of
// overflowing.
int32_t Saturated(int64_t n) {
  return int32_t(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

TileSaveManager& TileSaveManager::Instance() {
  static engine::RunLocal<TileSaveManager> instance;
  return *instance;
}

bool TileSaveManager::GetTileUnLockState(int32_t id) {
  auto state = GetTileSaveDataViaId(id);
  return state && state->Unlock;
}

bool TileSaveManager::GetTileUsedState(int32_t id) {
  auto state = GetTileSaveDataViaId(id);
  return state && state->Used;
}

// Leaves UnlockNum alone; AddUnLockAmount brings the count back in line with the records.
void TileSaveManager::SetTileUnLockState(int32_t id, bool unlocked) {
  Data().TileStateDic.Dictionary()[id].Unlock = unlocked;
}

void TileSaveManager::SetTileUsedState(int32_t id, bool used) { Data().TileStateDic.Dictionary()[id].Used = used; }

// The count falls only when a record was really erased, so removing the same id twice lowers it
// once.
void TileSaveManager::RemoveTileUnLockState(int32_t id) {
  if (Data().TileStateDic.Dictionary().erase(id)) Data().UnlockNum = Saturated(int64_t(Data().UnlockNum) - 1);
}

// Gives a copy: changing it doesn't change the stored record.
std::optional<TileStateData> TileSaveManager::GetTileSaveDataViaId(int32_t id) {
  const auto& dic = Data().TileStateDic.Dictionary();
  auto it = dic.find(id);
  if (it == dic.end()) return std::nullopt;
  return it->second;
}

void TileSaveManager::AddUnLockAmount(int32_t n) {
  auto& record = Data();
  record.UnlockNum = Saturated(int64_t(record.UnlockNum) + n);  // a damaged file may hold any count
  // The records decide the result: with a count of 5, n = 1 and 7 records, the count ends at 7.
  // Records whose Unlock is false are counted as well.
  const auto records = int32_t(record.TileStateDic.Dictionary().size());
  if (record.UnlockNum != records) record.UnlockNum = records;
  neighbours::SetUserProperty("user_tile_unlock", std::to_string(record.UnlockNum));
}

// Counts the lock manager's list, not the stored UnlockNum, so the two can differ.
int32_t TileSaveManager::GetUnLockAmount() {
  return int32_t(experiments::Exp9TileLockManager::Instance().UserOwnedTiles.size());
}

int32_t TileSaveManager::GetNextUnlock() {
  return experiments::Exp9TileLockManager::Instance().GetNextWaitingUnlockTileId();
}

// Writes the stored field only; GetNextUnlock asks the lock manager instead.
void TileSaveManager::SetNextUnlock(int32_t id) { Data().NextUnlock = id; }

void TileSaveManager::ClearAmount() {
  auto& record = Data();
  record.UnlockNum = 0;
  record.NextUnlock = 0;
  record.TileStateDic.Dictionary().clear();
}

// Owned sets stop being marked as new, and a record that isn't unlocked loses its Used flag.
void TileSaveManager::SetUsedFixed() {
  for (auto& [id, state] : Data().TileStateDic.Dictionary()) state.Used = state.Unlock;
}

std::vector<int32_t> TileSaveManager::GetUserOwnCanUsedTileIdList() {
  return experiments::Exp9TileLockManager::Instance().GetAllCanUsedTilesId();
}

std::vector<int32_t> TileSaveManager::AllowList() {
  // The list and its order are fixed by the first call; ownership and switches are asked anew each
  // time.
  if (!showList_) showList_ = experiments::Exp9TileLockManager::Instance().GetShowListIndex();
  std::vector<int32_t> out;
  for (int32_t id : *showList_) {
    const bool sold = id == 32 || id == 33;
    // These two must pass both tests, so a switch left on doesn't let in a set the player doesn't
    // have.
    if (sold && !data::PlayerConfig::HaveTile(id)) continue;
    if (data::PlayerConfig::IsTilesUnLocked(id)) out.push_back(id);
  }
  return out;
}

bool TileSaveManager::SaveData() { return hold_.Save(); }

}  // namespace board
