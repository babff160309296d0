// The database kind of archive: one SQLite file in the "SQLite3" folder that hands out connections (sqlite_mapper.h),
// synchronous ones that run on the calling thread and asynchronous ones whose operations run on workers under one
// lock. Nothing in the game opens this kind; the registry offers it beside the others.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "base/archive/archives.h"
#include "base/archive/sqlite_mapper.h"

namespace base::archive {

namespace detail {
// The connection of an asynchronous connection and the lock that serialises everything run on it.
struct LockedConnection {
  // Opens the database at once on the constructing thread, so a failure to open is thrown there
  // and not delivered through a Pending.
  explicit LockedConnection(const std::string& path) : connection(path) {}
  std::mutex lock;
  DBConnection connection;
};

// Runs `op` on a worker while holding the connection's lock; the result or failure comes back on the main thread.
template <class R, class F>
Pending<R> RunLocked(std::shared_ptr<LockedConnection> locked, F op) {
  using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;
  // The two callbacks share `value` and `error`; the worker fills one of them and the second
  // callback reads them. Stored is bool for a void R because std::optional cannot hold void.
  Pending<R> result;
  auto value = std::make_shared<std::optional<Stored>>();
  auto error = std::make_shared<std::exception_ptr>();
  // The captured `locked` keeps the mutex and the connection alive until the job has run, even if
  // the AsyncDBConnection that started it is gone by then.
  Background::Run(
      [locked, op = std::move(op), value, error]() mutable {
        // Catches whatever the operation throws, so the exception travels to the result instead of
        // escaping on the worker.
        try {
          std::lock_guard guard(locked->lock);  // released also when the operation throws
          if constexpr (std::is_void_v<R>) {
            op(locked->connection);
            value->emplace(true);
          } else {
            value->emplace(op(locked->connection));
          }
        } catch (...) {
          *error = std::current_exception();
        }
      },
      [result, value, error]() mutable {
        // The error has to be looked at first: after a failure `value` is an empty optional and
        // must not be dereferenced.
        if (*error) {
          result.Fail(*error);
        } else if constexpr (std::is_void_v<R>) {
          result.Resolve();
        } else {
          result.Resolve(std::move(**value));
        }
      });
  return result;
}
}  // namespace detail

// The asynchronous face of TableQuery. Building steps run on the calling thread without the lock,
// since they only assemble text and arguments; the operations that reach the database go through
// Read and take it. Each step returns a new query, so a partly built one can be kept and extended
// in several ways.
template <class T>
class AsyncTableQuery {
 public:
  // `locked` has been moved from by the time query_ is built, so query_ takes the connection from
  // locked_. This relies on locked_ being declared before query_.
  explicit AsyncTableQuery(std::shared_ptr<detail::LockedConnection> locked)
      : locked_(std::move(locked)), query_(locked_->connection) {}

  AsyncTableQuery Where(std::string condition, SqlArgs args = {}) const {
    return With(query_.Where(std::move(condition), std::move(args)));
  }
  AsyncTableQuery Skip(int n) const { return With(query_.Skip(n)); }
  AsyncTableQuery Take(int n) const { return With(query_.Take(n)); }
  // The column name is checked here on the calling thread: an unknown one throws ArgumentError
  // straight away and does not come back through a Pending. The same holds for the three ordering
  // methods below.
  AsyncTableQuery OrderBy(const std::string& c) const { return With(query_.OrderBy(c)); }
  AsyncTableQuery OrderByDescending(const std::string& c) const { return With(query_.OrderByDescending(c)); }
  AsyncTableQuery ThenBy(const std::string& c) const { return With(query_.ThenBy(c)); }
  AsyncTableQuery ThenByDescending(const std::string& c) const { return With(query_.ThenByDescending(c)); }

  Pending<std::vector<T>> ToListAsync() const {
    return Read<std::vector<T>>([](auto& q) { return q.ToList(); });
  }
  Pending<std::vector<T>> ToArrayAsync() const { return ToListAsync(); }
  Pending<int> CountAsync() const {
    return Read<int>([](auto& q) { return q.Count(); });
  }
  Pending<int> CountAsync(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).CountAsync();
  }
  // An index past the end makes the result fail with std::out_of_range; nothing is thrown at the
  // call.
  Pending<T> ElementAtAsync(int index) const {
    return Read<T>([index](auto& q) { return q.ElementAt(index); });
  }
  // With no matching row the result fails with InvalidOperation, whereas FirstOrDefaultAsync
  // resolves to an empty optional.
  Pending<T> FirstAsync() const {
    return Read<T>([](auto& q) { return q.First(); });
  }
  Pending<std::optional<T>> FirstOrDefaultAsync() const {
    return Read<std::optional<T>>([](auto& q) { return q.FirstOrDefault(); });
  }
  Pending<T> FirstAsync(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).FirstAsync();
  }
  Pending<std::optional<T>> FirstOrDefaultAsync(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).FirstOrDefaultAsync();
  }
  // The check against Take and Skip runs inside the job, so NotSupported arrives as a failed
  // result.
  Pending<int> DeleteAsync() const {
    return Read<int>([](auto& q) { return q.Delete(); });
  }
  Pending<int> DeleteAsync(std::string condition, SqlArgs args = {}) const {
    return Where(std::move(condition), std::move(args)).DeleteAsync();
  }

 private:
  // The copy shares locked_, and the new query still points at the connection in it, so the two
  // stay a matching pair.
  AsyncTableQuery With(TableQuery<T> q) const {
    AsyncTableQuery a = *this;
    a.query_ = std::move(q);
    return a;
  }
  // The job works on its own copy of the query, so this object may be destroyed before the job
  // runs. The DBConnection argument goes unused because the copied query already points at that
  // same connection.
  template <class R, class F>
  Pending<R> Read(F f) const {
    return detail::RunLocked<R>(locked_, [q = query_, f](DBConnection&) mutable { return f(q); });
  }
  // Keeps alive the connection that query_ refers to by plain pointer.
  std::shared_ptr<detail::LockedConnection> locked_;
  TableQuery<T> query_;
};

// A connection whose operations return results that finish later; every operation holds the one lock.
class AsyncDBConnection {
 public:
  explicit AsyncDBConnection(const std::string& path) : locked_(std::make_shared<detail::LockedConnection>(path)) {}

  template <class T>
  Pending<> CreateTableAsync() {
    return Run<void>([](DBConnection& c) { c.CreateTable<T>(); });
  }
  // Captures copies of all arguments, since the job runs after this call has returned.
  Pending<int> CreateIndexAsync(std::string index, std::string table, std::vector<std::string> columns, bool unique) {
    return Run<int>([=](DBConnection& c) { return c.CreateIndex(index, table, columns, unique); });
  }
  // The row is copied into the job. Insert writes a generated key back into its row, hence
  // `mutable`; that key lands in the job's copy, and the caller gets the count of changed rows.
  template <class T>
  Pending<int> InsertAsync(T row) {
    return Run<int>([row](DBConnection& c) mutable { return c.Insert<T>(row); });
  }
  template <class T>
  Pending<int> InsertOrReplaceAsync(T row) {
    return Run<int>([row](DBConnection& c) mutable { return c.InsertOrReplace<T>(row); });
  }
  // The whole batch is one operation under one hold of the lock, so no other operation of this
  // connection gets between its rows or into its transaction.
  template <class T>
  Pending<int> InsertAllAsync(std::vector<T> rows, bool runInTransaction = true) {
    return Run<int>([rows, runInTransaction](DBConnection& c) mutable {
      return c.InsertAll<T>(std::span<T>(rows), runInTransaction);
    });
  }
  template <class T>
  Pending<int> DeleteAsync(SqlValue primaryKey) {
    return Run<int>([primaryKey](DBConnection& c) { return c.Delete<T>(primaryKey); });
  }
  template <class T>
  Pending<int> DeleteAllAsync() {
    return Run<int>([](DBConnection& c) { return c.DeleteAll<T>(); });
  }
  template <class T>
  Pending<int> UpdateAsync(T row) {
    return Run<int>([row](DBConnection& c) { return c.Update<T>(row); });
  }
  // `mutable` is needed because the span handed to UpdateAll has non-const elements.
  template <class T>
  Pending<int> UpdateAllAsync(std::vector<T> rows, bool runInTransaction = true) {
    return Run<int>([rows, runInTransaction](DBConnection& c) mutable {
      return c.UpdateAll<T>(std::span<T>(rows), runInTransaction);
    });
  }
  template <class T>
  Pending<std::vector<T>> QueryAsync(std::string text, SqlArgs args = {}) {
    return Run<std::vector<T>>([text, args](DBConnection& c) { return c.Query<T>(text, args); });
  }
  // The same as QueryAsync: the complete list is read before the result resolves.
  template <class T>
  Pending<std::vector<T>> DeferredQueryAsync(std::string text, SqlArgs args = {}) {
    return QueryAsync<T>(std::move(text), std::move(args));
  }
  // Returns the query builder itself at once; only its terminal operations give a Pending.
  template <class T>
  AsyncTableQuery<T> TableAsync() {
    return AsyncTableQuery<T>(locked_);
  }
  // The lock covers this one statement. A BEGIN sent here leaves the transaction open after the
  // lock is released, and other operations on this connection that run before the COMMIT become
  // part of it.
  Pending<int> ExecuteAsync(std::string text, SqlArgs args = {}) {
    return Run<int>([text, args](DBConnection& c) { return c.Execute(text, args); });
  }
  // Resolves to V{} when the statement gives no row.
  template <class V>
  Pending<V> ExecuteScalarAsync(std::string text, SqlArgs args = {}) {
    return Run<V>([text, args](DBConnection& c) { return c.ExecuteScalar<V>(text, args); });
  }
  template <class V>
  Pending<std::vector<V>> QueryScalarsAsync(std::string text, SqlArgs args = {}) {
    return Run<std::vector<V>>([text, args](DBConnection& c) { return c.QueryScalars<V>(text, args); });
  }
  template <class T>
  Pending<int> DropTableAsync() {
    return Run<int>([](DBConnection& c) { return c.DropTable<T>(); });
  }

 private:
  // Common path of the operations above: hands the job a share of locked_, so this object need not
  // outlive it.
  template <class R, class F>
  Pending<R> Run(F op) {
    return detail::RunLocked<R>(locked_, std::move(op));
  }
  std::shared_ptr<detail::LockedConnection> locked_;
};

// The virtual base lets a class that implements several archive interfaces hold a single IArchive.
class ISqliteArchive : public virtual IArchive {
 public:
  // A new connection on every call; throws ArgumentError "Archive is Disposed!" after Dispose.
  virtual std::unique_ptr<DBConnection> Establish() = 0;
  // Opens a separate connection with its own lock on each call. To serialise work against each
  // other, callers must share one returned connection.
  virtual std::shared_ptr<AsyncDBConnection> EstablishAsync() = 0;
};

// Holds names and a flag but no connection: Establish and EstablishAsync open the file anew from
// filePath_ each time.
class SqliteArchiveImpl final : public ISqliteArchive {
 public:
  // Checks the name before it becomes part of a path. The database is not opened here; a missing
  // file is created by the first connection.
  explicit SqliteArchiveImpl(std::string fileName);
  std::unique_ptr<DBConnection> Establish() override;
  std::shared_ptr<AsyncDBConnection> EstablishAsync() override;
  std::string FilePath() const override { return filePath_; }
  std::string ArchiveName() const override { return archiveName_; }
  std::string RootDir() const override { return rootDir_; }
  bool IsDisposed() const override { return disposed_; }
  // Replaces the database file on a worker, without regard to connections open on it.
  Pending<> WriteAllAsync(std::string image) override;
  // Throws FileNotFound at once when there is no database file; works after Dispose too.
  Pending<std::string> ReadAllAsync() override;
  void Dispose() override;

 private:
  void CheckOpen() const;
  // Set in the constructor and not changed afterwards; filePath_ is rootDir_ joined with
  // archiveName_.
  std::string archiveName_, rootDir_, filePath_;
  // Goes from false to true in Dispose and never back.
  bool disposed_ = false;
};

}  // namespace base::archive
