// AdHelper: the game's entry to advertisements over the mediation layer's loaders (loaders.h): the banner, the
// paced interstitial and the rewarded advertisement with its wait window, and the placement tags of the next ads.
// Its state lives for the run (ad_helper_state.h, for the few that need to look at it).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace mediation {

struct AdHelperState;

struct AdHelper {
  static constexpr int32_t InterstitialCD = 60;  // seconds between interstitials
  static constexpr int32_t BannerLevelLimit = 1;

  // Starts the mediation and, when ready, loads the three formats for "open_app".
  static void Initialize();
  // Shows a rewarded advertisement for `scene` (nothing while one is being started): ShowAndRewarded and
  // ShowNotRewarded run `reward`, ShowFailure runs `cancel` (may be empty).
  static void RewardWrapper(std::function<void()> reward, std::string_view scene, std::function<void()> cancel = {});
  // Maybe an interstitial for `scene`, then `action`; every caller passes removeNextRemove false.
  static void InterstitialWrapper(std::string_view scene, std::function<void()> action, bool removeNextRemove = false);
  // The next interstitial that would be shown is skipped.
  static void SkipNextInterstitial();
  static void ShowBanner(std::string_view scene);
  static void HideBanner();
  static bool GetBannerShow();
  // Tag the next loads of that loader with a location id.
  static void UploadBannerClid(std::string_view clid);
  static void UploadInterClid(std::string_view clid);
  static void UploadRewardClid(std::string_view clid);
  // The interstitial triggers so far are a multiple of 10.
  static bool IsNeedShowRemoveAdDialog();
  // An interstitial load for "open_app" when the pause-page experiment's group is 3.
  static void LoadReEnter();
  // Unix milliseconds of the last pause-page interstitial.
  static int64_t& LastPausePageInterstitialShowTimeLong();
  // The normal-mode maximum level is above 6.
  static bool InterstitialLevelLimit();

  static AdHelperState& State();
};

}  // namespace mediation
