// Default entries, the cache expiry, reading the asset, and the values' number forms.
#include "services/remoteconfig/remote_config_setting.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "services/remoteconfig/remote_config.h"

namespace services {

namespace {
// Returns a view into the caller's text, so it must not outlive that text. A text of nothing but
// white space becomes empty.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be one number that fits T. " +42 " gives 42, while "12abc", an empty
// text, or "1.5" read as an integer throws FormatError.
template <class T>
T ParseNumber(std::string_view text, const char* kind) {
  std::string_view s = Trim(text);
  // from_chars accepts no leading plus, so one is removed here. In "+-5" it is left in place, so
  // that the text is rejected instead of being read as -5.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // position has to be checked as well. A number too large for T arrives as an error code and
  // throws too.
  if (s.empty() || error != std::errc() || end != s.data() + s.size())
    throw FormatError(fmt::format("The input string '{}' was not in a correct format for {}.", text, kind));
  return value;
}
}  // namespace

std::string_view SourceName(RemoteSource source) { return source == RemoteSource::Debug ? "Debug" : "Firebase"; }

std::string_view SourceName(ValueSource source) {
  switch (source) {
    case ValueSource::None: return "None";
    case ValueSource::Local: return "Local";
    case ValueSource::Remote: return "Remote";
  }
  return "?";
}

int64_t ConfigValue::LongValue() const { return ParseNumber<int64_t>(data_, "a 64-bit integer"); }
double ConfigValue::DoubleValue() const { return ParseNumber<double>(data_, "a double"); }

}  // namespace services

namespace services::remoteconfig {

// Type alone decides which field counts; the others are ignored even if filled in. A Type outside
// the four cases throws out_of_range.
std::variant<std::string, int64_t, double, bool> DefaultEntry::Value() const {
  switch (Type) {
    case ValueType::String: return LocalValueString;
    case ValueType::Long: return LocalValueLong;
    case ValueType::Double: return LocalValueDouble;
    case ValueType::Bool: return LocalValueBool;
  }
  throw std::out_of_range("ValueType");
}

std::string DefaultEntry::Text() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // Booleans need their own branch because fmt would write them in lower case. Numbers take
        // the last one: 42 gives "42" and 0.5 gives "0.5".
        if constexpr (std::is_same_v<V, std::string>)
          return v;
        else if constexpr (std::is_same_v<V, bool>)
          return v ? "True" : "False";
        else
          return fmt::format("{}", v);
      },
      Value());
}

// The setting is in hours: 0.5 gives 0.5 * 3600 = 1800 seconds. Negative, infinite and NaN
// settings give zero, which also keeps them out of the integer conversion.
std::chrono::seconds FirebaseSetting::CacheExpirationTimeSpan() const {
  if (!std::isfinite(CacheExpiration) || CacheExpiration <= 0) return std::chrono::seconds(0);
  return std::chrono::seconds(int64_t(std::llround(CacheExpiration * 3600)));
}

void FirebaseSetting::Read(const SettingsReader& reader) {
  ServiceSetting::Read(reader);
  reader.Read("CacheExpiration", CacheExpiration);
}

RemoteConfigSetting::RemoteConfigSetting() {
  ConfigList.push_back({.Key = "config_test_string", .LocalValueString = "Hello RemoteConfig!"});
}

void RemoteConfigSetting::Read(const SettingsReader& reader) {
  ModuleSetting::Read(reader);
  if (auto firebase = reader.Object("FirebaseSetting")) Firebase->Read(*firebase);
  // Without a list in the asset, the entry from the constructor stays. A list that is present
  // replaces it, even when empty.
  if (!reader.Has("ConfigList")) return;
  ConfigList.clear();
  for (const auto& e : reader.Array("ConfigList")) {
    // A new entry for each element, so nothing carries over from the one before.
    DefaultEntry entry;
    e.Read("Key", entry.Key);
    e.Read("LocalValueString", entry.LocalValueString);
    e.Read("LocalValueLong", entry.LocalValueLong);
    e.Read("LocalValueDouble", entry.LocalValueDouble);
    e.Read("LocalValueBool", entry.LocalValueBool);
    e.Read("ValueType", entry.Type);
    ConfigList.push_back(std::move(entry));
  }
}

}  // namespace services::remoteconfig
