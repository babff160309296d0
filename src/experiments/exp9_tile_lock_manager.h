// The picture-set unlock progression (experiment 9): the lockable sets in unlock order, which the player owns,
// which are waiting, and the unlock of the next set after enough won levels. The owned and used flags themselves
// are the board's picture-set store (board::TileSaveManager).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace experiments {

enum class TileLockType : int32_t { Removed = 0, Normal = 1, MileStone = 2, Active = 3, Gold = 4 };

// One lockable picture set.
struct TileLockData {
  int32_t TileId = 0;  // the board's picture-set id
  int32_t Order = 0;   // place in the unlock sequence; Order 0 is the preferred first set
  std::vector<TileLockType> LockTypes;
  std::string ImgName;
  std::string TileName;
  int32_t UnlockCondition = 0;  // won levels since the previous unlock (or a star cost)
  int32_t AGroupUnlockCondition = 0;
  bool IsUsed = false;
  bool IsUnlocked = false;
};

// The data asset "Tile/TileLockData" + "B".
struct TileLockDataSo {
  std::vector<std::shared_ptr<TileLockData>> _tileLockDatas;
};

class Exp9TileLockManager {
 public:
  static Exp9TileLockManager& Instance();

  static constexpr int32_t ErrorTileID = -10;
  static constexpr std::string_view LastUnlockTileLevelKey = "last_unlock_tile_level_key";
  static constexpr std::string_view NextWaitingUnlockTileIdKey = "nex_waiting_unlock_tile_id_key";

  void InitExp9();
  // Whether the finished level unlocks the next waiting set.
  bool IsNeedUnlockOneTile();
  // Above one level of condition: pushes the unlock dialog, which unlocks on close and then runs onClose;
  // otherwise unlocks at once and runs onClose.
  void ShowTileUnlockDialog(std::function<void()> onClose);
  // Unlocks the first waiting set.
  void DoUnlockTile();
  bool IsNeedShowUnlockProgress();
  float GetTileUnlockProgress(int32_t offset);  // 0..1
  std::string GetTileUnlockProgressText();
  // ErrorTileID when none waits.
  int32_t GetNextWaitingUnlockTileId();
  // The set for the next level; 0 when there is none, never -1.
  int32_t GetOneTileForCurrentLevel();
  // The set of the tutorial board.
  int32_t GetPreferredTileId();
  // Every set's row, in display order.
  std::vector<std::shared_ptr<TileLockData>> GetAllTilesData();
  std::vector<int32_t> GetAllCanUsedTilesId();
  std::vector<int32_t> GetShowListIndex();
  bool CheckZeroCondition();
  // -1 when never unlocked.
  int32_t GetUserLastUnlockTileLevel();
  void UnlockNextTileViaId(int32_t id);
  void SetOwnedNewTileState(int32_t id, bool state);
  void SetUsedNewTileState(int32_t id, bool state);
  // Unlocks the sets due by the target level (the developer level jump and star grant).
  void UnlockTiles(int32_t targetLevel, bool flgUsed);

  std::vector<std::shared_ptr<TileLockData>> UserOwnedTiles;
};

}  // namespace experiments
