// The threaded code with real worker threads (the other tests step workers between frames): archive writers,
// loads that the main thread waits for, the database's lock, loggers on many threads, the capture's writer and
// counted operations. Built also under the thread sanitizer.
#include <thread>

#include "base/archive/object_archive.h"
#include "base/archive/preference_archive.h"
#include "base/archive/sqlite_archive.h"
#include "base/base_fixture.h"
#include "base/dispatch/main_thread.h"
#include "base/logging/log_watcher.h"
#include "base/logging/logger.h"

namespace base {
namespace {

struct Row {
  int64_t id = 0;
  int value = 0;
};

}  // namespace

template <>
struct archive::TableMapping<Row> {
  static constexpr const char* kName = "rows";
  static auto Columns() {
    return std::make_tuple(Column<Row, int64_t>{"id", &Row::id, kPrimaryKey | kAutoIncrement},
                           Column<Row, int>{"value", &Row::value});
  }
};

namespace {

using namespace archive;

class ThreadsTest : public testing::BaseTest {
 protected:
  ThreadsTest() { Relaunch(true); }
};

TEST_F(ThreadsTest, PreferenceWritesAndCompactionsOnWorkers) {
  auto prefs = Archives::GetArchive<IPreferenceArchive>("threads");
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 40; ++i)
      prefs->SetText("k" + std::to_string(i % 7), std::string(static_cast<size_t>(i % 5 + 1), 'x'));
    prefs->SetInt("round", round);
    Frames(1);
  }
  EXPECT_TRUE(Await(prefs->WaitForCompletion()));
  auto expected = prefs->GetAll();
  Relaunch(true);
  auto loaded = Archives::GetArchive<IPreferenceArchive>("threads")->GetAll();
  // Order follows the file, where a moved record lies after the others.
  std::sort(expected.begin(), expected.end());
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, expected);
}

TEST_F(ThreadsTest, OverlappingSavesAndClearsOnWorkers) {
  auto archive = Archives::GetArchive<IJsonArchive<int>>("count");
  std::vector<Pending<bool>> saves;
  for (int i = 1; i <= 30; ++i) {
    archive->SetValue(i);
    saves.push_back(archive->Save());
    if (i == 10) archive->Clear();
    if (i % 3 == 0) Frames(1);
  }
  for (auto& s : saves) EXPECT_TRUE(Await(s));
  Relaunch(true);
  EXPECT_EQ(Archives::GetArchive<IJsonArchive<int>>("count")->Value(), 30);
}

TEST_F(ThreadsTest, TheMainThreadWaitsForALoadOnAWorker) {
  auto seed = Archives::GetArchive<IPreferenceArchive>("loaded");
  for (int i = 0; i < 200; ++i) seed->SetInt("n" + std::to_string(i), i);
  Await(seed->WaitForCompletion());
  seed->Dispose();
  auto pending = Archives::GetArchiveAsync<IPreferenceArchive>("loaded");
  auto now = Archives::GetArchive<IPreferenceArchive>("loaded");
  EXPECT_EQ(now->GetInt("n150", 0), 150);
  EXPECT_EQ(Await(pending), now);
}

// The file step of a load runs on a worker: what it has to say about a damaged file reaches the log all the same.
TEST_F(ThreadsTest, DamagedFilesLoadedOnWorkersAreLogged) {
  Write(DataDir() / "ObjectFiles" / "bad.json", "{not json");
  Write(DataDir() / "Preferences" / "bad.prefs", DataClient::ToBytes("a", int32_t{1}) + "\x30\x00");
  auto json = Archives::GetArchiveAsync<IJsonArchive<int>>("bad");
  auto prefs = Archives::GetArchiveAsync<IPreferenceArchive>("bad");
  EXPECT_FALSE(Await(json)->Value());
  EXPECT_EQ(Await(prefs)->GetInt("a", 0), 1);
  FramesUntil([&] { return Logged("Deserialize failed:") && Logged("Load From File failed."); });
}

TEST_F(ThreadsTest, DrainingAtCloseFinishesWorkOnWorkers) {
  auto prefs = Archives::GetArchive<IPreferenceArchive>("drain");
  auto json = Archives::GetArchive<IJsonArchive<int>>("drain");
  for (int i = 0; i < 50; ++i) prefs->SetInt("k" + std::to_string(i), i);
  json->SetValue(5);
  auto saved = json->Save();
  Archives::DrainAll();
  EXPECT_TRUE(saved.Done());
  EXPECT_TRUE(prefs->WaitForCompletion().Done());
  Relaunch(true);
  EXPECT_EQ(Archives::GetArchive<IPreferenceArchive>("drain")->GetAll().size(), 50u);
  EXPECT_EQ(Archives::GetArchive<IJsonArchive<int>>("drain")->Value(), 5);
}

TEST_F(ThreadsTest, AsyncDatabaseWorkIsSerialisedByItsLock) {
  auto db = Archives::GetArchive<ISqliteArchive>("rows")->EstablishAsync();
  Await(db->CreateTableAsync<Row>());
  std::vector<Pending<int>> inserts;
  for (int i = 0; i < 40; ++i) inserts.push_back(db->InsertAsync(Row{0, i}));
  auto count = db->TableAsync<Row>().Where("value >= ?", {int64_t{0}}).CountAsync();
  for (auto& p : inserts) EXPECT_EQ(Await(p), 1);
  EXPECT_LE(Await(count), 40);
  EXPECT_EQ(Await(db->TableAsync<Row>().CountAsync()), 40);
}

TEST_F(ThreadsTest, LoggersCountersAndTheCaptureFromManyThreads) {
  logging::LoggerWatcher::StartWatch();
  auto logger = logging::Log::Builder([] {
                  return logging::AdapterList{std::make_shared<logging::LogCatAdapter2>("Mediation", "::")};
                }).BuildLogger();
  std::atomic<int> seen{0};
  logging::LogHandler::Instance()->Add([&](int32_t, const std::string&, const std::string&) { ++seen; });
  auto counted = std::make_shared<dispatch::CountOperation>(400);
  bool done = false;
  counted->Listen([&] { done = true; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        logger->E("T" + std::to_string(t), "FATAL EXCEPTION {0}", i);
        counted->Sync();
      }
    });
  for (auto& th : threads) th.join();
  FramesUntil([&] { return done; });
  EXPECT_EQ(seen.load(), 400);
  logging::LoggerWatcher::StopWatch();
  const std::string file = Read(DataDir() / logging::LoggerWatcher::MainFileName());
  // Each line twice: from the logger library, and from the engine log that prints it on the main thread.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 800);
}

}  // namespace
}  // namespace base
