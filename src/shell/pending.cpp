// Temporary bodies until the shell's own are written.
#include "engine/core/run_local.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/base_panel.h"
#include "shell/change_scene_complete.h"
#include "shell/event_channels.h"
#include "shell/game_function_button_event.h"
#include "shell/global_connector.h"
#include "shell/home_button.h"
#include "shell/home_controller.h"
#include "shell/level_guide_error_manager.h"
#include "shell/load_module.h"
#include "shell/new_themes_panel.h"
#include "shell/progress_bar.h"
#include "shell/scene_controller.h"
#include "shell/theme_component.h"
#include "shell/theme_factory.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"

namespace shell {

// BasePanel
void BasePanel::Enter(Callback, Callback) {}
// A non-inline method may have only one definition in the program, so a body here has to leave in
// the same change that links the class's own one; two of them would fail at link.
void BasePanel::Exit(Callback, Callback) {}
void BasePanel::Pause() {}
void BasePanel::Resume() {}
void BasePanel::SetInteractable(bool) {}
// Enter and Exit above do not call these four hooks, so work placed in a hook runs only when
// something else calls it.
void BasePanel::OnEnterBegin() {}
void BasePanel::OnExitBegin() {}
void BasePanel::OnEnterEnd() {}
void BasePanel::OnExitEnd() {}
void BasePanel::LogEnterStart() {}
void BasePanel::LogEnterFinish() {}
void BasePanel::LogExitStart() {}
void BasePanel::LogExitFinish() {}
void BasePanel::Awake() {}
void BasePanel::OnPause() {}
void BasePanel::OnResume() {}

// BaseView
void BaseView::CustomEnterEffect() {}
// The function handed in is dropped with the parameter and not called, so nothing that is chained
// behind the exit effect starts from here.
void BaseView::CustomExitEffect(std::function<void()>) {}
void BaseView::OnEnter() {}
void BaseView::OnExit() {}
void BaseView::LeftSlide() {}
void BaseView::RightSlide() {}
void BaseView::OnMoveEnd() {}

// UIManager
UIManager& UIManager::Instance() {
  // A function-local static is built at the first call, so code that asks for the manager early
  // does not depend on the order in which other files' globals are initialised.
  static engine::RunLocal<UIManager> instance;
  return *instance;
}
// Both callbacks are taken by value and dropped uncalled. The second overload differs only by the
// node, which has to be an existing object because it is passed by reference.
void UIManager::Push(PanelType, BasePanel::Callback, BasePanel::Callback) {}
void UIManager::Push(PanelType, engine::Node&, BasePanel::Callback, BasePanel::Callback) {}
// False tells the caller that no panel was taken off, which agrees with the empty stack reported
// below; neither callback runs in that case.
bool UIManager::Pop(BasePanel::Callback, BasePanel::Callback, bool, float) { return false; }
bool UIManager::PopAll(BasePanel::Callback, BasePanel::Callback, bool, float) { return false; }
void UIManager::ReleasePanel(PanelType) {}
void UIManager::ReleaseAll() {}
// An enum result has no value for "no panel", so Pause comes back although the stack reports
// itself empty. Ask IsPanelStackNotEmpty first and use this type only when that is true.
PanelType UIManager::GetPeekType() const { return PanelType::Pause; }
bool UIManager::IsPanelStackNotEmpty() const { return false; }
bool UIManager::PanelAny() const { return false; }
// The result is a callable that does nothing, not an empty std::function: calling an empty one
// throws std::bad_function_call, while this one can be called any number of times. The set-up
// function passed in is not run, since there is no node to give it.
std::function<void()> UIManager::Popup(data::PopupType, std::function<void(engine::Node&)>) {
  return [] {};
}
// Same contract as the overload above: the returned function can be called at once, and the node
// and the set-up function stay untouched.
std::function<void()> UIManager::Popup(data::PopupType, engine::Node&, std::function<void(engine::Node&)>) {
  return [] {};
}
void UIManager::ShowTextTip(bool, std::string_view, engine::Node*, bool) {}
void UIManager::ShowPurchaseEnd(bool) {}
// The callback expects a reference to a built column; none is built, so it is not called.
void UIManager::ShowAmoutColumn(dialogs::ItemType, engine::Node&, std::function<void(dialogs::AmountColumn&)>) {}

// SceneController
SceneController& SceneController::Instance() {
  static engine::RunLocal<SceneController> instance;
  return *instance;
}
void SceneController::ToGame(bool) {}
void SceneController::ToHome() {}
void SceneController::ToWorldTripHome() {}
void SceneController::ToChristmas() {}
void SceneController::ToMiniGameEntrance(std::string_view) {}
void SceneController::ToMiniGame(MiniGameType) {}
void SceneController::ToWorldTrip() {}
void SceneController::TryLoadGame() {}
void SceneController::TryLoadHome() {}
void SceneController::TryLoadWorldTripHome() {}
void SceneController::TryLoadChristmas() {}
void SceneController::TryLoadMiniGameEntrance() {}
void SceneController::TryLoadMiniGame(MiniGameType) {}
void SceneController::TryLoadWorldTrip() {}
// The answer is fixed and does not depend on a preceding ToMiniGame.
bool SceneController::IsMiniGameScene() const { return false; }

// SceneTransition
void SceneTransition::Enter() {}
void SceneTransition::Exit() {}
void SceneTransition::OnEnterEnd() {}
void SceneTransition::OnExitEnd() {}

// AudioController
bool AudioController::IsOpenBGM() { return false; }
// Stays false whatever SetSE was given, so a caller cannot read back a setting it has just made.
bool AudioController::IsOpenSE() { return false; }
// The switch value is not stored and the function passed along is not called; the same holds for
// SetSE.
void AudioController::SetBGM(bool, std::function<void()>) {}
void AudioController::SetSE(bool, std::function<void()>) {}
void AudioController::RefreshBg() {}
void AudioController::PlayBg(bool) {}
void AudioController::PauseBg() {}
void AudioController::PlaySE(engine::AudioClipPtr, bool) {}
void AudioController::PlayTime() {}
void AudioController::PauseTime() {}
void AudioController::StopTime() {}
void AudioController::PlayDialogClick() {}
void AudioController::PlayDialogPop() {}
void AudioController::PlayDeathSuccess(int32_t) {}
void AudioController::PlayDeathError() {}
void AudioController::PlayLandmine() {}
void AudioController::PlayMagicUse() {}
void AudioController::PlayRocketBomb() {}
void AudioController::PlayLaunchRocket() {}
void AudioController::PlayRebirth() {}
void AudioController::PlayAddGold() {}
void AudioController::PlayLevelGold() {}
void AudioController::PlayVictoryStarShow() {}
void AudioController::PlayDigitalScrolling() {}
void AudioController::PlayLevelComplete() {}
void AudioController::PlayGameTime() {}
void AudioController::PlayTurntableRotation() {}
void AudioController::PlayGetRewards() {}
void AudioController::PlayVictoryBox(int32_t) {}

// DeviceVibrator
void DeviceVibrator::VibrateForGivenDuration(int32_t) {}
void DeviceVibrator::VibrateCustom() {}
// A span only views the caller's numbers. A body that plays the pattern after returning has to
// copy them first, as the caller's array may be gone by then.
void DeviceVibrator::CustomVibrate(std::span<const int64_t>) {}
void DeviceVibrator::StopVibrate() {}

// VoidEventChannelSO, IntEventChannelSO, BoolEventChannelSO, IntVariable
void VoidEventChannelSO::RaiseEvent() {}
// The value is neither kept nor passed on, so raising the channel has no effect on its listeners.
void IntEventChannelSO::RaiseEvent(int32_t) {}
void BoolEventChannelSO::RaiseEvent(bool) {}
void IntVariable::Reset() {}

// GlobalConnector
GlobalConnector* GlobalConnector::Instance() { return nullptr; }
// A reference cannot say "none" the way the null pointer of Instance can, so the call throws
// std::logic_error and does not return.
data::LocalStorageUtil& GlobalConnector::LocalStorageUtil() {
  throw std::logic_error("the application connector is not written yet");
}
// Throws for the same reason as LocalStorageUtil: there is no object to refer to.
data::LocalConfigUtil& GlobalConnector::LocalConfigUtil() {
  throw std::logic_error("the application connector is not written yet");
}
// False keeps a caller that asks first from showing the advertisement; CanPlayInterPauseAD answers
// alike.
bool GlobalConnector::CanPlayReEnterInterstitialAD() { return false; }
void GlobalConnector::OnResetReEnterAD() {}
bool GlobalConnector::CanPlayInterPauseAD() { return false; }
void GlobalConnector::OnResetInterAD() {}
// The function is dropped and not scheduled, whatever the delay; the caller gets a
// value-initialised Routine.
engine::Routine GlobalConnector::WaitToDo(std::function<void()>, float) { return {}; }

// LoadModule
LoadModule::LoadModule(std::string, int32_t) {}
int32_t LoadModule::Progress() const { return 0; }
// The number is not stored: Progress still answers 0 after SetProgress(50).
void LoadModule::SetProgress(int32_t) {}
// The co_return is what makes this a coroutine; without it the function would have to return a
// Task of its own. The body ends as soon as it runs.
engine::Task<> LoadModule::Loading() { co_return; }
// Independent of Loading: it stays false even after that task has ended, so the two must not be
// taken for the same signal.
bool LoadModule::Finished() const { return false; }

// RemoteConfigModule, LoadingController
RemoteConfigModule::RemoteConfigModule(int32_t total) : LoadModule("RemoteModule", total) {}
// An empty coroutine like LoadModule::Loading: awaiting it goes through without fetching anything.
engine::Task<> RemoteConfigModule::LoadModuleConfig() { co_return; }
// Null means that there is no loading controller, so the result has to be tested before it is
// used.
LoadingController* LoadingController::GetLoadingController() { return nullptr; }
void LoadingController::ToLoading() {}
void LoadingController::UpdateProgress(int32_t) {}
void LoadingController::OnAgree() {}
void LoadingController::OpenTermsOfService() {}
void LoadingController::OpenPrivacyPolicy() {}
int32_t LoadingController::GetStarsNyLevel(int32_t) { return 0; }

// LevelGuideErrorManager
LevelGuideErrorManager& LevelGuideErrorManager::Instance() {
  // One shared instance, built on first use like the one of UIManager.
  static engine::RunLocal<LevelGuideErrorManager> instance;
  return *instance;
}
void LevelGuideErrorManager::Init() {}
void LevelGuideErrorManager::Reset() {}
void LevelGuideErrorManager::ResetMoreTurnsCount() {}
void LevelGuideErrorManager::ResetNoPathCount() {}
// False whatever the number of calls, because no count is kept; AddNoPathCount behaves alike and
// the two reset methods have nothing to clear.
bool LevelGuideErrorManager::AddMoreTurnsCount() { return false; }
bool LevelGuideErrorManager::AddNoPathCount() { return false; }
void LevelGuideErrorManager::Destroy() {}

// HomeController
HomeController* HomeController::Instance() { return nullptr; }
// Returns the flag itself and not a copy, so LoadByGuide() = true is seen by later calls until
// someone writes it again. Binding the result to a plain bool takes a copy that no longer follows
// the flag.
bool& HomeController::LoadByGuide() {
  static engine::RunLocal<bool> flag;
  return *flag;
}
void HomeController::OnHomeMenuStartClick() {}
void HomeController::OnContactUs() {}
void HomeController::OnHowToPlay() {}
void HomeController::ToThemeView() {}
void HomeController::ToEventViewForDialog() {}
void HomeController::DailyCheck() {}
bool HomeController::CheckGameToWorldTrip() { return false; }
void HomeController::EndToHome() {}
int32_t HomeController::GetStarCountByLevel(int32_t) { return 0; }
int32_t HomeController::GetCurrentStar() { return 0; }
// Not tied to SetViewSwitchable, which drops its argument; the answer is false after
// SetViewSwitchable(true) too.
bool HomeController::ViewSwitchable() const { return false; }
void HomeController::SetViewSwitchable(bool) {}
void HomeController::AddMapProgress() {}

// HomeView, ThemeView
void HomeView::OnEnter() {}
void HomeView::OnExit() {}
void HomeView::OnHappyDrawButtonClick() {}
void ThemeView::OnEnter() {}
void ThemeView::OnTitleChange(bool) {}

// HomeButton
void HomeButton::OnSelect() {}
void HomeButton::ForceSelect(bool) {}
void HomeButton::DeSelect() {}
void HomeButton::SetButtonType(BottomButtonType) {}
void HomeButton::CheckRedPoint() {}
void HomeButton::OnStart() {}

// ThemeSwitch
void ThemeSwitch::Load(int32_t) {}
void ThemeSwitch::Check(int32_t) {}
void ThemeSwitch::CheckBig(int32_t) {}
void ThemeSwitch::CheckTop(int32_t) {}

// ThemeBaseSo, ThemeTypeDataSo
ThemeBase ThemeBaseSo::Parse(const data::Cells&) { return {}; }
// The cells are not read: every row gives the same value-initialised record.
ThemeTypeData ThemeTypeDataSo::Parse(const data::Cells&) { return {}; }

// ThemeFactory
std::string ThemeFactory::GetThemeName(int32_t) { return {}; }
// The result is -1 for every index, so it must not be used as a position in a list without a
// check.
int32_t ThemeFactory::GetTileOrder(int32_t) { return -1; }
// An empty string and not a null: the caller can test it with empty().
std::string ThemeFactory::LoadBigImg(int32_t) { return {}; }
std::string ThemeFactory::LoadSmallImg(int32_t) { return {}; }
// There is no co_return here, so this is an ordinary function that returns a value-initialised
// Task, unlike the empty coroutines above, which have a body to run.
engine::Task<std::string> ThemeFactory::LoadBigImgAsync(int32_t) { return {}; }
engine::Task<std::string> ThemeFactory::LoadSmallImgAsync(int32_t) { return {}; }
int32_t ThemeFactory::GetThemeType(int32_t) { return 0; }
int32_t ThemeFactory::GetThemeCondition(int32_t) { return -2; }
// Gives the same -2 as GetThemeCondition for any pair of arguments, so code that compares the two
// results finds them equal.
int32_t ThemeFactory::GetTileMultiCondition(int32_t, int32_t) { return -2; }
void ThemeFactory::Dispose() {}

// ThemeButton
void ThemeButton::Init(int32_t, bool) {}
void ThemeButton::Lock() {}
void ThemeButton::Unlock() {}
void ThemeButton::CheckLock() {}
void ThemeButton::CheckNeedBuy() {}
void ThemeButton::CheckNeedAd() {}
void ThemeButton::UpdateLimit() {}
void ThemeButton::UpdateSelfState() {}
void ThemeButton::Select() {}
void ThemeButton::Deselect() {}
void ThemeButton::PlayFlash() {}
void ThemeButton::ClickBuyButton() {}
void ThemeButton::ClickAdButton() {}

// ThemeComponent
void ThemeComponent::OnStart() {}
void ThemeComponent::OnDestroy() {}
void ThemeComponent::UpdateThemeButton() {}
// Ends without adding a button, so the list is as long afterwards as before.
engine::Task<> ThemeComponent::Fill() { co_return; }
void ThemeComponent::CheckAll() {}
void ThemeComponent::OnCurrentBackgroundChangeEvent(int32_t) {}
// Null whatever SetThemeSelected was given; the public field themeSelected is not consulted.
ThemeButton* ThemeComponent::ThemeSelected() const { return nullptr; }
void ThemeComponent::SetThemeSelected(ThemeButton*) {}

// NewThemesPanel
void NewThemesPanel::Init(int32_t) {}
void NewThemesPanel::Show() {}
void NewThemesPanel::Hide() {}
void NewThemesPanel::OnUse() {}
void NewThemesPanel::OnThanks() {}
void NewThemesPanel::OnClose() {}

// AdaptationUtil, CanvasAdaptation
AdaptationUtil& AdaptationUtil::Instance() { throw std::logic_error("screen adaptation is not written yet"); }
void AdaptationUtil::UpdateAllAdaptation() {}
void AdaptationUtil::DoAdaptationBg(engine::Node&, float) {}
void AdaptationUtil::DoAdaptationFadeBg(engine::Node&) {}
void CanvasAdaptation::Adaptation() {}

// ProgressBar
void ProgressBar::Reset() {}
// The argument list picks the kind of run: three arguments for the timed one, a single whole
// number for the steps, a shared pointer for the load.
void ProgressBar::ToLoading(float, bool, bool) {}
void ProgressBar::ToLoading(int32_t) {}
void ProgressBar::ToLoading(std::shared_ptr<engine::SceneLoad>) {}
// Fixed at 0 and not linked to SetLoadProgress.
float ProgressBar::LoadProgress() const { return 0; }
void ProgressBar::SetLoadProgress(float) {}

// ChangeSceneComplete
void ChangeSceneComplete::OnStart() {}

// GameFunctionButtonEvent
void GameFunctionButtonEvent::OnPointerDown(engine::PointerEventData&) {}
void GameFunctionButtonEvent::OnPointerUp(engine::PointerEventData&) {}

}  // namespace shell
