// The removal effects of the picture sets: TileData is one picture's effect and sound, TileDatas the table of one
// set (a row per picture, in picture order), TileDatasList the tables of all sets (the data asset
// "Data/TileDatasList"; the mini games have their own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/base_data.h"
#include "engine/audio/mixer.h"

namespace board {

struct TileData {
  std::string DestroyAnimationEffect;       // address of the effect asset; empty for none
  engine::AudioClipPtr DestroySoundEffect;  // may be missing
};

class TileDatas : public data::BaseData<TileData> {
 public:
  // The authoring reader makes empty rows.
  TileData Parse(const data::Cells& cells) override;
  // The picture numbers whose row has a removal animation, in order.
  std::vector<int32_t> TilesWithDestroyAnimationEffect() const;
};

// Indexed by set id below 63 and by set id - 9 from 63 on.
using TileDatasList = std::vector<TileDatas>;

}  // namespace board
