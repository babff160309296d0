// The built-in JSON sets that tune levels (assets/jsondata): the difficulty set, the level layouts, the level
// mechanisms and the skill times. RemoteContainer reads each on first use, keeps it for the run and answers lookups
// by level; the authoring export builds the same sets from the tables.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/tables.h"
#include "engine/io/json.h"
#include "engine/io/text.h"

namespace data {

struct LevelScoreData {
  int32_t ability = 0;
  int32_t col5row6 = 0;
  int32_t col5row8 = 0;
  int32_t col6row8 = 0;
  int32_t col6row10 = 0;
  int32_t col7row10 = 0;
  int32_t col7row12 = 0;
};
TANGLET_RECORD(LevelScoreData, ability, col5row6, col5row8, col6row8, col6row10, col7row10, col7row12);

struct SkillLevelTimeData {
  int32_t skillid = 0;
  int32_t col5row6 = 0;
  int32_t col5row8 = 0;
  int32_t col6row8 = 0;
  int32_t col6row10 = 0;
  int32_t col7row10 = 0;
  int32_t col7row12 = 0;
  SkillLevelTimeData() = default;
  explicit SkillLevelTimeData(const CsvSkillLevelLimit& row);
  int32_t GetIndexValue(int32_t layoutIndex) const;  // 0 to 5; else 0
};
TANGLET_RECORD(SkillLevelTimeData, skillid, col5row6, col5row8, col6row8, col6row10, col7row10, col7row12);

struct BombTimeData {
  int32_t skillid = 0;
  int32_t bombTime = 0;
  BombTimeData() = default;
  explicit BombTimeData(const CsvbombTime& row) : skillid(row.skillid), bombTime(row.bombTime) {}
};
TANGLET_RECORD(BombTimeData, skillid, bombTime);

// "jsondata/DdaConfig"
struct DdaLevelDataSet {
  int32_t dataVersion = 0;
  std::vector<LevelScoreData> _levelScores;
  std::vector<SkillLevelTimeData> _skillLevelTimes;
  std::vector<BombTimeData> _bombTimes;
};
TANGLET_RECORD(DdaLevelDataSet, dataVersion, _levelScores, _skillLevelTimes, _bombTimes);

struct LevelLayoutData {
  int32_t rid = 0;
  std::string layout;  // columns "*" rows
  int32_t pairs = 0;
  LevelLayoutData() = default;
  explicit LevelLayoutData(const CsvLevelLayout& row) : rid(row.rid), layout(row.layout), pairs(row.pairs) {}
};
TANGLET_RECORD(LevelLayoutData, rid, layout, pairs);
// "jsondata/LayoutConfig"
struct LevelLayoutDataSet {
  int32_t dataVersion = 0;
  std::vector<LevelLayoutData> levelLayouts;
};
TANGLET_RECORD(LevelLayoutDataSet, dataVersion, levelLayouts);

struct LevelMechanismData {
  int32_t rid = 0;
  int32_t rocket = 0;
  int32_t regenerate = 0;
  int32_t bomb = 0;
  int32_t move = 0;
  int32_t shift = 0;
  LevelMechanismData() = default;
  explicit LevelMechanismData(const CsvLevelMechanism& row);
};
TANGLET_RECORD(LevelMechanismData, rid, rocket, regenerate, bomb, move, shift);
// "jsondata/hanismConfigfig"
struct LevelMechanismDataSet {
  int32_t dataVersion = 0;
  std::vector<LevelMechanismData> levelMechanisms;
};
TANGLET_RECORD(LevelMechanismDataSet, dataVersion, levelMechanisms);

// "jsondata/JsonSkillLevelTime"
struct SkillLevelTimeDataNew {
  int32_t Dataversion = 0;
  std::vector<int32_t> Levelarr;
  std::vector<std::vector<CsvSkillLevelLimit>> SkillLevelLimits;
};
TANGLET_RECORD(SkillLevelTimeDataNew, Dataversion, Levelarr, SkillLevelLimits);

struct LevelMoveData {
  int32_t rid = 0;
  int32_t startLevel = 0;
  int32_t endLevel = 0;
  int32_t noMove = 0;
  int32_t move_1 = 0;
  int32_t move_4 = 0;
  int32_t shift_1 = 0;
  LevelMoveData() = default;
  explicit LevelMoveData(const CsvLevelMove& row);
  std::vector<int32_t> GetProbability() const { return {noMove, move_1, move_4, shift_1}; }
  float GetTotalWeight() const { return float(noMove + move_1 + move_4 + shift_1); }
};

struct LevelStarRatingData {};

// The level-score table of the time tuning: an ability with one time threshold per board size, as parallel lists.
struct LevelScoreTable {
  int32_t version = 0;
  std::vector<int32_t> Ability_list, limit_56_list, limit_58_list, limit_68_list, limit_610_list, limit_710_list,
      limit_712_list;
};

// {"Items":[...]}
template <class T>
struct Wrapper {
  std::vector<T> Items;
  static Wrapper Wrap(std::vector<T> items) { return Wrapper{std::move(items)}; }
};
template <class T>
constexpr auto TangletRecordFields(engine::RecordTag<Wrapper<T>>) {
  using W = Wrapper<T>;
  return engine::detail::MakeRecordInfo("Wrapper", std::tuple{engine::Field<W, std::vector<T>>{"Items", &W::Items}});
}

struct JsonHelper {
  // The wrapped items; none for text that holds no wrapper or does not read.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    auto wrapper = engine::FromJson<Wrapper<T>>(json);
    return wrapper ? std::move(wrapper->Items) : std::vector<T>{};
  }
  template <class T>
  static std::string ToJson(std::vector<T> items, bool prettyPrint = false) {
    auto wrapper = Wrapper<T>::Wrap(std::move(items));
    return engine::ToJson(wrapper, prettyPrint ? 4 : 0);
  }
};

namespace detail {
// A remote text as a value: the text itself, a number in the invariant form, or true and false in any case.
template <class T>
T ConvertText(const std::string& text) {
  if constexpr (std::is_same_v<T, std::string>) {
    return text;
  } else {
    std::optional<T> value;
    if constexpr (std::is_same_v<T, bool>) {
      std::string lower = text;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      if (lower == "true") value = true;
      if (lower == "false") value = false;
    } else if constexpr (std::is_integral_v<T>) {
      value = engine::text::ParseInt<T>(text);
    } else {
      static_assert(std::is_floating_point_v<T>, "a remote value reads as text, a number or a bool");
      if (auto d = engine::text::ParseDouble(text)) value = static_cast<T>(*d);
    }
    if (!value) throw std::invalid_argument("'" + text + "' is not in a correct format");
    return *value;
  }
}
}  // namespace detail

// Each set is read on its first lookup and kept; a missing or unreadable resource throws TableError and keeps
// nothing, so the next lookup tries again.
class RemoteContainer {
 public:
  static constexpr std::string_view DDA_Config = "gameConfig_DDA";
  static constexpr std::string_view LevelLayoutConfig = "gameConfig_levelLayout";
  static constexpr std::string_view LevelMechanismConfig = "gameConfig_levelElements";
  static constexpr int32_t dataVersion = 3;
  static constexpr std::string_view ddaPath = "/DdaConfig.json";
  static constexpr std::string_view layoutPath = "/LayoutConfig.json";
  static constexpr std::string_view mechanismPath = "/MechanismConfig.json";

  static int32_t GetDDavertion();
  static LevelScoreTable GetLevelScores();  // a new table at each call
  static const std::vector<BombTimeData>& GetBombTimes();
  static const std::vector<SkillLevelTimeData>& GetSkilledTimes(int32_t levelId = 0);
  static const LevelLayoutData* GetLevelLayout(int32_t level);  // the first entry of the level, or nullptr
  static const LevelMechanismData* GetLevelMechanism(int32_t level, bool checkRemote = false);

  // Authoring export: the sets built from the tables (and, for the difficulty set, from a level-score table).
  static DdaLevelDataSet GetDefaultDdaValue(const LevelScoreTable& difficulty);
  static LevelLayoutDataSet GetDefaultLayoutValue();
  static LevelMechanismDataSet GetDefaultMechanismValue();
  // Writes the three default sets to the data folder (DdaConfig.json, LayoutConfig.json, MechanismConfig.json).
  static void ToJsonCheck(const LevelScoreTable& difficulty);
  // Reads two of them back and logs what they hold.
  static void FromJsonCheck();

  // Readers of remote overrides, by remote key (nothing applies one yet). Both answer none until the first fetch of
  // the run has ended, and for a key whose text is empty.
  // The key's text as T; a remote configuration that fails, or a text that is no T, is logged and answers none.
  template <class T>
  static std::optional<T> GetClassedValue(std::string_view key) {
    if (!RemoteFetchEnded()) return std::nullopt;
    const std::string name(key);
    try {
      LoadingLog("Start Get key " + name + " from remote.");
      const std::string text = RemoteText(key);
      LoadingLog(" End Get key " + name + " from remote.");
      if (text.empty()) {
        LoadingLog("Get key " + name + " from remote failed.");
        return std::nullopt;
      }
      return detail::ConvertText<T>(text);
    } catch (const std::exception& e) {
      LoadingLog("Get key " + name + " from remote failed and caught exception: " + e.what());
      return std::nullopt;
    }
  }
  // The items of the key's {"Items":[...]} text (JsonHelper::FromJson). A failing remote configuration throws.
  template <class T>
  static std::optional<std::vector<T>> GetNormalValue(std::string_view key) {
    if (!RemoteFetchEnded()) return std::nullopt;
    const std::string text = RemoteText(key);
    if (text.empty()) return std::nullopt;
    LoadingLog("Get key " + std::string(key) + " from remote.");
    return JsonHelper::FromJson<T>(text);
  }

 private:
  static bool RemoteFetchEnded();
  // The key's text from the remote configuration (empty when it has none); throws when it cannot be asked.
  static std::string RemoteText(std::string_view key);
  static void LoadingLog(std::string_view text);

  static const DdaLevelDataSet& Dda();
};

}  // namespace data
