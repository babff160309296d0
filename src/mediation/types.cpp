// Name tables of the shared enumerations: one row a value.
#include "mediation/types.h"

#include <array>
#include <utility>

namespace mediation {

namespace {
// Turns enumeration values into text, and numbers back into values, by linear search over small
// constant arrays. Each Name overload hands its own table to Lookup, while ConcurrentModeOf and
// PlatformOf compare through Number and return nullopt without a match. The tables are kept by
// hand beside the enumerations, so a new enumerator needs its row here and a larger array count.
template <class E, size_t N>
std::string Lookup(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return std::string(name);
  // A value without a row still gives usable text: an ADPosition cast from 3 prints as "3".
  return std::to_string(static_cast<int32_t>(value));
}

constexpr std::array<std::pair<ADStyle, std::string_view>, 4> kStyles{{
    {ADStyle::UnKnown, "UnKnown"},
    {ADStyle::Banner, "Banner"},
    {ADStyle::Interstitial, "Interstitial"},
    {ADStyle::Reward, "Reward"},
}};
// The numbers have gaps (Center is 6), so a value must be compared, not used as an index.
constexpr std::array<std::pair<ADPosition, std::string_view>, 3> kPositions{{
    {ADPosition::Top, "Top"},
    {ADPosition::Bottom, "Bottom"},
    {ADPosition::Center, "Center"},
}};
constexpr std::array<std::pair<Platform, std::string_view>, 6> kPlatforms{{
    {Platform::CoreFramework, "CoreFramework"},
    {Platform::Facebook, "Facebook"},
    {Platform::Admob, "Admob"},
    {Platform::Applovin, "Applovin"},
    {Platform::Aps, "Aps"},
    {Platform::Adx, "Adx"},
}};
// AllPlatforms hands out this order. It is not sorted by number: Adx (50025) stands after Aps
// (50030). A platform added to kPlatforms alone would have a name but stay unknown to PlatformOf.
constexpr std::array<Platform, 6> kPlatformValues{Platform::CoreFramework, Platform::Facebook, Platform::Admob,
                                                  Platform::Applovin,      Platform::Aps,      Platform::Adx};
constexpr std::array<std::pair<PlatformStatus, std::string_view>, 3> kStatuses{{
    {PlatformStatus::Running, "Running"},
    {PlatformStatus::Paused, "Paused"},
    {PlatformStatus::Discard, "Discard"},
}};
constexpr std::array<std::pair<MediationState, std::string_view>, 4> kStates{{
    {MediationState::NotInitialized, "NotInitialized"},
    {MediationState::Initializing, "Initializing"},
    {MediationState::Initialized, "Initialized"},
    {MediationState::InitializeFailed, "InitializeFailed"},
}};
// ConcurrentModeOf searches this table too, so the count must equal the rows: a spare, zero-filled
// row would make the number 0 a valid mode.
constexpr std::array<std::pair<ConcurrentMode, std::string_view>, 8> kModes{{
    {ConcurrentMode::BiddingNonBidding, "BiddingNonBidding"},
    {ConcurrentMode::CsMax, "CsMax"},
    {ConcurrentMode::CsV10, "CsV10"},
    {ConcurrentMode::CsV11, "CsV11"},
    {ConcurrentMode::CsMaxV5, "CsMaxV5"},
    {ConcurrentMode::CsMaxV6, "CsMaxV6"},
    {ConcurrentMode::CsMaxV7, "CsMaxV7"},
    {ConcurrentMode::Parallel, "Parallel"},
}};
constexpr std::array<std::pair<MediationError, std::string_view>, 15> kErrors{{
    {MediationError::NotInitMediation, "NotInitMediation"},
    {MediationError::NoMatchedController, "NoMatchedController"},
    {MediationError::ByAllPlatformFailed, "ByAllPlatformFailed"},
    {MediationError::ByStopLoadInvalidated, "ByStopLoadInvalidated"},
    {MediationError::ByEmptyGroup, "ByEmptyGroup"},
    {MediationError::ByEmptyAdConfig, "ByEmptyAdConfig"},
    {MediationError::ByNoCacheWhenTrigger, "ByNoCacheWhenTrigger"},
    {MediationError::ByCancelRequested, "ByCancelRequested"},
    {MediationError::ByTimeout, "ByTimeout"},
    {MediationError::ByPlatformLoadFailed, "ByPlatformLoadFailed"},
    {MediationError::ByCancelWithUser, "ByCancelWithUser"},
    {MediationError::MayBeTriggeredFromBackground, "MayBeTriggeredFromBackground"},
    {MediationError::BySdkNotInitializedBecauseOfUmp, "BySdkNotInitializedBecauseOfUmp"},
    {MediationError::BySdkNotInitializeComplete, "BySdkNotInitializeComplete"},
    {MediationError::DelayOrMissingCloseCallback, "DelayOrMissingCloseCallback"},
}};
}  // namespace

std::string Name(ADStyle value) { return Lookup(kStyles, value); }
std::string Name(ADPosition value) { return Lookup(kPositions, value); }
std::string Name(Platform value) { return Lookup(kPlatforms, value); }
std::string Name(PlatformStatus value) { return Lookup(kStatuses, value); }
std::string Name(MediationState value) { return Lookup(kStates, value); }
std::string Name(ConcurrentMode value) { return Lookup(kModes, value); }
std::string Name(MediationError value) { return Lookup(kErrors, value); }

// The span views a static array, so callers may keep it without copying.
std::span<const Platform> AllPlatforms() { return kPlatformValues; }

// Filters numbers that a plain cast would let through: 1028 gives CsV11, while 1027 falls in a gap
// and gives nullopt.
std::optional<ConcurrentMode> ConcurrentModeOf(int32_t number) {
  for (const auto& [v, name] : kModes)
    if (Number(v) == number) return v;
  return std::nullopt;
}
// 0 is a valid number here (CoreFramework), so callers must test the optional and not the number;
// 1 gives nullopt.
std::optional<Platform> PlatformOf(int32_t number) {
  for (Platform p : kPlatformValues)
    if (Number(p) == number) return p;
  return std::nullopt;
}

}  // namespace mediation
