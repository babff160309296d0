// Temporary bodies until the framework, the analytics module and the game's catalogue are written.
#include "engine/core/run_local.h"
#include "services/ad_revenue_condition.h"
#include "services/analysis/analysis.h"
#include "services/analysis/user_profile.h"
#include "services/analysis_util.h"
#include "services/feed_back.h"
#include "services/framework/firebase_util.h"
#include "services/framework/logging.h"
#include "services/framework/modules.h"
#include "services/framework/panel.h"
#include "services/framework/service_locator.h"
#include "services/framework/sync_context.h"
#include "services/game_analysis_handler.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config_util.h"

namespace services::framework {

// Logger, CoreLogger
void Logger::Log(std::string_view, framework::LogLevel) {}
std::string CoreLogger::Tag() const { return {}; }
// Answers None on each call and reads no setting, so a CoreLogger reached through this body has a
// fixed level.
framework::LogLevel CoreLogger::LogLevel() const { return framework::LogLevel::None; }
void CoreLogger::Log(std::string_view, framework::LogLevel) {}

// SerializeSetting, ServiceSetting
bool SerializeSetting::IsValid() const { return false; }
// The answer is null whatever type is asked for, so a caller has to test the pointer before it
// reads a field of the setting.
SerializeSetting* SerializeSetting::LoadSetting(const std::type_info&) { return nullptr; }
// Separate from the SerializeSetting answer above: a service's setting is judged by this body even
// where the module's own setting is judged by the other.
bool ServiceSetting::IsValid() const { return false; }

// ModuleBase
ModuleBase::ModuleBase() = default;
// By the time this runs, the members of the derived module are already destroyed, among them
// services_ of NotificationsModule and owned_ of RemoteConfigModule. Nothing placed here may call
// into a service.
ModuleBase::~ModuleBase() = default;
// Neither OnInit nor SetStatus is called from here, so calling Init does not by itself reach the
// OnInit that a derived module overrides.
void ModuleBase::Init() {}
// The service comes by reference and is not kept. The modules hold their own services in vectors
// of unique_ptr, so ownership never passes through this call.
void ModuleBase::InjectService(ServiceCore&) {}
// The list is built anew and returned by value, and it stays empty whatever InjectService was
// given. Its elements are plain pointers, which give the caller no ownership.
std::vector<ServiceCore*> ModuleBase::GetServices() const { return {}; }
// The status is a constant, not a stored field: it reads Uninitialized before and after Init, and
// after any SetStatus. InitSucceed agrees with it by answering false.
ModuleStatus ModuleBase::CurrentStatus() const { return ModuleStatus::Uninitialized; }
bool ModuleBase::InitSucceed() const { return false; }
// Each call builds a fresh default Completion, so two callers do not share one result through it.
engine::Completion<InitResult> ModuleBase::InitTask() { return {}; }
void ModuleBase::SetStatus(ModuleStatus) {}

// ServiceCore
ServiceCore::~ServiceCore() = default;
ServiceStatus ServiceCore::CurrentStatus() const { return ServiceStatus::Uninitialized; }
bool ServiceCore::InitSucceed() const { return false; }
// The module argument is not looked at, and the status is not moved: CurrentStatus reads
// Uninitialized after this returns, which agrees with the false given here.
bool ServiceCore::BeginInit(IModule&) { return false; }
void ServiceCore::SetStatus(ServiceStatus) {}
void ServiceCore::DefaultInit() {}

// K
void* K::Resolve(std::type_index) { return nullptr; }
// Settings have a lookup of their own, apart from Resolve. Both return void*, so the compiler
// cannot check the caller's cast: the type cast to must be the one whose type_index was passed. A
// null result stays null through the cast.
void* K::ResolveSetting(std::type_index) { return nullptr; }
bool K::IsInnerDebug() { return false; }
void K::Log(std::string_view, framework::LogLevel) {}

// SyncContextUtil, AsyncExtension
engine::Application* SyncContextUtil::MainThreadSyncContext() { return nullptr; }
// The function is taken by value and destroyed unrun when the call returns. Whatever it captured
// is released then, and a caller that waits for an effect of it gets none.
void SyncContextUtil::ThreadMarshaling(std::function<void()>) {}
// Lets a coroutine co_await an Application pointer directly. The pointer goes into the awaiter as
// it is, including the null that MainThreadSyncContext returns.
base::dispatch::MainThreadSyncContext::Awaiter AsyncExtension::GetAwaiter(engine::Application* context) {
  return {context};
}

// FirebaseUtil
FirebaseUtil& FirebaseUtil::Instance() {
  // A function-local static is built on the first call, and the language makes that safe across
  // threads, so the order in which source files initialize their globals does not matter. The
  // static is the RunLocal wrapper; the FirebaseUtil itself is reached through it on each call.
  static engine::RunLocal<FirebaseUtil> instance;
  return *instance;
}
engine::Completion<InitResult> FirebaseUtil::Init() { return {}; }

// BasePanel
bool BasePanel::Enter() { return false; }
// Like Enter, this returns false without calling its hook, OnExit. The four transitions, the four
// Can... queries and CurrentPanelState give one consistent picture: no move is allowed, none
// happens, and the state remains None.
bool BasePanel::Exit() { return false; }
bool BasePanel::Pause() { return false; }
bool BasePanel::Resume() { return false; }
bool BasePanel::CanEnter() const { return false; }
bool BasePanel::CanExit() const { return false; }
bool BasePanel::CanPause() const { return false; }
bool BasePanel::CanResume() const { return false; }
PanelState BasePanel::CurrentPanelState() const { return PanelState::None; }
// None of the transitions above calls these four hooks, so code placed in them does not run as a
// result of Enter, Exit, Pause or Resume.
void BasePanel::OnEnter() {}
void BasePanel::OnExit() {}
void BasePanel::OnPause() {}
void BasePanel::OnResume() {}

}  // namespace services::framework

namespace services::analysis {

// FormatDecimal, AnalysisExtension
FormatDecimal::FormatDecimal(double, int32_t) {}
// The name and the parameters are views that own nothing. The caller's strings and array need to
// live only for the call, so a body that keeps them for later must copy them first.
void AnalysisExtension::SendEvent(ICondition&, std::string_view, std::span<const EventParameter>) {}
bool AnalysisExtension::PrivacyIsProcessed(IPrivacy&) { return false; }

// UserProfile
bool UserProfile::IsNewInstallUser() { return false; }
// Changes no state: IsNewInstallUser answers false both before and after this call.
void UserProfile::MarkOldUser() {}
int64_t UserProfile::GetFirstInstallTime() { return 0; }
int64_t UserProfile::GetFirstOpenTime() { return 0; }
int64_t UserProfile::GetLastUpdateTime() { return 0; }
// The value here is -1, whereas the times above give 0. Android version codes are positive, so a
// negative one cannot be a real version. A plain comparison such as code < 120 is true for -1, so
// a caller should test for a negative value first.
int32_t UserProfile::GetFirstInstallVersionCode() { return -1; }
std::string UserProfile::GetFirstInstallVersionName() { return {}; }

}  // namespace services::analysis

namespace services {

// AnalysisUtil
AnalysisUtil& AnalysisUtil::Instance() {
  // The same first-call construction as in FirebaseUtil::Instance. Callers receive a reference and
  // must not delete it.
  static engine::RunLocal<AnalysisUtil> instance;
  return *instance;
}
void AnalysisUtil::SendEvent(std::string_view, std::span<const EventParameter>) {}
// The bool sits before the parameters, which keeps this overload apart from the one above: a span
// does not convert to bool, nor a bool to a span.
void AnalysisUtil::SendEvent(std::string_view, bool, std::span<const EventParameter>) {}
void AnalysisUtil::SetUserProperty(std::string_view, std::string_view) {}
void AnalysisUtil::SendCrashlytics(std::string_view) {}
// The braces fix the value as a 64-bit integer, where a bare 0 would be an int. The parameter's
// value type is therefore chosen by this expression.
EventParameter AnalysisUtil::GetLevel() { return {"rid", int64_t{0}}; }
EventParameter AnalysisUtil::GetNpairsleft() { return {"npairsleft", int64_t{0}}; }
// Typed as text, unlike the two integer parameters above, so code that reads the value must expect
// a string here.
EventParameter AnalysisUtil::GetNetStatus() { return {"net_status", std::string()}; }
std::pair<std::string, std::string> AnalysisUtil::GetGameModel() { return {}; }
std::pair<std::string, std::string> AnalysisUtil::GetCurrentGameModel() { return {}; }
// Both arguments have the same type, so swapping them compiles without a word. The result is empty
// however many names are passed; walk the returned vector and do not index it by the positions of
// the input.
std::vector<EventParameter> AnalysisUtil::GetParameters(std::span<const std::string>, std::span<const std::string>) {
  return {};
}
void AnalysisUtil::send_game_play(std::string_view, int32_t, std::string_view, std::string_view, int32_t, int32_t,
                                  int32_t) {}
// The call ends in a run of eight int32_t values that only their position tells apart. The
// compiler accepts them in any order, so check each call against the declaration when one is added
// or moved.
void AnalysisUtil::send_game_over_pv(int32_t, int32_t, std::string_view, int32_t, std::string_view, std::string_view,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
// The second argument is the only 64-bit one. A 64-bit value passed one place off narrows
// silently: 3000000000 arrives in an int32_t as -1294967296.
void AnalysisUtil::send_game_win_pv(int32_t, int64_t, int32_t, std::string_view, int32_t, int32_t, int32_t, int32_t,
                                    int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t) {}
void AnalysisUtil::send_game_start_pv(int32_t, std::string_view, std::string_view) {}
void AnalysisUtil::send_game_win_next(int32_t) {}
void AnalysisUtil::send_game_over_restart(int32_t) {}
// The three progress methods keep no state, so nothing here stops one from being sent twice in a
// level; that is up to the caller.
void AnalysisUtil::send_game_progress25(int32_t, int32_t) {}
void AnalysisUtil::send_game_progress50(int32_t, int32_t) {}
void AnalysisUtil::send_game_progress75(int32_t, int32_t) {}
void AnalysisUtil::send_game_treasurebox_pv(int32_t) {}
void AnalysisUtil::send_game_treasurebox_receive(int32_t) {}
void AnalysisUtil::Send_game_win_reward_btn_click(int32_t) {}
void AnalysisUtil::send_game_match_success(std::string_view, int32_t, std::string_view, std::string_view, int32_t) {}
void AnalysisUtil::send_game_match_miss(std::string_view, int32_t, std::string_view, std::string_view, int32_t) {}
void AnalysisUtil::send_game_match_repeat(int32_t, std::string_view, int32_t) {}
void AnalysisUtil::send_game_mismatch(int32_t) {}
void AnalysisUtil::send_game_autohint(int32_t) {}
void AnalysisUtil::send_game_autohint_match(int32_t) {}
void AnalysisUtil::SendWrongMove(data::GuideConfig::ErrorGuideType, int32_t) {}
void AnalysisUtil::send_game_timesUp_pv(int32_t) {}
void AnalysisUtil::send_game_bombExp_pv(int32_t) {}
void AnalysisUtil::send_game_failed_pv(int32_t) {}
void AnalysisUtil::send_game_skip(int32_t, std::string_view) {}
void AnalysisUtil::send_game_resurrection(int32_t, std::string_view, std::string_view) {}
void AnalysisUtil::send_game_add_time(int32_t) {}
void AnalysisUtil::send_game_stopmenu(int32_t) {}
void AnalysisUtil::send_game_stopmenu_btncontinue(int32_t) {}
void AnalysisUtil::send_game_stopmenu_btnrestart(int32_t) {}
void AnalysisUtil::send_game_stopmenu_btnhome(int32_t) {}
void AnalysisUtil::send_game_stopmenu_btnclose(int32_t) {}
void AnalysisUtil::send_game_stopmenu_btnhow(int32_t) {}
void AnalysisUtil::send_game_stopmenu_btntime(int32_t) {}
// An int32_t and a bool convert to each other silently, so swapped arguments still compile: (true,
// 5) arrives as 1 and true. The same holds for the sound and vibrate methods, and for their
// settings counterparts further down.
void AnalysisUtil::send_game_stopmenu_btnmusic(int32_t, bool) {}
void AnalysisUtil::send_game_stopmenu_btnsound(int32_t, bool) {}
void AnalysisUtil::send_game_stopmenu_btnvibrate(int32_t, bool) {}
void AnalysisUtil::send_zoomin_clcik() {}
void AnalysisUtil::send_switchposition_click() {}
void AnalysisUtil::send_removebomb_click() {}
void AnalysisUtil::send_gamecloth_click() {}
void AnalysisUtil::send_rocket_click() {}
void AnalysisUtil::send_next_click() {}
void AnalysisUtil::Send_tools_click_for_free(std::string_view, int32_t) {}
void AnalysisUtil::SendToolsUse(std::string_view, int32_t, int32_t, int32_t, int32_t) {}
void AnalysisUtil::send_guide_tutorial_start() {}
void AnalysisUtil::Send_tutorial_begin() {}
void AnalysisUtil::send_guide_tutorial_step(int32_t) {}
void AnalysisUtil::send_guide_tutorial_skip(int32_t) {}
void AnalysisUtil::Send_tutorial_complete() {}
void AnalysisUtil::send_guide_gametimer() {}
void AnalysisUtil::send_guide_zoomin() {}
void AnalysisUtil::send_guide_switchposition() {}
void AnalysisUtil::send_guide_removebomb() {}
void AnalysisUtil::SendUnlimitedDialogPv(std::string_view, int32_t, int32_t, int32_t) {}
void AnalysisUtil::SendUnlimitedDialogClose(std::string_view, int32_t) {}
void AnalysisUtil::SendUnlimitedClick(std::string_view, int32_t, int32_t, int32_t) {}
void AnalysisUtil::SendGetUnlimited(std::string_view, int32_t) {}
void AnalysisUtil::SendUnlimitedButtonPv(int32_t, int32_t) {}
void AnalysisUtil::SendFailUnlimitedClick(std::string_view, int32_t) {}
void AnalysisUtil::send_app_open() {}
void AnalysisUtil::send_app_privacy() {}
void AnalysisUtil::send_app_focus() {}
void AnalysisUtil::send_app_unfocus() {}
void AnalysisUtil::send_home_resume() {}
void AnalysisUtil::Send_loading_pv() {}
void AnalysisUtil::Send_loading_end() {}
void AnalysisUtil::Send_Remote_Fetch(float) {}
void AnalysisUtil::send_home_pv(int32_t) {}
void AnalysisUtil::send_home_btnplay(int32_t) {}
void AnalysisUtil::send_home_btnsettings(int32_t) {}
void AnalysisUtil::Send_home_chapter_click() {}
void AnalysisUtil::send_settings_btnmusic(int32_t, bool) {}
void AnalysisUtil::send_settings_btnsound(int32_t, bool) {}
void AnalysisUtil::send_settings_btnvibrate(int32_t, bool) {}
void AnalysisUtil::send_settings_btncontactus(int32_t) {}
void AnalysisUtil::send_settings_btnguide(int32_t) {}
void AnalysisUtil::send_quit_btnoption(std::string_view) {}
void AnalysisUtil::send_quit_btnclose() {}
void AnalysisUtil::Send_level_page_pv(int32_t) {}
void AnalysisUtil::Send_levelchoice_from_level_page(int32_t) {}
void AnalysisUtil::Send_worldtrip_Relocate(int32_t) {}
void AnalysisUtil::Send_worldtrip_pv(int32_t) {}
void AnalysisUtil::Send_level_select_pv(int32_t, int32_t) {}
void AnalysisUtil::Send_level_select_play(int32_t, int32_t) {}
void AnalysisUtil::Send_worldtrip_landmark_complete(int32_t) {}
void AnalysisUtil::Send_worldtrip_city_complete(int32_t) {}
void AnalysisUtil::Send_worldTrip_game_play(std::string_view, int32_t) {}
void AnalysisUtil::Send_theme_pv(std::string_view, int32_t) {}
void AnalysisUtil::Send_bg_apply(int32_t) {}
void AnalysisUtil::Send_tiles_click(std::string_view, int32_t) {}
void AnalysisUtil::SendTileUnlock(std::string_view, std::string_view, UnlockTileFrom) {}
// The origin has its own enum type here, different from the one SendTileUnlock takes, so an unlock
// origin cannot be passed by mistake. The two texts before it have no such protection.
void AnalysisUtil::SendTileTurnOff(std::string_view, std::string_view, TurnOffTileFrom) {}
void AnalysisUtil::Send_things_unlock_pv(std::string_view, int32_t) {}
void AnalysisUtil::Send_things_unlock_success(std::string_view, int32_t) {}
void AnalysisUtil::Send_theme_unlock_click(int32_t) {}
void AnalysisUtil::Send_tile_unlock_click(int32_t) {}
void AnalysisUtil::Send_milestone_pv(std::string_view, int32_t, int32_t) {}
void AnalysisUtil::Send_milestone_claim(int32_t, int32_t, int32_t, std::string_view) {}
void AnalysisUtil::Send_milestone_unlock(int32_t, int32_t, int32_t) {}
void AnalysisUtil::Send_milestone_up() {}
void AnalysisUtil::Send_milestone_down() {}
void AnalysisUtil::Send_milestone_back() {}
void AnalysisUtil::SendCoinGet(int32_t, std::string_view, int32_t) {}
// The parameter list is the same as that of SendCoinGet, so whether coins were gained or spent is
// told only by which method is called.
void AnalysisUtil::SendCoinCost(int32_t, std::string_view, int32_t) {}
void AnalysisUtil::Send_all_coins(int32_t) {}
void AnalysisUtil::SendToolsGet(std::string_view, int32_t, int32_t, std::string_view) {}
// Three texts in a row: only their order tells them apart.
void AnalysisUtil::SendBuyProp(std::string_view, std::string_view, std::string_view) {}
void AnalysisUtil::Send_shop_pv(std::string_view, int32_t) {}
void AnalysisUtil::Send_bonus_pv(std::string_view) {}
void AnalysisUtil::Send_store_item_click(std::string_view) {}
void AnalysisUtil::Send_removeads_pv(std::string_view) {}
void AnalysisUtil::Send_starterbundle_pv(std::string_view) {}
void AnalysisUtil::Send_shop_gold_item_click(std::string_view) {}
void AnalysisUtil::Send_freecion_pv(std::string_view) {}
void AnalysisUtil::Send_rate_popup_pv() {}
void AnalysisUtil::Send_rate_popup_click(int32_t) {}
void AnalysisUtil::Send_rate_submit_click() {}
void AnalysisUtil::Send_next_rate_click() {}
void AnalysisUtil::Send_ZenMode_pv() {}
void AnalysisUtil::Send_ZenMode_Switch(bool) {}
void AnalysisUtil::SendDcUnlock() {}
// A year_month_day is a bare calendar date with no time zone, so the caller must settle which day
// it is beforehand. The type can also hold a date that does not exist, such as 30 February; its
// ok() tells.
void AnalysisUtil::SendDcMainPv(std::chrono::year_month_day, bool, int32_t, int32_t, int32_t, int32_t) {}
void AnalysisUtil::SendDcHelpPv(int32_t) {}
void AnalysisUtil::SendDcBookPv(int32_t, int32_t, int32_t) {}
void AnalysisUtil::SendDcGameStart(std::chrono::year_month_day, int32_t) {}
void AnalysisUtil::SendDcGameWin(std::chrono::year_month_day, int32_t) {}
void AnalysisUtil::SendPlantUnlock(std::chrono::year_month_day, int32_t, int32_t) {}
void AnalysisUtil::SendDcBookItemClick(int32_t) {}
void AnalysisUtil::Send_daily_pv(int32_t) {}
void AnalysisUtil::Send_daily_claim(int32_t) {}
void AnalysisUtil::Send_daily_claimDouble(int32_t) {}
void AnalysisUtil::Send_event_button_click() {}
void AnalysisUtil::Send_event_send_game_start_pv(int32_t, std::string_view) {}
void AnalysisUtil::Send_event_popup_pv(std::string_view) {}
void AnalysisUtil::Send_event_popup_click(std::string_view) {}
void AnalysisUtil::Send_event_bonus_claim(std::string_view, int32_t) {}
void AnalysisUtil::Send_event_bonus_active(int32_t) {}
void AnalysisUtil::Send_event_finalchest_active() {}
void AnalysisUtil::Send_event_finalchest_claim() {}
void AnalysisUtil::Send_event_icon_click() {}

// RemoteConfigUtil
bool RemoteConfigUtil::FetchEnd() { return false; }
// Does not affect FetchEnd, which answers false before and after, so a loop that waits for it to
// turn true would not end.
void RemoteConfigUtil::Start() {}
void RemoteConfigUtil::Destroy() {}
// The co_return is what makes this a coroutine. Without it the body would run off the end of a
// function that must return a Task, which is undefined behaviour. It awaits nothing, and FetchEnd
// still answers false once it has finished.
engine::Task<> RemoteConfigUtil::Fetch() { co_return; }

// FeedBack
void FeedBack::OnContactUs(int32_t, std::string_view) {}
std::string FeedBack::Experions(int32_t) { return {}; }
std::string FeedBack::GetExpGroup() { return {}; }
std::string FeedBack::GetAllExpGroupDistribution() { return {}; }
// This and GetExpstring return void in spite of their names, so a caller receives no value from
// them.
void FeedBack::GetGameRemote() {}
void FeedBack::GetExpstring() {}

// GameAnalysisHandler
void GameAnalysisHandler::OnStart() {}

// AdRevenueCondition
RevenueCondition AdRevenueCondition::Parse(const data::Cells&) { return {}; }

}  // namespace services
