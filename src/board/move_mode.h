// MoveMode: how the tiles of a level slide after removals, as reported in analytics (the sliding itself follows
// LevelData::MoveWay).
#pragma once

#include <cstdint>
#include <string>

namespace board {

enum class MoveMode : int32_t { Fixed = 0, Move_1 = 1, Move_4 = 2, Shift_1 = 3 };

struct MoveModeExtension {
  // "move-1", "move-4", "shift-1" for 1, 2, 3; "fixed" for every other value.
  static std::string GetModeChar(MoveMode mode);
};

}  // namespace board
