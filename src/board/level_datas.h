// LevelDatas: the built-in level table, a data asset of LevelData rows ("Data/LevelDatas") read from its
// authoring text; the level builder patches the rows once per run.
#pragma once

#include "board/level_data.h"
#include "data/base_data.h"

namespace board {

class LevelDatas : public data::BaseData<LevelData> {
 public:
  LevelData Parse(const data::Cells& cells) override;
};

}  // namespace board
