// Temporary bodies of the ad networks, until they are built beside this file: inert answers that let the mediation
// core link and run (no network initialises, no client bridge exists, nothing is reported).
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

}  // namespace mediation
