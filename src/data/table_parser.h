// TableParser::Parse<T> (included by tables.h): rows of a built-in table, one field of T a column. The field
// description of T (its TANGLET_RECORD) names the columns; header names pick the fields, or, when none matches, the
// columns go to the fields in declaration order. A cell that does not convert is logged and leaves its field as
// constructed.
#pragma once

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/io/enum.h"
#include "engine/io/record.h"

namespace data {
namespace table_cells {

// Turns the text of a built-in table into typed rows. Parse reads and splits the text, matches
// header names to the fields of T, then hands each mapped cell to SetField, which finds the member
// by index and calls Convert. Convert takes lists and integer-keyed maps apart and leaves single
// values to ConvertScalar. Columns and SetField both walk the record description in the same
// order, so a field index means the same member in both.
std::string_view Trim(std::string_view text);
bool IsNone(std::string_view cell);                                   // empty, or "null" in any letter case
std::vector<std::string_view> Split(std::string_view text, char at);  // empty parts dropped
void LogParseError(size_t column, std::string_view name, std::string_view want, std::string_view cell,
                   std::string_view line);

// The whole trimmed cell must be a number that fits I: "12a" fails because parsing stops early,
// and "300" fails for uint8_t because it is out of range. A leading plus is removed first since
// std::from_chars does not accept one. On failure `out` is untouched.
template <class I>
bool ToInteger(std::string_view cell, I& out) {
  cell = Trim(cell);
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  I value{};
  auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (cell.empty() || ec != std::errc() || ptr != cell.data() + cell.size()) return false;
  out = value;
  return true;
}
template <class F>
bool ToReal(std::string_view cell, F& out) {
  cell = Trim(cell);
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  F value{};
  auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (cell.empty() || ec != std::errc() || ptr != cell.data() + cell.size()) return false;
  out = value;
  return true;
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsIntMap : std::false_type {};
// Only int32_t keys match; a map with another key type falls through to ConvertScalar and is
// refused there.
template <class V>
struct IsIntMap<std::map<int32_t, V>> : std::true_type {};

template <class T>
bool Convert(std::string_view cell, T& out);

template <class T>
bool ConvertScalar(std::string_view cell, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    // Read as a number, so "0" is false and "1" or "-2" is true, while the word "true" does not
    // convert.
    int32_t number = 0;
    if (!ToInteger(cell, number)) return false;
    out = number != 0;
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ToInteger(cell, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    return ToReal(cell, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Text is copied untrimmed, so blanks around it remain, unlike numbers and enum names.
    out = std::string(cell);
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    if (auto value = engine::ParseEnum<T>(Trim(cell))) {
      out = *value;
      return true;
    }
    return false;
  } else {
    // Reached by element types with no scalar form, such as a list inside a list: they compile,
    // but the cell is reported as not converting.
    return false;
  }
}

template <class T>
bool Convert(std::string_view cell, T& out) {
  if constexpr (IsVector<T>::value) {
    T items;
    // Split drops empty parts, so "3,,5" gives {3, 5}. One bad part refuses the whole list, and
    // `out` keeps its old value because it is assigned only after the loop.
    for (std::string_view part : Split(cell, ',')) {
      typename T::value_type item{};
      if (!ConvertScalar(part, item)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsIntMap<T>::value) {
    T map;
    for (std::string_view pair : Split(cell, '|')) {
      // Pairs are parted by '|' and key from value by a comma: "1,10|2,20" gives {1: 10, 2: 20}.
      // Parts after the second in a pair are ignored.
      auto parts = Split(pair, ',');
      if (parts.size() < 2) return false;
      double key = 0;
      typename T::mapped_type value{};
      if (!ToReal(parts[0], key) || !ConvertScalar(parts[1], value)) return false;
      // The key was read as a real and is cut toward zero here, so "3" and "3.0" are the same key
      // and a cell holding both is refused.
      if (!map.emplace(int32_t(key), value).second) return false;  // a repeated key
    }
    out = std::move(map);
    return true;
  } else {
    return ConvertScalar(cell, out);
  }
}

template <class T>
std::string_view TypeName() {
  if constexpr (std::is_same_v<T, int64_t>)
    return "Int64";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "Int32";
  else if constexpr (std::is_same_v<T, int16_t>)
    return "Int16";
  else if constexpr (std::is_same_v<T, uint8_t>)
    return "Byte";
  else if constexpr (std::is_same_v<T, float>)
    return "Single";
  else if constexpr (std::is_same_v<T, double>)
    return "Double";
  else if constexpr (std::is_same_v<T, bool>)
    return "Boolean";
  else if constexpr (std::is_same_v<T, std::string>)
    return "String";
  else if constexpr (IsVector<T>::value)
    return "Array";
  else if constexpr (IsIntMap<T>::value)
    return "Dictionary";
  else
    return "Enum";
}

// One column of T: its name and how a cell goes into a row.
template <class T>
struct Column {
  std::string_view name;
  std::string_view typeName;
};

template <class T>
std::vector<Column<T>> Columns() {
  std::vector<Column<T>> columns;
  std::apply(
      [&](const auto&... field) {
        (([&] {
           using M = std::remove_cvref_t<decltype(std::declval<T&>().*(field.member))>;
           columns.push_back(Column<T>{field.name, TypeName<M>()});
         }()),
         ...);
      },
      engine::RecordInfoOf<T>().fields);
  return columns;
}

// Sets field `index` of `row` from `cell`: none for an empty or "null" cell; false when the cell does not convert.
template <class T>
bool SetField(T& row, size_t index, std::string_view cell) {
  bool ok = true;
  size_t i = 0;
  std::apply(
      [&](const auto&... field) {
        (([&] {
           // The counter must advance for skipped fields too, as it is what ties `index` to
           // declaration order. The return leaves only this field's lambda; the fold goes on to
           // the next field.
           if (i++ != index) return;
           auto& member = row.*(field.member);
           using M = std::remove_cvref_t<decltype(member)>;
           if (IsNone(cell)) {
             // This is the type's empty value, not the one the constructor gave: a field
             // constructed as 5 becomes 0 on an empty cell, but stays 5 when the line is too short
             // to have the cell.
             member = M{};
             return;
           }
           M value = member;
           if (Convert(cell, value))
             member = std::move(value);
           else
             ok = false;
         }()),
         ...);
      },
      engine::RecordInfoOf<T>().fields);
  return ok;
}

}  // namespace table_cells

template <class T>
std::vector<T> TableParser::Parse(std::string_view tableName) {
  // The lines and header names are views into this string, so it has to live until the rows are
  // built.
  const std::string text = ReadResource(tableName);
  const auto lines = SplitLines(text);
  if (lines.empty()) throw TableError("table csv/" + std::string(tableName) + " is empty");
  const auto columns = table_cells::Columns<T>();

  // Header names to field positions; empty names are dropped before positions are counted.
  std::vector<std::string_view> names;
  for (std::string_view name : table_cells::Split(lines[0], ',')) names.push_back(name);
  std::map<size_t, size_t> map;  // cell position -> field
  for (size_t k = 0; k < names.size(); ++k)
    for (size_t f = 0; f < columns.size(); ++f)
      if (columns[f].name == names[k]) map[k] = f;
  // With no header name recognised, cell 0 goes to field 0 and so on. The first line is still
  // taken as a header and gives no row.
  if (map.empty())
    for (size_t f = 0; f < columns.size(); ++f) map[f] = f;

  std::vector<T> rows;
  rows.reserve(lines.size() - 1);
  for (size_t l = 1; l < lines.size(); ++l) {
    T row{};
    // A misplaced quote throws from here and ends the whole parse, whereas a cell that does not
    // convert costs only its own field.
    const auto cells = SplitLine(lines[l]);
    for (const auto& [position, field] : map) {
      // The map runs in ascending position, so once one position is past the end of a short line
      // the remaining ones are too.
      if (position >= cells.size()) break;
      if (!table_cells::SetField(row, field, cells[position])) {
        table_cells::LogParseError(position + 1, columns[field].name, columns[field].typeName, cells[position],
                                   lines[l]);
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace data
