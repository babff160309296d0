// The unlock progression keeps three lists over the lock table's shared records: owned, owned but not yet shown,
// and waiting. They are rebuilt from the picture-set store at start-up and then changed in step with it. The
// stored "last unlock level" counts levels towards the next set; it is never stored below 0, since -1 marks it as
// unset and start-up would then restart the count.
#include "experiments/exp9_tile_lock_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/addressed_resource.h"
#include "base/logging/log_utils.h"
#include "board/level_data.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "engine/scene/assets.h"
#include "play/game_controller.h"
#include "progression/milestone_views.h"
#include "services/analysis_util.h"
#include "shell/ui_manager.h"

namespace experiments {
namespace {

constexpr std::string_view kLog = "TileLock";
constexpr int32_t kSet32 = 32;
constexpr int32_t kSet33 = 33;

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
board::TileSaveManager& Tiles() { return board::TileSaveManager::Instance(); }

// Stable: records of one Order keep their table order.
void StableByOrder(std::vector<std::shared_ptr<TileLockData>>& list) {
  // std::sort does not keep equal elements in order, so each record carries its old index as a
  // tie-breaker. Orders 2, 1, 2 become 1, then the first 2, then the second 2.
  std::vector<std::pair<size_t, std::shared_ptr<TileLockData>>> indexed;
  for (size_t i = 0; i < list.size(); ++i) indexed.emplace_back(i, std::move(list[i]));
  std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) {
    return a.second->Order != b.second->Order ? a.second->Order < b.second->Order : a.first < b.first;
  });
  for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(indexed[i].second);
}

}  // namespace

bool TileLockData::Has(TileLockType type) const {
  return std::find(LockTypes.begin(), LockTypes.end(), type) != LockTypes.end();
}

void TileLockDataSo::Register() {
  engine::Assets::Instance().RegisterData<TileLockDataSo>(std::string(kAddress), [] {
    auto asset = std::make_unique<TileLockDataSo>();
    const auto* catalogue = engine::Assets::Instance().Load<board::TileCatalogue>(board::TileCatalogue::kAddress);
    // Without the catalogue the asset is still created, but empty, so the manager starts with no
    // sets instead of a failed load.
    if (!catalogue) return asset;
    for (const auto& row : catalogue->TileLockData) {
      // The records are shared pointers: the manager copies the list but not the records, so the
      // flags it sets are seen through the asset's list as well.
      auto record = std::make_shared<TileLockData>();
      record->TileId = row.TileId;
      record->Order = row.Order;
      for (int32_t type : row.LockTypes) record->LockTypes.push_back(TileLockType(type));
      record->ImgName = row.ImgName;
      record->TileName = row.TileName;
      record->UnlockCondition = row.UnlockCondition;
      record->AGroupUnlockCondition = row.AGroupUnlockCondition;
      asset->_tileLockDatas.push_back(std::move(record));
    }
    return asset;
  });
}

// --- start-up ------------------------------------------------------------------------------------------------

void Exp9TileLockManager::InitExp9() {
  Init("exp_9", {"A", "A"}, "A");
  // Drops the callback of an earlier call, so a repeated start does not run OnLoaded twice. Until
  // the load completes the lists keep what they held before, which is nothing on the first start.
  lifetime_.EndAll();
  engine::Assets::Instance()
      .LoadAsync<TileLockDataSo>(TileLockDataSo::kAddress)
      .OnCompleted(lifetime_, [this](TileLockDataSo* const& asset) {
        if (!asset) {
          engine::LogError(kLog, "opHandler Failed {}", TileLockDataSo::kAddress);
          return;
        }
        OnLoaded(*asset);
      });
}

// The order matters. The upgrade reads the flags that BuildLists sets, the first set is unlocked
// only if the upgrade left the player with none, and the stored next set is moved forward only
// once the waiting list is settled.
void Exp9TileLockManager::OnLoaded(const TileLockDataSo& asset) {
  _allTiles = asset._tileLockDatas;  // a copy of the list: the asset keeps its own order
  BuildLists();
  UpgradeFromUnlockedVersion();
  UnlockFirstSet();
  KeepStoredNextSet();
  // With no stored level the count starts here, so levels won earlier do not count towards the
  // next set.
  if (GetUserLastUnlockTileLevel() == -1) SaveLastUnlockLevel(CurrentLevel() - 1);
  data::UserUpgradeManager::Instance().MigrateTileDataToLockVersion();
}

// Rebuilds the three lists from the store. Sorting _allTiles first gives each list its unlock
// order, because records are appended as they are met.
void Exp9TileLockManager::BuildLists() {
  StableByOrder(_allTiles);
  UserOwnedTiles.clear();
  _userOwnedUnusedTiles.clear();
  _waitingUnlockTiles.clear();
  for (const auto& record : _allTiles) {
    const auto state = Tiles().GetTileSaveDataViaId(record->TileId);
    if (!state) {
      record->IsUsed = false;
      record->IsUnlocked = false;
      // A removed set waits only if the store already has an entry for it; without one it goes
      // into no list.
      if (!record->Has(TileLockType::Removed)) _waitingUnlockTiles.push_back(record);
    } else if (state->Unlock) {
      record->IsUnlocked = true;
      record->IsUsed = state->Used;
      if (!state->Used) _userOwnedUnusedTiles.push_back(record);
      UserOwnedTiles.push_back(record);
    } else {
      _waitingUnlockTiles.push_back(record);
      record->IsUnlocked = false;
    }
  }
}

// Players from a version before the lock keep the sets their levels had introduced.
void Exp9TileLockManager::UpgradeFromUnlockedVersion() {
  using data::PlayerConfig;
  const auto zero = std::find_if(_allTiles.begin(), _allTiles.end(), [](const auto& r) { return r->TileId == 0; });
  // Set 0 still locked at a level above 1 is the sign of such a player. Once set 0 is unlocked,
  // the upgrade is skipped on later starts.
  if (zero == _allTiles.end() || (*zero)->IsUnlocked || PlayerConfig::GetLevel() <= 1) return;

  std::vector<int32_t> old;
  const bool anyUnlocked = std::any_of(_allTiles.begin(), _allTiles.end(), [](const auto& r) { return r->IsUnlocked; });
  if (!anyUnlocked) {
    const int32_t highest = data::GameInstance::Instance().NormalMaxLevel();
    engine::LogInfo(kLog, "Tile Lock Upgrade  currenLevel{}", highest);
    const auto* rows = engine::Assets::Instance().Load<board::LevelDatas>(data::GameAsset::kLevelDatas);
    if (rows && !rows->DataList.empty()) {
      const auto& list = rows->DataList;
      // Collects the distinct styles from the highest level down to 0. Levels past the table use
      // its last row: with 100 rows, level 250 reads row 99. Negative styles are skipped.
      for (int32_t level = highest; level >= 0; --level) {
        const auto& row = list[std::min(size_t(level), list.size() - 1)];
        if (row.UpdateStyle >= 0 && std::find(old.begin(), old.end(), row.UpdateStyle) == old.end())
          old.push_back(row.UpdateStyle);
      }
    }
    engine::LogInfo(kLog, "Tile Lock Upgrade tilesList {}", fmt::join(old, ","));
  }

  // Changes the lists and the store's entries together. Saving is left to the single SaveData call
  // after both loops.
  auto unlock = [this](const std::shared_ptr<TileLockData>& record) {
    TakeFromWaiting(record);
    UnlockNextTile(record);
    Tiles().SetTileUnLockState(record->TileId, true);
    Tiles().AddUnLockAmount(1);
  };
  std::set<int32_t> pending(old.begin(), old.end());
  // GetAllTilesData returns a list of its own, so unlocking inside the loop may change the
  // manager's lists without disturbing the iteration.
  for (const auto& record : GetAllTilesData()) {
    if (pending.empty()) break;
    if (!pending.count(record->TileId)) continue;
    engine::LogInfo(kLog, "Tile Lock Upgrade Unlock tile id {}", record->TileId);
    unlock(record);
    pending.erase(record->TileId);
  }
  for (const auto& record : _allTiles)
    if ((record->TileId == kSet32 || record->TileId == kSet33) && PlayerConfig::IsTilesUnLocked(record->TileId))
      unlock(record);
  Tiles().SaveData();

  // The player configuration has a lock of its own, apart from the unlock flag in the picture-set
  // store. This counts how many of the old sets are open there, as the level picker passes over
  // sets that it locks.
  int32_t opened = int32_t(old.size());
  for (int32_t id : old)
    if (PlayerConfig::TilesIsLocked(id)) {
      engine::LogInfo(kLog, "Tile Lock Upgrade TilesIsLocked {}", id);
      --opened;
    }
  engine::LogInfo(kLog, "Tile Lock Upgrade openedTilesCount {}", opened);
  if (opened > 2) return;
  // Opens sets from the lowest id until three are open or the old sets run out. With old sets 2,
  // 4, 7, 9 and only 4 open, 2 and 7 are opened and 9 stays locked.
  std::sort(old.begin(), old.end());
  for (int32_t id : old) {
    if (opened >= 3) break;
    if (!PlayerConfig::TilesIsLocked(id)) continue;
    PlayerConfig::UnLockTiles(id);
    engine::LogInfo(kLog, "Tile Lock Upgrade UnLockTiles {}", id);
    ++opened;
  }
}

void Exp9TileLockManager::UnlockFirstSet() {
  if (!UserOwnedTiles.empty()) return;
  const auto preferred = Preferred();
  // DoUnlockTile takes no id but works on the waiting list, hence the check that the preferred set
  // is the next one.
  if (preferred && GetNextWaitingUnlockTileId() == preferred->TileId) DoUnlockTile();
}

// A stored next set keeps its turn; one that levels may not hand out is forgotten.
void Exp9TileLockManager::KeepStoredNextSet() {
  const int32_t next = GetNextWaitingUnlockTileId();
  // Nothing is stored and nothing waits, or the stored value itself says that none was left.
  if (next == ErrorTileID) return;
  if (std::any_of(_allTiles.begin(), _allTiles.end(),
                  [next](const auto& r) { return r->TileId == next && r->Has(TileLockType::Active); })) {
    SaveNextWaitingUnlockTileId(-1);
    return;
  }
  const auto first = GetNextWaitingUnlockData();
  if (!first || first->TileId == next) return;
  const auto it = std::find_if(_waitingUnlockTiles.begin(), _waitingUnlockTiles.end(),
                               [next](const auto& r) { return r->TileId == next; });
  // Moves the stored set to the front and keeps the others in order: 5, 6, 7, 8 with 7 stored
  // becomes 7, 5, 6, 8.
  if (it != _waitingUnlockTiles.end()) std::rotate(_waitingUnlockTiles.begin(), it, it + 1);
}

// --- the next set --------------------------------------------------------------------------------------------

std::shared_ptr<TileLockData> Exp9TileLockManager::GetNextWaitingUnlockData() const {
  // Active sets are passed over but stay in the list, so the result can be null while the list is
  // not empty.
  for (const auto& record : _waitingUnlockTiles)
    if (!record->Has(TileLockType::Active)) return record;
  return nullptr;
}

int32_t Exp9TileLockManager::GetNextWaitingUnlockTileId() {
  const int32_t stored = Store().GetInt(NextWaitingUnlockTileIdKey, -1);
  const auto next = GetNextWaitingUnlockData();
  // A stored id wins over the head of the list. -1 is the unset mark, so clearing the key with -1
  // hands the choice back to the list.
  const int32_t id = stored != -1 ? stored : next ? next->TileId : ErrorTileID;
  base::logging::LogUtils::TileOrderLog("GetNextWaitingUnlockTileId:{}", id);
  return id;
}

std::shared_ptr<TileLockData> Exp9TileLockManager::Preferred() const {
  for (const auto& record : _allTiles)
    if (record->Order == 0) return record;
  return nullptr;
}

int32_t Exp9TileLockManager::GetPreferredTileId() {
  const auto preferred = Preferred();
  return preferred ? preferred->TileId : 0;
}

bool Exp9TileLockManager::IsAllNormalTilesUnlocked() const {
  // True for an empty list too. Sets of other types may still be waiting when this holds.
  return std::none_of(_waitingUnlockTiles.begin(), _waitingUnlockTiles.end(),
                      [](const auto& r) { return r->Has(TileLockType::Normal); });
}

bool Exp9TileLockManager::CheckZeroCondition() {
  const auto preferred = Preferred();
  // Asks the picture-set store and not the record's flag, so an unlock counts here only after
  // SetTileUnLockState.
  return preferred && Tiles().GetTileUnLockState(preferred->TileId);
}

// Asked after a won level, while the play scene's level controller still lives.
bool Exp9TileLockManager::IsReplay() const {
  const auto* controller = play::GameController::Instance();
  return controller && controller->isRePlayCompletedLevel;
}

int32_t Exp9TileLockManager::CurrentLevel() const { return data::GameInstance::Instance().CurrentLevel(); }

int32_t Exp9TileLockManager::GetUserLastUnlockTileLevel() { return Store().GetInt(LastUnlockTileLevelKey, -1); }

// For arithmetic: an unset level counts as 0. Code that must tell unset from 0 calls
// GetUserLastUnlockTileLevel.
int32_t Exp9TileLockManager::LastUnlockLevel() { return std::max(0, GetUserLastUnlockTileLevel()); }

void Exp9TileLockManager::SaveLastUnlockLevel(int32_t level) {
  Store().SetInt(LastUnlockTileLevelKey, std::max(0, level));
}

void Exp9TileLockManager::SaveNextWaitingUnlockTileId(int32_t id) {
  // The next id is kept in two places, the picture-set store and the settings; writing both here
  // keeps them in step.
  Tiles().SetNextUnlock(id);
  Store().SetInt(NextWaitingUnlockTileIdKey, id);
}

// --- a won level ---------------------------------------------------------------------------------------------

bool Exp9TileLockManager::IsNeedUnlockOneTile() {
  if (IsAllNormalTilesUnlocked()) {
    // The question has a side effect: while no normal set waits, the starting level moves along
    // with the player. A normal set that joins the table later then starts its count from here and
    // is not due at once. This runs before the replay check, so replays do it too.
    SaveLastUnlockLevel(CurrentLevel() - 1);
    return false;
  }
  if (IsReplay()) return false;
  const auto next = GetNextWaitingUnlockData();
  if (!next) return false;
  int32_t condition = next->UnlockCondition;
  // A condition of 0 is due at once only once the first set is owned.
  if (condition == 0 && !CheckZeroCondition()) condition = 1;
  // With the last unlock at 10 and a condition of 3, level 13 gives 13 - 1 - 10 = 2 and is too
  // early; level 14 gives 3 and unlocks.
  return CurrentLevel() - 1 - LastUnlockLevel() >= condition;
}

bool Exp9TileLockManager::IsNeedShowUnlockProgress() {
  if (IsReplay() || _waitingUnlockTiles.empty() || IsAllNormalTilesUnlocked()) return false;
  const auto next = GetNextWaitingUnlockData();
  // A set due after a single level would have no steps between empty and full, so no progress is
  // shown for it.
  return next && next->UnlockCondition > 1;
}

float Exp9TileLockManager::GetTileUnlockProgress(int32_t offset) {
  const auto next = GetNextWaitingUnlockData();
  if (!next) return 0;
  const int32_t condition = next->UnlockCondition;
  if (condition <= 0) return 1;  // due at once
  // The offset takes levels off the count, which gives the progress as it was that many levels
  // ago. With condition 4, last unlock 10 and level 14, offset 0 gives 3/4 = 0.75 and offset 1
  // gives 2/4 = 0.5. The clamp below keeps a negative count at 0.
  const int32_t done = CurrentLevel() - 1 - offset - LastUnlockLevel();
  return std::clamp(float(std::min(condition, done)) / float(condition), 0.f, 1.f);
}

std::string Exp9TileLockManager::GetTileUnlockProgressText() {
  const auto next = GetNextWaitingUnlockData();
  if (!next) return {};
  const int32_t condition = next->UnlockCondition;
  // The count stops at the condition, so a set that is overdue shows 4/4 and not 6/4.
  return fmt::format("{}/{}", std::min(condition, CurrentLevel() - 1 - LastUnlockLevel()), condition);
}

void Exp9TileLockManager::ShowTileUnlockDialog(std::function<void()> onClose) {
  const auto next = GetNextWaitingUnlockData();
  if (!next || next->UnlockCondition <= 1) {
    DoUnlockTile();
    if (onClose) onClose();
    return;
  }
  shell::UIManager::Instance().Push(shell::PanelType::UnlockTile, [this, onClose](shell::BasePanel& panel) {
    auto* dialog = dynamic_cast<progression::UnlockTileDialog*>(&panel);
    if (!dialog) return;
    // The id is read when the dialog is set up, before the unlock. Inside the close callback,
    // after DoUnlockTile, it would already name the following set.
    dialog->Init(
        [this, onClose] {
          DoUnlockTile();
          if (onClose) onClose();
        },
        GetNextWaitingUnlockTileId());
  });
}

// Moves the first waiting set to the player in the lists, the player configuration and the store,
// then picks its successor and restarts the level count. With nothing waiting it does nothing.
void Exp9TileLockManager::DoUnlockTile() {
  const auto record = GetNextWaitingUnlockData();
  if (!record) return;
  // Has to come before the next id is asked for below, or the set just unlocked would be found
  // again as the next one.
  TakeFromWaiting(record);
  const int32_t id = UnlockNextTile(record);
  data::PlayerConfig::UnLockTiles(id);
  Tiles().SetTileUnLockState(id, true);
  // Stored as not used, so that after a restart BuildLists puts the set among those still to be
  // shown.
  Tiles().SetTileUsedState(id, false);
  Tiles().AddUnLockAmount(1);
  // UnlockNextTile has cleared the stored id, so this takes the new head of the waiting list, or
  // ErrorTileID when none is left.
  const int32_t next = GetNextWaitingUnlockTileId();
  SaveNextWaitingUnlockTileId(next);
  SaveLastUnlockLevel(CurrentLevel() - 1);
  Tiles().SaveData();
  // The preferred first set is not reported as an unlock.
  if (record->Order == 0) return;
  const auto* controller = play::GameController::Instance();
  const int32_t rid = controller ? controller->GetRealCurrentLevel() : CurrentLevel();
  services::AnalysisUtil::Instance().SendTileUnlock(std::to_string(next), std::to_string(rid),
                                                    services::UnlockTileFrom::level);
}

// Updates the records and the owned lists and clears the stored next id. It neither takes the set
// off the waiting list nor touches the picture-set store; DoUnlockTile, the upgrade and
// UnlockTiles do that themselves.
int32_t Exp9TileLockManager::UnlockNextTile(const std::shared_ptr<TileLockData>& record) {
  record->IsUnlocked = true;
  // A set may be unlocked twice, for example by id; the checks keep it from being listed twice.
  if (std::find(UserOwnedTiles.begin(), UserOwnedTiles.end(), record) == UserOwnedTiles.end())
    UserOwnedTiles.push_back(record);
  record->IsUsed = false;
  if (std::find(_userOwnedUnusedTiles.begin(), _userOwnedUnusedTiles.end(), record) == _userOwnedUnusedTiles.end()) {
    // A new set is shown in the very next level; the two special sets wait behind every other new one.
    if (record->TileId == kSet32 || record->TileId == kSet33)
      _userOwnedUnusedTiles.push_back(record);
    else
      _userOwnedUnusedTiles.insert(_userOwnedUnusedTiles.begin(), record);
  }
  Store().SetInt(NextWaitingUnlockTileIdKey, -1);
  return record->TileId;
}

void Exp9TileLockManager::TakeFromWaiting(const std::shared_ptr<TileLockData>& record) {
  std::erase(_waitingUnlockTiles, record);
}

void Exp9TileLockManager::UnlockNextTileViaId(int32_t id) {
  const auto it = std::find_if(_allTiles.begin(), _allTiles.end(), [id](const auto& r) { return r->TileId == id; });
  // An id that is not in the table is ignored.
  if (it != _allTiles.end()) UnlockNextTile(*it);
}

void Exp9TileLockManager::SetOwnedNewTileState(int32_t id, bool state) { Tiles().SetTileUnLockState(id, state); }
void Exp9TileLockManager::SetUsedNewTileState(int32_t id, bool state) { Tiles().SetTileUsedState(id, state); }

// --- a new level ---------------------------------------------------------------------------------------------

int32_t Exp9TileLockManager::GetOneTileForCurrentLevel() {
  const int32_t next = _userOwnedUnusedTiles.empty() ? ErrorTileID : _userOwnedUnusedTiles.front()->TileId;
  if (next == ErrorTileID || data::PlayerConfig::TilesIsLocked(next)) {
    const auto usable = GetAllCanUsedTilesId();
    // Must return before the draw, since an empty list has no valid index.
    if (usable.empty()) return 0;
    return usable[size_t(engine::Application::Current().Rng().Range(0, int32_t(usable.size())))];
  }
  // The id came from the front of this same list, so the loop finds at least one match and erase
  // does not receive end().
  auto last = _userOwnedUnusedTiles.end();
  for (auto it = _userOwnedUnusedTiles.begin(); it != _userOwnedUnusedTiles.end(); ++it)
    if ((*it)->TileId == next) {
      (*it)->IsUsed = true;
      last = it;
    }
  _userOwnedUnusedTiles.erase(last);
  return next;
}

std::vector<int32_t> Exp9TileLockManager::GetAllCanUsedTilesId() {
  std::vector<int32_t> ids;
  for (const auto& record : UserOwnedTiles)
    if (!data::PlayerConfig::TilesIsLocked(record->TileId)) ids.push_back(record->TileId);
  return ids;
}

// --- the picture-set screen ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<TileLockData>> Exp9TileLockManager::GetAllTilesData() {
  std::vector<std::shared_ptr<TileLockData>> unlocked, locked;
  for (const auto& record : _allTiles) {
    const auto state = Tiles().GetTileSaveDataViaId(record->TileId);
    if (state && state->Unlock)
      unlocked.push_back(record);
    else if (state || !record->Has(TileLockType::Removed))
      locked.push_back(record);
  }
  StableByOrder(unlocked);
  StableByOrder(locked);
  // Before the first set is owned, the set that unlocks next leads the locked ones.
  if (!CheckZeroCondition() && GetNextWaitingUnlockData()) {
    const int32_t next = GetNextWaitingUnlockTileId();
    if (next != ErrorTileID) {
      const auto it = std::find_if(locked.begin(), locked.end(), [next](const auto& r) { return r->TileId == next; });
      // Only the locked part is changed: 1, 2, 3 with 3 next becomes 3, 1, 2.
      if (it != locked.end()) std::rotate(locked.begin(), it, it + 1);
    }
  }
  unlocked.insert(unlocked.end(), locked.begin(), locked.end());
  return unlocked;
}

std::vector<int32_t> Exp9TileLockManager::GetShowListIndex() {
  // Loads the asset for itself and so does not depend on InitExp9 having finished. The ids follow
  // the asset's order, not the unlock order, and a failed load gives an empty list.
  base::AddressedResource<TileLockDataSo> resource{std::string(TileLockDataSo::kAddress)};
  std::vector<int32_t> ids;
  if (const auto* asset = resource.LoadSync())
    for (const auto& record : asset->_tileLockDatas)
      if (!record->Has(TileLockType::Removed)) ids.push_back(record->TileId);
  // Released only after the ids are copied out, because the asset pointer comes from this
  // resource.
  resource.Dispose();
  return ids;
}

// --- developer jump ------------------------------------------------------------------------------------------

void Exp9TileLockManager::UnlockTiles(int32_t targetLevel, bool flgUsed) {
  int32_t level = GetUserLastUnlockTileLevel();
  std::optional<int32_t> remembered;
  const auto all = GetAllTilesData();
  for (const auto& record : all) {
    if (record->IsUnlocked) continue;
    const int32_t condition = record->UnlockCondition;
    // The first set's state is asked again in each round, because an unlock in this loop can
    // change the answer for the sets after it.
    level += condition == 0 && !CheckZeroCondition() ? 1 : condition;
    engine::LogInfo(kLog, "unlockLevel = {},targetLevel = {}", level, targetLevel);
    // Reaching the target exactly also stops, and so does the first locked set that is not normal,
    // even if normal ones follow it.
    if (level >= targetLevel || !record->Has(TileLockType::Normal)) break;
    // Kept apart from level, which already includes the condition of the set that ends the loop.
    remembered = level;
    TakeFromWaiting(record);
    UnlockNextTile(record);
    data::PlayerConfig::UnLockTiles(record->TileId);
    Tiles().SetTileUnLockState(record->TileId, true);
    Tiles().SetTileUsedState(record->TileId, flgUsed);
    Tiles().AddUnLockAmount(1);
  }
  Tiles().SaveData();
  // If nothing was unlocked, the old starting level stays and the player keeps the progress made
  // so far.
  if (remembered) SaveLastUnlockLevel(*remembered);
  // Overrides the line above once no normal set waits, just as IsNeedUnlockOneTile does after a
  // won level.
  if (IsAllNormalTilesUnlocked()) SaveLastUnlockLevel(targetLevel - 1);
  // Each unlock cleared the stored id, so this stores the new head of the waiting list; without an
  // unlock an id already stored is written back.
  SaveNextWaitingUnlockTileId(GetNextWaitingUnlockTileId());

  std::string summary = "[TileOrder]跳关解锁：";
  // The list was made before the unlocks, but its records are shared, so the flags printed here
  // are the new ones.
  for (const auto& record : all)
    summary += fmt::format("\n<tile: {}> {}", record->TileId, record->IsUnlocked ? "已解锁" : "无法解锁");
  engine::LogInfo(kLog, "{}", summary);
}

}  // namespace experiments
