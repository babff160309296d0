// The star-rating tables of levels: StarLevelData holds, per skill class, the seconds for two and three stars by
// board size; StarLevelJson reads them from the built-in text "jsondata/JsonStarLevel" (or writes a fetched copy).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "engine/scene/component.h"

namespace play {

struct StarLevelData {
  int32_t Dataversion = 0;
  std::vector<int32_t> skillLevel;                          // upper skill bound of each class
  std::vector<std::vector<data::CsvStarLevel>> StarLevels;  // one table per class

  // The row of that class for a board of `blocks` cells, or none.
  const data::CsvStarLevel* GetStarLevel(int32_t index, int32_t blocks);
  // Builds the lookup of one class.
  void SetDicData(int32_t index);
};

class StarLevelJson : public engine::Component {
 public:
  // Parses "jsondata/JsonStarLevel" into the player state's star-rating tables.
  static void ReadJsonFromFile();
  // Writes `text` as a file under "Work" ("JsonStarLevel.json" when `fileName` is empty), replacing one there.
  static void WriteJsonStr(std::string_view text, std::string_view fileName);
};

}  // namespace play
