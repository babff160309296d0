// Temporary bodies until the level screen's own are written.
#include "engine/core/run_local.h"
#include "play/combo_controller.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/game_top.h"
#include "play/hand.h"
#include "play/star_level.h"
#include "play/tool_functions.h"
#include "play/tools_use_manage.h"

namespace play {

// ComboController
int32_t ComboController::GetMaxComboTime() { return 0; }
// These combo bodies store nothing, so the order of Show, UpdateStatus and Hidden calls makes no
// difference here.
void ComboController::Show() {}
// The parameters are left unnamed throughout these bodies because none is read, which also keeps
// unused-parameter warnings away.
void ComboController::UpdateStatus(engine::Node&, bool, float, int32_t) {}
void ComboController::Hidden(bool) {}
void ComboController::ClearSingleComboMax() {}
void ComboController::ClearStageComboMax() {}
void ComboController::ClearAccumulateCombo() {}
void ComboController::ClearComboOffset() {}
void ComboController::AddAccumulateCombo() {}
// Stays 0 after AddAccumulateCombo too, since that call leaves no count behind.
int32_t ComboController::GetStageMaxCombo() { return 0; }
int32_t ComboController::GetAccumulateCombo() const { return 0; }
// The braces build an empty string, so a caller can print or append the result without a check.
std::string ComboController::GetComboCountStr() const { return {}; }
void ComboController::ClearComboCountList() {}

// Hand, NoviceGuideLogic
Hand::Hand(engine::Node&, float, float, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
    : ItemBase(nullptr, 0, 0, 0, 0, 0, 0) {}
// Starts no tween, which leaves KillTweens nothing from this call to stop.
void Hand::Hint() {}
// By the contract in hand.h, false means the hand has ended, so the very first tap already reports
// an ended hand. Neither pointer is read, so null is accepted for both.
bool Hand::SwitchSelect(board::Item*, board::Item*) { return false; }
void Hand::KillTweens() {}
// No pair is searched for and `highlight` is not called, so no view is passed to it. A caller sees
// the same result as when the board has no playable pair.
std::tuple<std::shared_ptr<Hand>, board::Item*, board::Item*> NoviceGuideLogic::HandOnePair(
    std::string_view, board::CubeWayFinder&, std::span<board::Item* const>, std::function<void(engine::Node&)>) {
  // Value-initializes the tuple: an empty shared_ptr and two null item pointers. The hand has to
  // be tested before it or either tile is used.
  return {};
}

// RocketFunction, BombFunction, FindFunction
void RocketFunction::Launch(std::span<const engine::Ref<engine::Node>>) {}
// The callback is taken by value and destroyed without being called, so work that a caller chains
// to it does not run.
void BombFunction::Disposal(board::Item&, std::function<void(board::Item&)>,
                            std::span<const engine::Ref<engine::Node>>) {}
void FindFunction::ResetObject() {}
void FindFunction::AnimationKill() {}

// ToolsUseManage
ToolsUseManage& ToolsUseManage::Instance() {
  // A function-local static is built on the first call, so the instance does not depend on the
  // order in which globals of different source files are initialized. The wrapper is dereferenced
  // anew on each call instead of keeping a reference to the object.
  static engine::RunLocal<ToolsUseManage> instance;
  return *instance;
}
// The count is dropped: after SetToolsCount(3), GetToolsCount still gives 0.
void ToolsUseManage::SetToolsCount(int32_t) {}
// The count is set as an integer but read as a float, so a caller comparing or printing it works
// with 0.0.
float ToolsUseManage::GetToolsCount() { return 0; }
// False on each call, so a caller that acts on the result takes the branch for data not saved.
bool ToolsUseManage::SaveData() { return false; }

// StarLevelData, StarLevelJson
const data::CsvStarLevel* StarLevelData::GetStarLevel(int32_t, int32_t) { return nullptr; }
void StarLevelData::SetDicData(int32_t) {}
void StarLevelJson::ReadJsonFromFile() {}
void StarLevelJson::WriteJsonStr(std::string_view, std::string_view) {}

// GameTop
void GameTop::Init(data::ChallengeMode) {}
void GameTop::InitAsDailyPuzzleMode() {}
void GameTop::UpdateLevelTitle(int32_t) {}
void GameTop::UpdateTime(int32_t) {}
void GameTop::SetTopTimeActive(bool) {}
// The callback is released on return without having run.
void GameTop::SetUnlimitedTime(bool, int32_t, std::function<void()>) {}
void GameTop::ResetTopUnlimitedButton() {}
void GameTop::Reset() {}
void GameTop::UpdateProgress(float) {}
// Null is a target the star code accepts: Star::TileStar and Star::TimeStar then skip Init, and
// Star::OnMoveFinish rings no indicator.
SourceStarController* GameTop::GetTargetStarSource(float) { return nullptr; }
SourceStarController* GameTop::GetTargetStarSourceByfillAmount(float) { return nullptr; }
SourceStarController* GameTop::GetBTargetStarSourceByfillAmount() { return nullptr; }
void GameTop::UpdateModeProgress(int32_t) {}
// Overloaded by the number of arguments: one value selects the body above, two select this one.
void GameTop::UpdateModeProgress(int32_t, int32_t) {}

// FunctionButton
void FunctionButton::Init(shop::Consumables&, int32_t, std::function<bool()>, std::function<bool()>) {}
void FunctionButton::CheckState() {}
// Reports None whatever SetCurrentState was given, because the setter keeps nothing.
FunctionButton::ButtonState FunctionButton::CurrentState() const { return ButtonState::None; }
void FunctionButton::SetCurrentState(ButtonState) {}
// Stays false even after SetIsLocked(true), so a button is never reported as locked here.
bool FunctionButton::IsLocked() const { return false; }
void FunctionButton::SetIsLocked(bool) {}
void FunctionButton::HideInfo() {}
void FunctionButton::ShowInfo() {}
void FunctionButton::OnClick() {}
void FunctionButton::UnalbeOnClick() {}
void FunctionButton::ToBeGuideState() {}
void FunctionButton::ExitGuideState() {}
void FunctionButton::OnPointerDown() {}
void FunctionButton::OnPointerUp() {}

// GameController
GameController* GameController::Instance() { return nullptr; }
// Null stands for no level, so the result needs a test before any field of the level is read.
const board::LevelData* GameController::CurrentLevel() const { return nullptr; }
int32_t GameController::NoPairsLeft() const { return 0; }
int32_t GameController::GetRealCurrentLevel() const { return 0; }
bool GameController::HadLandmine() const { return false; }
int32_t GameController::LevelItemCount() const { return 0; }
// The method has the same name as the type it returns. Inside the class the bare name finds the
// method, so the type is written with its namespace.
board::TileFactory* GameController::TileFactory() const { return nullptr; }
bool GameController::FunctionEnable() const { return false; }
void GameController::SetFunctionEnable(bool) {}
void GameController::UpdateSelect(engine::Node&) {}
void GameController::ReleaseGuideItems() {}
std::string GameController::GetTileBg() const { return {}; }
void GameController::ResetFunctionCount() {}
void GameController::DeathAll() {}
// False here and in RandomClick tells the caller that nothing was done on the board, and no tile
// is touched.
bool GameController::MatchHintPair() { return false; }
bool GameController::RandomClick() { return false; }
int32_t GameController::GetStarLevel() { return 0; }
int32_t GameController::GetGold() { return 0; }
uint8_t GameController::BSaveMileStone() const { return 0; }
void GameController::UpdateVictoryInfo() {}
void GameController::OnNextGameClick() {}
void GameController::NextGame() {}
int32_t GameController::GetSaveLastStar(int32_t) { return 0; }
// Neither argument is kept, so GetSaveLastStar gives 0 for a level even directly after a call for
// that level.
bool GameController::SetSaveLastStar(int32_t, int32_t) { return false; }
void GameController::OnIncentiveTimeOver() {}
// Takes two callbacks and runs neither, so whatever the caller left to them, on either outcome,
// does not happen.
void GameController::OnResurrectionClick(std::string, std::function<void()>, std::function<void()>) {}
void GameController::OnCoinResurrectionClick(std::function<void()>) {}
void GameController::Resurrection() {}
// The callback is not run, so steps that should follow the resume cannot rely on it.
void GameController::ResumeGame(std::function<void()>) {}
void GameController::OnSkipLevelClick(std::string, std::function<void()>) {}
void GameController::OnFailRestartClick() {}
void GameController::OnRestartClick(std::string) {}
void GameController::OnUnlimitedResumeClick() {}
void GameController::GainTime() {}
void GameController::OnResumeClose() {}
void GameController::OnResumeClick() {}
void GameController::OnHomeClick() {}
void GameController::OnThemeClick() {}
void GameController::GoHome() {}
void GameController::OnMapInfoClick() {}
void GameController::BackToHomeForInAppActivity() {}
void GameController::BackToHomeForDailyPuzzle() {}
bool GameController::IsCanShowPausePageInterstitialAd() { return false; }
void GameController::ResetPausePageInterstitialAdInterval() {}
void GameController::OnAdRewardBuyClick(data::RewardType, int32_t, bool) {}
void GameController::OnAdRewardClose() {}
void GameController::OnAdRewardContinueClick(data::RewardType, std::string, std::string, int32_t) {}
void GameController::GuideClose(engine::Node&) {}
void GameController::UseFunctionAndCloseGuide(engine::Node&, shell::GuideType) {}
// The co_return is what makes this a coroutine. With an empty body it would be an ordinary
// function that ends without returning its Task, which is undefined behaviour. A caller that
// awaits it gets a task with no work of its own.
engine::Task<> GameController::InitDebugView() { co_return; }
void GameController::ToLevel(int32_t) {}
void GameController::OnUpdateTime(int32_t, bool) {}
void GameController::OnUpdateProgress(float) {}
void GameController::OnUpdateModeProgress(int32_t) {}
void GameController::OnUpdateModeProgress(int32_t, int32_t) {}
void GameController::OnCreateItem(const board::LevelData&) {}
// The span only views the caller's positions and is not stored, so the array behind it need not
// outlive the call.
void GameController::OnHintWay(board::Item&, board::Item&, std::span<const board::Position>) {}
void GameController::OnVictory(std::string_view) {}
void GameController::OnFailed(std::string_view) {}
void GameController::OnShuffle() {}
void GameController::OnFunctionDeath() {}
void GameController::OnClickItem(board::Item&) {}
void GameController::OnSelectItem(board::Item*, board::Item*) {}
void GameController::OnDeathError(board::Item&, board::Item&) {}
void GameController::DrawErrorLine(std::span<const board::Position>) {}
void GameController::DrawNoPathErrorLineAndPoint(std::span<const board::Position>) {}
void GameController::DrawErrorPoint(const board::Position&, const board::Position&) {}
void GameController::ShowTip(std::string_view, int32_t) {}
void GameController::SetItemHighLight(engine::Node&) {}
void GameController::SetMaskActive(bool) {}
// The pointer arrives by value and is not stored. If the caller moves its last reference in, the
// hand is destroyed as the parameter goes away.
void GameController::SetLastHand(std::shared_ptr<Hand>) {}
// Null even right after SetLastHand, so the result has to be tested before SwitchSelect or
// KillTweens is called through it.
Hand* GameController::GetLastHand() { return nullptr; }
bool GameController::HowToPlay() { return false; }
void GameController::OnDeathSuccess(bool, bool, int32_t, board::Item&, board::Item*, std::span<const board::Position>,
                                    int32_t) {}
void GameController::OnComboShow(bool) {}
void GameController::OnComboUpdate(bool, bool, float, int32_t) {}
void GameController::OnComboHidden(bool) {}
void GameController::OnCleanSnowTile(board::Item&) {}
void GameController::OnCleanIceTile(board::Item&) {}

}  // namespace play
