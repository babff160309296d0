// A small object mapper over SQLite (SQLiteCpp): a row type names its table and columns in TableMapping<T>, and
// connections create tables, write rows and read them back; queries are built from SQL conditions with bound
// arguments and from column names that are checked against the mapping. Used by the database kind of archive.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "base/errors.h"

namespace base::archive {

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string, std::vector<uint8_t>>;
using SqlArgs = std::vector<SqlValue>;

// Each flag is a bit of its own, so they combine with |: kPrimaryKey | kAutoIncrement is 3, and a
// test with & finds either one.
enum ColumnFlag : int { kPrimaryKey = 1, kAutoIncrement = 2, kUnique = 4, kNotNull = 8 };

// Ties a column name to a member of T. The member's type M selects the Field<M> that converts it.
// Only the pointer to the name is stored, so the name must outlive the Column, as a string literal
// does.
template <class T, class M>
struct Column {
  const char* name;
  M T::* member;
  int flags = 0;
};

// Specialise for each row type:
//   template <> struct TableMapping<Score> {
//     static constexpr const char* kName = "scores";
//     static auto Columns() { return std::make_tuple(Column<Score, int64_t>{"id", &Score::id, kPrimaryKey |
//     kAutoIncrement}, ...); }
//   };
template <class T>
struct TableMapping;

namespace sql {

// Dates are stored as ticks: 100-nanosecond intervals since 0001-01-01 00:00 UTC.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
using Time = std::chrono::system_clock::time_point;

// Conversion between a C++ type and its SQL value: kType for the column declaration, To for
// binding, From for reading. The general template has no definition, so a row member of a type
// without a specialisation does not compile.
template <class M>
struct Field;
// Covers bool and all integer widths, stored as 64 bits: true is written as 1. Reading casts back
// to M, and a NULL column reads as 0; use std::optional<M> where the two must differ.
template <class M>
  requires std::is_integral_v<M>
struct Field<M> {
  static constexpr const char* kType = "INTEGER";
  static SqlValue To(M v) { return static_cast<int64_t>(v); }
  static M From(const SQLite::Column& c) { return static_cast<M>(c.getInt64()); }
};
template <class M>
  requires std::is_floating_point_v<M>
struct Field<M> {
  static constexpr const char* kType = "REAL";
  static SqlValue To(M v) { return static_cast<double>(v); }
  static M From(const SQLite::Column& c) { return static_cast<M>(c.getDouble()); }
};
template <>
struct Field<std::string> {
  static constexpr const char* kType = "TEXT";
  static SqlValue To(const std::string& v) { return v; }
  static std::string From(const SQLite::Column& c) { return c.getString(); }
};
template <>
struct Field<std::vector<uint8_t>> {
  static constexpr const char* kType = "BLOB";
  static SqlValue To(const std::vector<uint8_t>& v) { return v; }
  static std::vector<uint8_t> From(const SQLite::Column& c) {
    // For an empty or NULL blob SQLite gives a null pointer and a length of 0, which makes an
    // empty vector.
    const auto* p = static_cast<const uint8_t*>(c.getBlob());
    return std::vector<uint8_t>(p, p + c.getBytes());
  }
};
template <>
struct Field<Time> {
  static constexpr const char* kType = "BIGINT";
  // Counts whole 100-nanosecond steps from the Unix epoch and shifts them to the year 1: one
  // second after the epoch is 10000000 steps and is stored as 621355968010000000. Anything finer
  // than a step is cut off.
  static SqlValue To(Time t) {
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(t.time_since_epoch())
               .count() +
           kTicksAtUnixEpoch;
  }
  // Shifts back to the Unix epoch before casting to the clock's own unit; the tick count from year
  // 1 could overflow a clock that counts nanoseconds in 64 bits.
  static Time From(const SQLite::Column& c) {
    return Time(std::chrono::duration_cast<Time::duration>(
        std::chrono::duration<int64_t, std::ratio<1, 10000000>>(c.getInt64() - kTicksAtUnixEpoch)));
  }
};
// Same column type as M, with an empty optional stored as NULL.
template <class M>
struct Field<std::optional<M>> {
  static constexpr const char* kType = Field<M>::kType;
  static SqlValue To(const std::optional<M>& v) { return v ? Field<M>::To(*v) : SqlValue(nullptr); }
  static std::optional<M> From(const SQLite::Column& c) {
    // Must come before Field<M>::From, which would turn NULL into a plain value such as 0 or an
    // empty string.
    if (c.isNull()) return std::nullopt;
    return Field<M>::From(c);
  }
};

void Bind(SQLite::Statement& statement, const SqlArgs& args);
std::string Quote(const std::string& name);

// Calls `f` once per mapped column, in the order of the tuple. The comma fold guarantees that
// order, and the statement builders rely on it to keep names, marks and arguments in step. Columns
// differ in type, so `f` must be generic.
template <class T, class F>
void ForEachColumn(F&& f) {
  std::apply([&](const auto&... column) { (f(column), ...); }, TableMapping<T>::Columns());
}
// An exact, case-sensitive match, although SQLite itself ignores the case of column names.
template <class T>
bool HasColumn(const std::string& name) {
  bool found = false;
  ForEachColumn<T>([&](const auto& c) { found = found || name == c.name; });
  return found;
}
// Fills a row by column name, so the order of the result's columns does not matter. Result columns
// without a mapping are ignored, and mapped members missing from the result keep the value from
// T{}.
template <class T>
T ReadRow(SQLite::Statement& statement) {
  T row{};
  ForEachColumn<T>([&](const auto& c) {
    using M = std::remove_cvref_t<decltype(row.*(c.member))>;
    for (int i = 0; i < statement.getColumnCount(); ++i)
      if (std::string(statement.getColumnName(i)) == c.name) row.*(c.member) = Field<M>::From(statement.getColumn(i));
  });
  return row;
}
template <class T>
std::vector<T> ReadRows(SQLite::Statement& statement) {
  // The whole result is collected in memory before it is returned.
  std::vector<T> rows;
  while (statement.executeStep()) rows.push_back(ReadRow<T>(statement));
  return rows;
}
template <class V>
V ReadScalar(const SQLite::Column& c) {
  return Field<V>::From(c);
}

}  // namespace sql

// Declared ahead because TableQuery only stores a pointer to it here; ToList, Count and Delete
// need the full class and are defined after it.
class DBConnection;

// A query over the table of T, built step by step; nothing touches the database until a terminal operation.
template <class T>
class TableQuery {
 public:
  // Keeps a plain pointer: the connection must outlive the query and every copy made from it.
  explicit TableQuery(DBConnection& connection) : connection_(&connection) {}

  // The parentheses keep each condition whole when several are joined: "a = 1 OR b = 2" followed
  // by "c = 3" gives (a = 1 OR b = 2) AND (c = 3). Arguments are appended in the same order, so
  // they line up with the question marks. The condition is raw SQL; values belong in `args`.
  TableQuery Where(std::string condition, SqlArgs args = {}) const {
    TableQuery q = *this;
    q.where_.push_back("(" + condition + ")");
    q.args_.insert(q.args_.end(), args.begin(), args.end());
    return q;
  }
  TableQuery Take(int n) const {
    return With([n](TableQuery& q) { q.limit_ = n; });
  }
  // Sets the offset and does not add to it: Skip(2).Skip(3) skips 3 rows.
  TableQuery Skip(int n) const {
    return With([n](TableQuery& q) { q.offset_ = n; });
  }
  TableQuery Deferred() const { return *this; }
  // Column names are checked against the mapping: they cannot carry SQL of their own.
  TableQuery OrderBy(const std::string& column) const { return Ordered(column, "", true); }
  TableQuery OrderByDescending(const std::string& column) const { return Ordered(column, " DESC", true); }
  // Adds a further sort key after those already set, while OrderBy starts the list anew.
  TableQuery ThenBy(const std::string& column) const { return Ordered(column, "", false); }
  TableQuery ThenByDescending(const std::string& column) const { return Ordered(column, " DESC", false); }

  std::vector<T> ToList() const;
  std::vector<T> ToArray() const { return ToList(); }
  int Count() const;
  int Count(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).Count();
  }
  // Skip replaces the offset, so the present one is added in: Skip(10).ElementAt(2) reads with
  // OFFSET 12 and LIMIT 1.
  T ElementAt(int index) const {
    auto rows = Skip(offset_ + index).Take(1).ToList();
    if (rows.empty()) throw std::out_of_range("index out of range");
    return rows.front();
  }
  T First() const {
    auto row = FirstOrDefault();
    if (!row) throw InvalidOperation("Sequence contains no elements");
    return *row;
  }
  T First(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).First();
  }
  // Asks SQLite for a single row, so the rest of the table is not loaded.
  std::optional<T> FirstOrDefault() const {
    auto rows = Take(1).ToList();
    if (rows.empty()) return std::nullopt;
    return rows.front();
  }
  std::optional<T> FirstOrDefault(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).FirstOrDefault();
  }
  int Delete() const;
  int Delete(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).Delete();
  }

  DBConnection& Connection() const { return *connection_; }

 private:
  // Applies a change to a copy, which leaves the query it was called on as it was.
  template <class F>
  TableQuery With(F f) const {
    TableQuery q = *this;
    f(q);
    return q;
  }
  // The name is checked against the mapping before it enters the SQL text. With `first` set,
  // earlier sort keys are dropped.
  TableQuery Ordered(const std::string& column, const char* direction, bool first) const {
    if (!sql::HasColumn<T>(column)) throw ArgumentError("no column " + column + " in " + TableMapping<T>::kName);
    TableQuery q = *this;
    if (first) q.order_.clear();
    q.order_.push_back(sql::Quote(column) + direction);
    return q;
  }
  // Assembles the tail of a statement in the order SQL demands, for example WHERE (a > ?) AND (b =
  // ?) ORDER BY "x" DESC, "y" LIMIT 5 OFFSET 0. Question marks come only from the conditions, so
  // args_ matches them exactly.
  std::string Clauses(bool withOrder) const {
    std::string s;
    for (size_t i = 0; i < where_.size(); ++i) s += (i ? " AND " : " WHERE ") + where_[i];
    if (withOrder)
      for (size_t i = 0; i < order_.size(); ++i) s += (i ? ", " : " ORDER BY ") + order_[i];
    // SQLite accepts OFFSET only after LIMIT, and a negative limit means none: Skip(3) alone gives
    // LIMIT -1 OFFSET 3.
    if (limit_ >= 0 || offset_ > 0) s += " LIMIT " + std::to_string(limit_) + " OFFSET " + std::to_string(offset_);
    return s;
  }

  DBConnection* connection_;
  std::vector<std::string> where_;
  std::vector<std::string> order_;
  // Values for the marks in where_, in the order the conditions were added.
  SqlArgs args_;
  // -1 stands for no limit; 0 is a real limit that gives no rows.
  int limit_ = -1;
  int offset_ = 0;
};

// A connection on one database file; each operation runs on the calling thread.
class DBConnection {
 public:
  explicit DBConnection(const std::string& path);

  template <class T>
  void CreateTable() {
    std::string columns;
    sql::ForEachColumn<T>([&](const auto& c) {
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*(c.member))>;
      // Builds one column definition, such as "id" INTEGER PRIMARY KEY AUTOINCREMENT. The flag
      // checks below follow SQL's order: AUTOINCREMENT is valid only after PRIMARY KEY, and SQLite
      // allows it only on an INTEGER column.
      columns += (columns.empty() ? "" : ", ") + sql::Quote(c.name) + " " + sql::Field<M>::kType;
      if (c.flags & kPrimaryKey) columns += " PRIMARY KEY";
      if (c.flags & kAutoIncrement) columns += " AUTOINCREMENT";
      if (c.flags & kUnique) columns += " UNIQUE";
      if (c.flags & kNotNull) columns += " NOT NULL";
    });
    // A table that already exists is left alone, so columns added to the mapping later do not
    // appear in it.
    Execute("CREATE TABLE IF NOT EXISTS " + sql::Quote(TableMapping<T>::kName) + "(" + columns + ")");
  }
  int CreateIndex(const std::string& indexName, const std::string& tableName, const std::vector<std::string>& columns,
                  bool unique);
  // Rows always go to T's table, whatever their own type.
  template <class T>
  int Insert(T& row) {
    // Leaves out an auto-increment key so that SQLite chooses one, which is then written back into
    // `row`.
    return WriteRow<T>("INSERT", row, true);
  }
  template <class T>
  int InsertOrReplace(T& row) {
    // Writes the key as it stands in the row, since the key is what decides which existing row
    // gets replaced.
    return WriteRow<T>("INSERT OR REPLACE", row, false);
  }
  template <class T>
  int InsertAll(std::span<T> rows, bool runInTransaction = true) {
    return Each(rows, runInTransaction, [this](T& row) { return Insert<T>(row); });
  }
  template <class T>
  int Delete(const SqlValue& primaryKey) {
    return Execute("DELETE FROM " + sql::Quote(TableMapping<T>::kName) + " WHERE " + sql::Quote(KeyName<T>()) + " = ?",
                   {primaryKey});
  }
  template <class T>
  int DeleteAll() {
    return Execute("DELETE FROM " + sql::Quote(TableMapping<T>::kName));
  }
  template <class T>
  int Update(const T& row) {
    std::string sets;
    SqlArgs args;
    // Held apart from `args` while the columns are walked, because the key may come first in the
    // mapping but its mark is the last in the statement.
    SqlValue key;
    sql::ForEachColumn<T>([&](const auto& c) {
      using M = std::remove_cvref_t<decltype(row.*(c.member))>;
      if (c.flags & kPrimaryKey) {
        key = sql::Field<M>::To(row.*(c.member));
        return;
      }
      sets += (sets.empty() ? "" : ", ") + sql::Quote(c.name) + " = ?";
      args.push_back(sql::Field<M>::To(row.*(c.member)));
    });
    // The WHERE mark follows all SET marks, so the key is appended last. KeyName throws
    // InvalidOperation for a mapping without a primary key before anything is executed.
    args.push_back(key);
    return Execute(
        "UPDATE " + sql::Quote(TableMapping<T>::kName) + " SET " + sets + " WHERE " + sql::Quote(KeyName<T>()) + " = ?",
        args);
  }
  template <class T>
  int UpdateAll(std::span<T> rows, bool runInTransaction = true) {
    // The sum of the single counts: a row whose key is not in the table adds 0.
    return Each(rows, runInTransaction, [this](T& row) { return Update<T>(row); });
  }
  template <class T>
  std::vector<T> Query(const std::string& text, const SqlArgs& args = {}) {
    SQLite::Statement statement(db_, text);
    sql::Bind(statement, args);
    return sql::ReadRows<T>(statement);
  }
  // Reads everything at once, just as Query does.
  template <class T>
  std::vector<T> DeferredQuery(const std::string& text, const SqlArgs& args = {}) {
    return Query<T>(text, args);
  }
  template <class T>
  TableQuery<T> Table() {
    return TableQuery<T>(*this);
  }
  int Execute(const std::string& text, const SqlArgs& args = {});
  template <class V>
  V ExecuteScalar(const std::string& text, const SqlArgs& args = {}) {
    SQLite::Statement statement(db_, text);
    sql::Bind(statement, args);
    // No row gives V{}. A row holding NULL is a different case: MAX over an empty table returns
    // one such row, which reads as 0 for int64_t and as an empty optional for
    // std::optional<int64_t>.
    if (!statement.executeStep()) return V{};
    return sql::ReadScalar<V>(statement.getColumn(0));
  }
  template <class V>
  std::vector<V> QueryScalars(const std::string& text, const SqlArgs& args = {}) {
    // Takes the first column of each row and ignores the others.
    SQLite::Statement statement(db_, text);
    sql::Bind(statement, args);
    std::vector<V> values;
    while (statement.executeStep()) values.push_back(sql::ReadScalar<V>(statement.getColumn(0)));
    return values;
  }
  void BeginTransaction();
  void Commit();
  std::string SaveTransactionPoint();
  void Rollback();
  void RollbackTo(const std::string& savePoint);
  template <class T>
  int DropTable() {
    // IF EXISTS makes dropping an absent table no error.
    return Execute("DROP TABLE IF EXISTS " + sql::Quote(TableMapping<T>::kName));
  }
  bool IsInTransaction() const;

  // Lets TableQuery::ToList prepare its own statement on this connection.
  SQLite::Database& Database() { return db_; }

 private:
  template <class T>
  static std::string KeyName() {
    std::string key;
    sql::ForEachColumn<T>([&](const auto& c) {
      if (c.flags & kPrimaryKey) key = c.name;
    });
    if (key.empty())
      throw InvalidOperation(std::string("Cannot operate without a primary key: ") + TableMapping<T>::kName);
    return key;
  }
  // Shared by Insert and InsertOrReplace, which differ in the verb and in whether an
  // auto-increment key is left to SQLite. Names, marks and arguments grow together, one entry per
  // written column, so columns a and b give ("a", "b") VALUES (?, ?).
  template <class T>
  int WriteRow(const char* verb, T& row, bool skipAutoKey) {
    std::string names, marks;
    SqlArgs args;
    bool autoKey = false;
    sql::ForEachColumn<T>([&](const auto& c) {
      using M = std::remove_cvref_t<decltype(row.*(c.member))>;
      if (skipAutoKey && (c.flags & kAutoIncrement)) {
        autoKey = true;
        return;
      }
      names += (names.empty() ? "" : ", ") + sql::Quote(c.name);
      marks += marks.empty() ? "?" : ", ?";
      args.push_back(sql::Field<M>::To(row.*(c.member)));
    });
    const int count = Execute(
        std::string(verb) + " INTO " + sql::Quote(TableMapping<T>::kName) + "(" + names + ") VALUES (" + marks + ")",
        args);
    if (autoKey)  // the new key goes back into the row
      sql::ForEachColumn<T>([&](const auto& c) {
        using M = std::remove_cvref_t<decltype(row.*(c.member))>;
        // The row id is an integer, so the assignment is compiled only for integral members. It is
        // the id of this connection's latest insert and has to be read before another insert runs.
        if constexpr (std::is_integral_v<M>)
          if (c.flags & kAutoIncrement) row.*(c.member) = static_cast<M>(db_.getLastInsertRowid());
      });
    return count;
  }
  // Runs `one` on each row and adds up the changed-row counts.
  template <class T, class F>
  int Each(std::span<T> rows, bool runInTransaction, F&& one) {
    int count = 0;
    // Without a transaction of its own, rows written before a failure stay written. This is also
    // the mode for a caller that already has a transaction open, as the BEGIN below would throw
    // there.
    if (!runInTransaction) {
      for (T& row : rows) count += one(row);
      return count;
    }
    // Rolls back in its destructor unless commit was reached, so an exception at any row undoes
    // the whole batch.
    SQLite::Transaction transaction(db_);
    for (T& row : rows) count += one(row);
    transaction.commit();
    return count;
  }

  SQLite::Database db_;
  // Number of the last save point, used to give each one a name of its own.
  int savePoints_ = 0;
};

template <class T>
std::vector<T> TableQuery<T>::ToList() const {
  // SELECT * is enough because ReadRow finds the columns by name.
  SQLite::Statement statement(connection_->Database(),
                              "SELECT * FROM " + sql::Quote(TableMapping<T>::kName) + Clauses(true));
  sql::Bind(statement, args_);
  return sql::ReadRows<T>(statement);
}

template <class T>
int TableQuery<T>::Count() const {
  // The inner SELECT makes Take and Skip count: with 10 rows, Take(3).Count() is 3. A LIMIT placed
  // directly on SELECT COUNT(*) would apply to the single row holding the total. Sorting cannot
  // change the number, so the order is left out.
  return static_cast<int>(connection_->ExecuteScalar<int64_t>(
      "SELECT COUNT(*) FROM (SELECT * FROM " + sql::Quote(TableMapping<T>::kName) + Clauses(false) + ")", args_));
}

template <class T>
int TableQuery<T>::Delete() const {
  // A standard SQLite build has no LIMIT on DELETE, so the query is refused rather than deleting
  // more than was asked for. Take(0) is refused too, as its limit is not negative. A sort order is
  // simply ignored.
  if (limit_ >= 0 || offset_ > 0) throw NotSupported("Cannot delete with Take or Skip");
  return connection_->Execute("DELETE FROM " + sql::Quote(TableMapping<T>::kName) + Clauses(false), args_);
}

}  // namespace base::archive
