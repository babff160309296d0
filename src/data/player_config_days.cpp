// Day counting: the daily reset that refills the offers funded by advertisements once a local day, the challenge
// reset every second game day, and the counters of those offers.
#include <algorithm>

#include "data/pending.h"
#include "data/player_config.h"
#include "data/player_config_keys.h"
#include "data/settings_access.h"
#include "engine/core/log.h"

namespace data {
namespace {

const keys::AdTimesRow* AdRow(RewardType type) {
  for (const auto& row : keys::AdTimes())
    if (row.type == type) return &row;
  return nullptr;
}

int32_t FreeGoldPerDay() { return pending::Exp5IsA() ? 6 : 5; }

// A stored date; nothing when absent and no fallback is given, or when the text does not parse.
std::optional<Date> StoredDate(std::string_view key, std::optional<Date> whenAbsent) {
  const auto text = settings::GetString(key);
  if (!text) return whenAbsent;
  return ParseStoredDate(*text);
}

}  // namespace

bool PlayerConfig::TryResetDays() {
  EnsureCreated();
  // An unreadable date counts as the smallest one, so that a damaged value cannot stop the daily reset for good.
  const Date last = StoredDate(keys::kLastOpenTime, SmallestDate()).value_or(SmallestDate());
  if (last == Today()) return false;
  RunDailyReset();
  return true;
}

void PlayerConfig::RunDailyReset() {
  for (const auto& row : keys::AdTimes()) settings::SetInt(row.key, row.refill >= 0 ? row.refill : FreeGoldPerDay());
  settings::SetInt(keys::kCurrentDays, CurrentDays() + 1);
  Set(Flag::DailyBonusIsGot, false);
  Set(Flag::DailyActivityIsShown, false);

  const auto challengeDay = StoredDate(keys::kLastResetChallengeDay, SmallestDate());
  const auto firstOpen = StoredDate(keys::kFirstOpenDay, FirstOpenDay());
  if (challengeDay && firstOpen) {
    const int32_t r = std::max(0, WholeDays(*firstOpen, *challengeDay));
    const int32_t g = GetGameDays();
    engine::LogInfo("PlayerConfig", "days-f: {}", g);
    engine::LogInfo("PlayerConfig", "days-: {}", r);
    if (g / 2 > r / 2) {
      ResetChallengeData();
      engine::LogInfo("PlayerConfig", "days-:ResetChallengeData");
    }
  }
  settings::SetString(keys::kLastOpenTime, FormatStoredDate(Today()));
}

void PlayerConfig::ResetChallengeData() {
  Set(Number::ChallengeLevel, 1);
  Set(Flag::ChallengeChestObtained, false);
  settings::SetString(keys::kLastResetChallengeDay, FormatStoredDate(Today()));
}

int32_t PlayerConfig::GetGameDays() {
  EnsureCreated();
  const auto firstOpen = StoredDate(keys::kFirstOpenDay, FirstOpenDay());
  if (!firstOpen) return 0;
  return std::max(0, WholeDays(*firstOpen, Today()));
}

void PlayerConfig::GoNextDay() {
  EnsureCreated();
  settings::SetString(keys::kLastOpenTime, FormatStoredDate(SmallestDate()));
}

int32_t PlayerConfig::GetAdTimes(RewardType type) {
  EnsureCreated();
  const auto* row = AdRow(type);
  return row ? settings::GetInt(row->key, 0) : 0;
}
bool PlayerConfig::HasAdTimes(RewardType type) { return GetAdTimes(type) > 0; }

void PlayerConfig::AdTimesDecrease(RewardType type) {
  if (type == RewardType::FreeDraw || !HasAdTimes(type)) return;
  settings::SetInt(AdRow(type)->key, GetAdTimes(type) - 1);
}

void PlayerConfig::AdTimesAdd(RewardType type) {
  if (type != RewardType::FreeDraw) return;
  settings::SetInt(AdRow(type)->key, GetAdTimes(type) + 1);
}

int32_t PlayerConfig::GetAdMax(RewardType type) {
  const auto* row = AdRow(type);
  if (!row) return 6;
  return row->max >= 0 ? row->max : FreeGoldPerDay();
}

int32_t PlayerConfig::CurrentDays() {
  EnsureCreated();
  return settings::GetInt(keys::kCurrentDays, -1);
}

}  // namespace data
