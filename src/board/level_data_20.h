// Level records kept beside LevelData and read by no level flow: the older row that also capped a level's
// pictures with its table, and a data asset of two level tables with the scene component that holds it.
#pragma once

#include <cstdint>

#include "base/object_pool.h"
#include "board/level_data.h"
#include "engine/scene/component.h"

namespace board {

// The older level row that also capped the pictures of a level; kept beside LevelData, read by no level flow.
struct LevelData_20 : LevelData {
  int32_t LimitStyle = 0;
  // As LevelData's copy, with LimitStyle and Style.
  LevelData_20 Clone() const;
};

class LevelDatas_20 : public data::BaseData<LevelData_20> {
 public:
  // A row without a level number: size as columns*rows, time, bombs, move way, pairs per picture, limit style,
  // picture set, rocket pairs, regrowing tiles (still to come), stone pairs, wood pairs, vine-covered tiles,
  // snow-covered tiles; the clamps of LevelDatas. Throws std::invalid_argument as LevelDatas does.
  LevelData_20 Parse(const data::Cells& cells) override;
};

// A data asset of two level tables; making a level from it is not implemented (throws std::logic_error).
class LevelFactorySO : public base::FactorySO<LevelData> {
 public:
  LevelDatas LevelDataA;
  LevelDatas LevelDataB;
  LevelData Create() override;
};

// A scene component that only holds a level factory.
class StaticLevelManager : public engine::Component {
 public:
  LevelFactorySO* levelFactory = nullptr;
};

}  // namespace board
