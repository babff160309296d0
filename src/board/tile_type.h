// TileType: the flags that say how a picture set is unlocked, from the catalogue's kind table.
#pragma once

#include <cstdint>

namespace board {

enum class TileType : int32_t { None = 0, Free = 1, Normal = 2, MileStone = 4, Ad = 8, Purchase = 16, Activity = 32 };

constexpr TileType operator|(TileType a, TileType b) { return TileType(int32_t(a) | int32_t(b)); }
constexpr TileType operator&(TileType a, TileType b) { return TileType(int32_t(a) & int32_t(b)); }
constexpr bool HasFlag(TileType set, TileType flag) { return (set & flag) == flag; }

}  // namespace board
