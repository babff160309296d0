// Value: the format-neutral tree a record passes through on its way to JSON, table cells, SQLite rows and XML
// (record.h turns records into values and back; json.h, table.h, sql_rows.h and xml.h turn values into text).
// Objects keep their members in order. A real number is kept as its decimal text, so that a float written as
// 0.1 stays 0.1 and reads back to the same float without a detour through double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value {
 public:
  enum class Kind { Null, Bool, Int, UInt, Real, String, Array, Object };
  using Items = std::vector<Value>;
  using Members = std::vector<std::pair<std::string, Value>>;

  Value() = default;
  static Value Bool(bool b) { return Value(b); }
  static Value Int(int64_t i) { return Value(i); }
  static Value UInt(uint64_t u) { return Value(u); }
  static Value Real(float f);
  static Value Real(double d);
  // Decimal text as text.h writes it (also NaN, Infinity, -Infinity).
  static Value RealText(std::string text) { return Value(RealNumber{std::move(text)}); }
  static Value String(std::string s) { return Value(std::move(s)); }
  static Value Array(Items items = {}) { return Value(std::move(items)); }
  static Value Object(Members members = {}) { return Value(std::move(members)); }

  Kind GetKind() const { return static_cast<Kind>(data_.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::UInt || GetKind() == Kind::Real; }

  bool AsBool() const { return std::get<bool>(data_); }
  int64_t AsInt() const { return std::get<int64_t>(data_); }
  uint64_t AsUInt() const { return std::get<uint64_t>(data_); }
  // The text of a string or of a real number.
  const std::string& Text() const;
  const Items& AsItems() const { return std::get<Items>(data_); }
  Items& AsItems() { return std::get<Items>(data_); }
  const Members& AsMembers() const { return std::get<Members>(data_); }
  Members& AsMembers() { return std::get<Members>(data_); }

  // The member of an object under `key` (the last one when a key repeats), or nullptr.
  const Value* Find(std::string_view key) const;

  bool operator==(const Value&) const = default;

 private:
  struct RealNumber {
    std::string text;
    bool operator==(const RealNumber&) const = default;
  };
  template <class T>
  explicit Value(T v) : data_(std::move(v)) {}

  std::variant<std::monostate, bool, int64_t, uint64_t, RealNumber, std::string, Items, Members> data_;
};

}  // namespace engine
