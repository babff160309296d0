// TileData: the removal effect and sound of one picture of a picture set, a row of the set's effect table.
// TileDatasList holds one table a set (the data asset "Data/TileDatasList", from tile_catalogue.json): set id
// below 63 at its own index, from 63 on at id - 9.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"

namespace board {

struct TileData {
  std::string DestroyAnimationEffect;       // address of the effect asset; empty for none
  engine::AudioClipPtr DestroySoundEffect;  // may be missing
};

using TileDatas = std::vector<TileData>;
using TileDatasList = std::vector<TileDatas>;
inline constexpr std::string_view kTileDatasListAddress = "Data/TileDatasList";

// The picture numbers, in order, whose row has a removal animation.
std::vector<int32_t> TilesWithDestroyAnimationEffect(const TileDatas& rows);

}  // namespace board
