// Ad analytics as the mediation core calls it: the proxy of the load API that reports every load, the single-load
// and trigger events of the loaders, the focus event after a show, and the one sender of the layer's own events.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "mediation/core.h"
#include "mediation/types.h"

namespace mediation {

class ExtraLocalParams;

// One analytics parameter of the mediation's events: an integer, a number or a text.
using EventValue = std::variant<int64_t, double, std::string>;
using EventParams = std::vector<std::pair<std::string, EventValue>>;

struct MediationAnalysisModule {
  // Returns at once; the event is sent on the main thread.
  static void SendEvent(const std::string& eventName, EventParams parameters);
};

struct MediationAnalyticApi {
  // Installs the analytics proxy as the facade's API delegate.
  static void Proxy();
  static void CallLoadAdEventSingle(ADStyle adStyle);
  static void CallFullScreenTriggerEvent(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                         const std::string& triggerScene, const std::string& unitId,
                                         const FullScreenAdPtr& ad,
                                         const std::shared_ptr<ExtraLocalParams>& extraLocalParams);
  // A banner ad's first show call, and every show call.
  static void CallShowBanner(const BannerAdPtr& ad);
  static void CallShowBannerEveryTime(const BannerAdPtr& ad);
};

struct FocusAnalysisUtils {
  static void SendEventWhenFocusAfterShowAd(const FullScreenAdPtr& fullScreenAd);
};

}  // namespace mediation
