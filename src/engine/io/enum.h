// Enumerations with a name table. TANGLET_ENUM declares the enum class and its names in one line, with or without
// explicit numbers; the table turns values into names and names or numbers back into values. Records write
// enumerations as numbers in JSON and SQLite and by name in tables and XML (record.h).
//
//   TANGLET_ENUM(ChallengeMode, int, None = 0, Normal = 5, Daily);
//   EnumName(ChallengeMode::Normal)            -> "Normal"
//   EnumFromName<ChallengeMode>("Daily")       -> ChallengeMode::Daily (6)
//   ParseEnum<ChallengeMode>("5")              -> ChallengeMode::Normal
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/io/preprocessor.h"
#include "engine/io/text.h"

namespace engine {

template <class E>
struct EnumTag {};

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

namespace detail {

// Holds an enumerator's value and swallows the "= number" that follows it in the declaration's text.
template <class U>
struct EnumCapture {
  U value;
  constexpr explicit EnumCapture(U v) : value(v) {}
  template <class A>
  constexpr EnumCapture operator=(const A&) const {
    return *this;
  }
};

template <class U>
struct EnumSource {
  EnumCapture<U> capture;
  std::string_view text;  // "None = 0"
};

constexpr std::string_view EnumeratorName(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t begin = 0;
  while (begin < text.size() && isSpace(text[begin])) ++begin;
  size_t end = begin;
  while (end < text.size() && !isSpace(text[end]) && text[end] != '=') ++end;
  return text.substr(begin, end - begin);
}

template <class E, class U, size_t N>
constexpr std::array<EnumEntry<E>, N> MakeEnumTable(const std::array<EnumSource<U>, N>& sources) {
  std::array<EnumEntry<E>, N> table{};
  for (size_t i = 0; i < N; ++i) table[i] = {static_cast<E>(sources[i].capture.value), EnumeratorName(sources[i].text)};
  return table;
}

void TangletEnumTable();  // found by argument-dependent lookup next to each enumeration

template <class E>
concept HasEnumTable = std::is_enum_v<E> && requires { TangletEnumTable(EnumTag<E>{}); };

template <class E>
inline constexpr auto kEnumTable = TangletEnumTable(EnumTag<E>{});

}  // namespace detail

template <class E>
concept NamedEnum = detail::HasEnumTable<E>;

template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
  return detail::kEnumTable<E>;
}

// The value's name; empty for a value that has none (an enumeration without a table, or a number outside it).
template <class E>
  requires std::is_enum_v<E>
constexpr std::string_view EnumName(E value) {
  if constexpr (NamedEnum<E>) {
    for (const auto& entry : EnumEntries<E>())
      if (entry.value == value) return entry.name;
  }
  return {};
}

// Exact names only.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumEntries<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// Only numbers of the table.
template <NamedEnum E>
constexpr std::optional<E> EnumFromValue(std::underlying_type_t<E> number) {
  for (const auto& entry : EnumEntries<E>())
    if (static_cast<std::underlying_type_t<E>>(entry.value) == number) return entry.value;
  return std::nullopt;
}

// A name of the table, or the decimal number of any value of the underlying type: a value that a newer build
// added reads back as itself rather than failing.
template <class E>
  requires std::is_enum_v<E>
std::optional<E> ParseEnum(std::string_view text) {
  if constexpr (NamedEnum<E>) {
    if (auto named = EnumFromName<E>(text)) return named;
  }
  using U = std::underlying_type_t<E>;
  using Wide = std::conditional_t<std::is_signed_v<U>, long long, unsigned long long>;
  auto number = text::ParseInt<Wide>(text);
  if (!number || !std::in_range<U>(*number)) return std::nullopt;
  return static_cast<E>(static_cast<U>(*number));
}

// The name, or the number for a value without one.
template <class E>
  requires std::is_enum_v<E>
std::string FormatEnum(E value) {
  if (auto name = EnumName(value); !name.empty()) return std::string(name);
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>) {
    return text::FormatInt(static_cast<int64_t>(value));
  } else {
    return text::FormatUInt(static_cast<uint64_t>(value));
  }
}

}  // namespace engine

// Declares `enum class Name : Underlying { ... }` and its name table. Use at namespace scope.
#define TANGLET_ENUM(Name, Underlying, ...)                                                          \
  enum class Name : Underlying { __VA_ARGS__ };                                                      \
  struct TangletEnumPlain_##Name {                                                                   \
    enum Plain : Underlying { __VA_ARGS__ };                                                         \
  };                                                                                                 \
  [[maybe_unused]] constexpr auto TangletEnumTable(::engine::EnumTag<Name>) {                        \
    using TangletU = Underlying;                                                                     \
    using enum TangletEnumPlain_##Name::Plain;                                                       \
    return ::engine::detail::MakeEnumTable<Name>(                                                    \
        std::array{TANGLET_PP_FOR_EACH(TANGLET_ENUM_ENTRY_, TangletEnumPlain_##Name, __VA_ARGS__)}); \
  }                                                                                                  \
  static_assert(true)

#define TANGLET_ENUM_ENTRY_(Plain, x) \
  ::engine::detail::EnumSource<TangletU>{(::engine::detail::EnumCapture<TangletU>)Plain::x, #x},
