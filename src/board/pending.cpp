// Temporary bodies until the board's own are written.
#include "board/level_data.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "board/tiles_component.h"
#include "engine/core/run_local.h"

namespace board {

// LevelData
LevelData LevelData::Clone() const { return {}; }
void LevelData::UseLandmine() {}
void LevelData::RefreshDirection() {}

// LevelManager
LevelManager& LevelManager::Instance() {
  static engine::RunLocal<LevelManager> instance;
  return *instance;
}
LevelData LevelManager::CreateLevel(int32_t) { return {}; }
std::span<const LevelData> LevelManager::GetLevelDataList() { return {}; }
int32_t LevelManager::GetTemplateId(int32_t) { return -1; }
void LevelManager::AddLevel() {}

// StyleBuild
int32_t StyleBuild::Build(std::span<int32_t>, int32_t, int32_t, int32_t) { return 0; }
int32_t StyleBuild::Build(std::span<int32_t>, int32_t, int32_t, int32_t, int32_t) { return 0; }

// LevelBuildLogic
int32_t LevelBuildLogic::TimeRebuild(int32_t, int32_t, int32_t, int32_t) { return -1; }
void LevelBuildLogic::UpdateUserVictoryData(int32_t, int32_t, int32_t) {}
void LevelBuildLogic::UpdateUserFailedData(int32_t, int32_t, int32_t, int32_t, int32_t) {}

// PlayerAbilityManager
PlayerAbilityManager& PlayerAbilityManager::Instance() {
  static engine::RunLocal<PlayerAbilityManager> instance;
  return *instance;
}
void PlayerAbilityManager::InitData() {}
bool PlayerAbilityManager::TryGetPlayerPercent(const LevelData&, int32_t, int32_t&) { return false; }
int32_t PlayerAbilityManager::GetPlayerAbility() { return 0; }
void PlayerAbilityManager::SetProperty() {}
void PlayerAbilityManager::SetUseNext() {}
void PlayerAbilityManager::ResetUseNext() {}
std::string PlayerAbilityManager::GetSendAbilityString() { return {}; }
bool PlayerAbilityManager::SaveData() { return false; }

// GameTunerUtil
GameTunerUtil& GameTunerUtil::Instance() {
  static engine::RunLocal<GameTunerUtil> instance;
  return *instance;
}
void GameTunerUtil::UpdateLayoutTime(int32_t, int32_t, int32_t) {}
int32_t GameTunerUtil::CalculateTime(int32_t, int32_t) { return 0; }
bool GameTunerUtil::SaveData() { return false; }
void GameTunerUtil::InputTimes() {}

// TileFactory
std::string TileFactory::GetTileName(int32_t) { return {}; }
int32_t TileFactory::GetTileOrder(int32_t) { return -1; }
TileType TileFactory::GetTileType(int32_t) { return TileType::None; }
int32_t TileFactory::GetTileCondition(int32_t) { return -2; }
int32_t TileFactory::GetTileMultiCondition(int32_t, int32_t) { return -2; }
bool TileFactory::GetUnlockState(int32_t) { return false; }
std::vector<std::string> TileFactory::LoadImg(int32_t) { return {}; }
engine::Task<std::vector<std::string>> TileFactory::LoadImgAsync(int32_t) { return {}; }
void TileFactory::Dispose() {}

// TileSaveManager
TileSaveManager& TileSaveManager::Instance() {
  static engine::RunLocal<TileSaveManager> instance;
  return *instance;
}
bool TileSaveManager::GetTileUnLockState(int32_t) { return false; }
bool TileSaveManager::GetTileUsedState(int32_t) { return false; }
void TileSaveManager::SetTileUnLockState(int32_t, bool) {}
void TileSaveManager::SetTileUsedState(int32_t, bool) {}
void TileSaveManager::RemoveTileUnLockState(int32_t) {}
std::optional<TileStateData> TileSaveManager::GetTileSaveDataViaId(int32_t) { return std::nullopt; }
void TileSaveManager::AddUnLockAmount(int32_t) {}
void TileSaveManager::SetNextUnlock(int32_t) {}
void TileSaveManager::SetUsedFixed() {}
std::vector<int32_t> TileSaveManager::AllowList() { return {}; }
bool TileSaveManager::SaveData() { return false; }

// TilesButton
void TilesButton::Init(std::shared_ptr<experiments::TileLockData>, int32_t, TileFactory&) {}
void TilesButton::OnToggleChange(bool) {}
void TilesButton::RefreshSelf(int32_t) {}
void TilesButton::ClickBuyButton() {}
void TilesButton::PurchaseCallback() {}
void TilesButton::UpdateUI() {}
void TilesButton::PlayAudio() {}
void TilesButton::SendAnalysis(bool) {}

// TilesComponent
void TilesComponent::UpdateTilesButton() {}
engine::Task<> TilesComponent::Fill() { co_return; }
void TilesComponent::RefreshTileList(int32_t) {}
void TilesComponent::CheckAll() {}
void TilesComponent::Dispose() {}

}  // namespace board
