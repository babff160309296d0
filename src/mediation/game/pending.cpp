// Temporary bodies until the game's ad glue is written.
#include "engine/core/run_local.h"
#include "mediation/game/ad_helper.h"
#include "mediation/game/revenue_util.h"

namespace mediation {

// AdHelper
void AdHelper::Initialize() {}
// No advertisement is ever available here: a rewarded one fails (its cancel runs), an interstitial is never due
// (its follow-up runs at once), as the callers expect of those outcomes.
void AdHelper::RewardWrapper(std::function<void()>, std::string_view, std::function<void()> cancel) {
  if (cancel) cancel();
}
void AdHelper::InterstitialWrapper(std::string_view, std::function<void()> action, bool) {
  if (action) action();
}
void AdHelper::SkipNextInterstitial() {}
void AdHelper::ShowBanner(std::string_view) {}
void AdHelper::HideBanner() {}
bool AdHelper::GetBannerShow() { return false; }
void AdHelper::UploadBannerClid(std::string_view) {}
void AdHelper::UploadInterClid(std::string_view) {}
void AdHelper::UploadRewardClid(std::string_view) {}
bool AdHelper::IsNeedShowRemoveAdDialog() { return false; }
int64_t& AdHelper::LastPausePageInterstitialShowTimeLong() {
  static engine::RunLocal<int64_t> time;
  return *time;
}

// AdRevenueRecord, RevenueUtil, AdvertisingEvents
int32_t AdRevenueRecord::EventTime() const { return 0; }
void AdRevenueRecord::SendEvent(const services::RevenueCondition&) {}
void RevenueUtil::Start() {}
void RevenueUtil::Destroy() {}
void RevenueUtil::RecordAdRevenue(ADStyle, int32_t, const AdValuePtr&) {}
void AdvertisingEvents::Start() {}
void AdvertisingEvents::Destroy() {}

}  // namespace mediation
