// The player's skill: PlayerAbilityManager scores won levels against the level-score table and keeps the last ten
// scores ("PlayerAbilityStorage"); GameTunerUtil keeps finish times per layout ("GameTunerStorage") and turns them
// into time limits. The level screen feeds both; the feedback form and the developer view read them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/json_data.h"
#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "engine/io/record.h"

namespace board {

struct LevelData;

// One recorded score. Stored as "<Percent>k__BackingField", "<Block>k__BackingField", "<PassTime>k__BackingField".
struct PlayerAbility {
  int32_t Percent = 0;   // the score
  int32_t Block = 0;     // the board's cell count
  int32_t PassTime = 0;  // seconds
  bool operator==(const PlayerAbility&) const = default;
};
TANGLET_RECORD(PlayerAbility, (Percent, "<Percent>k__BackingField"), (Block, "<Block>k__BackingField"),
               (PassTime, "<PassTime>k__BackingField"));

struct PlayerAbilityData {
  std::vector<PlayerAbility> percentRecordingList;  // at most 10, a ring
  int32_t version = 0;                              // the table version the scores were computed with
  int32_t latestIndex = 0;                          // the ring slot written next
};
TANGLET_RECORD(PlayerAbilityData, percentRecordingList, version, latestIndex);

struct PlayerSkillLogic {
  // The index of the first threshold not below `time`; the last index when every threshold is below it; -1 for
  // an empty list.
  static int32_t GetPlayerPercent(std::span<const int32_t> thresholds, int32_t time);
  // A skill from a row of scores; no rule is defined for it, so it is always 0.
  static int32_t GetPlayerSkill(std::span<const int32_t>) { return 0; }
};

class PlayerAbilityManager {
 public:
  static PlayerAbilityManager& Instance();

  // Loads the level-score table and, when scores exist, sets the user property "user_skill".
  void InitData();
  // The score of a won level finished in `time` seconds: -1 after the Next booster (true, nothing recorded); -1 and
  // false for a size without thresholds. The tutorial level scores but records nothing.
  bool TryGetPlayerPercent(const LevelData& levelData, int32_t time, int32_t& score);
  // 100 without scores, else their mean rounded half to even.
  int32_t GetPlayerAbility();
  // Sets "user_skill" to the current skill text; FirstSetProperty only when a score is recorded.
  void SetProperty();
  void FirstSetProperty();
  void SetUseNext();
  void ResetUseNext();
  bool UseNextItem() const { return useNextItem_; }
  // The ability and the table version, three digits each at least ("055003").
  std::string GetUserSkill();
  // The same, computed once and kept.
  std::string GetSendAbilityString();
  int32_t GetDataVersion();
  // Writes "PlayerAbilityStorage"; false when the write failed.
  bool SaveData();

  // The level-score table in use (set by InitData; tests set their own).
  void SetTable(data::LevelScoreTable table) { table_ = std::move(table); }
  // The record, re-scored first when it was computed with another table version.
  PlayerAbilityData& Data();

 private:
  std::optional<std::span<const int32_t>> ThresholdsOf(int32_t block) const;
  void SetPercent(int32_t percent, int32_t time, int32_t block);

  bool useNextItem_ = false;
  std::optional<data::LevelScoreTable> table_;
  std::string mStrAbility;
  data::Storage<PlayerAbilityData> hold_{"PlayerAbilityStorage"};
};

struct GameTunerTimeList {
  std::vector<int32_t> timeList;  // seconds, oldest first
  size_t Count() const { return timeList.size(); }
  bool operator==(const GameTunerTimeList&) const = default;
};
TANGLET_RECORD(GameTunerTimeList, timeList);

struct GameTunerData {
  data::SerializableDictionary<std::string, GameTunerTimeList> GameTunerDic;  // layout text -> its times
  void BeforeWrite() { GameTunerDic.BeforeWrite(); }
  void AfterRead() { GameTunerDic.AfterRead(); }
};
TANGLET_RECORD(GameTunerData, GameTunerDic);

// Rows of the tuner's tables: the default limit of a layout, and the quantile of a level per layout.
struct CsvBasicTime {
  std::string layout;
  int32_t limit = 0;
  std::string Key() const { return layout; }
  // The layout text of a size: "5*6" ... "7*12", else "n*n".
  static std::string CountToLayout(int32_t columns, int32_t rows);
};
TANGLET_RECORD(CsvBasicTime, layout, limit);

struct CsvZScore {
  static constexpr int32_t multiple = 1000;  // cells are z in thousandths
  int32_t LevelId = 0;
  int32_t col5row8 = 0;
  int32_t col6row10 = 0;
  int32_t col7row10 = 0;
  int32_t col7row12 = 0;
  int32_t other = 0;
  std::string Key() const { return std::to_string(LevelId); }
};
TANGLET_RECORD(CsvZScore, LevelId, col5row8, col6row10, col7row10, col7row12, other);

class GameTunerUtil {
 public:
  static GameTunerUtil& Instance();

  static constexpr int32_t StorageSize = 10;  // times kept per layout

  // Keeps the time among the layout's last ten. A time that is not positive is refused (and logged): its logarithm
  // would pull every later limit to the layout's lower bound.
  void UpdateLayoutTime(int32_t columns, int32_t rows, int32_t time);
  // The time limit in seconds of a timed level of that size: the layout's default until five times are kept,
  // then a quantile of their log-normal fit, rounded up to ten seconds and clamped to the layout's bounds.
  int32_t CalculateTime(int32_t columns, int32_t rows);
  // Whether the time lies strictly within three standard deviations (log scale) of the kept ones.
  bool CheckTimeInRange(int32_t columns, int32_t rows, int32_t time);
  // The size of the built-in row a level plays.
  std::pair<int32_t, int32_t> CreateLevel(int32_t wantLevel);
  // The default limit of a layout text.
  int32_t GetDefaultTime(const std::string& layout);
  // The z-value of the current level for a size.
  float GetZScore(int32_t columns, int32_t rows);
  // Writes "GameTunerStorage"; false when the write failed.
  bool SaveData();
  // The developer dump of every recorded time to the time-tuner log; answers the text.
  std::string InputTimes();

  GameTunerData& Data() { return hold_.Data(); }

 private:
  data::Storage<GameTunerData> hold_{"GameTunerStorage"};
};

}  // namespace board
