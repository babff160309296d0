// The format loaders' results, as the game's ad glue hands them on.
#pragma once

#include <cstdint>

namespace mediation {

class InterstitialLoader {
 public:
  enum class TriggerResult : int32_t { Success = 0, Failure = 1 };
};

class RewardLoader {
 public:
  // ShowNotRewarded: shown and closed without the reward signal.
  enum class TriggerResult : int32_t { ShowAndRewarded = 0, ShowNotRewarded = 1, ShowFailure = 2 };
};

}  // namespace mediation
