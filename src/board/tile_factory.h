// TileFactory: the picture-set catalogue, a data asset over the base, kind and lock tables; it names the sets,
// says how each unlocks and loads its pictures (cached per set). The level screen, the picture-set screen, the
// milestone rows and the level-complete dialogs use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/tile_type.h"
#include "engine/core/task.h"

namespace board {

class TileFactory {
 public:
  // Display name; "Error" (logged) for an unknown id.
  std::string GetTileName(int32_t id);
  int32_t GetTileOrder(int32_t id);
  // From kind table A; None for an unknown id.
  TileType GetTileType(int32_t id);
  // The unlock level; -2 for an unknown id.
  int32_t GetTileCondition(int32_t id);
  // Entry `index` of the set's condition list; -2 when out of range or unknown, 0 for a known empty list.
  int32_t GetTileMultiCondition(int32_t id, int32_t index);
  // The lock table's unlocked flag; false for an unknown id.
  bool GetUnlockState(int32_t id);
  // The set's picture addresses in picture order, loaded synchronously and cached.
  std::vector<std::string> LoadImg(int32_t id);
  // The same as loaded (unsorted, not cached); an empty task (not Valid) for an unknown id.
  engine::Task<std::vector<std::string>> LoadImgAsync(int32_t id);
  // Empties the caches.
  void Dispose();
};

}  // namespace board
