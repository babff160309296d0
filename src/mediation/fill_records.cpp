// The fill-record database over SQLite: one connection, statements on workers behind the ready gate.
#include "mediation/fill_records.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "mediation/networks/analytics.h"
#include "mediation/platform_settings.h"

namespace mediation {

// Keeps one SQLite connection for the fill records and reaches it through coroutines that do their
// statements on workers. The constructor opens the database and stores an error text instead of
// throwing; Init then starts the table creation, which records failure in a flag before it opens
// the ready gate. Inserts and queries wait at that gate, return a fixed fallback if the flag is
// set, and otherwise hold the connection's lock while they run. An operation awaited before Init
// therefore stays suspended until Init has been called. DataLayer sits on top: it saves without
// reporting a result and scales the highest recent value.
std::string AdFillRecord::ToString() const {
  return fmt::format(
      "Id: {}, Key: {}, AdStyle: {}, PlacementId: {}, Platform: {}, UnitId: {}, Value: {}, Timestamp: {}", Id, Key,
      Name(AdStyle), PlacementId, Number(Platform), UnitId, Value, Timestamp);
}

// The connection is shared with the statements on workers; one statement at a time.
struct DatabaseHandler::Connection {
  // Held for a whole statement or batch transaction, so a single insert from another worker can't
  // land inside an open transaction on the same connection.
  std::mutex lock;
  // Null after a failed open. Inserts and queries don't test it themselves: CreateTable throws on
  // null and sets failed, which turns them away first.
  std::unique_ptr<SQLite::Database> db;
  std::string openError;
  std::atomic<bool> failed{false};
};

namespace {
engine::RunLocal<DatabaseHandler> handler;
engine::RunLocal<DataLayer> layer;

AdFillRecord ReadRow(SQLite::Statement& row) {
  AdFillRecord r;
  r.Id = row.getColumn("id").getInt64();
  r.Key = row.getColumn("key").getString();
  r.AdStyle = static_cast<ADStyle>(row.getColumn("style").getInt());
  r.PlacementId = row.getColumn("placement_id").getString();
  r.Platform = static_cast<Platform>(row.getColumn("platform").getInt());
  r.UnitId = row.getColumn("unit_id").getString();
  r.Value = row.getColumn("value").getDouble();
  r.Timestamp = row.getColumn("timestamp").getInt64();
  return r;
}

// The caller must hold the connection's lock. The id is left out so that SQLite assigns it, and
// bind positions count from 1 in the order of the column list. Returns the number of rows changed,
// 1 for a stored record.
int32_t Insert(SQLite::Database& db, const AdFillRecord& r) {
  SQLite::Statement insert(db,
                           "INSERT INTO \"AdFillRecord\" (\"key\", \"style\", \"placement_id\", \"platform\", "
                           "\"unit_id\", \"value\", \"timestamp\") VALUES (?, ?, ?, ?, ?, ?, ?)");
  insert.bind(1, r.Key);
  insert.bind(2, Number(r.AdStyle));
  insert.bind(3, r.PlacementId);
  insert.bind(4, Number(r.Platform));
  insert.bind(5, r.UnitId);
  insert.bind(6, r.Value);
  insert.bind(7, r.Timestamp);
  return insert.exec();
}
}  // namespace

DatabaseHandler& DatabaseHandler::GetInstance() { return *handler; }

DatabaseHandler::DatabaseHandler() : db_(std::make_shared<Connection>()) {
  const auto path = engine::Application::Current().Options().dataDir / std::string(FileName);
  try {
    // Only as a file of its own: SQLite would write through a link planted under its name and wait forever on a
    // FIFO.
    if (struct stat info{}; ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      throw std::runtime_error(path.string() + " is not a regular file");
    // The no-follow flag makes SQLite itself refuse a link, which also covers one that appears
    // between the lstat above and this open.
    db_->db = std::make_unique<SQLite::Database>(path.string(),
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
  } catch (const std::exception& e) {
    db_->openError = e.what();
  }
}

DatabaseHandler::~DatabaseHandler() = default;

bool DatabaseHandler::IsException() const { return db_->failed.load(); }

void DatabaseHandler::Init() {
  if (isInit_) return;
  isInit_ = true;
  engine::Start(engine::Owner(lifetime_), CreateTable());
}

// Catches every exception so that the last line is reached whatever happens; without it,
// operations waiting at the gate would never resume. The failed flag has to be set before the gate
// opens, because they read it right after waking.
engine::Task<> DatabaseHandler::CreateTable() {
  std::string error;
  try {
    // The lambda holds its own shared_ptr, so the connection outlives the handler if the handler
    // goes away while the worker runs.
    co_await engine::Worker([db = db_] {
      std::lock_guard guard(db->lock);
      if (!db->db) throw std::runtime_error(db->openError);
      db->db->exec(
          "CREATE TABLE IF NOT EXISTS \"AdFillRecord\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
          "\"key\" VARCHAR, \"style\" INTEGER, \"placement_id\" VARCHAR, \"platform\" INTEGER, \"unit_id\" VARCHAR, "
          "\"value\" FLOAT, \"timestamp\" BIGINT)");
    });
  } catch (const std::exception& e) {
    error = e.what();
    db_->failed.store(true);
  } catch (...) {
    error = "unknown failure";
    db_->failed.store(true);
  }
  if (db_->failed.load() && !error.empty())
    MediationAnalysisModule::SendEvent("debugbox_err", {{"err", error.substr(0, 99)}});
  ready_.Set();
}

engine::Task<int32_t> DatabaseHandler::InsertAsync(AdFillRecord record) {
  co_await ready_;
  if (IsException()) co_return -1;
  co_return co_await engine::Worker([db = db_, record = std::move(record)] {
    std::lock_guard guard(db->lock);
    return Insert(*db->db, record);
  });
}

engine::Task<int32_t> DatabaseHandler::InsertAsync(std::vector<AdFillRecord> records) {
  co_await ready_;
  if (IsException()) co_return -1;
  co_return co_await engine::Worker([db = db_, records = std::move(records)] {
    std::lock_guard guard(db->lock);
    // Rolls back on destruction unless committed, so an insert that throws leaves none of the
    // batch behind. Three stored records return 3, an empty vector 0.
    SQLite::Transaction transaction(*db->db);
    int32_t count = 0;
    for (const auto& r : records) count += Insert(*db->db, r);
    transaction.commit();
    return count;
  });
}

// Returns -1.0 when the database is unusable and 0.0 when the format has no rows. The inner SELECT
// picks the n newest rows by id, and only then does the outer one sort by value: with n = 2 and
// values 5, 1, 3 from oldest to newest, the 5 is dropped and the result is 3.
engine::Task<double> DatabaseHandler::FindHighestValueAdFillRecordFromRecentNAsync(ADStyle adStyle, int32_t n) {
  co_await ready_;
  if (IsException()) co_return -1.0;
  const std::string sql =
      fmt::format("SELECT * FROM (SELECT * FROM {} WHERE style = {} ORDER BY Id DESC LIMIT {}) ORDER BY value DESC",
                  TABLE_NAME_AD_FILL_RECORD, Number(adStyle), n);
  co_return co_await engine::Worker([db = db_, sql] {
    std::lock_guard guard(db->lock);
    SQLite::Statement query(*db->db, sql);
    return query.executeStep() ? query.getColumn("value").getDouble() : 0.0;
  });
}

engine::Task<std::vector<AdFillRecord>> DatabaseHandler::QueryLatestNFillRecordWithPlatformDescAsync(
    ADStyle adStyle, int32_t n, mediation::Platform platform) {
  co_await ready_;
  if (IsException()) co_return std::vector<AdFillRecord>{};
  const std::string sql = fmt::format(
      "SELECT * FROM (SELECT * FROM {} WHERE style = {} AND platform = {}  ORDER BY Id DESC LIMIT {}) ORDER BY value "
      "DESC",
      TABLE_NAME_AD_FILL_RECORD, Number(adStyle), Number(platform), n);
  co_return co_await engine::Worker([db = db_, sql] {
    std::lock_guard guard(db->lock);
    SQLite::Statement query(*db->db, sql);
    std::vector<AdFillRecord> rows;
    while (query.executeStep()) rows.push_back(ReadRow(query));
    return rows;
  });
}

DataLayer& DataLayer::GetInstance() { return *layer; }

namespace {
engine::Task<> Save(AdFillRecord record) {
  try {
    co_await DatabaseHandler::GetInstance().InsertAsync(std::move(record));
  } catch (...) {  // NOLINT(bugprone-empty-catch)
    // A failed insert ends silently: a fill record is a statistic.
  }
}
}  // namespace

void DataLayer::SaveAdFillRecord(std::optional<AdFillRecord> record) {
  if (!record) return;
  engine::Start(engine::Owner(lifetime_), Save(std::move(*record)));
}

// With a highest value of 2.0, a configured rate of "0.8" gives 1.6. A missing, unparsable, zero
// or negative rate gives 1.8 through the 0.9 fallback.
engine::Task<double> DataLayer::FindHighestValueAdFillRecordFromRecent20Async(ADStyle adStyle) {
  const double v = co_await DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(adStyle, 20);
  // Lets 0.0 (no rows) and -1.0 (database failed) through unscaled, so a caller can still tell
  // them apart.
  if (v <= 0) co_return v;
  std::string_view key;
  switch (adStyle) {
    case ADStyle::Reward: key = MediationRemoteConfig::KEY_MAX_DYNAMIC_BIDS_RATE_4_REWARD; break;
    case ADStyle::Interstitial: key = MediationRemoteConfig::KEY_MAX_DYNAMIC_BIDS_RATE_4_INTERSTITIAL; break;
    case ADStyle::Banner: key = MediationRemoteConfig::KEY_MAX_DYNAMIC_BIDS_RATE_4_Banner; break;
    default: co_return v;
  }
  const auto text = MediationRemoteConfig::GetValue(key);
  if (!text) co_return v * 0.9;
  try {
    size_t used = 0;
    const double rate = std::stod(*text, &used);
    co_return rate > 0 ? v* rate : v * 0.9;
  } catch (...) {
    co_return v * 0.9;
  }
}

}  // namespace mediation
