// SQLite rows through SQLiteCpp: statements built from quoted names, values bound, results turned into values
// by the shape of the record they are meant for.
#include "engine/io/sql_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/io/json.h"

namespace engine::sql {

namespace {

// Doubles every quote inside the name, so that the whole stays one SQL identifier: a"b becomes
// "a""b". Names cannot be bound to ? marks as values are, so each table or column name spliced
// into a statement here goes through this.
std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The type is only SQLite's affinity for the column, not a promise about its cells: the text NaN
// stays text in a REAL column. That is why ColumnValue asks each cell what it holds.
std::string_view ColumnType(const Shape& shape) {
  if (!shape.IsScalar()) return "TEXT";
  switch (shape.ScalarKind()) {
    case Shape::Scalar::Bool:
    case Shape::Scalar::Int:
    case Shape::Scalar::UInt:
    case Shape::Scalar::Enum: return "INTEGER";
    case Shape::Scalar::Real: return "REAL";
    default: return "TEXT";
  }
}

// `index` counts from 1, as SQLite numbers its parameters. SQLiteCpp's bind copies text, so the
// temporary string from WriteJson may go before the statement runs.
void Bind(SQLite::Statement& statement, int index, const Value& value) {
  switch (value.GetKind()) {
    case Value::Kind::Null: statement.bind(index); break;
    case Value::Kind::Bool: statement.bind(index, value.AsBool() ? 1 : 0); break;
    case Value::Kind::Int: statement.bind(index, static_cast<int64_t>(value.AsInt())); break;
    case Value::Kind::UInt:
      // 9223372036854775807 still binds; one more throws, since the cast below would turn it into
      // a negative number.
      if (value.AsUInt() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        throw RowError(text::FormatUInt(value.AsUInt()) + " does not fit a 64-bit SQLite integer");
      statement.bind(index, static_cast<int64_t>(value.AsUInt()));
      break;
    case Value::Kind::Real: {
      // SQLite turns NaN into NULL, so non-finite numbers go as their text, which reads back as the same number.
      const auto number = text::ParseDouble(value.Text());
      if (number && std::isfinite(*number)) {
        statement.bind(index, *number);
      } else {
        statement.bind(index, value.Text());
      }
      break;
    }
    case Value::Kind::String: statement.bind(index, value.Text()); break;
    case Value::Kind::Array:
    case Value::Kind::Object: statement.bind(index, WriteJson(value)); break;
  }
}

void BindAll(SQLite::Statement& statement, std::span<const Value> params) {
  // params[0] goes to parameter 1. SQLite treats a mark left without a value as NULL, while a
  // value without a mark makes bind throw.
  for (size_t i = 0; i < params.size(); ++i) Bind(statement, static_cast<int>(i + 1), params[i]);
}

// Goes by what the cell holds; the shape decides only whether to parse JSON and whether an integer
// is a boolean.
Value ColumnValue(const SQLite::Column& column, const Shape& shape, std::string_view name) {
  if (column.isNull()) return Value();
  if (!shape.IsScalar()) {
    // Undoes the WriteJson of Bind. Text that holds no JSON value at all gives null, like a NULL
    // cell; malformed JSON throws with the column's name in front.
    auto parsed = ParseJson(column.getString());
    if (parsed.IsError()) throw RowError(std::string(name) + ": " + parsed.Error());
    return parsed.IsOk() ? std::move(parsed.Value()) : Value();
  }
  if (column.isInteger()) {
    // SQLite has no boolean type. Bind writes 1 or 0, but any nonzero integer reads as true.
    if (shape.ScalarKind() == Shape::Scalar::Bool) return Value::Bool(column.getInt64() != 0);
    return Value::Int(column.getInt64());
  }
  if (column.isFloat()) return Value::Real(column.getDouble());
  // A non-finite number that Bind stored as text arrives here as a string, even for a REAL column;
  // the caller turns it into a number when it fills the record.
  return Value::String(column.getString());
}

}  // namespace

namespace detail {

// A table that already exists is left as it is, even when its columns differ from the record's
// fields.
void CreateTable(SQLite::Database& db, std::string_view table, const Shape& shape, const TableOptions& options) {
  std::string statement = "CREATE TABLE IF NOT EXISTS " + Quoted(table) + " (";
  for (size_t i = 0; i < shape.fields.size(); ++i) {
    if (i) statement += ", ";
    statement += Quoted(shape.fields[i].first);
    statement += ' ';
    statement += ColumnType(shape.fields[i].second());
  }
  // Written as a table constraint because a key may span several fields: level and day give
  // PRIMARY KEY ("level", "day").
  if (!options.primaryKey.empty()) {
    statement += ", PRIMARY KEY (";
    for (size_t i = 0; i < options.primaryKey.size(); ++i) {
      const std::string& key = options.primaryKey[i];
      bool known = false;
      for (const auto& [field, maker] : shape.fields) known = known || field == key;
      if (!known)
        throw RowError("the primary key names " + key + ", which " + std::string(shape.name) + " does not have");
      if (i) statement += ", ";
      statement += Quoted(key);
    }
    statement += ')';
  }
  statement += ')';
  db.exec(statement);
}

// Replacing deletes the rows that clash on a primary key or unique index before it inserts. In a
// table with neither, it just adds a row.
int Insert(SQLite::Database& db, std::string_view table, const Shape& shape, const Value& row, bool replace) {
  std::string columns;
  std::string marks;
  for (size_t i = 0; i < shape.fields.size(); ++i) {
    if (i) {
      columns += ", ";
      marks += ", ";
    }
    columns += Quoted(shape.fields[i].first);
    marks += '?';
  }
  // The columns are named, so the table may hold them in another order. Fields a and b give INSERT
  // INTO "t" ("a", "b") VALUES (?, ?).
  SQLite::Statement statement(db, std::string(replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + Quoted(table) +
                                      " (" + columns + ") VALUES (" + marks + ")");
  const auto& members = row.AsMembers();
  // Members are matched to marks by position alone, so `row` must list them in the order of
  // shape.fields; otherwise values land in the wrong columns.
  for (size_t i = 0; i < members.size(); ++i) Bind(statement, static_cast<int>(i + 1), members[i].second);
  return statement.exec();
}

std::vector<Value> Select(SQLite::Database& db, std::string_view query, std::span<const Value> params,
                          const Shape& shape) {
  SQLite::Statement statement(db, std::string(query));
  // Must come before the first executeStep: SQLite refuses to bind to a statement that is already
  // running.
  BindAll(statement, params);
  // Each result column's field, found once.
  std::vector<std::pair<std::string, std::optional<Shape>>> columns;
  // The names are those of the result, so a query can steer an expression into a field with AS. A
  // column that matches no field keeps an empty shape and is skipped in every row.
  for (int c = 0; c < statement.getColumnCount(); ++c) {
    std::string name = statement.getColumnName(c);
    std::optional<Shape> field;
    for (const auto& [fieldName, maker] : shape.fields)
      if (fieldName == name) field = maker();
    columns.emplace_back(std::move(name), std::move(field));
  }
  std::vector<Value> rows;
  while (statement.executeStep()) {
    Value::Members members;
    for (size_t c = 0; c < columns.size(); ++c) {
      const auto& [name, field] = columns[c];
      if (!field) continue;
      // A NULL cell still adds a member, holding null, whereas a column missing from the query
      // adds none.
      members.emplace_back(name, ColumnValue(statement.getColumn(static_cast<int>(c)), *field, name));
    }
    rows.push_back(Value::Object(std::move(members)));
  }
  return rows;
}

int Execute(SQLite::Database& db, std::string_view statement, std::span<const Value> params) {
  SQLite::Statement prepared(db, std::string(statement));
  BindAll(prepared, params);
  // exec throws when the statement yields a row, so queries belong in Select.
  return prepared.exec();
}

}  // namespace detail

}  // namespace engine::sql
