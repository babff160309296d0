// Locale-free numbers and dates: std::to_chars and std::from_chars never consult the locale, and dates are
// taken apart by hand.
#include "engine/io/text.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::text {

namespace {

// Works in the type it is given, since the shortest text depends on it: 0.1f gives 0.1, but the
// same value widened to double gives 0.10000000149011612.
template <class F>
std::string FormatReal(F value) {
  // to_chars would write nan and inf; these spellings are the ones ParseReal looks for.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // The shortest form of a double takes at most 24 characters, so the buffer suffices and `ec`
  // needs no check. The shorter notation wins: 100000 comes out as 1e+05.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

template <class F>
std::optional<F> ParseReal(std::string_view text) {
  if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<F>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
  if (text.empty()) return std::nullopt;
  F value{};
  // from_chars skips no blanks and takes no leading plus, so " 1" and "+1" are refused.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Refuses trailing characters, as in 1.5x, and numbers out of range for F: 1e39 is a double but
  // not a float.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads exactly `count` digits at `pos`.
std::optional<int64_t> Digits(std::string_view text, size_t& pos, size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // `pos` moves only once all the digits are read; on failure it stays where it was.
  pos += count;
  return value;
}

// Steps over `c` only when it is there; at the end of the text it returns false.
bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// YYYY-MM-DD with an optional sign and more year digits; leaves `pos` after it.
std::optional<std::chrono::year_month_day> ParseDateAt(std::string_view text, size_t& pos) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  size_t yearDigits = 0;
  while (pos + yearDigits < text.size() && text[pos + yearDigits] >= '0' && text[pos + yearDigits] <= '9') ++yearDigits;
  // Five digits cover every year std::chrono can hold, up to 32767. Fewer than four are refused,
  // so 26-03-15 is no date.
  if (yearDigits < 4 || yearDigits > 5) return std::nullopt;
  auto year = Digits(text, pos, yearDigits);
  if (!year || !Expect(text, pos, '-')) return std::nullopt;
  auto month = Digits(text, pos, 2);
  if (!month || !Expect(text, pos, '-')) return std::nullopt;
  auto day = Digits(text, pos, 2);
  if (!day) return std::nullopt;
  const int64_t signedYear = negative ? -*year : *year;
  // Checked before the year is built, because std::chrono::year does not keep a value outside its
  // range: 99999 stops here.
  if (signedYear < static_cast<int>(std::chrono::year::min()) ||
      signedYear > static_cast<int>(std::chrono::year::max()))
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(signedYear)),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Turns away days the calendar lacks, such as month 13 or 2026-02-30.
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace

std::string FormatInt(int64_t value) { return fmt::format("{}", value); }
std::string FormatUInt(uint64_t value) { return fmt::format("{}", value); }
std::string FormatFloat(float value) { return FormatReal(value); }
std::string FormatDouble(double value) { return FormatReal(value); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::string FormatDate(std::chrono::year_month_day date) {
  const int year = static_cast<int>(date.year());
  // The sign is written apart because it would count towards the width of four: year -5 must give
  // -0005, as -005 has too few digits for ParseDateAt.
  return fmt::format("{}{:04}-{:02}-{:02}", year < 0 ? "-" : "", year < 0 ? -year : year,
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::optional<std::chrono::year_month_day> ParseDate(std::string_view text) {
  size_t pos = 0;
  auto date = ParseDateAt(text, pos);
  if (!date || pos != text.size()) return std::nullopt;
  return date;
}

namespace detail {

// `fraction` counts units of the last digit shown; parts.fractionNanos is not read. Negative days
// give dates before 1970.
std::string FormatTimeParts(const TimeParts& parts, int fractionDigits, int64_t fraction) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(parts.days))};
  const int64_t s = parts.secondOfDay;
  // 34200 seconds give 34200 / 3600 = 9 hours, 570 % 60 = 30 minutes and 0 seconds: 09:30:00.
  std::string out = fmt::format("{}T{:02}:{:02}:{:02}", FormatDate(date), s / 3600, s / 60 % 60, s % 60);
  // The width is filled with zeros, so 5 with three digits is .005 and not .5.
  if (fractionDigits > 0) out += fmt::format(".{:0{}}", fraction, fractionDigits);
  out += 'Z';
  return out;
}

std::optional<TimeParts> ParseTimeParts(std::string_view text) {
  size_t pos = 0;
  auto date = ParseDateAt(text, pos);
  if (!date || !Expect(text, pos, 'T')) return std::nullopt;
  auto hour = Digits(text, pos, 2);
  if (!hour || !Expect(text, pos, ':')) return std::nullopt;
  auto minute = Digits(text, pos, 2);
  if (!minute || !Expect(text, pos, ':')) return std::nullopt;
  auto second = Digits(text, pos, 2);
  // Second 60 and hour 24 are refused, so secondOfDay stays below 86400.
  if (!second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  int64_t nanos = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    size_t count = 0;
    while (pos + count < text.size() && text[pos + count] >= '0' && text[pos + count] <= '9') ++count;
    // A point needs a digit after it, and a tenth digit is refused even when it is zero.
    if (count == 0 || count > 9) return std::nullopt;
    nanos = *Digits(text, pos, count);
    // Scales the digits to nanoseconds: .25 reads as 25 and is multiplied by ten seven times,
    // giving 250000000.
    for (size_t i = count; i < 9; ++i) nanos *= 10;
  }
  // Only UTC is read: an offset such as +01:00, or anything after the Z, fails.
  if (!Expect(text, pos, 'Z') || pos != text.size()) return std::nullopt;
  const auto days = std::chrono::sys_days(*date).time_since_epoch().count();
  return TimeParts{days, *hour * 3600 + *minute * 60 + *second, nanos};
}

}  // namespace detail

}  // namespace engine::text
