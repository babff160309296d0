// Temporary bodies until the game's ad glue is written.
#include "dialogs/small_dialogs.h"
#include "engine/core/run_local.h"
#include "mediation/game/ad_helper.h"
#include "mediation/game/revenue_util.h"

namespace mediation {

// AdHelper
void AdHelper::Initialize() {}
// Until the ad glue is written no advertisement can be shown: the wait window turns into its failure notice and the
// cancel step runs; an interstitial is never due, so its follow-up runs at once.
void AdHelper::RewardWrapper(std::function<void()>, std::string_view, std::function<void()> cancel) {
  if (auto* window = dialogs::AdLoadDialog::GetDlg()) {
    window->ShowWindow();
    window->ShowFaild();
  }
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
