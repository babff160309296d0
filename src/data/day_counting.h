// The player's day: stored dates, whole-day differences and the kinds of daily offer. The daily reset itself is a
// member of PlayerConfig. "Today" is the local date of the run's wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

using Date = std::chrono::year_month_day;

// The kinds of daily offer funded by advertisements; the numbers are shared with the shop's buttons.
enum class RewardType : int32_t {
  Change = 0,
  Magic = 1,
  Shuffle = 2,
  Find = 3,
  Rocket = 4,
  Next = 5,
  FreeDraw = 6,  // counts draws used today, upward
  FreeGold = 7,
  ShopFreeGold = 8,  // refilled one above its maximum: the day's first claim needs no advertisement
};

// The smallest date, 01/01/0001.
Date SmallestDate();
// The local date of the current run's wall clock.
Date Today();

// Stored form: "MM/dd/yyyy 00:00:00" (invariant, never the locale), the time always midnight.
std::string FormatStoredDate(Date date);
// Reads "M/d/yyyy" with an optional time "H:mm" or "H:mm:ss" after one blank, or "yyyy-MM-dd"; nothing for any
// other text or an impossible date.
std::optional<Date> ParseStoredDate(std::string_view text);

// Whole days from `from` to `to` (negative when `to` is earlier).
int32_t WholeDays(Date from, Date to);

}  // namespace data
