// The star-rating tables of levels: StarLevelData holds, per skill class, the seconds for two and three stars by
// board size; StarLevelJson reads them from the built-in text "jsondata/JsonStarLevel" into the run's copy, which
// the level controller reads when a level from 100 on is won, and writes the developer export.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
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
  // The lookup by board cells of each class, built on first use; not part of the file.
  std::optional<std::vector<std::map<int32_t, data::CsvStarLevel>>> StarLevelsDic;

  // The row of that class for a board of `blocks` cells, or none; a class outside 0..4 is logged and taken as 3.
  const data::CsvStarLevel* GetStarLevel(int32_t index, int32_t blocks);
  // Builds the lookup of one class, unless it holds rows already.
  void SetDicData(int32_t index);
};

class StarLevelJson : public engine::Component {
 public:
  // The run's tables ("mStarLevelJsondata"): none until read, or when the resource is missing or unreadable.
  static std::optional<StarLevelData>& Data();
  // Parses "jsondata/JsonStarLevel" into the run's tables; they stay none when it cannot be read.
  static void ReadJsonFromFile();
  // The same from a file of the streaming folder ("JsonStarLevel.json" when `file` is empty).
  static void ReadJson(std::string_view file);
  // The file's text of a record, and the record of a text (none when it does not parse).
  static std::string ToJsonText(const StarLevelData& data);
  static std::optional<StarLevelData> FromJsonText(std::string_view text);
  // The developer export: version 1, the skill table's bounds and the five StarLevel tables, written to
  // "JsonStarLevel.json".
  static StarLevelData WriteJsonData();
  static void WriteClass(const StarLevelData& data, std::string_view fileName);
  // Writes `text` as a file under "Work" ("JsonStarLevel.json" when `fileName` is empty), replacing one there.
  static void WriteJsonStr(std::string_view text, std::string_view fileName);
  // base/folder/file, making base/folder; the base is the data folder's parent.
  static std::string PathForFile(std::string_view file, std::string_view folder);
  // The streaming folder with a trailing '/': the asset folder's "jsondata/".
  static std::string GetPath();
};

}  // namespace play
