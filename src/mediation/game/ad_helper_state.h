// What AdHelper keeps for the run: its three loaders (made at its first use) and the pacing of the interstitials.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/owner.h"
#include "mediation/loaders.h"

namespace mediation {

struct AdHelperState {
  BannerLoader bannerLoader{"27277", ADPosition::Bottom};
  RewardLoader rewardLoader{"27276", true};
  InterstitialLoader interstitialLoader{"27275", true};
  int32_t InterstitialRate = 1;                       // not read
  std::optional<engine::WallTime> mInterstitialTime;  // the last finished interstitial trigger; none: never
  int32_t InterstitialAdTimes = 0;                    // kept, not read
  bool InterstitialAdPlaying = false;
  bool RewardAdPlaying = false;
  int32_t InterstitialShowTimes = 0;  // interstitial triggers since start, shown or not
  bool InterstitialSkipped = false;
  bool IsShowingRewardAD = false;  // inside RewardWrapper's own call
  int64_t LastPausePageInterstitialShowTimeLong = 0;
  bool mBannerShow = false;
  engine::Lifetime lifetime;
};

}  // namespace mediation
