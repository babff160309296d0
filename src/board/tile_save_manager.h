// TileSaveManager: the player's picture sets, owned and used, kept in the record file "TileUnlockStorage". The
// picture-set lock experiment, the level builder, the purchase and milestone rewards and the save-everything step
// go through it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "engine/io/record.h"

namespace board {

// The state of one set. Stored as "<Unlock>k__BackingField" and "<Used>k__BackingField".
struct TileStateData {
  bool Unlock = false;  // the player owns the set
  bool Used = false;    // played since it was unlocked; false marks a new set
  constexpr bool operator==(const TileStateData&) const = default;
};
TANGLET_RECORD(TileStateData, (Unlock, "<Unlock>k__BackingField"), (Used, "<Used>k__BackingField"));

struct TileSaveData {
  data::SerializableDictionary<int32_t, TileStateData> TileStateDic;
  int32_t UnlockNum = 0;   // owned sets as counted here
  int32_t NextUnlock = 0;  // the set waiting to unlock next
  void BeforeWrite() { TileStateDic.BeforeWrite(); }
  void AfterRead() { TileStateDic.AfterRead(); }
};
TANGLET_RECORD(TileSaveData, TileStateDic, UnlockNum, NextUnlock);

class TileSaveManager {
 public:
  static TileSaveManager& Instance();

  // False without a record.
  bool GetTileUnLockState(int32_t id);
  bool GetTileUsedState(int32_t id);
  // A missing record is made with the other flag false.
  void SetTileUnLockState(int32_t id, bool unlocked);
  void SetTileUsedState(int32_t id, bool used);
  // Removes the record, if any, and lowers the unlock count by 1.
  void RemoveTileUnLockState(int32_t id);
  std::optional<TileStateData> GetTileSaveDataViaId(int32_t id);
  // Unlock count += n, then reset to the number of records when they differ; sets "user_tile_unlock".
  void AddUnLockAmount(int32_t n);
  // The sets the unlock progression counts as owned, and the set it unlocks next.
  int32_t GetUnLockAmount();
  int32_t GetNextUnlock();
  void SetNextUnlock(int32_t id);
  // Count and next set 0, every record removed. ClearData does nothing.
  void ClearAmount();
  void ClearData() {}
  // Every record's Used becomes its Unlock.
  void SetUsedFixed();
  // The owned sets that are not switched off; the level builder draws from them.
  std::vector<int32_t> GetUserOwnCanUsedTileIdList();
  // The shown sets that may be played now: 32 and 33 only when owned and switched on, the others when switched on.
  std::vector<int32_t> AllowList();
  // Writes "TileUnlockStorage"; false when the write failed.
  bool SaveData();

  TileSaveData& Data() { return hold_.Data(); }

 private:
  data::Storage<TileSaveData> hold_{"TileUnlockStorage"};
  std::optional<std::vector<int32_t>> showList_;  // fetched once from the unlock progression
};

}  // namespace board
