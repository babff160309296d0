// Bidding win-rate optimisation of CS V10 and V11 loads with Facebook units: every Facebook creative is held back
// after its bid, and only the best bid downloads, once it beats the Admob and AppLovin ads of the same load.
// Three time spans from the start of the load tighten the wait. One extension of the load's LogicExt.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_objects.h"

namespace mediation {

class BiddingWinRateOptimization final : public ILogicExt,
                                         public std::enable_shared_from_this<BiddingWinRateOptimization> {
 public:
  enum class TimeSpan : int32_t { TIME_SPAN_0_3 = 0, TIME_SPAN_3_7 = 1, TIME_SPAN_7_MAX = 2 };

  // Starts the time-span routine on the mediation's host.
  static std::shared_ptr<BiddingWinRateOptimization> Create(const BaseLogic& logic);
  explicit BiddingWinRateOptimization(const BaseLogic& logic);

  void OnSingleAdRequest(const RequestPtr& request) override;
  void OnSingleAdBiddingSuccess(const AdPtr& ad) override;
  void OnSingleAdBiddingFailure(const RequestPtr& request, const ErrorPtr& error) override;
  void OnSingleAdLoaded(const AdPtr& ad) override;
  void OnSingleAdFailToLoad(const RequestPtr& request, const ErrorPtr& error) override;

  void TryNotifyWhetherToLoadAdCreative();
  TimeSpan CurrentTimeSpan() const { return timeSpan_; }

  static bool IsBiddingPlatform(const AdParameter& unit) { return unit.GetPlatform() == Platform::Facebook; }
  static bool IsComparedPlatform(const AdParameter& unit) {
    return unit.GetPlatform() == Platform::Admob || unit.GetPlatform() == Platform::Applovin;
  }

 private:
  struct BiddingAdDelegate {
    AdPtr MediationAd;
    bool notified = false;
  };
  static engine::Task<> RunTimeSpans(std::shared_ptr<BiddingWinRateOptimization> self);
  static void TryNotifyLoadAdCreative(BiddingAdDelegate& bid, RequestFacebookCreativeReason reason);
  static void TryNotifyNotLoadAdCreative(BiddingAdDelegate& bid);

  RequestParamPtr reqParam_;
  TimeSpan timeSpan_ = TimeSpan::TIME_SPAN_0_3;
  std::vector<BiddingAdDelegate> successBiddingAds_;
  int32_t biddingCount_ = 0;
  std::vector<AdPtr> successComparedAds_;
  std::vector<AdParamPtr> requestingCompared_;
};

}  // namespace mediation
