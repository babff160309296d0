// The application connector of global_connector.h.
#include "shell/global_connector.h"

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/advertising_events.h"
#include "mediation/game/revenue_util.h"
#include "progression/world_trip.h"
#include "purchasing/iap_util.h"
#include "services/analysis_util.h"
#include "services/remote_config_util.h"
#include "shell/ui_manager.h"

namespace shell {

namespace {
// Builds the storage, remote config, revenue and advertising helpers once for the registered
// connector, starts them, and tears them down at the end. Awake creates the objects and OnStart
// runs them, so the accessors throw until Awake has passed. Focus loss and quitting both go
// through SaveAll. The interstitial checks compare the application clock with marks that the
// OnReset methods move, and WaitToDo runs delayed actions as routines of this component.
constexpr std::chrono::seconds kReEnterInterval{60};

// The action is taken by value, so the coroutine's frame owns it for the whole wait and the
// caller's copy may go at once.
engine::Task<> RunAfter(float seconds, std::function<void()> action) {
  co_await engine::RealSeconds(seconds);
  if (action) action();
}
}  // namespace

GlobalConnector::GlobalConnector() {
  // One reading serves all four marks, so the re-enter interval counts from construction until the
  // first reset.
  const auto now = Now();
  reEnterOldTime_ = reEnterNowTime_ = interOldTime_ = interNowTime_ = now;
}

GlobalConnector::~GlobalConnector() = default;

GlobalConnector::Clock::time_point GlobalConnector::Now() const { return engine::Application::Current().Now(); }

data::LocalStorageUtil& GlobalConnector::LocalStorageUtil() {
  if (!localStorage_) throw std::logic_error("the application connector has not woken yet");
  return *localStorage_;
}

data::LocalConfigUtil& GlobalConnector::LocalConfigUtil() {
  if (!localConfig_) throw std::logic_error("the application connector has not woken yet");
  return *localConfig_;
}

void GlobalConnector::Awake() {
  SceneSingleton::Awake();
  if (Instance() != this) return;  // a later copy removes itself
  // Only the registered connector owns the storage: a second one would take over its Current slot.
  revenueUtil_ = std::make_unique<mediation::RevenueUtil>();
  advertisingEvents_ = std::make_unique<mediation::AdvertisingEvents>();
  remoteConfigUtil_ = std::make_unique<services::RemoteConfigUtil>();
  localConfig_ = std::make_unique<data::LocalConfigUtil>();
  localStorage_ = std::make_unique<data::LocalStorageUtil>();
  // Runs last, once the storage and config objects above exist.
  progression::WorldTripSaveSystem::Instance().EnterCheck();
}

void GlobalConnector::OnStart() {
  // One pointer is all the desktop delivers, so multi-touch is off already.
  started_ = true;
  remoteConfigUtil_->Start();
  localStorage_->Init();
  // The fetch is started as a routine and not awaited, so the Save below does not wait for its
  // result.
  Start(remoteConfigUtil_->Fetch());
  localStorage_->Save();
  revenueUtil_->Start();
  advertisingEvents_->Start();
  purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Add(
      this,
      [this](const void*, const purchasing::PurchaseEndEventArgs& e) { OnPurchaseEnd(e.IsSucceed, e.ProductId); });
}

void GlobalConnector::OnDestroy() {
  // The helpers exist only on the connector that got through Awake, so one that never started must
  // not reach the pointers below.
  if (!started_) return;
  revenueUtil_->Destroy();
  remoteConfigUtil_->Destroy();
  advertisingEvents_->Destroy();
}

void GlobalConnector::SaveAll() {
  // A record that cannot be written must not keep the others from being written.
  try {
    data::PlayerConfig::GuideConfigStorage().Save();
  } catch (const std::exception& e) {
    engine::LogError("LocalStorage", "GuideConfig was not saved: {}", e.what());
  }
  if (localStorage_) localStorage_->Save();
}

void GlobalConnector::OnApplicationFocus(bool focused) {
  const float scale = engine::Application::Current().Time().timeScale;
  if (focused) {
    base::logging::LogUtils::AppLog(fmt::format("Focus In, current time scale is [{}]", scale));
    services::AnalysisUtil::Instance().send_app_focus();
    return;
  }
  // Losing focus also saves, since the player may not come back; gaining it only logs and reports.
  base::logging::LogUtils::AppLog(fmt::format("Focus Out, current time scale is [{}]", scale));
  services::AnalysisUtil::Instance().send_app_unfocus();
  SaveAll();
}

void GlobalConnector::OnApplicationQuit() { SaveAll(); }

void GlobalConnector::OnPurchaseEnd(bool succeeded, const std::string& productId) {
  UIManager::Instance().ShowPurchaseEnd(succeeded);
  // The experiment decides which product counts as the starter bundle: in group A "novice_bundle"
  // sets the flag and "pack_beginner" does not, and outside it the reverse.
  if (experiments::Exp5Manager::Instance().IsExpA()) {
    if (succeeded && productId == "novice_bundle") data::PlayerConfig::Set(data::Flag::StarterBundleBought, true);
  } else if (succeeded && productId == "pack_beginner") {
    data::PlayerConfig::Set(data::Flag::StarterBundleBought, true);
    data::GameInstance::Instance().ConvertDateTimeToLong(Now());
  }
  // Cleared for every purchase result, failed ones included.
  data::PlayerConfig::Run().CanNotShowReEnterPurchase = false;
}

bool GlobalConnector::CanPlayReEnterInterstitialAD() {
  reEnterNowTime_ = Now();
  // Strictly more than the interval: with the mark at 100 s, a check at 160 s is refused and one
  // at 161 s passes. Passing does not move the mark; OnResetReEnterAD does.
  return reEnterNowTime_ - reEnterOldTime_ > kReEnterInterval;
}

void GlobalConnector::OnResetReEnterAD() { reEnterOldTime_ = Now(); }

bool GlobalConnector::CanPlayInterPauseAD() {
  // The first call answers true without looking at the clock and uses up the flag, so asking has a
  // side effect.
  if (isFirstInter_) {
    isFirstInter_ = false;
    return true;
  }
  interNowTime_ = Now();
  return interNowTime_ - interOldTime_ > Clock::duration::zero();
}

void GlobalConnector::OnResetInterAD() { interOldTime_ = Now(); }

engine::Routine GlobalConnector::WaitToDo(std::function<void()> action, float delay) {
  return Start(RunAfter(delay, std::move(action)));
}

}  // namespace shell
