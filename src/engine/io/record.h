// Records: one field description a type (name, order, member) drives JSON (json.h), tables (table.h), SQLite rows
// (sql_rows.h) and XML (xml.h). This header turns a record into a Value tree and back; the formats turn values
// into text. It needs no format library, so record headers stay light.
//
//   struct ThemeHold { int m_curTheme = 0; std::vector<int> m_ownThemes; };
//   TANGLET_RECORD(ThemeHold, m_curTheme, m_ownThemes);
//
// A field is stored under its member's name unless the pair gives another: (m_unlock, "<UnLock>k__BackingField").
// Fields: bool, every integer width, float and double, std::string, enumerations (enum.h), std::optional,
// std::vector, std::map and std::unordered_map keyed by text, integer or enumeration, nested records, calendar
// dates (std::chrono::year_month_day, sys_days) and time points of the system clock. A record may declare
// `void BeforeWrite()`, run before it is written, and `void AfterRead()`, run after it was filled.
//
// Reading keeps what the text does not mention: an absent key, or null for a field that is not optional, leaves
// the field as the record was built. A list or map that is present replaces the default whole.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/io/enum.h"
#include "engine/io/preprocessor.h"
#include "engine/io/text.h"
#include "engine/io/value.h"

namespace engine {

// Carries a type as an empty argument, so that overload resolution can pick a record's
// TangletRecordFields without building a record. Argument-dependent lookup also searches the
// namespaces of template arguments, which is how the function is found beside T.
template <class T>
struct RecordTag {};

template <class C, class M>
struct Field {
  std::string_view name;
  // A pointer to member, so one constant description serves every object of C: record.*(member)
  // reaches the field for reading and writing alike.
  M C::* member;
};

template <class Fields>
struct RecordInfo {
  std::string_view name;
  Fields fields;  // a tuple of Field
};

namespace detail {

// Deduces the tuple type, which TANGLET_RECORD would otherwise have to spell out.
template <class Fields>
constexpr RecordInfo<Fields> MakeRecordInfo(std::string_view name, Fields fields) {
  return {name, fields};
}

// Runs at compile time, in the static_assert of TANGLET_RECORD. Two fields under one name would be
// written as two members with the same key, and both would be read from whatever Find gives for
// it. Names a, b, a fail when index 0 meets index 2; an empty name fails by itself.
template <class Fields>
constexpr bool UniqueFieldNames(const RecordInfo<Fields>& info) {
  std::array<std::string_view, std::tuple_size_v<Fields>> names{};
  size_t i = 0;
  // The fold over the comma operator runs left to right, so i++ fills the slots in field order.
  std::apply([&](const auto&... field) { ((names[i++] = field.name), ...); }, info.fields);
  for (size_t a = 0; a < names.size(); ++a) {
    if (names[a].empty()) return false;
    for (size_t b = a + 1; b < names.size(); ++b)
      if (names[a] == names[b]) return false;
  }
  return true;
}

// Takes no argument, so a call with a RecordTag can never select it.
void TangletRecordFields();  // found by argument-dependent lookup next to each record

// TANGLET_RECORD must come before the first place that asks this of T: a concept's answer for a
// type may not change later in the program.
template <class T>
concept HasRecordFields = requires { TangletRecordFields(RecordTag<T>{}); };

// One compile-time constant for each record type; RecordInfoOf hands out a reference to it.
template <class T>
inline constexpr auto kRecordInfo = TangletRecordFields(RecordTag<T>{});

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The specialisations add `sorted`, which MapToValue reads to learn whether plain iteration
// already has a fixed order.
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
  static constexpr bool sorted = true;
};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {
  static constexpr bool sorted = false;
};

// This also matches sys_days, which is a system_clock time point counted in days. ToValue and
// FromValue therefore test for sys_days first, or a date would be handled as a time.
template <class T>
struct IsTimePoint : std::false_type {};
template <class D>
struct IsTimePoint<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

// Character types are left out, so a char field ends in the static_assert for unsupported types.
// signed char and unsigned char stay in, because int8_t and uint8_t are usually those types.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
                  !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;
template <class T>
concept Real = std::same_as<T, float> || std::same_as<T, double>;
template <class T>
concept MapKey = std::same_as<T, std::string> || Integer<T> || std::is_enum_v<T>;

// Depends on a template parameter, so a static_assert on it fires when its branch is instantiated
// for a bad type and not as soon as the template is parsed.
template <class>
inline constexpr bool kUnsupported = false;

// Tested on a non-const T&, so a hook that changes the record is found even when the caller holds
// the record as const; ToValue then refuses that call at compile time.
template <class T>
concept HasBeforeWrite = requires(T& t) { t.BeforeWrite(); };
template <class T>
concept HasAfterRead = requires(T& t) { t.AfterRead(); };

}  // namespace detail

template <class T>
concept Record = std::is_class_v<T> && detail::HasRecordFields<T>;

template <Record T>
constexpr const auto& RecordInfoOf() {
  return detail::kRecordInfo<T>;
}

// --- writing ---------------------------------------------------------------------------------------------------

struct WriteStyle {
  bool enumNames = false;  // tables and XML write named values by name; JSON and SQLite by number
};

// Takes T& and not const T&, because a BeforeWrite hook may change the record; for a const object
// T is deduced as const. Declared here because MapToValue calls it for each item and is itself
// called by it. The default style may be given just once, so the definition omits it.
template <class T>
Value ToValue(T& value, const WriteStyle& style = {});

namespace detail {

// Object keys are text, so every key type needs a text form here, and KeyFromText has to
// understand it when the map is read back.
template <class K>
std::string KeyText(const K& key, const WriteStyle& style) {
  if constexpr (std::same_as<K, std::string>) {
    return key;
  } else if constexpr (std::is_enum_v<K>) {
    if (style.enumNames) return FormatEnum(key);
    // The value is widened to 64 bits by the signedness of its underlying type, so a negative
    // enumerator keeps its sign and a large unsigned one does not turn negative.
    return std::is_signed_v<std::underlying_type_t<K>> ? text::FormatInt(static_cast<int64_t>(key))
                                                       : text::FormatUInt(static_cast<uint64_t>(key));
  } else if constexpr (std::is_signed_v<K>) {
    return text::FormatInt(key);
  } else {
    return text::FormatUInt(key);
  }
}

template <class M>
Value MapToValue(M& map, const WriteStyle& style) {
  using K = typename std::remove_const_t<M>::key_type;
  static_assert(MapKey<K>, "a map key is text, an integer or an enumeration");
  Value::Members members;
  members.reserve(map.size());
  if constexpr (IsMap<std::remove_const_t<M>>::sorted) {
    for (auto& [key, item] : map) members.emplace_back(KeyText(key, style), ToValue(item, style));
  } else {
    // Sorted, so that the same content always gives the same file.
    std::vector<decltype(&*map.begin())> entries;
    entries.reserve(map.size());
    // Pointers are collected rather than copies, so ToValue works on the map's own items and their
    // BeforeWrite hooks change the real objects.
    for (auto& entry : map) entries.push_back(&entry);
    // Compares the keys themselves, not their text: integer keys 2 and 10 stay in that order,
    // where sorting by text would put "10" first.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (auto* entry : entries) members.emplace_back(KeyText(entry->first, style), ToValue(entry->second, style));
  }
  return Value::Object(std::move(members));
}

}  // namespace detail

// The branches are tried in order at compile time and the first match is used, so a type that fits
// two of them, as sys_days does, depends on their order. Containers and records call back into
// ToValue until they reach scalars.
template <class T>
Value ToValue(T& value, const WriteStyle& style) {
  using U = std::remove_const_t<T>;
  if constexpr (std::same_as<U, bool>) {
    return Value::Bool(value);
  } else if constexpr (detail::Integer<U>) {
    if constexpr (std::is_signed_v<U>) {
      return Value::Int(value);
    } else {
      return Value::UInt(value);
    }
  } else if constexpr (detail::Real<U>) {
    return Value::Real(value);
  } else if constexpr (std::same_as<U, std::string>) {
    return Value::String(value);
  } else if constexpr (std::is_enum_v<U>) {
    // A value without a name falls through to its number even in this style, so an enum holding an
    // unnamed 7 is written as 7 and not lost.
    if (style.enumNames) {
      if (auto name = EnumName(value); !name.empty()) return Value::String(std::string(name));
    }
    using Under = std::underlying_type_t<U>;
    if constexpr (std::is_signed_v<Under>) {
      return Value::Int(static_cast<Under>(value));
    } else {
      return Value::UInt(static_cast<Under>(value));
    }
  } else if constexpr (std::same_as<U, std::chrono::year_month_day>) {
    return Value::String(text::FormatDate(value));
  } else if constexpr (std::same_as<U, std::chrono::sys_days>) {
    return Value::String(text::FormatDate(std::chrono::year_month_day(value)));
  } else if constexpr (detail::IsTimePoint<U>::value) {
    return Value::String(text::FormatTime(value));
  } else if constexpr (detail::IsOptional<U>::value) {
    // The enclosing record adds a member for each field whatever it holds, so an empty optional
    // still appears under its key.
    return value ? ToValue(*value, style) : Value();
  } else if constexpr (detail::IsVector<U>::value) {
    Value::Items items;
    items.reserve(value.size());
    // std::vector<bool> yields proxy objects instead of bool references, and auto& cannot bind to
    // those temporaries.
    if constexpr (std::same_as<typename U::value_type, bool>) {
      for (bool b : value) items.push_back(Value::Bool(b));
    } else {
      for (auto& item : value) items.push_back(ToValue(item, style));
    }
    return Value::Array(std::move(items));
  } else if constexpr (detail::IsMap<U>::value) {
    return detail::MapToValue(value, style);
  } else if constexpr (Record<U>) {
    // Asks about U, the type without const, so that a const record with a hook reaches the
    // static_assert instead of being written with its hook silently skipped.
    if constexpr (detail::HasBeforeWrite<U>) {
      static_assert(
          requires { value.BeforeWrite(); }, "this record has a BeforeWrite hook: write it from a non-const reference");
      // Must run before the fields are visited, so that what the hook changes is in the tree.
      // Hooks of nested records run later, when their own field is reached.
      value.BeforeWrite();
    }
    Value::Members members;
    members.reserve(std::tuple_size_v<decltype(RecordInfoOf<U>().fields)>);
    std::apply(
        [&](const auto&... field) { (members.emplace_back(field.name, ToValue(value.*(field.member), style)), ...); },
        RecordInfoOf<U>().fields);
    return Value::Object(std::move(members));
  } else {
    static_assert(detail::kUnsupported<U>, "this type cannot be a record field");
  }
}

// --- reading ---------------------------------------------------------------------------------------------------

struct ReadStyle {
  bool textScalars = false;  // tables and XML hold every scalar as text
};

// Where reading is and what went wrong first.
struct ReadContext {
  explicit ReadContext(ReadStyle readStyle = {}) : style(readStyle) {}

  ReadStyle style;
  // The place being read, such as "themes[3].id"; empty at the root.
  std::string path;
  // Empty means that nothing has failed, and Fail relies on this to keep the first message.
  std::string error;

  bool Fail(std::string_view what);
  // Appends a step to the path while it lives.
  class Step {
   public:
    // The old length is taken in the initialiser list, before the step is appended. From path "a",
    // the step "[2]" gives "a[2]" and the destructor cuts it back to length 1. Steps must
    // therefore end in the reverse of the order they began, as local variables do, and a failure
    // must be reported while its step still lives.
    Step(ReadContext& context, std::string_view step) : context_(context), length_(context.path.size()) {
      context.path += step;
    }
    ~Step() { context_.path.resize(length_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    ReadContext& context_;
    size_t length_;
  };
};

// Returns false after recording the reason in the context. A scalar, list or map is then left as
// it was, but a record keeps the fields read before the failing one, and an optional that was
// empty may now hold a value.
template <class T>
bool FromValue(const Value& value, T& out, ReadContext& context);

namespace detail {

std::string_view KindName(Value::Kind kind);
std::string_view TrimmedText(const Value& value);  // a string's text less surrounding blanks
bool FailExpected(ReadContext& context, std::string_view expected, const Value& found);
std::optional<bool> BoolFromText(std::string_view text);

// std::in_range compares by mathematical value, so -1 for an unsigned field and 300 for a uint8_t
// are refused instead of wrapping; `out` is assigned after that test passes.
template <class I>
bool IntegerFromValue(const Value& value, I& out, ReadContext& context) {
  using Wide = std::conditional_t<std::is_signed_v<I>, int64_t, uint64_t>;
  bool inRange = false;
  switch (value.GetKind()) {
    case Value::Kind::Int:
      inRange = std::in_range<I>(value.AsInt());
      if (inRange) out = static_cast<I>(value.AsInt());
      break;
    case Value::Kind::UInt:
      inRange = std::in_range<I>(value.AsUInt());
      if (inRange) out = static_cast<I>(value.AsUInt());
      break;
    case Value::Kind::String:
      // Without textScalars a quoted number such as "12" is a type error, not a number.
      if (!context.style.textScalars) return FailExpected(context, "an integer", value);
      // Parsed at 64 bits first and narrowed afterwards, so "300" for a uint8_t is reported as out
      // of range and not as something other than an integer.
      if (auto parsed = text::ParseInt<Wide>(TrimmedText(value)); parsed) {
        inRange = std::in_range<I>(*parsed);
        if (inRange) out = static_cast<I>(*parsed);
      } else {
        return FailExpected(context, "an integer", value);
      }
      break;
    default: return FailExpected(context, "an integer", value);
  }
  return inRange || context.Fail("number out of range");
}

template <class F>
bool RealFromValue(const Value& value, F& out, ReadContext& context) {
  // Float text is parsed straight to float: going through double would round twice and could give
  // a neighbouring value.
  const auto parse = [](std::string_view t) {
    if constexpr (std::same_as<F, float>) {
      return text::ParseFloat(t);
    } else {
      return text::ParseDouble(t);
    }
  };
  switch (value.GetKind()) {
    // Whole numbers are accepted for a real field, rounded where F lacks the digits: 16777217
    // becomes 16777216 in a float.
    case Value::Kind::Int: out = static_cast<F>(value.AsInt()); return true;
    case Value::Kind::UInt: out = static_cast<F>(value.AsUInt()); return true;
    case Value::Kind::Real:
      if (auto parsed = parse(value.Text())) {
        out = *parsed;
        return true;
      }
      return context.Fail("number out of range");
    case Value::Kind::String: {
      // Non-finite numbers have no JSON form and are written as these three texts.
      const std::string_view t = context.style.textScalars ? TrimmedText(value) : std::string_view(value.Text());
      // Outside textScalars the three texts must match exactly, without trimming, and any other
      // string, even "1.5", is refused.
      if (context.style.textScalars || t == "NaN" || t == "Infinity" || t == "-Infinity") {
        if (auto parsed = parse(t)) {
          out = *parsed;
          return true;
        }
      }
      return FailExpected(context, "a number", value);
    }
    default: return FailExpected(context, "a number", value);
  }
}

template <class E>
bool EnumFromValue(const Value& value, E& out, ReadContext& context) {
  using Under = std::underlying_type_t<E>;
  // Names are accepted in either ReadStyle, so a file that writes names where numbers are usual
  // still reads.
  if (value.GetKind() == Value::Kind::String) {
    if (auto parsed = ParseEnum<E>(TrimmedText(value))) {
      out = *parsed;
      return true;
    }
    return context.Fail("unknown value '" + value.Text() + "'");
  }
  // Read as the underlying type so that its range check applies: 256 for an enum over uint8_t
  // fails instead of becoming 0. Whether an enumerator has the number is not checked, which lets
  // unnamed values written by ToValue come back.
  Under number{};
  if (!IntegerFromValue(value, number, context)) return false;
  out = static_cast<E>(number);
  return true;
}

// Has no context to report to: on false `out` is unchanged and FromValue adds the message with the
// key's path.
template <class K>
bool KeyFromText(const std::string& text, K& out) {
  if constexpr (std::same_as<K, std::string>) {
    out = text;
    return true;
  } else if constexpr (std::is_enum_v<K>) {
    auto parsed = ParseEnum<K>(text);
    if (parsed) out = *parsed;
    return parsed.has_value();
  } else {
    auto parsed = text::ParseInt<K>(text);
    if (parsed) out = *parsed;
    return parsed.has_value();
  }
}

// Looks up by the record's names, so members of the object that no field claims are ignored
// without an error.
template <class R, class F>
bool FieldFromValue(const Value& object, R& record, const F& field, ReadContext& context) {
  const Value* found = object.Find(field.name);
  if (!found) return true;
  // The dot is left out at the root: field a gives "a", then b inside it gives "a.b", and b inside
  // the first list item gives "[0].b".
  ReadContext::Step step(context, context.path.empty() ? std::string(field.name) : "." + std::string(field.name));
  return FromValue(*found, record.*(field.member), context);
}

}  // namespace detail

template <class T>
bool FromValue(const Value& value, T& out, ReadContext& context) {
  if constexpr (detail::IsOptional<T>::value) {
    // Null has to be handled here, before the shared test below, because for an optional it means
    // to clear the value, not to keep it.
    if (value.IsNull()) {
      out.reset();
      return true;
    }
    // A value already present is read over, not rebuilt, so a nested record in an optional keeps
    // the fields that the text leaves out.
    if (!out) out.emplace();
    return FromValue(value, *out, context);
  } else {
    if (value.IsNull()) return true;  // as if absent
    if constexpr (std::same_as<T, bool>) {
      if (value.GetKind() == Value::Kind::Bool) {
        out = value.AsBool();
        return true;
      }
      if (context.style.textScalars && value.GetKind() == Value::Kind::String) {
        if (auto parsed = detail::BoolFromText(detail::TrimmedText(value))) {
          out = *parsed;
          return true;
        }
      }
      return detail::FailExpected(context, "true or false", value);
    } else if constexpr (detail::Integer<T>) {
      return detail::IntegerFromValue(value, out, context);
    } else if constexpr (detail::Real<T>) {
      return detail::RealFromValue(value, out, context);
    } else if constexpr (std::same_as<T, std::string>) {
      if (value.GetKind() != Value::Kind::String) return detail::FailExpected(context, "text", value);
      out = value.Text();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      return detail::EnumFromValue(value, out, context);
    } else if constexpr (std::same_as<T, std::chrono::year_month_day> || std::same_as<T, std::chrono::sys_days>) {
      if (value.GetKind() != Value::Kind::String) return detail::FailExpected(context, "a date", value);
      auto date = text::ParseDate(detail::TrimmedText(value));
      if (!date) return context.Fail("not a date: '" + value.Text() + "'");
      // Builds either of the two types this branch serves: a calendar date stays as it is, and for
      // sys_days it is converted to a day count.
      out = T(*date);
      return true;
    } else if constexpr (detail::IsTimePoint<T>::value) {
      if (value.GetKind() != Value::Kind::String) return detail::FailExpected(context, "a time", value);
      auto time = text::ParseTime<typename T::duration>(detail::TrimmedText(value));
      if (!time) return context.Fail("not a time: '" + value.Text() + "'");
      out = *time;
      return true;
    } else if constexpr (detail::IsVector<T>::value) {
      if (value.GetKind() != Value::Kind::Array) return detail::FailExpected(context, "a list", value);
      // Filled aside and moved into `out` at the end, so a bad item part way leaves the old list
      // whole.
      T items;
      items.reserve(value.AsItems().size());
      for (size_t i = 0; i < value.AsItems().size(); ++i) {
        ReadContext::Step step(context, "[" + text::FormatUInt(i) + "]");
        // Starts from an empty value, and null counts as absent, so [1, null, 3] read into a list
        // of int gives 1, 0, 3: the item is kept and the positions do not shift.
        typename T::value_type item{};
        if (!FromValue(value.AsItems()[i], item, context)) return false;
        items.push_back(std::move(item));
      }
      out = std::move(items);
      return true;
    } else if constexpr (detail::IsMap<T>::value) {
      if (value.GetKind() != Value::Kind::Object) return detail::FailExpected(context, "an object", value);
      T map;
      for (const auto& [name, item] : value.AsMembers()) {
        ReadContext::Step step(context, "[" + name + "]");
        typename T::key_type key{};
        if (!detail::KeyFromText(name, key)) return context.Fail("not a valid key");
        // Starts from an empty value, not from the entry the old map had under this key, since the
        // map is replaced whole.
        typename T::mapped_type mapped{};
        if (!FromValue(item, mapped, context)) return false;
        // When two names turn into the same key, the later one wins.
        map.insert_or_assign(std::move(key), std::move(mapped));
      }
      out = std::move(map);
      return true;
    } else if constexpr (Record<T>) {
      if (value.GetKind() != Value::Kind::Object) return detail::FailExpected(context, "an object", value);
      bool ok = true;
      // Once ok is false the && skips the remaining fields, so reading stops at the first failure.
      std::apply([&](const auto&... field) { ((ok = ok && detail::FieldFromValue(value, out, field, context)), ...); },
                 RecordInfoOf<T>().fields);
      if (!ok) return false;
      // Reached when every field was read without failure, so the hook does not see a record that
      // failed part way. Nested records have already run theirs by then.
      if constexpr (detail::HasAfterRead<T>) out.AfterRead();
      return true;
    } else {
      static_assert(detail::kUnsupported<T>, "this type cannot be a record field");
    }
  }
}

// --- shape -----------------------------------------------------------------------------------------------------

// What a type looks like, for the formats that must know it before they see a value: XML tells lists from
// records by it, tables and SQLite rows tell a scalar column from one that holds JSON. Inner shapes are made on
// demand, so a record may contain a list of itself.
struct Shape {
  enum class Kind { Scalar, Optional, Array, Map, Record };
  enum class Scalar { None, Bool, Int, UInt, Real, Text, Enum, Date };
  using Maker = Shape (*)();

  Kind kind = Kind::Scalar;
  Scalar scalar = Scalar::None;
  std::string_view name;                                   // a record's name
  // A function to call, not a finished Shape; null for scalars and records, so check `kind` before
  // calling it.
  Maker element = nullptr;                                 // what an optional, list or map holds
  std::vector<std::pair<std::string_view, Maker>> fields;  // a record's fields in order

  // A scalar, or an optional one: one table cell, one SQLite column of its own type.
  bool IsScalar() const { return kind == Kind::Scalar || (kind == Kind::Optional && element().IsScalar()); }
  // Looks through optionals, so an optional int gives Int; a list, map or record gives None.
  Scalar ScalarKind() const { return kind == Kind::Optional ? element().ScalarKind() : scalar; }
};

template <class T>
Shape ShapeOf() {
  using Kind = Shape::Kind;
  using S = Shape::Scalar;
  const auto make = [](Kind kind, S scalar, Shape::Maker element = nullptr) {
    Shape shape;
    shape.kind = kind;
    shape.scalar = scalar;
    shape.element = element;
    return shape;
  };
  if constexpr (std::same_as<T, bool>) {
    return make(Kind::Scalar, S::Bool);
  } else if constexpr (detail::Integer<T>) {
    return make(Kind::Scalar, std::is_signed_v<T> ? S::Int : S::UInt);
  } else if constexpr (detail::Real<T>) {
    return make(Kind::Scalar, S::Real);
  } else if constexpr (std::same_as<T, std::string>) {
    return make(Kind::Scalar, S::Text);
  } else if constexpr (std::is_enum_v<T>) {
    return make(Kind::Scalar, S::Enum);
  } else if constexpr (std::same_as<T, std::chrono::year_month_day> || detail::IsTimePoint<T>::value) {
    // sys_days arrives here as a time point, so dates and times share one scalar kind.
    return make(Kind::Scalar, S::Date);
  } else if constexpr (detail::IsOptional<T>::value) {
    // Takes the function's address without calling it. Calling it here would never end for a
    // record that holds a list of itself.
    return make(Kind::Optional, S::None, &ShapeOf<typename T::value_type>);
  } else if constexpr (detail::IsVector<T>::value) {
    return make(Kind::Array, S::None, &ShapeOf<typename T::value_type>);
  } else if constexpr (detail::IsMap<T>::value) {
    // Describes the mapped type alone; the shape says nothing of the key type.
    return make(Kind::Map, S::None, &ShapeOf<typename T::mapped_type>);
  } else if constexpr (Record<T>) {
    Shape shape = make(Kind::Record, S::None);
    shape.name = RecordInfoOf<T>().name;
    std::apply(
        [&](const auto&... field) {
          (shape.fields.emplace_back(field.name,
                                     &ShapeOf<std::remove_cvref_t<decltype(std::declval<T&>().*(field.member))>>),
           ...);
        },
        RecordInfoOf<T>().fields);
    return shape;
  } else {
    static_assert(detail::kUnsupported<T>, "this type cannot be a record field");
  }
}

}  // namespace engine

// Describes the fields of `Type` in the order given; use at the namespace scope of `Type`.
#define TANGLET_RECORD(Type, ...)                                                                                     \
  [[maybe_unused]] constexpr auto TangletRecordFields(::engine::RecordTag<Type>) {                                    \
    return ::engine::detail::MakeRecordInfo(#Type,                                                                    \
                                            std::tuple{TANGLET_PP_FOR_EACH(TANGLET_RECORD_ONE_, Type, __VA_ARGS__)}); \
  }                                                                                                                   \
  static_assert(::engine::detail::UniqueFieldNames(TangletRecordFields(::engine::RecordTag<Type>{})),                 \
                "each field of " #Type " needs a name of its own")

// Pastes 0 or 1 onto the name to choose a macro below: m_curTheme goes to TANGLET_RECORD_FIELD_0,
// and (m_unlock, "key") to TANGLET_RECORD_FIELD_1. TANGLET_PP_CAT expands its arguments before
// pasting, without which the test's own name would be pasted instead of its result.
#define TANGLET_RECORD_ONE_(Type, x) TANGLET_PP_CAT(TANGLET_RECORD_FIELD_, TANGLET_PP_IS_PAREN(x))(Type, x)
// The trailing comma separates the entries of the braced tuple list, which allows one after the
// last entry too.
#define TANGLET_RECORD_FIELD_0(Type, member) ::engine::Field<Type, decltype(Type::member)>{#member, &Type::member},
// Placing TANGLET_PP_UNPAREN before the pair makes the pair's own parentheses its call, which
// leaves the member and the key bare.
#define TANGLET_RECORD_FIELD_1(Type, pair) TANGLET_RECORD_NAMED_(Type, TANGLET_PP_UNPAREN pair)
// The extra step is needed because the bare pair still counts as one argument here; passing it on
// through __VA_ARGS__ lets its comma split it into member and key.
#define TANGLET_RECORD_NAMED_(Type, ...) TANGLET_RECORD_NAMED2_(Type, __VA_ARGS__)
#define TANGLET_RECORD_NAMED2_(Type, member, key) ::engine::Field<Type, decltype(Type::member)>{key, &Type::member},
