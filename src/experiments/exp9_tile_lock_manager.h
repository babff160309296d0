// The picture-set unlock progression (experiment "exp_9", fixed to A): the lockable sets of the lock table
// "Tile/TileLockDataB" in unlock order, which the player owns, which are owned but not yet shown, which are waiting,
// and the unlock of the next set after enough won levels. The owned and used flags themselves are the board's
// picture-set store (board::TileSaveManager); the level-complete dialogs, the level builder and the picture-set
// screen ask this class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"
#include "experiments/game_experiment.h"

namespace experiments {

enum class TileLockType : int32_t { Removed = 0, Normal = 1, MileStone = 2, Active = 3, Gold = 4 };

// One lockable picture set.
struct TileLockData {
  int32_t TileId = 0;  // the board's picture-set id
  int32_t Order = 0;   // place in the unlock sequence; Order 0 is the preferred first set
  // Normal: unlocked by levels; Active: never the next set by levels; Removed: left out unless already held.
  std::vector<TileLockType> LockTypes;
  std::string ImgName;
  std::string TileName;
  int32_t UnlockCondition = 0;  // won levels since the previous unlock (or a star cost)
  int32_t AGroupUnlockCondition = 0;
  bool IsUsed = false;      // shown in a level since it was unlocked (run-time)
  bool IsUnlocked = false;  // owned (run-time)

  bool Has(TileLockType type) const;
};

// The data asset "Tile/TileLockData" + "B": the lock table of the picture-set catalogue.
struct TileLockDataSo {
  static constexpr std::string_view kAddress = "Tile/TileLockDataB";
  std::vector<std::shared_ptr<TileLockData>> _tileLockDatas;

  // Registers the asset over the catalogue's lock rows (board::TileCatalogue).
  static void Register();
};

class Exp9TileLockManager : public ExperimentSingleton<Exp9TileLockManager> {
 public:
  static constexpr int32_t ErrorTileID = -10;
  static constexpr std::string_view LastUnlockTileLevelKey = "last_unlock_tile_level_key";
  static constexpr std::string_view NextWaitingUnlockTileIdKey = "nex_waiting_unlock_tile_id_key";

  // Fixes the group, then loads the lock table and sorts the sets (on the frame the load completes).
  void InitExp9();
  // Whether the finished level unlocks the next waiting set.
  bool IsNeedUnlockOneTile();
  // Above one level of condition: pushes the unlock dialog, which unlocks on close and then runs onClose;
  // otherwise unlocks at once and runs onClose.
  void ShowTileUnlockDialog(std::function<void()> onClose);
  // Unlocks the first waiting set that levels may hand out.
  void DoUnlockTile();
  bool IsNeedShowUnlockProgress();
  float GetTileUnlockProgress(int32_t offset);  // 0..1
  std::string GetTileUnlockProgressText();      // "2/5"
  // The stored next set, else the first waiting one; ErrorTileID when none waits.
  int32_t GetNextWaitingUnlockTileId();
  // The set for the next level: the newest unused owned set, else a random owned one; 0 when there is none.
  int32_t GetOneTileForCurrentLevel();
  // The set of the tutorial board (Order 0).
  int32_t GetPreferredTileId();
  // Every set's row, in display order: owned ones first.
  std::vector<std::shared_ptr<TileLockData>> GetAllTilesData();
  std::vector<int32_t> GetAllCanUsedTilesId();
  std::vector<int32_t> GetShowListIndex();
  // The store's unlock flag of the Order-0 set.
  bool CheckZeroCondition();
  // -1 when never stored.
  int32_t GetUserLastUnlockTileLevel();
  // Marks the set owned and new in the lists (milestone and shop rewards, whose callers write the store).
  void UnlockNextTileViaId(int32_t id);
  void SetOwnedNewTileState(int32_t id, bool state);
  void SetUsedNewTileState(int32_t id, bool state);
  // Unlocks the sets due by the target level (the developer level jump and star grant).
  void UnlockTiles(int32_t targetLevel, bool flgUsed);

  std::vector<std::shared_ptr<TileLockData>> UserOwnedTiles;

 private:
  friend class ExperimentSingleton<Exp9TileLockManager>;
  Exp9TileLockManager() = default;

  void OnLoaded(const TileLockDataSo& asset);
  void BuildLists();
  void UpgradeFromUnlockedVersion();
  void UnlockFirstSet();
  void KeepStoredNextSet();
  std::shared_ptr<TileLockData> GetNextWaitingUnlockData() const;
  std::shared_ptr<TileLockData> Preferred() const;
  bool IsAllNormalTilesUnlocked() const;
  bool IsReplay() const;
  int32_t CurrentLevel() const;
  // Taken as 0 while unset.
  int32_t LastUnlockLevel();
  int32_t UnlockNextTile(const std::shared_ptr<TileLockData>& record);
  void TakeFromWaiting(const std::shared_ptr<TileLockData>& record);
  void SaveNextWaitingUnlockTileId(int32_t id);
  void SaveLastUnlockLevel(int32_t level);

  std::vector<std::shared_ptr<TileLockData>> _allTiles;
  std::vector<std::shared_ptr<TileLockData>> _userOwnedUnusedTiles;
  std::vector<std::shared_ptr<TileLockData>> _waitingUnlockTiles;
  engine::Lifetime lifetime_;
};

}  // namespace experiments
