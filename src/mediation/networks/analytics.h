// Ad analytics as the mediation core calls it: the proxy of the load API that reports every load, the single-load
// and trigger events of the loaders, the show tracking of banners, the focus event after a show, and the one sender
// of the layer's own events. Events are named after the ad style and the action ("reward_ad_impression") and carry
// the request's and the ad's common parameters; they reach the framework's analytics, Firebase only.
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
class ExtraParams;
struct AdValue;
using AdValuePtr = std::shared_ptr<AdValue>;
using ExtraParamsPtr = std::shared_ptr<const ExtraParams>;

// One analytics parameter of the mediation's events: an integer, a number or a text.
using EventValue = std::variant<int64_t, double, std::string>;
using EventParams = std::vector<std::pair<std::string, EventValue>>;

struct MediationAnalysisModule {
  // Returns at once (from any thread); the event is sent on the main thread. Without the framework's analytics the
  // event is dropped; a failing send is logged "Analytic error:".
  static void SendEvent(const std::string& eventName, EventParams parameters);
  static void SendEvent(const std::string& eventName, bool isSensitivity, EventParams parameters);
};

// Turns each report into its event; keeps the last request, trigger and impression time per style.
class AnalyticsEventHandler {
 public:
  // The style's name, "_ad_" and the action; a rewarded display failure is "reward_ad_display_faile". Throws
  // "The style [...] is not support." for a style without a name.
  static std::string GenerateEventName(ADStyle adStyle, const std::string& action);
  // The revenue of a Meta bid from its neighbours' values (-1 where there is none) and its configured eCPM.
  static double EstimateMetaRevenue(double higher, double lower, double ecpm);

  void OnLoadAdSingle(ADStyle adStyle);
  void OnAdRequest(const RequestParamPtr& reqParam);
  void OnAdLoaded(const AdPtr& ad, int64_t costTime);
  void OnAdLoadFailed(const RequestParamPtr& reqParam, int64_t costTime, const ErrorPtr& errorClient);
  void OnFullScreenTrigger(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                           const std::string& triggerScene, const std::string& unitId, const AdPtr& ad,
                           const std::shared_ptr<ExtraLocalParams>& extraLocalParams);
  void OnAdShow(const AdPtr& ad);
  void OnAdDisplayFailed(const AdPtr& ad, const ErrorPtr& errorClient);
  void OnAdImpression(const AdPtr& ad);
  void OnAdClick(const AdPtr& ad);
  void OnAdPaid(const AdPtr& ad, const AdValuePtr& adValue, const ExtraParamsPtr& extraParams);
  void OnRewardOver(const AdPtr& ad, bool hadGotReward);
  void OnAdClose(const AdPtr& ad);

 private:
  // Appends the common parameters and sends.
  static void Send(const std::string& eventName, EventParams params, const RequestParameter* reqParam,
                   const IMediationAd* ad);
  void OnBiAdEvent(const AdPtr& ad, bool impression);
};

struct MediationAnalyticApi {
  // Installs the analytics proxy as the facade's API delegate.
  static void Proxy();
  static AnalyticsEventHandler& Handler();
  static void CallLoadAdEventSingle(ADStyle adStyle);
  static void CallFullScreenTriggerEvent(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                         const std::string& triggerScene, const std::string& unitId,
                                         const FullScreenAdPtr& ad,
                                         const std::shared_ptr<ExtraLocalParams>& extraLocalParams);
  // A banner ad's first show call, and every one.
  static void CallShowBanner(const BannerAdPtr& ad);
  static void CallShowBannerEveryTime(const BannerAdPtr& ad);
  // Reports the ad's show, impression, click, revenue, failure and close from its first show call on.
  static void TrackAdBehaviorOnCallShow(const AdPtr& ad);
  static void LogAdBehaviorOnCallShow(const AdPtr& ad);
};

struct FocusAnalysisUtils {
  static void SendEventWhenFocusAfterShowAd(const FullScreenAdPtr& fullScreenAd);
};

}  // namespace mediation
