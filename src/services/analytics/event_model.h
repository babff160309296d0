// The records that travel through the analytics module: the event parameter and its conversions, the event handed
// to services and listeners, the user-property, crash-key and attribution records, and a number sent as text
// with a fixed count of decimals.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>  // engine/io/enum.h needs std::in_range
#include <variant>
#include <vector>

#include "engine/io/enum.h"

namespace services {

// A number written with a fixed count of decimals in the invariant form: FormatDecimal(0.5, 2) is "0.50".
struct FormatDecimal {
  FormatDecimal() = default;
  FormatDecimal(double value, int decimalCount);
  std::optional<std::string> text;
  std::string ToString() const { return text.value_or(""); }
};
inline FormatDecimal ToFormatDecimal(double value, int decimalCount) { return {value, decimalCount}; }

using EventValue = std::variant<int64_t, double, std::string>;

// The default text form of a value, as the logs print it.
std::string ValueText(const EventValue& value);

struct EventParameter {
  std::string Key;
  EventValue Value;

  EventParameter(std::string key, int64_t value) : Key(std::move(key)), Value(value) {}
  EventParameter(std::string key, double value) : Key(std::move(key)), Value(value) {}
  EventParameter(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
  // The pair conversion every sender uses: 32- and 64-bit integers stay integers, single and double floats become
  // doubles, texts stay texts (a missing one is "null"), a FormatDecimal is its text, an enumerator its name, and
  // anything else (booleans, 8- and 16-bit integers) its text form.
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, int64_t> && !std::is_same_v<std::decay_t<T>, double> &&
             !std::is_same_v<std::decay_t<T>, std::string>)
  EventParameter(std::string key, const T& value) : Key(std::move(key)), Value(Convert(value)) {}

 private:
  template <class T>
  static EventValue Convert(const T& value);
};

struct EventInfo {
  std::string EventName;
  bool IsSensitivity = false;  // withheld while the privacy agreement is refused
  std::vector<EventParameter> Parameters;
  // "name => {a:1,b:x}"
  std::string ToString() const;
};
using EventInfoPtr = std::shared_ptr<const EventInfo>;

struct PropertyInfo {
  std::string Key;
  std::string Value;
};
struct CrashKey {
  std::string Key;
  std::string Value;
};
struct EventToken {
  std::string Token;
  std::string ToString() const { return "[Token:" + Token + "]"; }
};
struct RevenueEvent {
  std::string Token;
  double Value = 0;
  std::string Currency;
  std::string ToString() const;
};
struct Transaction {
  std::string TransactionId;
  std::string Token;
  double Revenue = 0;
  std::string Currency;
  std::string ToString() const;
};

template <class T>
EventValue EventParameter::Convert(const T& value) {
  using V = std::decay_t<T>;
  if constexpr (std::is_array_v<std::remove_cvref_t<T>>) {
    return std::string(value);
  } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, long long> || std::is_same_v<V, long>) {
    return int64_t(value);
  } else if constexpr (std::is_same_v<V, float>) {
    return double(value);
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    return value ? std::string(value) : std::string("null");
  } else if constexpr (std::is_convertible_v<V, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
    return value ? *value : std::string("null");
  } else if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_same_v<V, std::nullopt_t>) {
    return std::string("null");
  } else if constexpr (std::is_same_v<V, FormatDecimal>) {
    return value.text ? *value.text : std::string("null");
  } else if constexpr (std::is_same_v<V, bool>) {
    return std::string(value ? "True" : "False");
  } else if constexpr (std::is_enum_v<V>) {
    if constexpr (requires { engine::EnumName(value); })
      if (auto name = engine::EnumName(value); !name.empty()) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_integral_v<V>) {
    return std::to_string(value);  // 8- and 16-bit and unsigned integers take the text path
  } else {
    static_assert(std::is_same_v<V, void>, "no text form for this parameter value");
  }
}

}  // namespace services
