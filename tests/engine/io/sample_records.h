// Records that exercise every kind of field, shared by the record and format tests.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/record.h"

namespace sample {

TANGLET_ENUM(ChallengeMode, int, None = 0, Normal = 5, Daily);
// An enumerator without a value takes the previous one plus one, so Blue is 8 and Cyan is 7 + 3 =
// 10, while Daily above is 6. The gaps mean a value cannot be used as a position in the list.
TANGLET_ENUM(Tint, uint8_t, Red, Green = 7, Blue, Cyan = Green + 3);

struct Reward {
  std::string name;
  int64_t amount = 0;
  bool operator==(const Reward&) const = default;
};
TANGLET_RECORD(Reward, name, amount);

// Several defaults are not zero (level, ratio, title, note, day), so a field reset to zero
// compares unequal to one left at its default.
struct Everything {
  bool flag = false;
  int8_t tiny = 0;
  uint16_t small = 0;
  int32_t level = 1;
  uint32_t big = 0;
  int64_t wide = 0;
  uint64_t huge = 0;
  float ratio = 0.5f;
  double precise = 0;
  std::string title = "default";
  ChallengeMode mode = ChallengeMode::None;
  Tint tint = Tint::Red;
  std::optional<int> maybe;
  std::optional<std::string> note = "set by default";
  std::vector<int> list;
  std::vector<bool> bits;
  std::map<int, std::string> byLevel;
  std::unordered_map<std::string, int> counts;
  std::map<ChallengeMode, int> byMode;
  Reward reward;
  std::vector<Reward> rewards;
  std::optional<Reward> bonus;
  std::chrono::year_month_day day{std::chrono::year(2026), std::chrono::month(1), std::chrono::day(1)};
  std::chrono::sys_days since{};
  std::chrono::sys_seconds at{};
  std::chrono::sys_time<std::chrono::milliseconds> atMillis{};
  bool operator==(const Everything&) const = default;
};
// The list names the members in declaration order. A new member belongs here too, since operator==
// compares it whether or not it is listed.
TANGLET_RECORD(Everything, flag, tiny, small, level, big, wide, huge, ratio, precise, title, mode, tint, maybe, note,
               list, bits, byLevel, counts, byMode, reward, rewards, bonus, day, since, at, atMillis);

// A full value, with text that needs escaping in every format.
inline Everything FullSample() {
  using namespace std::chrono;
  Everything e;
  e.flag = true;
  e.tiny = -128;
  e.small = 65535;
  // 2147483648 does not fit an int, so the minimum is reached by subtracting within int. The
  // 64-bit minimum below is built the same way.
  e.level = -2147483647 - 1;
  e.big = 4294967295u;
  e.wide = -9223372036854775807 - 1;
  e.huge = 9223372036854775807u;  // SQLite's largest
  e.ratio = 0.1f;
  e.precise = 1.0 / 3.0;
  e.title = "a \"quoted\", comma'd <tag> & line\r\nend \xE2\x98\x83";
  e.mode = ChallengeMode::Daily;
  e.tint = Tint::Green;
  e.maybe = 42;
  // The default of note holds text, so an empty value here differs from a field never set.
  e.note = std::nullopt;
  e.list = {3, -1, 4};
  e.bits = {true, false, true};
  e.byLevel = {{1, "one"}, {20, ""}};
  e.counts = {{"b", 2}, {"a", 1}};
  e.byMode = {{ChallengeMode::Normal, 5}};
  e.reward = {"coins", 250};
  e.rewards = {{"x", 1}, {"", 0}};
  e.bonus = Reward{"chest", 3};
  e.day = year_month_day{year(2026), month(3), day(15)};
  e.since = sys_days{year_month_day{year(2024), month(2), day(29)}};
  e.at = sys_days{year_month_day{year(2026), month(3), day(15)}} + hours(9) + minutes(30) + seconds(5);
  // 86399999 is one less than the milliseconds in a day, giving 23:59:59.999.
  e.atMillis =
      time_point_cast<milliseconds>(sys_days{year_month_day{year(1999), month(12), day(31)}}) + milliseconds(86399999);
  return e;
}

}  // namespace sample
