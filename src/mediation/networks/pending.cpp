// Temporary bodies of the ad formats and networks, until they are built beside this file: inert answers that let
// the mediation core link and run (no network initialises, consent is not required, nothing is reported).
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/ads_log.h"
#include "mediation/networks/analytics.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/networks/request_transformer.h"
#include "mediation/networks/sessions.h"
#include "mediation/threading.h"

namespace mediation {

BridgePtr NewAndroidAdClientBridge(const std::string&, const std::string&, std::weak_ptr<IAdMappingCallback>) {
  throw std::runtime_error("the Java-side ad client bridge is not built yet");
}
BridgePtr NewEditorBannerAdClientBridge(std::weak_ptr<BaseAdClient>) {
  throw std::runtime_error("the simulated banner bridge is not built yet");
}
BridgePtr NewEditorFullScreenAdClientBridge(std::weak_ptr<BaseAdClient>) {
  throw std::runtime_error("the simulated full-screen bridge is not built yet");
}

namespace {
[[noreturn]] void NotBuilt(const char* what) { throw std::runtime_error(std::string(what) + " is not built yet"); }
}  // namespace

PlatformClientPtr NewApplovinClient() { NotBuilt("the AppLovin client"); }
PlatformClientPtr NewGoogleAdsClient() { NotBuilt("the Google client"); }
PlatformClientPtr NewFaceBookClient() { NotBuilt("the Meta client"); }
PlatformClientPtr NewAdxClient() { NotBuilt("the ADX client"); }
PlatformClientPtr NewAmazonClient() { NotBuilt("the APS client"); }

TransformerPtr NewBannerRequestTransformer(std::shared_ptr<BannerRequestParameter>) {
  NotBuilt("the banner request transformer");
}
TransformerPtr NewFullScreenRequestTransformer(RequestParamPtr) { NotBuilt("the full-screen request transformer"); }

namespace {
// Starts the logic, passes its single ads on and hands its result over; the winner is told it won and a
// full-screen one marked as the result.
class PendingFullScreenSession final : public IFullScreenSession,
                                       public std::enable_shared_from_this<PendingFullScreenSession> {
 public:
  explicit PendingFullScreenSession(LogicPtr logic) : logic_(std::move(logic)) {
    logic_->OnSingleLoadedEvent().Add(engine::Owner(lifetime_), [this](AdPtr ad) { single_.Invoke(ad); });
    logic_->OnResultEvent().Add(engine::Owner(lifetime_), [this](SessionResult result) {
      auto keep = ReleaseRunning(this);
      waiting_ = false;
      if (result.Success() && result.GetResult()) {
        result.GetResult()->NotifyWin();
        result.GetResult()->SetDispatchSource(DispatchSource::Result);
      }
      callback_.Invoke(result);
    });
  }
  Action<AdPtr>& OnSingleLoadedEvent() override { return single_; }
  Action<SessionResult>& OnSessionCallback() override { return callback_; }
  void Open() override {
    HoldWhileRunning(shared_from_this());
    waiting_ = true;
    logic_->Start();
  }
  void Close() override {
    waiting_ = false;
    logic_->Stop();
  }
  void PopOptimalAdNow() override { Close(); }
  bool Waiting() override { return waiting_; }

 private:
  LogicPtr logic_;
  bool waiting_ = false;
  Action<AdPtr> single_;
  Action<SessionResult> callback_;
  engine::Lifetime lifetime_;
};

class PendingBannerSession final : public IBannerSession, public std::enable_shared_from_this<PendingBannerSession> {
 public:
  explicit PendingBannerSession(LogicPtr logic) : logic_(std::move(logic)) {
    logic_->OnResultEvent().Add(engine::Owner(lifetime_), [this](SessionResult result) {
      auto keep = ReleaseRunning(this);
      if (result.Success() && result.GetResult()) result.GetResult()->NotifyWin();
      callback_.Invoke(result);
    });
  }
  Action<AdPtr>& OnSingleLoadedEvent() override { return single_; }
  Action<SessionResult>& OnSessionCallback() override { return callback_; }
  void Open() override {
    HoldWhileRunning(shared_from_this());
    logic_->Start();
  }
  void Close() override { logic_->Stop(); }

 private:
  LogicPtr logic_;
  Action<AdPtr> single_;
  Action<SessionResult> callback_;
  engine::Lifetime lifetime_;
};
}  // namespace

std::shared_ptr<IFullScreenSession> NewFullScreenSession(LogicPtr logic) {
  return std::make_shared<PendingFullScreenSession>(std::move(logic));
}
std::shared_ptr<IBannerSession> NewBannerSession(LogicPtr logic) {
  return std::make_shared<PendingBannerSession>(std::move(logic));
}

void PluginManagerHelper::Initialize(bool, bool, std::shared_ptr<InitializedCallback> initializedCallback) {
  if (initializedCallback) initializedCallback->OnInitialized(true);
}
bool PluginManagerHelper::AdaptiveBanner() { return false; }
void PluginManagerHelper::SetAdaptiveBanner(bool) {}
int32_t PluginManagerHelper::GetAdaptiveBannerHeightInPx() { return 0; }
void PluginManagerHelper::SetVerticalMargins(const ADSize&, int32_t, int32_t) {}
int64_t PluginManagerHelper::GetAppResumedTime() { return 0; }
void PluginManagerHelper::SetApplovinPlacementIds(const std::vector<MediationController>&) {}

std::string AppInfo::GetDeviceVersionName() { return ""; }
int32_t AppInfo::GetDeviceVersionCode() { return 0; }
int32_t AppInfo::GetAppVersionCode() { return 0; }
std::string AppInfo::GetDeviceBrand() { return ""; }
std::string AppInfo::GetDeviceModel() { return ""; }
std::string AppInfo::GetDeviceId() { return ""; }
std::string AppInfo::GetAdID() { return ""; }
std::string AppInfo::GetFirebaseID() { return ""; }
std::string AppInfo::GetFirebaseDeviceID() { return ""; }
int64_t AppInfo::GetAppFirstInstallTime() { return 0; }
int64_t AppInfo::GetAppLastUpdateTime() { return 0; }

// Until the analytics proxy exists, an event is written to the log, where it can be read.
void MediationAnalysisModule::SendEvent(const std::string& eventName, EventParams parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) std::visit([&, &k = key](const auto& v) { params[k] = v; }, value);
  engine::Log(engine::LogLevel::Info, "MediationEvents", eventName + " " + params.dump());
}
void MediationAnalyticApi::Proxy() {}
void MediationAnalyticApi::CallLoadAdEventSingle(ADStyle) {}
void MediationAnalyticApi::CallFullScreenTriggerEvent(const std::string&, bool, ADStyle, const std::string&,
                                                      const std::string&, const FullScreenAdPtr&,
                                                      const std::shared_ptr<ExtraLocalParams>&) {}
void MediationAnalyticApi::CallShowBanner(const BannerAdPtr&) {}
void MediationAnalyticApi::CallShowBannerEveryTime(const BannerAdPtr&) {}
void FocusAnalysisUtils::SendEventWhenFocusAfterShowAd(const FullScreenAdPtr&) {}

struct AdsLogEventHandler::State {};
AdsLogEventHandler::AdsLogEventHandler(RequestParamPtr) : state_(std::make_unique<State>()) {}
AdsLogEventHandler::~AdsLogEventHandler() = default;
void AdsLogEventHandler::SetCsConf(const CsConfProvider::Conf&) {}
void AdsLogEventHandler::BeforeGroupRequestListStart(const std::vector<std::shared_ptr<BasicGroupRequest>>&) {}

bool UmpController::CanRequestAds() { return true; }
std::string UmpController::ConsentStatus() { return "NotRequired"; }
bool UmpController::PrivacyOptionsRequired() { return false; }
void UmpController::GatherConsent(bool, std::function<void(std::optional<FormError>)> onComplete) {
  if (onComplete) onComplete(std::nullopt);
}
void UmpController::ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onComplete) {
  if (onComplete) onComplete(std::nullopt);
}

}  // namespace mediation
