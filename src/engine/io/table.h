// Tables: records as rows of comma-separated text under a header that names the columns. Columns are matched to
// fields by name, in any order; unknown columns are ignored and missing ones keep the field's default. A cell
// holds a scalar as text (numbers as text.h writes them, enumerations by name or number, true or false); a list,
// map or record field holds compact JSON. An unquoted empty cell is absent, a quoted one ("") is empty text.
//
//   ParseResult<std::vector<LevelRow>> rows = ReadTable<LevelRow>(csv);
//   if (!rows) LogError("tables", "levels.csv: {}", rows.Error());   // "line 7: time: expected a number, found 'x'"
//   std::string csv = WriteTable(rows.Value());
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/parse_result.h"
#include "engine/io/record.h"

namespace engine {

struct CsvCell {
  std::string text;
  bool quoted = false;
};

struct CsvRow {
  size_t line = 0;  // where the row starts, from 1
  std::vector<CsvCell> cells;
};

// Comma-separated text as RFC 4180 has it, with LF or CRLF line ends; blank lines are skipped and a leading byte
// order mark is dropped. Empty when the text holds no line at all.
ParseResult<std::vector<CsvRow>> ParseCsv(std::string_view text);
// One line of cells, quoted where needed, without its line end.
std::string WriteCsvLine(std::span<const CsvCell> cells);

namespace detail {
struct TableRow {
  size_t line;
  Value value;  // an object of the row's cells under their column names
};
ParseResult<std::vector<TableRow>> TableToValues(std::string_view text, const Shape& shape);
std::string ValuesToTable(const Shape& shape, std::span<const Value> rows);
}  // namespace detail

template <Record T>
ParseResult<std::vector<T>> ReadTable(std::string_view text) {
  auto rows = detail::TableToValues(text, ShapeOf<T>());
  if (rows.IsEmpty()) return ParseResult<std::vector<T>>::Empty();
  if (rows.IsError()) return ParseResult<std::vector<T>>::Error(rows.Error());
  std::vector<T> out;
  out.reserve(rows->size());
  for (const auto& row : *rows) {
    T record{};
    ReadContext context(ReadStyle{.textScalars = true});
    if (!FromValue(row.value, record, context))
      return ParseResult<std::vector<T>>::Error("line " + text::FormatUInt(row.line) + ": " + context.error);
    out.push_back(std::move(record));
  }
  return ParseResult<std::vector<T>>::Ok(std::move(out));
}

template <class T>
  requires Record<std::remove_const_t<T>>
std::string WriteTable(std::span<T> rows) {
  std::vector<Value> values;
  values.reserve(rows.size());
  for (auto& row : rows) values.push_back(ToValue(row, {.enumNames = true}));
  return detail::ValuesToTable(ShapeOf<std::remove_const_t<T>>(), values);
}
template <Record T>
std::string WriteTable(std::vector<T>& rows) {
  return WriteTable(std::span<T>(rows));
}
template <Record T>
std::string WriteTable(const std::vector<T>& rows) {
  return WriteTable(std::span<const T>(rows));
}

}  // namespace engine
