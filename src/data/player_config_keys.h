// The rows of the player's stored keys (player_config_keys.cpp), shared by the parts of PlayerConfig.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/settings_provider.h"
#include "data/player_config.h"

namespace services {
class AnalysisUtil;
}

namespace data::keys {

// The event catalogue's sender of a tool's click event.
using UseHook = void (services::AnalysisUtil::*)();

struct FlagRow {
  Flag flag;
  std::string_view key;
  bool fallback;
};
struct NumberRow {
  Number number;
  std::string_view key;
  int32_t fallback;
};
struct CounterRow {
  constexpr CounterRow(Counter c, std::string_view k, int32_t f = 0, int32_t locked = 0, UseHook hook = nullptr)
      : counter(c), key(k), fallback(f), lockedLevel(locked), useHook(hook) {}
  Counter counter;
  std::string_view key;
  int32_t fallback;
  int32_t lockedLevel;
  UseHook useHook;  // the tool's click event, sent after each use
};
struct AdTimesRow {
  RewardType type;
  std::string_view key;
  int32_t refill;  // -1: by experiment 5
  int32_t max;
};

std::span<const FlagRow> Flags();
std::span<const NumberRow> Numbers();
std::span<const CounterRow> Counters();
std::span<const AdTimesRow> AdTimes();

// Other keys, each with its own operation.
inline constexpr std::string_view kLevel = "key_level";
inline constexpr std::string_view kActivityLevel = "spring2022_key_activity_level";
inline constexpr std::string_view kTotalReviveCount = "key_total_revive_count";
inline constexpr std::string_view kTimeFailedLevel = "key_time_failed_level";
inline constexpr std::string_view kTile33 = "tile_33";
inline constexpr std::string_view kTile32 = "final_0";
inline constexpr std::string_view kUserLanguage = "key_user_language";
inline constexpr std::string_view kMusic = "key_music";
inline constexpr std::string_view kSound = "key_sound";
inline constexpr std::string_view kPrivacy = "key_privacy";
inline constexpr std::string_view kFirstOpen = "key_first_open";
inline constexpr std::string_view kFirstOpenDay = "key_first_open_day";
inline constexpr std::string_view kZenMode = "key_zen_mode";
inline constexpr std::string_view kShouldZenMode = "key_should_zenmode";
inline constexpr std::string_view kUserSetZenMode = "key_user_set_zenmode";
inline constexpr std::string_view kZenModeSetting = "key_zenmode_setting";
inline constexpr std::string_view kDailyPuzzleOpen = "key_daily_puzzle_open";
inline constexpr std::string_view kDailyPuzzleLast = "key_daily_puzzle_last";
inline constexpr std::string_view kHandbookNew = "key_handbook_new";
inline constexpr std::string_view kStarterBundleBoughtTime = "key_starter_bundle_bought_time";
inline constexpr std::string_view kLastOpenTime = "key_last_open_time";
inline constexpr std::string_view kCurrentDays = "key_current_days";
inline constexpr std::string_view kLastResetChallengeDay = "key_last_reset_challenge_day";
inline constexpr std::string_view kStandardTimeLimit = "key_standard_time_limit";
inline constexpr std::string_view kStandardTimeInited = "key_standard_time_inited";

// The stored texts: the chosen language and the dates of the day counting.
enum class Text { UserLanguage, FirstOpenDay, DailyPuzzleLast, LastOpenTime, LastResetChallengeDay, COUNT };

// What PlayerConfig builds at its first use in a run: one provider a provider key, the counters, the guide storage.
struct Members {
  Members();
  PlayerRunState run;
  std::vector<base::StoredSettingProvider> flags;    // by Flag
  std::vector<base::StoredSettingProvider> numbers;  // by Number
  std::vector<base::StoredSettingProvider> texts;    // by Text
  std::vector<base::StoredSettingProvider> adTimes;  // by the rows of AdTimes()
  base::StoredSettingProvider currentDays{std::string(kCurrentDays), int32_t{-1}};
  base::StoredSettingProvider starterBundleBoughtTime{std::string(kStarterBundleBoughtTime)};
  std::array<std::unique_ptr<shop::Consumables>, size_t(Counter::COUNT)> counters;
  std::array<shop::Consumables*, kFragmentCount> fragments{};
  Storage<data::GuideConfig> guide{"GuideConfig"};
  Date firstOpenDefault;  // the day of this construction
};
Members& The();
base::IProvider<std::string>& TextOf(Text text);

}  // namespace data::keys
