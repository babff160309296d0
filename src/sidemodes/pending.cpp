// Temporary bodies until the side modes' own are written.
#include "engine/core/run_local.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace sidemodes {

// DailyPuzzleManager
DailyPuzzleManager& DailyPuzzleManager::Instance() {
  static engine::RunLocal<DailyPuzzleManager> instance;
  return *instance;
}
void DailyPuzzleManager::OnLoading() {}
board::LevelData DailyPuzzleManager::GetDailyLevelData() { return {}; }
void DailyPuzzleManager::CompleteToday() {}
bool DailyPuzzleManager::SaveDailyDate() { return false; }
bool DailyPuzzleManager::FromGame() const { return false; }
void DailyPuzzleManager::SetFromGame(bool) {}
bool DailyPuzzleManager::IsDailyActive() const { return false; }
void DailyPuzzleManager::AddDay() {}
void DailyPuzzleManager::ReduceDay() {}
void DailyPuzzleManager::AddMonth() {}
void DailyPuzzleManager::ReduceMonth() {}
void DailyPuzzleManager::AddProgress() {}

}  // namespace sidemodes
