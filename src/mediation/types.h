// The enumerations every part of the mediation layer shares, with the names its logs, messages and analytics use:
// ad formats and banner placement, the ad networks, the layer's state, the controller strategies and the error codes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mediation {

enum class ADStyle : int32_t { UnKnown = -1, Banner = 0, Interstitial = 1, Reward = 2 };
enum class ADPosition : int32_t { Top = 0, Bottom = 1, Center = 6 };
enum class Orientation : int32_t { Current = 0, Landscape = 1, Portrait = 2 };
enum class BannerType : int32_t { Standard = 0, SmartBanner = 1, AnchoredAdaptive = 2 };

// The ad networks, in declaration order.
enum class Platform : int32_t {
  CoreFramework = 0,
  Facebook = 50001,
  Admob = 50002,
  Applovin = 50027,
  Aps = 50030,
  Adx = 50025,
};
enum class PlatformStatus : int32_t { Running = 0, Paused = 1, Discard = 2 };

enum class MediationState : int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2, InitializeFailed = 3 };

// How a placement's units are requested ("concurrent" of a controller).
enum class ConcurrentMode : int32_t {
  BiddingNonBidding = 1024,
  CsMax = 1025,
  CsV10 = 1026,
  CsV11 = 1028,
  CsMaxV5 = 1030,
  CsMaxV6 = 1031,
  CsMaxV7 = 1032,
  Parallel = 1033,
};

enum class MediationError : int32_t {
  NotInitMediation = 10000,
  NoMatchedController = 20000,
  ByAllPlatformFailed = 30000,
  ByStopLoadInvalidated = 30001,
  ByEmptyGroup = 30002,
  ByEmptyAdConfig = 30003,
  ByNoCacheWhenTrigger = 30004,
  ByCancelRequested = 40000,
  ByTimeout = 40001,
  ByPlatformLoadFailed = 40002,
  ByCancelWithUser = 40003,
  MayBeTriggeredFromBackground = 40004,
  BySdkNotInitializedBecauseOfUmp = 40005,
  BySdkNotInitializeComplete = 40006,
  DelayOrMissingCloseCallback = 50000,
};

// Names as the logs and messages print them; a value outside the enumeration prints as its number.
std::string Name(ADStyle value);
std::string Name(ADPosition value);
std::string Name(Platform value);
std::string Name(PlatformStatus value);
std::string Name(MediationState value);
std::string Name(ConcurrentMode value);
std::string Name(MediationError value);

// Every Platform value, in declaration order.
std::span<const Platform> AllPlatforms();

// The enumeration value of a number, none when the number names no value.
std::optional<ConcurrentMode> ConcurrentModeOf(int32_t number);
std::optional<Platform> PlatformOf(int32_t number);

template <class E>
constexpr int32_t Number(E value) {
  return static_cast<int32_t>(value);
}

}  // namespace mediation
