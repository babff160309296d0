// Temporary bodies until progression's own are written.
#include "engine/core/run_local.h"
#include "progression/milestone_views.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "progression/tile_button_states.h"
#include "progression/world_trip.h"

namespace progression {

// NormalStarSO
int32_t NormalStarSO::CurrentAmount() { return 0; }
void NormalStarSO::SetCurrentAmount(int32_t) {}
int32_t NormalStarSO::LastAmount() { return 0; }
void NormalStarSO::SetLastAmount(int32_t) {}
void NormalStarSO::SetCurrentData(int32_t) {}
void NormalStarSO::AddAmount(int32_t, bool) {}
bool NormalStarSO::SubAmount(int32_t) { return false; }

// NormalStarSaveSystem
NormalStarData& NormalStarSaveSystem::StarSaveData() {
  static engine::RunLocal<NormalStarData> none;
  return *none;
}
int32_t NormalStarSaveSystem::StarSaveLevel() { return 0; }
void NormalStarSaveSystem::SetStarSaveLevel(int32_t) {}
void NormalStarSaveSystem::SetToTolStar(int32_t) {}
uint8_t NormalStarSaveSystem::SetLevelStars(int32_t, int32_t, bool, bool) { return 0; }
int32_t NormalStarSaveSystem::GetLevelStars(int32_t) { return 0; }
void NormalStarSaveSystem::ClearLevelStars(int32_t) {}
void NormalStarSaveSystem::ResetStarStarStorage() {}

// MileStoneItemData, MileStoneDatas
BonusType MileStoneItemData::GetBonusType() const { return BonusType::None; }
MileStoneItemData MileStoneDatas::Parse(const data::Cells&) { return {}; }
const MileStoneItemData* MileStoneDatas::GetDataByStage(int32_t) const { return nullptr; }
int32_t MileStoneDatas::GetAllCounts() const { return 0; }

// MileStoneSaveManager
MileStoneSaveManager& MileStoneSaveManager::Instance() {
  static engine::RunLocal<MileStoneSaveManager> instance;
  return *instance;
}
CollectState MileStoneSaveManager::GetMIUnlockState(int32_t) { return CollectState::None; }
void MileStoneSaveManager::SetMIUnlockState(int32_t, CollectState) {}
bool MileStoneSaveManager::IsFirstAchieveFinal() { return false; }
void MileStoneSaveManager::SetFirstAchieveFinal() {}
bool MileStoneSaveManager::SaveData() { return false; }

// MileStoneStageProgressSO, SpriteFrameAnimation
float MileStoneStageProgressSO::LastProgress() { return 0; }
float MileStoneStageProgressSO::NewProgress() { return 0; }
bool MileStoneStageProgressSO::IsSameProgress() { return false; }
void SpriteFrameAnimation::Play() {}

// WorldTripSaveSystem
WorldTripSaveSystem& WorldTripSaveSystem::Instance() {
  static engine::RunLocal<WorldTripSaveSystem> instance;
  return *instance;
}
WorldTripData& WorldTripSaveSystem::WorldTripData() {
  static engine::RunLocal<progression::WorldTripData> none;
  return *none;
}
bool WorldTripSaveSystem::GetChapterUnlockState(int32_t) { return false; }
bool WorldTripSaveSystem::GetLandmarkUnlockState(int32_t) { return false; }
bool WorldTripSaveSystem::UnlockChapter(int32_t) { return false; }
bool WorldTripSaveSystem::UnlockLandmark(int32_t) { return false; }
void WorldTripSaveSystem::AddUnlockLandmarkID() {}
int32_t WorldTripSaveSystem::GetUnlockLandmarkID() { return 0; }
void WorldTripSaveSystem::AddLatestChapter() {}
bool WorldTripSaveSystem::NeedPlayChapter() { return false; }
void WorldTripSaveSystem::SetNeedPlayChapter(bool) {}
bool WorldTripSaveSystem::NeedPlayLandmark() { return false; }
void WorldTripSaveSystem::SetNeedPlayLandmark(bool) {}
void WorldTripSaveSystem::EnterCheck() {}
bool WorldTripSaveSystem::SaveData() { return false; }

// WorldTripUtil, WorldTripListener
int32_t WorldTripUtil::GetCurrentChapter(int32_t) { return 0; }
void WorldTripListener::CheckLandmark(int32_t) {}
void WorldTripListener::CheckTheme(int32_t) {}

// TypeCheck, HoldCheck, LevelCondition
TypeCheck::TypeCheck(board::TileType, board::TileFactory&) {}
void TypeCheck::OnCreated(StateMachine&) {}
bool TypeCheck::Statement() { return false; }
HoldCheck::HoldCheck(board::TileFactory&) {}
void HoldCheck::OnCreated(StateMachine&) {}
bool HoldCheck::Statement() { return false; }
LevelCondition::LevelCondition(board::TileFactory&) {}
void LevelCondition::OnCreated(StateMachine&) {}
bool LevelCondition::Statement() { return false; }

// The picture-set button's actions
void TileButtonAction::OnCreated(StateMachine&) {}
void TileButtonAction::OnUpdate() {}
void LevelLockAction::OnStateEnter() {}
void LevelLockAction::OnStateExit() {}
GoldLockAction::GoldLockAction(board::TileFactory&) {}
void GoldLockAction::OnStateEnter() {}
void GoldLockAction::OnStateExit() {}
void AdLockAction::OnUpdate() {}
void UnlockAction::OnStateEnter() {}
void UnlockAction::OnStateExit() {}
void UseAction::OnStateEnter() {}
void UseAction::OnStateExit() {}
void UnUseAction::OnStateEnter() {}
void UnUseAction::OnStateExit() {}

// MileStoneBottomButton, MileStoneViewContainer, NewMileStoneTTPanel, UnlockTileDialog
void MileStoneBottomButton::OnStart() {}
int32_t MileStoneViewContainer::GetActiveItemCount() { return 0; }
void MileStoneViewContainer::CustomExitEffect(std::function<void()>) {}
void NewMileStoneTTPanel::OnEnterBegin() {}
void NewMileStoneTTPanel::OnCheck() {}
void UnlockTileDialog::Init(std::function<void()>, int32_t) {}

}  // namespace progression
