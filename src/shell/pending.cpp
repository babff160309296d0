// Temporary bodies until the shell's own are written.
#include "engine/core/run_local.h"
#include "shell/home_button.h"
#include "shell/home_controller.h"
#include "shell/level_guide_error_manager.h"
#include "shell/new_themes_panel.h"
#include "shell/theme_component.h"
#include "shell/theme_factory.h"
#include "shell/theme_switch.h"

namespace shell {

// LevelGuideErrorManager
LevelGuideErrorManager& LevelGuideErrorManager::Instance() {
  static engine::RunLocal<LevelGuideErrorManager> instance;
  return *instance;
}
void LevelGuideErrorManager::Init() {}
void LevelGuideErrorManager::Reset() {}
void LevelGuideErrorManager::ResetMoreTurnsCount() {}
void LevelGuideErrorManager::ResetNoPathCount() {}
bool LevelGuideErrorManager::AddMoreTurnsCount() { return false; }
bool LevelGuideErrorManager::AddNoPathCount() { return false; }
void LevelGuideErrorManager::Destroy() {}

// HomeController
HomeController* HomeController::Instance() { return nullptr; }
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
ThemeTypeData ThemeTypeDataSo::Parse(const data::Cells&) { return {}; }

// ThemeFactory
std::string ThemeFactory::GetThemeName(int32_t) { return {}; }
int32_t ThemeFactory::GetTileOrder(int32_t) { return -1; }
std::string ThemeFactory::LoadBigImg(int32_t) { return {}; }
std::string ThemeFactory::LoadSmallImg(int32_t) { return {}; }
engine::Task<std::string> ThemeFactory::LoadBigImgAsync(int32_t) { return {}; }
engine::Task<std::string> ThemeFactory::LoadSmallImgAsync(int32_t) { return {}; }
int32_t ThemeFactory::GetThemeType(int32_t) { return 0; }
int32_t ThemeFactory::GetThemeCondition(int32_t) { return -2; }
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
engine::Task<> ThemeComponent::Fill() { co_return; }
void ThemeComponent::CheckAll() {}
void ThemeComponent::OnCurrentBackgroundChangeEvent(int32_t) {}
ThemeButton* ThemeComponent::ThemeSelected() const { return nullptr; }
void ThemeComponent::SetThemeSelected(ThemeButton*) {}

// NewThemesPanel
void NewThemesPanel::Init(int32_t) {}
void NewThemesPanel::Show() {}
void NewThemesPanel::Hide() {}
void NewThemesPanel::OnUse() {}
void NewThemesPanel::OnThanks() {}
void NewThemesPanel::OnClose() {}

}  // namespace shell
