// PlayerAbilityManager: scores of won levels against the level-score table of the difficulty set, the last ten kept
// in "PlayerAbilityStorage", and the ability they give. The level screen records scores and reads the ability for
// stars and combos; level building reads it for bomb and mini-game times.
#include <fmt/format.h>

#include <cmath>

#include "base/logging/log_utils.h"
#include "board/level_data.h"
#include "board/neighbours.h"
#include "board/player_ability_manager.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace board {

using base::logging::LogUtils;

// Scores a finished level by comparing its time with the thresholds for the board's size, and
// keeps the latest ten scores in a saved ring. The index of the threshold reached picks a value
// from the table's ability list, and the rounded mean of the kept scores is the player's ability.
// InitData has to fetch the table first, since without it no board can be scored. Access to the
// record goes through Data, which rescores old entries when the table's version changes.
int32_t PlayerSkillLogic::GetPlayerPercent(std::span<const int32_t> thresholds, int32_t time) {
  // Callers treat a negative index as no score.
  if (thresholds.empty()) return -1;
  // Finds the first threshold not below the time and stops at the last one. For 60, 90, 120, a
  // time of 75 or 90 gives 1, and 500 gives 2.
  size_t i = 0;
  while (i + 1 < thresholds.size() && thresholds[i] < time) ++i;
  LogUtils::LoadingLog(fmt::format("GetPlayerPercent is {}", thresholds[i]));
  return int32_t(i);
}

PlayerAbilityManager& PlayerAbilityManager::Instance() {
  static engine::RunLocal<PlayerAbilityManager> instance;
  return *instance;
}

void PlayerAbilityManager::InitData() {
  LogUtils::LoadingLog("GetLevelScores start");
  // The table must be in place before FirstSetProperty, which reads the record through Data and
  // rescores it against this table.
  table_ = data::RemoteContainer::GetLevelScores();
  FirstSetProperty();
  LogUtils::LoadingLog("GetLevelScores end");
}

// The block is columns times rows, so 60 means 6 by 10. The span points into the table and is
// valid only as long as that table is.
std::optional<std::span<const int32_t>> PlayerAbilityManager::ThresholdsOf(int32_t block) const {
  if (!table_) return std::nullopt;
  switch (block) {
    case 30: return table_->limit_56_list;
    case 40: return table_->limit_58_list;
    case 48: return table_->limit_68_list;
    case 60: return table_->limit_610_list;
    case 70: return table_->limit_710_list;
    case 84: return table_->limit_712_list;
    default: return std::nullopt;
  }
}

PlayerAbilityData& PlayerAbilityManager::Data() {
  auto& record = hold_.Data();
  // A new version may score the same time differently, so every entry is scored again from its
  // stored block and time. Entries whose block has no thresholds keep their old percent. This
  // method does not call Save itself.
  if (table_ && record.version != table_->version) {
    record.version = table_->version;
    for (auto& entry : record.percentRecordingList) {
      auto thresholds = ThresholdsOf(entry.Block);
      if (!thresholds) continue;
      const int32_t i = PlayerSkillLogic::GetPlayerPercent(*thresholds, entry.PassTime);
      if (i >= 0 && size_t(i) < table_->Ability_list.size()) entry.Percent = table_->Ability_list[size_t(i)];
    }
  }
  return record;
}

bool PlayerAbilityManager::TryGetPlayerPercent(const LevelData& levelData, int32_t time, int32_t& score) {
  // While the flag is set the call succeeds with a score of -1 and records nothing, so true alone
  // does not promise a usable score.
  if (useNextItem_) {
    score = -1;
    return true;
  }
  const int32_t block = levelData.Column * levelData.Row;
  auto thresholds = ThresholdsOf(block);
  if (!thresholds) {
    // The tutorial's small board is scored by no layout, on every install: expected, unlike a level's.
    if (levelData.IsGuide())
      engine::LogInfo("Engine", "no level-score thresholds for the tutorial's board of {} cells", block);
    else
      engine::LogError("Engine", "no level-score thresholds for a board of {} cells", block);
    score = -1;
    return false;
  }
  const int32_t i = PlayerSkillLogic::GetPlayerPercent(*thresholds, time);
  // The ability list can be shorter than the thresholds. table_ needs no check, because
  // ThresholdsOf returned a value and does so only with a table.
  if (i < 0 || size_t(i) >= table_->Ability_list.size()) {
    score = -1;
    return false;
  }
  score = table_->Ability_list[size_t(i)];
  // Level 0 gets a score but does not count towards the ability.
  if (levelData.Level > 0) SetPercent(score, time, block);
  return true;
}

void PlayerAbilityManager::SetPercent(int32_t percent, int32_t time, int32_t block) {
  auto& record = Data();
  auto& list = record.percentRecordingList;
  // latestIndex is the slot to write next; clamping keeps a saved value outside 0 to 9 from
  // indexing past the ring. After slot 9 it returns to 0, so the eleventh score replaces the
  // first.
  const auto at = size_t(std::clamp(record.latestIndex, 0, 9));
  if (list.size() < at + 1)
    list.push_back({percent, block, time});
  else
    list[at] = {percent, block, time};
  record.latestIndex = int32_t((at + 1) % 10);
}

int32_t PlayerAbilityManager::GetPlayerAbility() {
  const auto& list = Data().percentRecordingList;
  // A player without recorded scores starts at 100.
  if (list.empty()) return 100;
  double sum = 0;
  for (const auto& entry : list) sum += entry.Percent;
  // Halves go to the even neighbour: 82.5 gives 82 and 83.5 gives 84.
  return int32_t(std::nearbyint(sum / double(list.size())));  // the default rounding mode: half to even
}

std::string PlayerAbilityManager::GetUserSkill() {
  // Both parts are padded to three digits: ability 85 with table version 7 gives "085007".
  mStrAbility = fmt::format("{:03}{:03}", GetPlayerAbility(), GetDataVersion());
  return mStrAbility;
}

std::string PlayerAbilityManager::GetSendAbilityString() {
  // Returns the string last built, which may be older than the newest score; GetUserSkill and
  // SetProperty rebuild it.
  if (mStrAbility.empty()) return GetUserSkill();
  return mStrAbility;
}

int32_t PlayerAbilityManager::GetDataVersion() { return table_ ? table_->version : 0; }

void PlayerAbilityManager::SetProperty() { neighbours::SetUserProperty("user_skill", GetUserSkill()); }

void PlayerAbilityManager::FirstSetProperty() {
  // Sends nothing until at least one score is recorded, so the default of 100 is not reported
  // here.
  if (!Data().percentRecordingList.empty()) SetProperty();
}

// Stays in force for every scoring call until ResetUseNext.
void PlayerAbilityManager::SetUseNext() { useNextItem_ = true; }
void PlayerAbilityManager::ResetUseNext() { useNextItem_ = false; }

bool PlayerAbilityManager::SaveData() { return hold_.Save(); }

}  // namespace board
