// Day counting: the daily reset that refills the offers funded by advertisements once a local day, the challenge
// reset every second game day, and the counters of those offers.
#include <algorithm>

#include "data/player_config.h"
#include "data/player_config_keys.h"
#include "engine/core/log.h"
#include "experiments/experiment_switches.h"

namespace data {
namespace {

// The counter of a kind and its row; nothing for a value outside the enumeration.
struct AdCounter {
  const keys::AdTimesRow* row;
  base::IProvider<int32_t>* count;
};
std::optional<AdCounter> AdRow(RewardType type) {
  const auto rows = keys::AdTimes();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].type == type) return AdCounter{&rows[i], &keys::The().adTimes[i].AsInt()};
  return std::nullopt;
}

std::optional<Date> StoredDate(keys::Text text) { return ParseStoredDate(keys::TextOf(text).Data()); }
void StoreToday(keys::Text text) { keys::TextOf(text).SetData(FormatStoredDate(Today())); }

int32_t FreeGoldPerDay() { return experiments::Exp5Manager::Instance().IsExpA() ? 6 : 5; }

}  // namespace

bool PlayerConfig::TryResetDays() {
  // An unreadable date counts as the smallest one, so that a damaged value cannot stop the daily reset for good.
  // Only a day later than the last reset is a new one: a clock set back is no new day (its day was had), and
  // setting it back and forth again must not hand out the day's bonus and offers at every launch.
  const Date last = StoredDate(keys::Text::LastOpenTime).value_or(SmallestDate());
  if (last >= Today()) return false;
  RunDailyReset();
  return true;
}

bool PlayerConfig::IsClockSetBack() {
  const auto last = StoredDate(keys::Text::LastOpenTime);
  return last && *last > Today();
}

void PlayerConfig::RunDailyReset() {
  const auto rows = keys::AdTimes();
  for (size_t i = 0; i < rows.size(); ++i)
    keys::The().adTimes[i].AsInt().SetData(rows[i].refill >= 0 ? rows[i].refill : FreeGoldPerDay());
  keys::The().currentDays.AsInt().SetData(CurrentDays() + 1);
  Set(Flag::DailyBonusIsGot, false);
  Set(Flag::DailyActivityIsShown, false);

  const auto challengeDay = StoredDate(keys::Text::LastResetChallengeDay);
  const auto firstOpen = StoredDate(keys::Text::FirstOpenDay);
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
  StoreToday(keys::Text::LastOpenTime);
}

void PlayerConfig::ResetChallengeData() {
  Set(Number::ChallengeLevel, 1);
  Set(Flag::ChallengeChestObtained, false);
  StoreToday(keys::Text::LastResetChallengeDay);
}

int32_t PlayerConfig::GetGameDays() {
  const auto firstOpen = StoredDate(keys::Text::FirstOpenDay);
  if (!firstOpen) return 0;
  return std::max(0, WholeDays(*firstOpen, Today()));
}

void PlayerConfig::GoNextDay() { keys::TextOf(keys::Text::LastOpenTime).SetData(FormatStoredDate(SmallestDate())); }

int32_t PlayerConfig::GetAdTimes(RewardType type) {
  const auto counter = AdRow(type);
  return counter ? counter->count->Data() : 0;
}
bool PlayerConfig::HasAdTimes(RewardType type) { return GetAdTimes(type) > 0; }

void PlayerConfig::AdTimesDecrease(RewardType type) {
  if (type == RewardType::FreeDraw || !HasAdTimes(type)) return;
  AdRow(type)->count->SetData(GetAdTimes(type) - 1);
}

void PlayerConfig::AdTimesAdd(RewardType type) {
  if (type != RewardType::FreeDraw) return;
  AdRow(type)->count->SetData(GetAdTimes(type) + 1);
}

int32_t PlayerConfig::GetAdMax(RewardType type) {
  const auto counter = AdRow(type);
  if (!counter) return 6;
  return counter->row->max >= 0 ? counter->row->max : FreeGoldPerDay();
}

int32_t PlayerConfig::CurrentDays() { return keys::The().currentDays.AsInt().Data(); }

}  // namespace data
