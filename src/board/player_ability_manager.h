// The player's skill: PlayerAbilityManager scores won levels against the level-score table and keeps the last ten
// scores ("PlayerAbilityStorage"); GameTunerUtil keeps finish times per layout ("GameTunerStorage") and turns them
// into time limits. The level screen feeds both; the feedback form and the developer view read them.
#pragma once

#include <cstdint>
#include <string>

namespace board {

struct LevelData;

class PlayerAbilityManager {
 public:
  static PlayerAbilityManager& Instance();

  // Loads the level-score table and, when scores exist, sets the user property "user_skill".
  void InitData();
  // The score of a won level finished in `time` seconds; false (and no score) after the Next booster or for a
  // size without thresholds.
  bool TryGetPlayerPercent(const LevelData& levelData, int32_t time, int32_t& score);
  int32_t GetPlayerAbility();
  // Sets "user_skill" to the current skill text.
  void SetProperty();
  void SetUseNext();
  void ResetUseNext();
  // The skill value and the table version as fixed-width text, computed once and kept.
  std::string GetSendAbilityString();
  // Writes "PlayerAbilityStorage"; false when the write failed.
  bool SaveData();
};

class GameTunerUtil {
 public:
  static GameTunerUtil& Instance();

  static constexpr int32_t StorageSize = 10;  // times kept per layout

  void UpdateLayoutTime(int32_t columns, int32_t rows, int32_t time);
  // The time limit in seconds of a timed level of that size.
  int32_t CalculateTime(int32_t columns, int32_t rows);
  // Writes "GameTunerStorage"; false when the write failed.
  bool SaveData();
  // The developer dump of every recorded time to the time-tuner log.
  void InputTimes();
};

}  // namespace board
