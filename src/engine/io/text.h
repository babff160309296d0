// Numbers and dates as text, the same under every locale: what records, tables and the settings store write and
// read. Floats are written in the shortest form that reads back to the same value; non-finite ones as NaN,
// Infinity and -Infinity. Dates are ISO 8601: 2026-03-15, and 2026-03-15T09:30:00Z with as many fraction digits as
// the time point holds. Parsers take the whole text or nothing.
#pragma once

#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

std::string FormatInt(int64_t value);
std::string FormatUInt(uint64_t value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);

template <std::integral T>
  requires(!std::same_as<T, bool>)
std::optional<T> ParseInt(std::string_view text) {
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

std::string FormatDate(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> ParseDate(std::string_view text);

namespace detail {
struct TimeParts {
  int64_t days = 0;  // since 1970-01-01
  int64_t secondOfDay = 0;
  int64_t fractionNanos = 0;
};
std::string FormatTimeParts(const TimeParts& parts, int fractionDigits, int64_t fraction);
std::optional<TimeParts> ParseTimeParts(std::string_view text);
}  // namespace detail

template <class D>
std::string FormatTime(std::chrono::sys_time<D> time) {
  using namespace std::chrono;
  const auto day = floor<days>(time);
  const hh_mm_ss hms(time - day);
  using Hms = decltype(hms);
  const int64_t fraction = Hms::fractional_width == 0 ? 0 : static_cast<int64_t>(hms.subseconds().count());
  const detail::TimeParts parts{day.time_since_epoch().count(), duration_cast<seconds>(time - day).count(), 0};
  return detail::FormatTimeParts(parts, Hms::fractional_width, fraction);
}

// Nothing when the text is malformed, names a time outside the range of D, or has more precision than D holds.
template <class D>
std::optional<std::chrono::sys_time<D>> ParseTime(std::string_view text) {
  using namespace std::chrono;
  const auto parts = detail::ParseTimeParts(text);
  if (!parts) return std::nullopt;
  const auto whole = seconds(parts->days * 86400 + parts->secondOfDay);
  if (whole < duration_cast<seconds>(D::min()) + seconds(1) || whole > duration_cast<seconds>(D::max()) - seconds(1))
    return std::nullopt;
  const auto base = duration_cast<D>(whole);
  const auto fraction = duration_cast<D>(nanoseconds(parts->fractionNanos));
  if (duration_cast<seconds>(base) != whole || duration_cast<nanoseconds>(fraction).count() != parts->fractionNanos)
    return std::nullopt;
  return sys_time<D>(base + fraction);
}

}  // namespace engine::text
