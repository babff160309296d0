// The built-in JSON sets: read on their first lookup, kept for the run; and the authoring export that builds the
// same sets from the tables.
#include "data/json_data.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "services/framework/service_locator.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config_util.h"

namespace data {
namespace {

constexpr std::string_view kChannel = "Loading";

// An empty optional means not read yet. When reading throws, the optional stays empty, so the next
// lookup tries the file again.
struct Sets {
  std::optional<SkillLevelTimeDataNew> skillTimes;
  std::optional<DdaLevelDataSet> dda;
  std::optional<LevelLayoutDataSet> layouts;
  std::optional<LevelMechanismDataSet> mechanisms;
};
Sets& TheSets() {
  static engine::RunLocal<Sets> sets;
  return *sets;
}

// The set in "jsondata/<name>"; throws TableError when the resource is missing or holds no set.
template <class T>
T ReadSet(std::string_view name) {
  auto& app = engine::Application::Current();
  const engine::Path path = app.Options().assetDir / "jsondata" / (std::string(name) + ".json");
  auto text = app.Environment().Read(path);
  if (!text) throw TableError(fmt::format("jsondata/{} is missing", name));
  auto parsed = engine::FromJson<T>(*text);
  // Both failures must be ruled out before the result is dereferenced below; each gets its own
  // message so that the log tells an empty resource from a malformed one.
  if (parsed.IsEmpty()) throw TableError(fmt::format("jsondata/{} is empty", name));
  if (parsed.IsError()) throw TableError(fmt::format("jsondata/{}: {}", name, parsed.Error()));
  // `parsed` is local and about to end, so the set is moved out instead of copied.
  return std::move(*parsed);
}

}  // namespace

SkillLevelTimeData::SkillLevelTimeData(const CsvSkillLevelLimit& row)
    : skillid(row.skillid),
      col5row6(row.col5row6),
      col5row8(row.col5row8),
      col6row8(row.col6row8),
      col6row10(row.col6row10),
      col7row10(row.col7row10),
      col7row12(row.col7row12) {}

int32_t SkillLevelTimeData::GetIndexValue(int32_t layoutIndex) const {
  // Builds a table row from the fields so that the mapping from layout index to column stays in
  // one place. The values are passed by position and must keep the row's field order.
  return CsvSkillLevelLimit{skillid, col5row6, col5row8, col6row8, col6row10, col7row10, col7row12}.GetIndexValue(
      layoutIndex);
}

LevelMechanismData::LevelMechanismData(const CsvLevelMechanism& row)
    : rid(row.rid), rocket(row.rocket), regenerate(row.regenerate), bomb(row.bomb), move(row.move), shift(row.shift) {}

LevelMoveData::LevelMoveData(const CsvLevelMove& row)
    : rid(row.rid),
      startLevel(row.startLevel),
      endLevel(row.endLevel),
      noMove(row.noMove),
      move_1(row.move_1),
      move_4(row.move_4),
      shift_1(row.shift_1) {}

// Every difficulty lookup comes through here, so each of them may read files on its first call and
// may throw TableError.
const DdaLevelDataSet& RemoteContainer::Dda() {
  base::logging::LogUtils::LoadingLog("尝试获取Dda配表");
  auto& sets = TheSets();
  // The skill times are read first and kept, though no lookup reads them: without them no difficulty lookup works.
  if (!sets.skillTimes) sets.skillTimes = ReadSet<SkillLevelTimeDataNew>("JsonSkillLevelTime");
  // Tested apart from the skill times: if this file fails, the skill times already read are kept
  // and only this one is tried again.
  if (!sets.dda) {
    base::logging::LogUtils::LoadingLog("尝试获取Dda本地配表");
    sets.dda = ReadSet<DdaLevelDataSet>("DdaConfig");
  }
  // The set is not replaced once read, so references into it, such as those from GetBombTimes(),
  // stay valid as long as the sets are kept.
  return *sets.dda;
}

int32_t RemoteContainer::GetDDavertion() { return Dda().dataVersion; }

// Turns the rows into parallel columns: position i in every list belongs to the same score row.
// GetDefaultDdaValue() goes the opposite way, so a column added here is needed there too.
LevelScoreTable RemoteContainer::GetLevelScores() {
  const auto& dda = Dda();
  LevelScoreTable table;
  table.version = dda.dataVersion;
  for (const auto& s : dda._levelScores) {
    table.Ability_list.push_back(s.ability);
    table.limit_56_list.push_back(s.col5row6);
    table.limit_58_list.push_back(s.col5row8);
    table.limit_68_list.push_back(s.col6row8);
    table.limit_610_list.push_back(s.col6row10);
    table.limit_710_list.push_back(s.col7row10);
    table.limit_712_list.push_back(s.col7row12);
  }
  return table;
}

const std::vector<BombTimeData>& RemoteContainer::GetBombTimes() { return Dda()._bombTimes; }
// The argument is ignored; callers get the whole list and pick their row themselves.
const std::vector<SkillLevelTimeData>& RemoteContainer::GetSkilledTimes(int32_t) { return Dda()._skillLevelTimes; }

// Returns a pointer into the kept set, or null when no row has this level. The caller must not
// delete it. The rows are scanned in order, so the first of several with the same rid wins.
const LevelLayoutData* RemoteContainer::GetLevelLayout(int32_t level) {
  auto& sets = TheSets();
  if (!sets.layouts) sets.layouts = ReadSet<LevelLayoutDataSet>("LayoutConfig");
  for (const auto& layout : sets.layouts->levelLayouts)
    if (layout.rid == level) return &layout;
  return nullptr;
}

const LevelMechanismData* RemoteContainer::GetLevelMechanism(int32_t level, bool) {
  auto& sets = TheSets();
  // The odd spelling is the resource name actually looked up, "jsondata/hanismConfigfig.json";
  // changing it here without renaming the file would make this throw TableError.
  if (!sets.mechanisms) sets.mechanisms = ReadSet<LevelMechanismDataSet>("hanismConfigfig");
  for (const auto& mechanism : sets.mechanisms->levelMechanisms)
    if (mechanism.rid == level) return &mechanism;
  return nullptr;
}

// Builds the difficulty set for export. The scores come from the caller's table, the skill and
// bomb times from the CSV tables, and the version from this class's dataVersion, not from
// `d.version`.
DdaLevelDataSet RemoteContainer::GetDefaultDdaValue(const LevelScoreTable& d) {
  DdaLevelDataSet set;
  set.dataVersion = dataVersion;
  // Reads 0 past the end of a list, since the columns may differ in length.
  auto at = [](const std::vector<int32_t>& list, size_t i) { return i < list.size() ? list[i] : 0; };
  // Always writes 12 score rows: columns of 10 values leave zeros in the last two rows, and values
  // past the twelfth are left out.
  for (size_t i = 0; i < 12; ++i) {
    set._levelScores.push_back({at(d.Ability_list, i), at(d.limit_56_list, i), at(d.limit_58_list, i),
                                at(d.limit_68_list, i), at(d.limit_610_list, i), at(d.limit_710_list, i),
                                at(d.limit_712_list, i)});
  }
  for (const auto& row : CsvSkillLevelLimitMgr::Ins().GetAllModel()) set._skillLevelTimes.emplace_back(row);
  for (const auto& row : CsvbombTimeMgr::Ins().GetAllModel()) set._bombTimes.emplace_back(row);
  return set;
}

LevelLayoutDataSet RemoteContainer::GetDefaultLayoutValue() {
  auto& table = CsvLevelLayoutMgr::Ins();
  LevelLayoutDataSet set;
  // Here the version is the table's own, unlike that of the difficulty set.
  set.dataVersion = table.Version();
  for (const auto& row : table.GetAllModel()) set.levelLayouts.emplace_back(row);
  return set;
}

LevelMechanismDataSet RemoteContainer::GetDefaultMechanismValue() {
  auto& table = CsvLevelMechanismMgr::Ins();
  LevelMechanismDataSet set;
  set.dataVersion = table.Version();
  for (const auto& row : table.GetAllModel()) set.levelMechanisms.emplace_back(row);
  return set;
}

namespace {
// Writes one set below the data directory. A failed write is logged and not thrown, so
// ToJsonCheck() still goes on to the remaining sets.
void Export(std::string_view remoteKey, std::string_view file, const std::string& json) {
  base::logging::LogUtils::LoadingLog(remoteKey);
  base::logging::LogUtils::LoadingLog(json);
  auto& app = engine::Application::Current();
  // The first character of `file` is dropped before joining, so the name must not be empty:
  // substr(1) throws on an empty view.
  const engine::Path path = app.Options().dataDir / std::string(file.substr(1));
  // FromJsonCheck() parses only the text before the first newline, so the JSON has to stay on a
  // single line, closed by the newline added here.
  if (auto done = app.Environment().WriteAtomic(path, json + "\n"); !done)
    engine::LogError(kChannel, "export {}: {}", path.string(), done.error);
}
}  // namespace

void RemoteContainer::ToJsonCheck(const LevelScoreTable& difficulty) {
  auto dda = GetDefaultDdaValue(difficulty);
  Export(DDA_Config, ddaPath, engine::ToJson(dda));
  auto layout = GetDefaultLayoutValue();
  Export(LevelLayoutConfig, layoutPath, engine::ToJson(layout));
  auto mechanism = GetDefaultMechanismValue();
  Export(LevelMechanismConfig, mechanismPath, engine::ToJson(mechanism));
}

// Reads the exported difficulty and layout sets back and logs their row count with one value of
// the first row. It changes no lookup set, and a file that is missing or does not parse is passed
// over without a message.
void RemoteContainer::FromJsonCheck() {
  auto& app = engine::Application::Current();
  auto firstLine = [&](std::string_view file) -> std::optional<std::string> {
    auto text = app.Environment().Read(app.Options().dataDir / std::string(file.substr(1)));
    if (!text) return std::nullopt;
    // Without a newline find returns npos, and substr then takes the whole text.
    return text->substr(0, text->find('\n'));
  };
  if (auto line = firstLine(ddaPath)) {
    if (auto dda = engine::FromJson<DdaLevelDataSet>(*line)) {
      // front() on an empty list is undefined, so an empty list is logged as 0.
      engine::LogInfo(kChannel, "{} {} {}", DDA_Config, dda->_levelScores.size(),
                      dda->_bombTimes.empty() ? 0 : dda->_bombTimes.front().bombTime);
    }
  }
  if (auto line = firstLine(layoutPath)) {
    if (auto layout = engine::FromJson<LevelLayoutDataSet>(*line)) {
      engine::LogInfo(kChannel, "{} {} {}", LevelLayoutConfig, layout->levelLayouts.size(),
                      layout->levelLayouts.empty() ? 0 : layout->levelLayouts.front().pairs);
    }
  }
}

bool RemoteContainer::RemoteFetchEnded() { return services::RemoteConfigUtil::FetchEnd(); }

// Throws when no remote configuration service is registered, but returns an empty string when the
// service has no value for the key, so a caller can't tell a missing value from an empty one.
std::string RemoteContainer::RemoteText(std::string_view key) {
  using services::remote_config::IRemoteConfig;
  auto* remote = services::framework::K::Resolve<IRemoteConfig>();
  if (!remote) throw std::runtime_error("the remote configuration is not installed");
  auto value = remote->GetValue(key, services::remote_config::RemoteSource::Firebase);
  return value ? value->StringValue() : std::string();
}

void RemoteContainer::LoadingLog(std::string_view text) { base::logging::LogUtils::LoadingLog(text); }

}  // namespace data
