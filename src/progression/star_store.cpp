// The star store: each level's best stars in "NormalStarSaveSystem", the totals in the settings store, and the
// milestone star amount whose passing of a stage's threshold is reported. Neighbours: milestones.cpp (the stages).
#include "progression/star_store.h"

#include <string>
#include <utility>

#include "data/player_config.h"
#include "engine/core/log.h"
#include "progression/milestones.h"
#include "services/analysis_util.h"
#include "shop/consumables.h"

namespace progression {

namespace {
// Turns each level's best star count into two running amounts kept as PlayerConfig counters: the
// star total and the milestone amount, which can also be spent. SetLevelStars is the main path: it
// compares a result with the stored best, adds just the improvement to the counters, then has Save
// stamp their values into the record. The first StarSaveData call compares those stamps with the
// counters and raises a counter that fell behind. The milestone steps are skipped while _starSo or
// _factory is null.
shop::Consumables& Counter(data::Counter counter) { return data::PlayerConfig::Count(counter); }
}  // namespace

// ---- the milestone amount ------------------------------------------------------------------------------------------

int32_t NormalStarSO::CurrentAmount() {
  currentAmount = Counter(data::Counter::NORMAL_StoneStar).Count();
  return currentAmount;
}
void NormalStarSO::SetCurrentAmount(int32_t amount) {
  currentAmount = amount;
  Counter(data::Counter::NORMAL_StoneStar).SetCount(amount);
}
int32_t NormalStarSO::LastAmount() {
  lastAmount = Counter(data::Counter::NORMAL_LAST_STARS).Count();
  return lastAmount;
}
void NormalStarSO::SetLastAmount(int32_t amount) {
  lastAmount = amount;
  Counter(data::Counter::NORMAL_LAST_STARS).SetCount(amount);
}

void NormalStarSO::SetCurrentData(int32_t amount) {
  // The old amount has to be copied before the new one is written; in the other order both
  // counters would end up equal to the new amount.
  SetLastAmount(CurrentAmount());
  SetCurrentAmount(amount);
}

void NormalStarSO::AddAmount(int32_t count, bool isNeedAnalysis) {
  SetLastAmount(CurrentAmount());
  SetCurrentAmount(CurrentAmount() + count);
  if (_factory) {
    const int32_t stage = _factory->CurrentIndex();
    if (const MileStoneItemData* row = _factory->Get(stage)) {
      // In 64 bits: the product of two star differences can pass the 32-bit range.
      const int64_t product = int64_t(row->NeedStars - LastAmount()) * int64_t(row->NeedStars - CurrentAmount());
      // Negative just when the old and new amounts lie strictly on opposite sides of NeedStars.
      // With NeedStars 10, going from 8 to 11 gives 2 * -1 = -2 and is reported; going from 5 to 8
      // gives 5 * 2 = 10 and is not.
      if (product < 0)
        services::AnalysisUtil::Instance().Send_milestone_unlock(CurrentAmount(), stage,
                                                                 data::PlayerConfig::GetLevel());
    }
  }
  if (isNeedAnalysis) services::AnalysisUtil::Instance().SetUserProperty("user_star", std::to_string(CurrentAmount()));
}

bool NormalStarSO::SubAmount(int32_t count) {
  // Tested before anything is written, so a refusal leaves the counter as it was. With 5 held,
  // taking 5 leaves 0 and taking 6 is refused. LastAmount is not moved by a spend.
  if (CurrentAmount() - count < 0) {
    engine::LogError("Star", "数量小于0");
    return false;
  }
  SetCurrentAmount(CurrentAmount() - count);
  return true;
}

// ---- the per-level record ------------------------------------------------------------------------------------------

NormalStarData& NormalStarSaveSystem::StarSaveData() {
  NormalStarData& record = StarStorage.Data();
  // The flag is set before the call, so the comparison runs once per object, at the first access
  // to the record.
  if (!std::exchange(checked_, true)) CountLostGain(record);
  return record;
}

void NormalStarSaveSystem::CountLostGain(const NormalStarData& record) {
  auto& total = Counter(data::Counter::NORMAL_STARS);
  // A stamp of 30 against a counter of 27 raises the counter to 30. A counter above its stamp is
  // left alone, since the counter may also be raised without a Save, as SetToTolStar does.
  if (record.CountedStars > total.Count()) {
    engine::LogInfo("Star", "{} recorded stars were never counted; counted now", record.CountedStars - total.Count());
    total.SetCount(record.CountedStars);
  }
  // Goes through AddAmount so that LastAmount moves too and a threshold crossed by the recovered
  // stars is still reported; false leaves out the user property.
  if (_starSo && record.CountedMilestoneStars > _starSo->CurrentAmount())
    _starSo->AddAmount(record.CountedMilestoneStars - _starSo->CurrentAmount(), false);
}

void NormalStarSaveSystem::Save() {
  // Fetching the record this way runs the lost-gain check before the old stamps are overwritten
  // below. Callers must add their gain to the counters first, or the stamps would miss it.
  NormalStarData& record = StarSaveData();
  record.CountedStars = Counter(data::Counter::NORMAL_STARS).Count();
  record.CountedMilestoneStars = Counter(data::Counter::NORMAL_StoneStar).Count();
  StarStorage.Save();
}

int32_t NormalStarSaveSystem::StarSaveLevel() {
  starSaveLevel_ = Counter(data::Counter::NormalStarOpenlevel).Count();
  return starSaveLevel_;
}
void NormalStarSaveSystem::SetStarSaveLevel(int32_t level) {
  starSaveLevel_ = level;
  Counter(data::Counter::NormalStarOpenlevel).SetCount(level);
}

void NormalStarSaveSystem::SetToTolStar(int32_t level) {
  SetStarSaveLevel(level);
  // Three stars for each level before the opening one: level 5 gives 5 * 3 - 3 = 12, for levels 1
  // to 4. GetLevelStars answers 3 for those same levels.
  Counter(data::Counter::NORMAL_STARS).SetCount(level * 3 - 3);
}

uint8_t NormalStarSaveSystem::SetLevelStars(int32_t level, int32_t count, bool isOff, bool isNeedAnalysis) {
  // Levels below the opening one already count as 3 stars each in the total, so a result there
  // must not add to it again.
  if (level < StarSaveLevel()) return 0;
  auto& stars = StarSaveData().LevelStarDic.Dictionary();
  int32_t gain = 0;
  if (auto it = stars.find(level); it != stars.end()) {
    // An equal or lower result keeps the stored best. A stored 2 with a new 3 goes on with a gain
    // of 1; a stored 3 with a new 2 ends here.
    if (it->second >= count) {
      Save();
      return 0;
    }
    gain = count - it->second;
    it->second = count;
  } else {
    if (level == 0) {
      Save();
      return 0;
    }
    stars[level] = count;
    gain = count;
  }
  // The star total takes the gain even when isOff is set; isOff holds back just the milestone
  // amount, hence the answer 0 below.
  Counter(data::Counter::NORMAL_STARS).AddCount(gain);
  if (isOff) {
    Save();
    return 0;
  }
  if (_starSo) _starSo->AddAmount(gain, isNeedAnalysis);
  Save();
  return uint8_t(gain);
}

int32_t NormalStarSaveSystem::GetLevelStars(int32_t level) {
  const auto& stars = StarSaveData().LevelStarDic.Dictionary();
  // A stored entry wins even below the opening level; the assumed 3 applies where nothing is
  // stored.
  if (auto it = stars.find(level); it != stars.end()) return it->second;
  return level < StarSaveLevel() ? 3 : 0;
}

void NormalStarSaveSystem::ClearLevelStars(int32_t level) {
  StarSaveData().LevelStarDic.Dictionary().erase(level);
  Save();
}

void NormalStarSaveSystem::ResetStarStarStorage() {
  StarSaveData().LevelStarDic.Dictionary().clear();
  // SetCurrentData keeps the amount held before the reset as LastAmount.
  if (_starSo) _starSo->SetCurrentData(0);
}

}  // namespace progression
