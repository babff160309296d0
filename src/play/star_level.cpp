/*
 * Finds star thresholds by skill class and block count, and converts the tables between JSON text
 * and memory. Reading goes through ReadFile and FromJsonText into one shared optional, which a
 * failed read leaves empty even if it held tables before. Writing goes from the CSV managers
 * through ToJsonText to a file. Lookups build an index for a class when it is first asked for, so
 * the tables must be complete by then.
 */
#include "play/star_level.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/logging/log_utils.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/data_folder.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"

namespace play {

namespace {
constexpr std::string_view kResource = "jsondata/JsonStarLevel.json";
constexpr std::string_view kExportName = "JsonStarLevel.json";
// Matches the five tables that WriteJsonData gathers; valid classes are 0 to 4.
constexpr int32_t kClasses = 5;

engine::RunLocal<std::optional<StarLevelData>> tables;

// The ordered JSON type writes keys in the order given here. FromJsonText reads the same names, so
// a key has to change in both places.
nlohmann::ordered_json RowJson(const data::CsvStarLevel& row) {
  return {
      {"levelLayout", row.levelLayout}, {"blocks", row.blocks}, {"TwoStar", row.TwoStar}, {"ThreeStar", row.ThreeStar}};
}

// A missing file and a text that does not parse both give nullopt; only the logged warning tells
// them apart.
std::optional<StarLevelData> ReadFile(const std::filesystem::path& path) {
  auto text = engine::Application::Current().Environment().Read(path);
  if (!text) {
    engine::LogWarning("Star", "no star table at {}", path.string());
    return std::nullopt;
  }
  auto data = StarLevelJson::FromJsonText(*text);
  if (!data) engine::LogWarning("Star", "the star table {} does not parse", path.string());
  return data;
}
}  // namespace

// --- StarLevelData ----------------------------------------------------------------------------------------------

const data::CsvStarLevel* StarLevelData::GetStarLevel(int32_t index, int32_t blocks) {
  // An index out of range is logged and replaced by class 3, so -1 and 7 both use the fourth
  // table.
  if (index < 0 || index >= kClasses) {
    base::logging::LogUtils::StarLog("index 超范围{}", index);
    index = 3;
  }
  if (!StarLevelsDic) StarLevelsDic.emplace(StarLevels.size());
  // Fewer tables than classes may have been loaded: with three tables, class 3 or 4 gives null.
  if (size_t(index) >= StarLevelsDic->size()) return nullptr;
  if ((*StarLevelsDic)[size_t(index)].empty()) SetDicData(index);
  const auto& rows = (*StarLevelsDic)[size_t(index)];
  auto it = rows.find(blocks);
  // The pointer leads into the index itself, so it must not be kept once the tables are replaced,
  // as ReadJson does with the shared ones.
  return it == rows.end() ? nullptr : &it->second;
}

void StarLevelData::SetDicData(int32_t index) {
  if (index < 0 || size_t(index) >= StarLevels.size()) return;
  if (!StarLevelsDic) StarLevelsDic.emplace(StarLevels.size());
  auto& rows = (*StarLevelsDic)[size_t(index)];
  // A class that is already indexed is left alone, so later changes to its rows do not reach
  // lookups.
  if (!rows.empty()) return;
  for (const auto& row : StarLevels[size_t(index)]) rows.emplace(row.blocks, row);
}

// --- StarLevelJson ----------------------------------------------------------------------------------------------

std::optional<StarLevelData>& StarLevelJson::Data() { return *tables; }

std::string StarLevelJson::ToJsonText(const StarLevelData& data) {
  nlohmann::ordered_json classes = nlohmann::ordered_json::array();
  for (const auto& table : data.StarLevels) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : table) rows.push_back(RowJson(row));
    classes.push_back(std::move(rows));
  }
  nlohmann::ordered_json root{
      {"Dataversion", data.Dataversion}, {"skillLevel", data.skillLevel}, {"StarLevels", std::move(classes)}};
  return root.dump();
}

std::optional<StarLevelData> StarLevelJson::FromJsonText(std::string_view text) {
  const auto root = engine::ParseOutsideJson<nlohmann::json>(text);
  // Text whose top level is not an object, such as a bare array, is refused before any field is
  // read.
  if (!root.is_object()) return std::nullopt;
  // A missing key takes its default, but a value of the wrong type throws. One row with "blocks"
  // as a string therefore rejects the whole text, not just that row.
  try {
    StarLevelData data;
    data.Dataversion = root.value("Dataversion", 0);
    data.skillLevel = root.value("skillLevel", std::vector<int32_t>{});
    for (const auto& table : root.value("StarLevels", nlohmann::json::array())) {
      auto& rows = data.StarLevels.emplace_back();
      for (const auto& row : table)
        rows.push_back({row.value("levelLayout", std::string{}), row.value("blocks", 0), row.value("TwoStar", 0),
                        row.value("ThreeStar", 0)});
    }
    return data;
  } catch (const nlohmann::json::exception& e) {
    engine::LogWarning("Star", "star table: {}", e.what());
    return std::nullopt;
  }
}

void StarLevelJson::ReadJsonFromFile() {
  Data() = ReadFile(engine::Application::Current().Options().assetDir / kResource);
}

void StarLevelJson::ReadJson(std::string_view file) {
  // The name is appended as plain text, which relies on the trailing slash from GetPath. Exports
  // go to "Work" under the data folder, so this does not pick them up.
  Data() = ReadFile(GetPath() + std::string(file.empty() ? kExportName : file));
}

std::string StarLevelJson::GetPath() {
  return (engine::Application::Current().Options().assetDir / "jsondata").string() + "/";
}

StarLevelData StarLevelJson::WriteJsonData() {
  StarLevelData data;
  // A file without this key reads back as version 0.
  data.Dataversion = 1;
  for (const auto& row : data::CsvSkillLevelLimitMgr::Ins().GetAllModel()) data.skillLevel.push_back(row.skillid);
  // The position in this list is the class index used by GetStarLevel, so the order must stay as
  // it is.
  data.StarLevels = {data::CsvStarLevelMgr::Ins().GetAllModel(), data::CsvStarLevel1Mgr::Ins().GetAllModel(),
                     data::CsvStarLevel2Mgr::Ins().GetAllModel(), data::CsvStarLevel3Mgr::Ins().GetAllModel(),
                     data::CsvStarLevel4Mgr::Ins().GetAllModel()};
  WriteClass(data, kExportName);
  return data;
}

void StarLevelJson::WriteClass(const StarLevelData& data, std::string_view fileName) {
  WriteJsonStr(ToJsonText(data), fileName);
}

std::string StarLevelJson::PathForFile(std::string_view file, std::string_view folder) {
  // The export stays inside the game's own data folder.
  auto& env = engine::Application::Current().Environment();
  const auto dir = engine::Application::Current().Options().dataDir / folder;
  // Requested before the path is handed out, so the caller can write to it directly.
  engine::MakeSubfolder(env, dir);
  return (dir / file).string();
}

void StarLevelJson::WriteJsonStr(std::string_view text, std::string_view fileName) {
  const std::string path = PathForFile(fileName.empty() ? kExportName : fileName, "Work");
  engine::LogInfo("Star", "文件{}", path);
  auto& env = engine::Application::Current().Environment();
  env.Remove(path);
  env.Write(path, text);
}

}  // namespace play
