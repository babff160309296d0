// The two rules objects and their shared configuration read.
#include "sidemodes/minigame/mini_game_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_config.h"

namespace sidemodes {

namespace {
int32_t RandomOf(const std::vector<int32_t>& list) {
  // An empty list has no valid index to draw, so 0 is the answer when a record lists no ids.
  if (list.empty()) return 0;
  return list[size_t(engine::Application::Current().Rng().Range(0, int32_t(list.size())))];
}
}  // namespace

dialogs::ItemData AbsGameManager::GetRewardGold(float progress) {
  // The fraction is summed up step by step in floats, so a board ended at 270 IQ of 300 holds 0.8999996 rather
  // than 0.9: a thousandth of a coin is taken as rounding noise, so that it pays the 9 coins that it shows.
  const float gold = progress * 10.f + 1e-3f;
  // A non-finite value cannot be converted to an integer, so it pays 0. A fraction of 0.57 gives
  // 5.701 and pays 5.
  return {dialogs::ItemType::Gold, std::isfinite(gold) ? int32_t(std::trunc(gold)) : 0};
}

bool AbsGameManager::InitManager() {
  // After a success the kept values are reused for later games. After a failure the flag stays
  // false, so the next start reads the records again.
  if (isInited_) return true;
  GetGameConfig();
  if (!Info || !Level || !TypeConfig) return false;
  Column = 5;
  // Integer division drops a remainder: 40 tiles give 8 rows, and so do 42.
  Row = Level->totalTitles / 5;
  MaxProgress = Level->maxProgress;
  ProgressReduceUnitOfTime = Info->timeProgress;
  gameBgIdList_ = Info->gameBgIdList;
  tileBgIdList_ = Info->tileBgIdList;
  tileIdList_ = Level->tilesList;
  isInited_ = true;
  return true;
}

int32_t AbsGameManager::RandomGameBg() const { return RandomOf(gameBgIdList_); }
int32_t AbsGameManager::RandomTileBg() const { return RandomOf(tileBgIdList_); }
int32_t AbsGameManager::RandomTileId() const { return RandomOf(tileIdList_); }

// --- the IQ game -----------------------------------------------------------------------------------------------------

IqGameManagerImpl& IqGameManagerImpl::Instance() {
  static engine::RunLocal<IqGameManagerImpl> instance;
  return *instance;
}

void IqGameManagerImpl::GetGameConfig() {
  auto& hub = MiniGameManager::Instance();
  TypeConfig = hub.GetMiniGameTypeConfig(MiniGameType::iq);
  Info = hub.GetMiniGameInfo(MiniGameType::iq);
  Level = hub.GetMiniGameLevel(MiniGameType::iq);
}

float IqGameManagerImpl::IqValuePerIncrease() const {
  // With a maximum of 300 on 5 x 8 this is 150 / 20 = 7.5, so clearing all 20 pairs adds 150.
  return (float(MaxProgress) * 0.5f) / (float(Column) * float(Row) * 0.5f);
}

// The IQ and its fraction are kept side by side and must change together; 150 is half of the
// default maximum of 300.
void IqGameManagerImpl::ResetProgress() {
  CurrentProgress = 0.5f;
  currentIq_ = 150;
}

std::pair<float, float> IqGameManagerImpl::IncreaseProgress() {
  const float a = IqValuePerIncrease();
  currentIq_ += a;
  // 7.5 of 300 raises the fraction by 0.025.
  CurrentProgress += a / float(MaxProgress);
  return {currentIq_, CurrentProgress};
}

std::pair<float, float> IqGameManagerImpl::ReduceProgress() {
  // The clamp gives exactly 0, which IQMiniGame::IsFail tests for with ==. From an IQ of 2 a drain
  // of 3 ends at 0, not at -1.
  currentIq_ = std::max(currentIq_ - ProgressReduceUnitOfTime, 0.f);
  CurrentProgress = std::max(CurrentProgress - ProgressReduceUnitOfTime / float(MaxProgress), 0.f);
  return {currentIq_, CurrentProgress};
}

std::pair<float, float> IqGameManagerImpl::GetCurrentProgress() { return {currentIq_, CurrentProgress}; }

int32_t IqGameManagerImpl::GetGameLimitTime() {
  const double limit = double(MaxProgress) / double(ProgressReduceUnitOfTime);
  // 300 drained by 3 a second gives 100 + 1 = 101 seconds. A drain of 0 makes the quotient
  // infinite, which counts as 0 and leaves 1.
  return (std::isfinite(limit) ? int32_t(std::trunc(limit)) : 0) + 1;
}

dialogs::ItemData IqGameManagerImpl::GetReward(bool) { return GetRewardGold(CurrentProgress); }

// --- the high-heel game --------------------------------------------------------------------------------------------

HighHeelGameManagerImpl& HighHeelGameManagerImpl::Instance() {
  static engine::RunLocal<HighHeelGameManagerImpl> instance;
  return *instance;
}

void HighHeelGameManagerImpl::GetGameConfig() {
  auto& hub = MiniGameManager::Instance();
  TypeConfig = hub.GetMiniGameTypeConfig(MiniGameType::highHeel);
  Info = hub.GetMiniGameInfo(MiniGameType::highHeel);
  Level = hub.GetMiniGameLevel(MiniGameType::highHeel);
}

// A win pays 10 gold and a loss 0; the time left does not count.
dialogs::ItemData HighHeelGameManagerImpl::GetReward(bool isVictory) { return GetRewardGold(isVictory ? 1.f : 0.f); }

}  // namespace sidemodes
