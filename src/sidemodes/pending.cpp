// Temporary bodies until the side modes' own are written.
#include "engine/core/run_local.h"
#include "sidemodes/activity.h"

namespace sidemodes {

// ActivityManager
ActivityManager& ActivityManager::Instance() {
  static engine::RunLocal<ActivityManager> instance;
  return *instance;
}
ActivityState ActivityManager::GetActivityState(int32_t) { return ActivityState::NotStart; }
bool ActivityManager::IsActivityEnded(int32_t) { return false; }
bool ActivityManager::IsCurrentActivityClearanceOrFinished() { return false; }
int32_t ActivityManager::GetOneStyleId() { return 0; }
void ActivityManager::UpdateActivityLevel(int32_t) {}
bool ActivityManager::IsBadgeLevel(int32_t) { return false; }
void ActivityManager::ObtainedBadge() {}
bool ActivityManager::SaveActivityData() { return false; }

// ActivityGame
ActivityGame& ActivityGame::Instance() {
  static engine::RunLocal<ActivityGame> instance;
  return *instance;
}
board::LevelData ActivityGame::GetActivityLevelData(int32_t) { return {}; }
void ActivityGame::ToEvent() {}

// ActivityRewardDatas, HomeActivityButton
ActivityRewardData ActivityRewardDatas::Parse(const data::Cells&) { return {}; }
void HomeActivityButton::CheckActivityState() {}

}  // namespace sidemodes
