// TileData: the removal effect and sound of one picture of a picture set, a row of the set's effect table.
#pragma once

#include <string>

#include "engine/audio/mixer.h"

namespace board {

struct TileData {
  std::string DestroyAnimationEffect;       // address of the effect asset; empty for none
  engine::AudioClipPtr DestroySoundEffect;  // may be missing
};

}  // namespace board
