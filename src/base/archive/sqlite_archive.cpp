// The database archive and the SQL side of the mapper.
#include "base/archive/sqlite_archive.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>

#include "base/archive/file_utils.h"
#include "engine/core/application.h"
#include "engine/io/env.h"

namespace base::archive {

namespace sql {

// SQLite numbers parameters from 1, so args[0] fills the first question mark and args[1] the
// second; the order of `args` must follow the order of the marks in the text. std::visit picks the
// bind overload from the alternative each variant holds.
void Bind(SQLite::Statement& statement, const SqlArgs& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const int at = static_cast<int>(i + 1);
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // A bind call with a position and no value binds NULL.
          if constexpr (std::is_same_v<V, std::nullptr_t>) {
            statement.bind(at);
          } else if constexpr (std::is_same_v<V, std::vector<uint8_t>>) {
            // Blobs go in as pointer and length, so zero bytes inside them are kept.
            statement.bind(at, v.data(), static_cast<int>(v.size()));
          } else {
            statement.bind(at, v);
          }
        },
        args[i]);
  }
}

// Makes an SQL identifier out of any name: a quote inside is doubled, so a"b becomes "a""b" and
// cannot end the identifier early.
std::string Quote(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace sql

namespace {
// A database opens only as a file of its own: SQLite would write through a link planted under its name and wait
// forever on a FIFO.
std::string RegularOrAbsent(const std::string& path) {
  // lstat looks at the link itself where stat would look at its target. When it fails, as for a
  // name that does not exist yet, the path passes and OPEN_CREATE can make the file.
  struct stat info{};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    throw std::runtime_error(path + " is not a regular file");
  return path;
}
}  // namespace

DBConnection::DBConnection(const std::string& path)
    : db_(RegularOrAbsent(path),
          SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW) {}

// Runs one statement that yields no rows and returns the number of rows changed. SQLiteCpp's exec
// throws when a row comes back, so a SELECT belongs in Query, QueryScalars or ExecuteScalar.
int DBConnection::Execute(const std::string& text, const SqlArgs& args) {
  SQLite::Statement statement(db_, text);
  sql::Bind(statement, args);
  return statement.exec();
}

// Columns {"a", "b"} with `unique` give CREATE UNIQUE INDEX IF NOT EXISTS "i" ON "t"("a", "b"). An
// index already there under that name is left as it is, even if its columns differ.
int DBConnection::CreateIndex(const std::string& indexName, const std::string& tableName,
                              const std::vector<std::string>& columns, bool unique) {
  std::string list;
  for (const auto& c : columns) list += (list.empty() ? "" : ", ") + sql::Quote(c);
  return Execute(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + sql::Quote(indexName) +
                 " ON " + sql::Quote(tableName) + "(" + list + ")");
}

// SQLite does not nest BEGIN: a second one inside an open transaction throws. Use save points for
// inner steps.
void DBConnection::BeginTransaction() { db_.exec("BEGIN TRANSACTION"); }
void DBConnection::Commit() { db_.exec("COMMIT"); }
// The counter only goes up, so names run S1, S2, S3 and are not reused on this connection after a
// rollback. The caller keeps the returned name for RollbackTo.
std::string DBConnection::SaveTransactionPoint() {
  const std::string name = "S" + std::to_string(++savePoints_);
  db_.exec("SAVEPOINT " + sql::Quote(name));
  return name;
}
void DBConnection::Rollback() { db_.exec("ROLLBACK"); }
// Undoes the work since the save point but leaves the transaction open, so a Commit or Rollback is
// still due.
void DBConnection::RollbackTo(const std::string& savePoint) { db_.exec("ROLLBACK TO " + sql::Quote(savePoint)); }
// SQLite leaves autocommit mode while a transaction is open, including one started by a SAVEPOINT
// alone.
bool DBConnection::IsInTransaction() const { return sqlite3_get_autocommit(db_.getHandle()) == 0; }

SqliteArchiveImpl::SqliteArchiveImpl(std::string fileName) : archiveName_(std::move(fileName)) {
  CheckFileName(archiveName_);
  rootDir_ = ArchiveFolder("SQLite3");
  filePath_ = (engine::Path(rootDir_) / archiveName_).string();
}

void SqliteArchiveImpl::CheckOpen() const {
  if (disposed_) throw ArgumentError("Archive is Disposed!");
}

// The caller owns the connection. It keeps nothing of the archive, so it goes on working after
// Dispose.
std::unique_ptr<DBConnection> SqliteArchiveImpl::Establish() {
  CheckOpen();
  return std::make_unique<DBConnection>(filePath_);
}

std::shared_ptr<AsyncDBConnection> SqliteArchiveImpl::EstablishAsync() {
  CheckOpen();
  return std::make_shared<AsyncDBConnection>(filePath_);
}

// A disposed archive is reported through the returned result, not thrown, so callers handle this
// failure and a failed write in one place.
Pending<> SqliteArchiveImpl::WriteAllAsync(std::string image) {
  try {
    CheckOpen();
  } catch (...) {
    return Pending<>::Failed(std::current_exception());
  }
  Pending<> result;
  // Shared by both callbacks: the worker fills it on failure, and the second callback takes an
  // empty text as success.
  auto error = std::make_shared<std::string>();
  // Environment, path and image are captured by value before the worker starts, so the job does
  // not touch this object.
  detail::Background::Run(
      [env = engine::Application::Current().Options().env, path = filePath_, image = std::move(image), error] {
        if (auto written = env->WriteAtomic(path, image); !written) *error = written.error;
      },
      [result, error]() mutable {
        if (error->empty()) {
          result.Resolve();
        } else {
          result.Fail(std::make_exception_ptr(std::runtime_error(*error)));
        }
      });
  return result;
}

Pending<std::string> SqliteArchiveImpl::ReadAllAsync() {
  auto env = engine::Application::Current().Options().env;
  if (!env->Exists(filePath_)) throw FileNotFound("Could not find file '" + filePath_ + "'.");
  return FileUtils::ToBytesAsync(filePath_);
}

// From here Establish, EstablishAsync and WriteAllAsync refuse. Connections handed out earlier are
// not tracked and stay open.
void SqliteArchiveImpl::Dispose() {
  disposed_ = true;
  Archives::ReleaseArchive<ISqliteArchive>(archiveName_);
}

}  // namespace base::archive
