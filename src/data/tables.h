// The built-in comma-separated tables under assets/csv: TableParser turns one into rows (one public field a column,
// matched by header name, else by position), TableManager<T,S> is the keyed, read-only table of one row type, built
// on first use through SingletonIns<S> and kept for the run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/io/record.h"

namespace data {

// A table that cannot be read: the resource is missing or empty, or its quoting is broken.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TableParser {
  // The cells of one data line by the table quoting rules; throws TableError on a double quote inside a quoted
  // cell that is followed by anything but a comma or another double quote.
  static std::vector<std::string> SplitLine(std::string_view line);
  // The lines of a table text, cut at every "\r" and "\n", empty ones dropped.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // The text of the resource "csv/<name>" (assets/csv/<name>.csv); throws TableError when it is missing or empty.
  static std::string ReadResource(std::string_view tableName);
  // Rows of T (a record: its field description names the columns) from the table csv/<tableName>.
  template <class T>
  static std::vector<T> Parse(std::string_view tableName);
};

// SingletonIns<S>: one S for the run, made on the first Ins(). A constructor that throws keeps nothing, so the next
// Ins() tries again.
template <class S>
class SingletonIns {
 public:
  static S& Ins() {
    auto& slot = *Slot();
    if (!slot) {
      auto made = std::make_unique<S>();
      if constexpr (requires { made->Prepare(); }) made->Prepare();  // after construction, so Init can be overridden
      slot = std::move(made);
    }
    return *slot;
  }
  static bool Exists() { return Slot().Exists() && *Slot() != nullptr; }

 private:
  static const engine::RunLocal<std::unique_ptr<S>>& Slot() {
    static engine::RunLocal<std::unique_ptr<S>> slot;
    return slot;
  }
};

// T: the row type, with Key() giving its key as text. S: the manager, giving TableName().
template <class T, class S>
class TableManager {
 public:
  virtual ~TableManager() = default;

  const T* GetModel(std::string_view key) const {
    auto it = mKeyModelDict.find(key);
    return it == mKeyModelDict.end() ? nullptr : &mModelArray[it->second];
  }
  int32_t GetAllModeCount() const { return int32_t(mModelArray.size()); }
  const std::vector<T>& GetAllModel() const { return mModelArray; }
  std::vector<T> GetAllModel(const std::function<bool(const T&)>& predicate) const {
    std::vector<T> out;
    for (const T& row : mModelArray)
      if (predicate(row)) out.push_back(row);
    return out;
  }
  // Rows [start, end), end lowered to the row count; nothing when start is beyond the rows.
  std::optional<std::vector<T>> GetSomeModel(int32_t start, int32_t end) const {
    const int32_t n = GetAllModeCount();
    if (start > n || start < 0) return std::nullopt;
    end = std::min(end, n);
    if (end <= start) return std::vector<T>{};
    return std::vector<T>(mModelArray.begin() + start, mModelArray.begin() + end);
  }

  std::vector<T> mModelArray;
  std::map<std::string, size_t, std::less<>> mKeyModelDict;  // a repeated key names its last row

  // Reads the table named by S::TableName(), then runs Init; SingletonIns calls it once, after construction.
  void Prepare() {
    mModelArray = TableParser::Parse<T>(S::TableName());
    for (size_t i = 0; i < mModelArray.size(); ++i) mKeyModelDict[mModelArray[i].Key()] = i;
    Init();
  }

 protected:
  // Runs once after the table was read, for a manager that adds work.
  virtual void Init() {}
};

// ---- rows ------------------------------------------------------------------------------------------------------

struct CsvFunctionOpen {
  int16_t id = 0;
  std::string name;
  int16_t condition = 0;
  int32_t threshold = 0;
  std::string Key() const { return std::to_string(id); }
};
TANGLET_RECORD(CsvFunctionOpen, id, name, condition, threshold);

struct CsvGameTunerTimeLimit {
  std::string layout;  // "5*8"
  int32_t timeLimitMin = 0;
  int32_t timeLimitMax = 0;
  std::string Key() const { return layout; }
  // "5*6", "5*8", "6*8", "6*10", "7*10", "7*12", else "n*n".
  static std::string CountToLayout(int32_t column, int32_t row);
};
TANGLET_RECORD(CsvGameTunerTimeLimit, layout, timeLimitMin, timeLimitMax);

struct CsvLandMark {
  int32_t landmark_id = 0;
  std::string landmark_name;
  int32_t chapter_info = 0;
  int32_t chapter_lv = 0;
  int32_t condition_lv = 0;
  int32_t condition_global = 0;
  std::string Key() const { return std::to_string(landmark_id); }
};
TANGLET_RECORD(CsvLandMark, landmark_id, landmark_name, chapter_info, chapter_lv, condition_lv, condition_global);

struct CsvLayoutBombTime {
  int32_t skillid = 0;
  int32_t col5row8 = 0;
  int32_t col6row10 = 0;
  int32_t col7row10 = 0;
  int32_t col7row12 = 0;
  std::string Key() const { return std::to_string(skillid); }
  int32_t GetIndexValue(int32_t layoutIndex) const;  // 1, 3, 4, 5; else 0
};
TANGLET_RECORD(CsvLayoutBombTime, skillid, col5row8, col6row10, col7row10, col7row12);

// The level tables carry their data version in a "version" column; the last row's counts (1 without the column).
struct CsvLevelLayout {
  int32_t rid = 0;
  std::string layout;
  int32_t pairs = 0;
  int32_t version = 1;
  std::string Key() const { return std::to_string(rid); }
};
TANGLET_RECORD(CsvLevelLayout, rid, layout, pairs, version);

struct CsvLevelLimit {
  std::string difficultid;
  int32_t limitedTime = 0;
  std::string Key() const { return difficultid; }
};
TANGLET_RECORD(CsvLevelLimit, difficultid, limitedTime);

struct CsvLevelMechanism {
  int32_t rid = 0;
  int32_t rocket = 0;
  int32_t regenerate = 0;
  int32_t bomb = 0;
  int32_t move = 0;
  int32_t shift = 0;
  int32_t version = 1;
  std::string Key() const { return std::to_string(rid); }
};
TANGLET_RECORD(CsvLevelMechanism, rid, rocket, regenerate, bomb, move, shift, version);

struct CsvLevelMove {
  int32_t rid = 0;
  int32_t startLevel = 0;
  int32_t endLevel = 0;
  int32_t noMove = 0;
  int32_t move_1 = 0;
  int32_t move_4 = 0;
  int32_t shift_1 = 0;
  int32_t version = 1;
  std::string Key() const { return std::to_string(rid); }
};
TANGLET_RECORD(CsvLevelMove, rid, startLevel, endLevel, noMove, move_1, move_4, shift_1, version);

struct CsvSkillLevelLimit {
  int32_t skillid = 0;
  int32_t col5row6 = 0;
  int32_t col5row8 = 0;
  int32_t col6row8 = 0;
  int32_t col6row10 = 0;
  int32_t col7row10 = 0;
  int32_t col7row12 = 0;
  std::string Key() const { return std::to_string(skillid); }
  int32_t GetIndexValue(int32_t layoutIndex) const;  // 0 to 5; else 0
  bool operator==(const CsvSkillLevelLimit&) const = default;
};
TANGLET_RECORD(CsvSkillLevelLimit, skillid, col5row6, col5row8, col6row8, col6row10, col7row10, col7row12);

struct CsvStandardTimeIncrement {
  int32_t totalReviveCount = 0;
  int32_t timeDeltaWin = 0;
  int32_t timeDeltaFailed = 0;
  std::string Key() const { return std::to_string(totalReviveCount); }
};
TANGLET_RECORD(CsvStandardTimeIncrement, totalReviveCount, timeDeltaWin, timeDeltaFailed);

struct CsvStandardTimeLimit {
  int32_t userSkill = 0;
  int32_t initialStandardTimeLimit = 0;
  std::string Key() const { return std::to_string(userSkill); }
};
TANGLET_RECORD(CsvStandardTimeLimit, userSkill, initialStandardTimeLimit);

struct CsvStarLevel {
  std::string levelLayout;
  int32_t blocks = 0;
  int32_t TwoStar = 0;
  int32_t ThreeStar = 0;
  std::string Key() const { return std::to_string(blocks); }
};
TANGLET_RECORD(CsvStarLevel, levelLayout, blocks, TwoStar, ThreeStar);
using CsvStarLevel1 = CsvStarLevel;

struct CsvTemplateLayout {
  int32_t rid = 0;
  int32_t template_id = 0;
  int32_t repeat = 0;
  std::string Key() const { return std::to_string(rid); }
};
TANGLET_RECORD(CsvTemplateLayout, rid, template_id, repeat);

struct CsvbombTime {
  int32_t skillid = 0;
  int32_t bombTime = 0;
  std::string Key() const { return std::to_string(skillid); }
};
TANGLET_RECORD(CsvbombTime, skillid, bombTime);

// ---- managers --------------------------------------------------------------------------------------------------

// A manager reached through SingletonIns<S>::Ins().
template <class T, class S>
class NamedTableManager : public TableManager<T, S>, public SingletonIns<S> {};

#define TANGLET_TABLE_MANAGER(Mgr, Row, Name)            \
  class Mgr : public NamedTableManager<Row, Mgr> {       \
   public:                                               \
    static std::string_view TableName() { return Name; } \
  }

TANGLET_TABLE_MANAGER(CsvFunctionOpenMgr, CsvFunctionOpen, "csvFunctionOpenB");
TANGLET_TABLE_MANAGER(CsvGameTunerTimeLimitMgr, CsvGameTunerTimeLimit, "Exp36/CsvGameTunerTimeLimit");
TANGLET_TABLE_MANAGER(CsvLandMarkMgr, CsvLandMark, "CsvLandmark");
TANGLET_TABLE_MANAGER(CsvLayoutBombTimeMgr, CsvLayoutBombTime, "layoutBombTime");
TANGLET_TABLE_MANAGER(CsvLevelLimitMgr, CsvLevelLimit, "csvLevelTimeData");
TANGLET_TABLE_MANAGER(CsvSkillLevelLimitMgr, CsvSkillLevelLimit, "SkilllevelTime");
TANGLET_TABLE_MANAGER(CsvStandardTimeIncrementMgr, CsvStandardTimeIncrement, "Exp36/CsvStandardTimeIncrementB");
TANGLET_TABLE_MANAGER(CsvStandardTimeLimitMgr, CsvStandardTimeLimit, "Exp36/CsvStandardTimeLimit");
TANGLET_TABLE_MANAGER(CsvStarLevelMgr, CsvStarLevel, "StarLevel");
TANGLET_TABLE_MANAGER(CsvStarLevel1Mgr, CsvStarLevel, "StarLevel1");
TANGLET_TABLE_MANAGER(CsvStarLevel2Mgr, CsvStarLevel, "StarLevel2");
TANGLET_TABLE_MANAGER(CsvStarLevel3Mgr, CsvStarLevel, "StarLevel3");
TANGLET_TABLE_MANAGER(CsvStarLevel4Mgr, CsvStarLevel, "StarLevel4");
TANGLET_TABLE_MANAGER(CsvTemplateLayoutMgr, CsvTemplateLayout, "LevelTemplate/csvTemplateLayout");
TANGLET_TABLE_MANAGER(CsvbombTimeMgr, CsvbombTime, "bombTime");

// Tables whose name follows an experiment group, fixed at the first use in the run.
class CsvLevelLayoutMgr : public NamedTableManager<CsvLevelLayout, CsvLevelLayoutMgr> {
 public:
  // "csvLevelLayout2" in experiment 17's group B, "csvLevelLayout3" in group C, else "csvLevelLayout1".
  static std::string_view TableName();
  int32_t Version() const { return mModelArray.empty() ? 1 : mModelArray.back().version; }
};
class CsvLevelMechanismMgr : public NamedTableManager<CsvLevelMechanism, CsvLevelMechanismMgr> {
 public:
  static std::string_view TableName();  // "csvLevelMechanism_exp31_B" in experiment 31's group B, else _A
  int32_t Version() const { return mModelArray.empty() ? 1 : mModelArray.back().version; }
};
class CsvLevelMoveMgr : public NamedTableManager<CsvLevelMove, CsvLevelMoveMgr> {
 public:
  static std::string_view TableName();  // "csvLevelMove_exp31_B" in experiment 31's group B, else _A
  int32_t Version() const { return mModelArray.empty() ? 1 : mModelArray.back().version; }
};

}  // namespace data

#include "data/table_parser.h"
