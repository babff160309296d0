// Temporary bodies of the ad networks, until they are built beside this file: inert answers that let the mediation
// core link and run (no network initialises, no client bridge exists, nothing is reported).
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/platform_client.h"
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


}  // namespace mediation
