// Bidding win-rate optimisation: Facebook creatives held back after their bids and released one a load.
#include "mediation/win_rate.h"

#include <fmt/format.h>

#include <algorithm>

#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/ad_client.h"
#include "mediation/request.h"

namespace mediation {

// The routine gets its own reference, so dropping the returned pointer does not destroy the object
// under a pending wait.
std::shared_ptr<BiddingWinRateOptimization> BiddingWinRateOptimization::Create(const BaseLogic& logic) {
  auto made = std::make_shared<BiddingWinRateOptimization>(logic);
  engine::Start(engine::Owner(MediationBehavior::Instance()), RunTimeSpans(made));
  return made;
}

// Takes both tallies from the full unit list up front: Facebook units that may still bid, and
// Admob or AppLovin units still without an answer.
BiddingWinRateOptimization::BiddingWinRateOptimization(const BaseLogic& logic) : reqParam_(logic.ReqParam()) {
  for (const auto& unit : logic.GetAdParameterList()) {
    if (IsBiddingPlatform(*unit)) ++biddingCount_;
    if (IsComparedPlatform(*unit)) requestingCompared_.push_back(unit);
  }
}

engine::Task<> BiddingWinRateOptimization::RunTimeSpans(std::shared_ptr<BiddingWinRateOptimization> self) {
  co_await engine::RealSeconds(3);
  self->timeSpan_ = TimeSpan::TIME_SPAN_3_7;
  self->TryNotifyWhetherToLoadAdCreative();
  // Counted from the first step, so 3 + 4 puts this one at 7 s. Both steps decide again, since no
  // ad event may come to do it.
  co_await engine::RealSeconds(4);
  self->timeSpan_ = TimeSpan::TIME_SPAN_7_MAX;
  self->TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdRequest(const RequestPtr& request) {
  if (!IsBiddingPlatform(*request->AdParam())) return;
  auto* proxy = dynamic_cast<IProxyClient*>(request.get());
  if (!proxy) return;
  if (auto api = std::dynamic_pointer_cast<IBiddingAdApi>(proxy->GetProxyClient()))
    api->SetInterceptAdCreativeRequest(request->AdParam()->ReqSdkUnitId, true);
}

void BiddingWinRateOptimization::OnSingleAdBiddingSuccess(const AdPtr& ad) {
  if (!ad || !IsBiddingPlatform(*ad->AdParam())) return;
  successBiddingAds_.push_back({ad, false});
  TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdBiddingFailure(const RequestPtr& request, const ErrorPtr&) {
  if (!IsBiddingPlatform(*request->AdParam())) return;
  // A failed unit is no longer waited for: 3 units with one failure need 2 bids.
  --biddingCount_;
  TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdLoaded(const AdPtr& ad) {
  if (!ad || !IsComparedPlatform(*ad->AdParam())) return;
  successComparedAds_.push_back(ad);
  // The unit leaves the pending list before the decision, so the ad counts by its loaded value and
  // no longer by its unit's estimate.
  std::erase(requestingCompared_, ad->AdParam());
  TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdFailToLoad(const RequestPtr& request, const ErrorPtr&) {
  if (!IsComparedPlatform(*request->AdParam())) return;
  std::erase(requestingCompared_, request->AdParam());
  TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::TryNotifyLoadAdCreative(BiddingAdDelegate& bid, RequestFacebookCreativeReason reason) {
  // One flag covers both answers, so the first is final; it is set before the call, which keeps a
  // nested decision from answering twice.
  if (bid.notified) return;
  bid.notified = true;
  FunctionLogUtil::LogFbWinRateOptimization(
      "Load", fmt::format("{} reason {}", bid.MediationAd->GetValue(), static_cast<int32_t>(reason)));
  bid.MediationAd->NotifyLoadAdCreative(reason);
}

void BiddingWinRateOptimization::TryNotifyNotLoadAdCreative(BiddingAdDelegate& bid) {
  if (bid.notified) return;
  bid.notified = true;
  FunctionLogUtil::LogFbWinRateOptimization("NotLoad", fmt::format("{}", bid.MediationAd->GetValue()));
  bid.MediationAd->NotifyNotLoadAdCreative();
}

void BiddingWinRateOptimization::TryNotifyWhetherToLoadAdCreative() {
  if (successBiddingAds_.empty()) return;
  size_t best = 0;
  for (size_t i = 1; i < successBiddingAds_.size(); ++i)
    if (successBiddingAds_[i].MediationAd->GetValue() > successBiddingAds_[best].MediationAd->GetValue()) best = i;
  auto& winner = successBiddingAds_[best];
  if (!winner.MediationAd->IsInterceptAdCreativeRequest() || winner.notified) return;
  // Beaten bids are refused at once, even in the first span, as they cannot win any more.
  for (size_t i = 0; i < successBiddingAds_.size(); ++i)
    if (i != best) TryNotifyNotLoadAdCreative(successBiddingAds_[i]);

  // In the first 3 s a better bid may still come, so the winner waits for the expected ones.
  if (timeSpan_ == TimeSpan::TIME_SPAN_0_3 && biddingCount_ != static_cast<int32_t>(successBiddingAds_.size())) return;
  // Starts under zero, so with no compared ad loaded a bid of 0 is not refused.
  double threshold = -1;
  for (const auto& ad : successComparedAds_) threshold = std::max(threshold, ad->GetValue());
  const double value = winner.MediationAd->GetValue();
  // A tie goes to the loaded ad.
  if (value <= threshold) {
    TryNotifyNotLoadAdCreative(winner);
    return;
  }
  if (timeSpan_ == TimeSpan::TIME_SPAN_7_MAX) {
    TryNotifyLoadAdCreative(winner, RequestFacebookCreativeReason::AfterWaiting);
    return;
  }
  if (!requestingCompared_.empty()) {
    // Pending units count by what they might bring. With 2 loaded, a bid of 3 and one Admob unit
    // pending at 4, nothing is decided yet; the bid downloads if that unit fails, or at 7 s.
    for (const auto& unit : requestingCompared_) {
      threshold = std::max(threshold, unit->ECpm());
      if (unit->GetPlatform() == Platform::Applovin) threshold = std::max(threshold, reqParam_->FloorPrice);
    }
  }
  if (value > threshold) TryNotifyLoadAdCreative(winner, RequestFacebookCreativeReason::WinBeforeWaiting);
}

}  // namespace mediation
