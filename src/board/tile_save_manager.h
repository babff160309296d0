// TileSaveManager: the player's picture sets, owned and used, kept in the record file "TileUnlockStorage". The
// picture-set lock experiment, the level builder, the purchase and milestone rewards and the save-everything step
// go through it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace board {

// The state of one set. Stored as "<Unlock>k__BackingField" and "<Used>k__BackingField".
struct TileStateData {
  bool Unlock = false;  // the player owns the set
  bool Used = false;    // played since it was unlocked; false marks a new set
  constexpr bool operator==(const TileStateData&) const = default;
};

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
  void SetNextUnlock(int32_t id);
  // Every record's Used becomes its Unlock.
  void SetUsedFixed();
  // The shown sets that may be played now.
  std::vector<int32_t> AllowList();
  // Writes "TileUnlockStorage"; false when the write failed.
  bool SaveData();
};

}  // namespace board
