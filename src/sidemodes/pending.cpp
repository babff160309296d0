// Temporary bodies until the side modes' own are written.
#include "engine/core/run_local.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace sidemodes {

// DailyPuzzleManager
DailyPuzzleManager& DailyPuzzleManager::Instance() {
  // A function-local static is built on the first call, so no start-up order between source files
  // matters. Every call dereferences this one holder, and RunLocal decides which object the
  // reference names.
  static engine::RunLocal<DailyPuzzleManager> instance;
  return *instance;
}
void DailyPuzzleManager::OnLoading() {}
// The braces value-initialize the level data, so the caller gets a default-made object by value
// and no puzzle is looked up.
board::LevelData DailyPuzzleManager::GetDailyLevelData() { return {}; }
void DailyPuzzleManager::CompleteToday() {}
bool DailyPuzzleManager::SaveDailyDate() { return false; }
bool DailyPuzzleManager::FromGame() const { return false; }
// The argument is dropped: FromGame() still answers false right after SetFromGame(true).
void DailyPuzzleManager::SetFromGame(bool) {}
bool DailyPuzzleManager::IsDailyActive() const { return false; }
void DailyPuzzleManager::AddDay() {}
void DailyPuzzleManager::ReduceDay() {}
void DailyPuzzleManager::AddMonth() {}
void DailyPuzzleManager::ReduceMonth() {}
void DailyPuzzleManager::AddProgress() {}

// ActivityManager
ActivityManager& ActivityManager::Instance() {
  static engine::RunLocal<ActivityManager> instance;
  return *instance;
}
// The id is ignored, so every activity reads as not started. IsActivityEnded() agrees with this by
// answering false for the same ids.
ActivityState ActivityManager::GetActivityState(int32_t) { return ActivityState::NotStart; }
bool ActivityManager::IsActivityEnded(int32_t) { return false; }
bool ActivityManager::IsCurrentActivityClearanceOrFinished() { return false; }
int32_t ActivityManager::GetOneStyleId() { return 0; }
void ActivityManager::UpdateActivityLevel(int32_t) {}
bool ActivityManager::IsBadgeLevel(int32_t) { return false; }
void ActivityManager::ObtainedBadge() {}
// Nothing is stored, and false tells the caller so, as SaveDailyDate() does.
bool ActivityManager::SaveActivityData() { return false; }

// ActivityGame
ActivityGame& ActivityGame::Instance() {
  static engine::RunLocal<ActivityGame> instance;
  return *instance;
}
// Any level number gives the same default-made level data, so no number is out of range here.
board::LevelData ActivityGame::GetActivityLevelData(int32_t) { return {}; }
void ActivityGame::ToEvent() {}

// ActivityRewardDatas, HomeActivityButton
ActivityRewardData ActivityRewardDatas::Parse(const data::Cells&) { return {}; }
void HomeActivityButton::CheckActivityState() {}

}  // namespace sidemodes
