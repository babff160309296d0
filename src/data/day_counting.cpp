// Stored dates in the invariant "MM/dd/yyyy HH:mm:ss" form, the local date of the run's wall clock, whole days.
#include "data/day_counting.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/application.h"

namespace data {
namespace {

// Reads 1 to `maxDigits` decimal digits at `pos`, moving past them.
std::optional<int> Digits(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits) {
  size_t end = pos;
  while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9') ++end;
  // Too few digits leave `pos` where it was; only a successful read moves it.
  if (end - pos < minDigits) return std::nullopt;
  int value = 0;
  // The result needs no check: the range holds only digits, and callers ask for at most four, so
  // the value fits an int.
  std::from_chars(text.data() + pos, text.data() + end, value);
  pos = end;
  return value;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::optional<Date> MakeDate(int y, int m, int d) {
  Date date{std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
  // ok() knows month lengths and leap years, so 02/29/2023 is refused and 02/29/2024 passes. The
  // calendar type also accepts year 0 and negative years, hence the separate lower bound that
  // matches SmallestDate.
  if (!date.ok() || y < 1) return std::nullopt;
  return date;
}

// "H:mm" or "H:mm:ss" with hours below 24 and minutes and seconds below 60.
bool Time(std::string_view text, size_t& pos) {
  auto h = Digits(text, pos, 1, 2);
  if (!h || *h > 23 || !Expect(text, pos, ':')) return false;
  auto m = Digits(text, pos, 2, 2);
  if (!m || *m > 59) return false;
  // Seconds are optional, but once the second colon is there two digits must follow. Other text
  // after the minutes is left unread for the caller to judge.
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    auto s = Digits(text, pos, 2, 2);
    if (!s || *s > 59) return false;
  }
  return true;
}

}  // namespace

Date SmallestDate() { return Date{std::chrono::year(1), std::chrono::January, std::chrono::day(1)}; }

Date Today() {
  auto& app = engine::Application::Current();
  const auto now = app.Now();
  // The offset is added before the day is cut off, so the date changes at local midnight: 23:30
  // UTC with an offset of 3600 seconds becomes 00:30 of the next day.
  const auto local = now + std::chrono::seconds(app.Wall().UtcOffsetSeconds(now));
  return Date{std::chrono::floor<std::chrono::days>(local)};
}

std::string FormatStoredDate(Date date) {
  return fmt::format("{:02}/{:02}/{:04} 00:00:00", unsigned(date.month()), unsigned(date.day()), int(date.year()));
}

std::optional<Date> ParseStoredDate(std::string_view text) {
  size_t pos = 0;
  // This number may be a month or a year, so up to four digits are taken and the separator after
  // it decides. An oversized month such as 2024/ is caught later by MakeDate.
  auto first = Digits(text, pos, 1, 4);
  if (!first) return std::nullopt;
  std::optional<Date> date;
  if (pos < text.size() && text[pos] == '-') {  // yyyy-MM-dd
    ++pos;
    auto m = Digits(text, pos, 1, 2);
    if (!m || !Expect(text, pos, '-')) return std::nullopt;
    auto d = Digits(text, pos, 1, 2);
    if (!d) return std::nullopt;
    date = MakeDate(*first, *m, *d);
  } else {  // M/d/yyyy
    if (!Expect(text, pos, '/')) return std::nullopt;
    auto d = Digits(text, pos, 1, 2);
    if (!d || !Expect(text, pos, '/')) return std::nullopt;
    auto y = Digits(text, pos, 4, 4);
    if (!y) return std::nullopt;
    date = MakeDate(*y, *first, *d);
  }
  if (!date) return std::nullopt;
  // A time may follow either date form. It is checked and then dropped, since only the date is
  // returned.
  if (pos < text.size()) {
    if (!Expect(text, pos, ' ') || !Time(text, pos)) return std::nullopt;
  }
  // Leftover text refuses the whole string, so "1/2/2024 10:30x" gives nothing although its date
  // and time were read.
  if (pos != text.size()) return std::nullopt;
  return date;
}

int32_t WholeDays(Date from, Date to) {
  // Both dates become day counts first, so month ends and leap days come out right: 02/28/2024 to
  // 03/01/2024 is 2.
  return int32_t((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace data
