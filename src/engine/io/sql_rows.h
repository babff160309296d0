// Records as SQLite rows: a table with a column a field, rows inserted or replaced whole, and query results read
// back into records by column name. Values only ever travel as bound parameters; table and column names are
// quoted. Scalars take their own column type (integers, booleans and enumerations INTEGER, floats REAL, text and
// dates TEXT); a list, map or record field is TEXT holding compact JSON. An unsigned value past the signed 64-bit
// range does not fit SQLite and is refused.
//
//   sql::CreateTable<LevelStat>(db, "stats", {.primaryKey = {"level"}});
//   sql::InsertOrReplace(db, "stats", stat);
//   std::vector<LevelStat> hard = sql::Select<LevelStat>(db, "SELECT * FROM stats WHERE fails > ?", 3);
//
// SQLite's own failures come as SQLite::Exception; a row that does not fit its record as sql::RowError.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/record.h"

namespace SQLite {
class Database;
}

namespace engine::sql {

struct TableOptions {
  std::vector<std::string> primaryKey;  // field names
};

class RowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
void CreateTable(SQLite::Database& db, std::string_view table, const Shape& shape, const TableOptions& options);
int Insert(SQLite::Database& db, std::string_view table, const Shape& shape, const Value& row, bool replace);
std::vector<Value> Select(SQLite::Database& db, std::string_view query, std::span<const Value> params,
                          const Shape& shape);
int Execute(SQLite::Database& db, std::string_view statement, std::span<const Value> params);

template <class A>
Value Param(const A& arg) {
  if constexpr (std::same_as<A, Value>) {
    return arg;
  } else if constexpr (std::is_convertible_v<const A&, std::string_view> && !std::same_as<A, std::string>) {
    return Value::String(std::string(std::string_view(arg)));
  } else {
    return ToValue(arg);
  }
}
}  // namespace detail

// CREATE TABLE IF NOT EXISTS, with the record's fields as columns.
template <Record T>
void CreateTable(SQLite::Database& db, std::string_view table, const TableOptions& options = {}) {
  detail::CreateTable(db, table, ShapeOf<T>(), options);
}

// Returns the number of rows changed.
template <class T>
  requires Record<std::remove_cvref_t<T>>
int Insert(SQLite::Database& db, std::string_view table, T&& row) {
  return detail::Insert(db, table, ShapeOf<std::remove_cvref_t<T>>(), ToValue(row), false);
}
template <class T>
  requires Record<std::remove_cvref_t<T>>
int InsertOrReplace(SQLite::Database& db, std::string_view table, T&& row) {
  return detail::Insert(db, table, ShapeOf<std::remove_cvref_t<T>>(), ToValue(row), true);
}

// Runs `query` with `params` bound to its ? marks in order, and reads each result row into a T; columns the
// record lacks are ignored, fields without a column keep their defaults.
template <Record T, class... A>
std::vector<T> Select(SQLite::Database& db, std::string_view query, const A&... params) {
  const std::vector<Value> bound{detail::Param(params)...};
  const std::vector<Value> rows = detail::Select(db, query, bound, ShapeOf<T>());
  std::vector<T> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    T record{};
    ReadContext context(ReadStyle{.textScalars = true});
    if (!FromValue(rows[i], record, context))
      throw RowError("row " + text::FormatUInt(i + 1) + " of \"" + std::string(query) + "\": " + context.error);
    out.push_back(std::move(record));
  }
  return out;
}

// Runs a statement that returns no rows, with bound parameters; returns the number of rows changed.
template <class... A>
int Execute(SQLite::Database& db, std::string_view statement, const A&... params) {
  const std::vector<Value> bound{detail::Param(params)...};
  return detail::Execute(db, statement, bound);
}

}  // namespace engine::sql
