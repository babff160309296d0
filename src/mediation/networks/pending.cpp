// Temporary bodies of the ad networks, until they are built beside this file: inert answers that let the mediation
// core link and run (no network initialises, no client bridge exists, nothing is reported).
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/request_transformer.h"
#include "mediation/networks/sessions.h"
#include "mediation/threading.h"

namespace mediation {

BridgePtr NewEditorBannerAdClientBridge(std::weak_ptr<BaseAdClient>) {
  throw std::runtime_error("the simulated banner bridge is not built yet");
}
BridgePtr NewEditorFullScreenAdClientBridge(std::weak_ptr<BaseAdClient>) {
  throw std::runtime_error("the simulated full-screen bridge is not built yet");
}

}  // namespace mediation
