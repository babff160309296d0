// The fill-record database: what the recent-value estimate reads, the per-network history, the ready gate, and a
// database that cannot be made.
#include "mediation/fill_records.h"

#include <gtest/gtest.h>

#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

class FillRecordsTest : public MediationTest {
 protected:
  // Turns a task into a plain value by running frames until it ends. If it does not end in time
  // the test is marked as failed and goes on with T{}, so T needs a default constructor.
  template <class T>
  T Await(engine::Task<T> task) {
    std::optional<T> out;
    StartInto(std::move(task), &out);
    EXPECT_TRUE(RunUntil([&] { return out.has_value(); }));
    return out.value_or(T{});
  }
  // Runs `task` as a routine that stores its result in `out`.
  template <class T>
  void StartInto(engine::Task<T> task, std::optional<T>* out) {
    // The routine writes through `out` when the task ends, so the target must live until then.
    engine::Start(engine::Owner(lifetime_), Capture(std::move(task), out));
  }
  // Waits for each row before returning, so rows are stored in the order of the calls; the tests
  // on "newest" rows depend on that. An insert answers 1 on success.
  void Insert(ADStyle style, Platform platform, std::string unit, double value) {
    AdFillRecord r;
    r.AdStyle = style;
    r.Platform = platform;
    r.UnitId = std::move(unit);
    r.Value = value;
    EXPECT_EQ(Await(DatabaseHandler::GetInstance().InsertAsync(r)), 1);
  }

 private:
  // The task is taken by value and so lives in the coroutine's own frame while it is awaited.
  template <class T>
  static engine::Task<> Capture(engine::Task<T> task, std::optional<T>* out) {
    *out = co_await task;
  }
  engine::Lifetime lifetime_;
};

TEST_F(FillRecordsTest, TheEstimateReadsTheTwentyNewestFillsOfTheFormat) {
  auto& db = DatabaseHandler::GetInstance();
  db.Init();
  // With no rows the estimate is 0, which differs from the -1 of a failed database.
  EXPECT_EQ(Await(DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(ADStyle::Reward)), 0);
  Insert(ADStyle::Reward, Platform::Admob, "old", 50);  // pushed out by 20 newer rows
  // The values repeat 0 to 4. The 20 newest Reward rows are u4 to u23, whose highest value is 4;
  // "old" with its 50 lies outside them, and the 99 below belongs to another format.
  for (int i = 0; i < 24; ++i) Insert(ADStyle::Reward, Platform::Admob, "u" + std::to_string(i), i % 5);
  Insert(ADStyle::Interstitial, Platform::Admob, "other", 99);
  EXPECT_EQ(Await(db.FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Reward, 20)), 4);
  // Without a configured rate the estimate is 0.9 times the highest.
  EXPECT_DOUBLE_EQ(Await(DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(ADStyle::Reward)), 3.6);
}

TEST_F(FillRecordsTest, TheHistoryOfOneNetworkComesHighestFirst) {
  DatabaseHandler::GetInstance().Init();
  Insert(ADStyle::Reward, Platform::Applovin, "a", 1);
  Insert(ADStyle::Reward, Platform::Admob, "g", 9);
  Insert(ADStyle::Reward, Platform::Applovin, "b", 3);
  Insert(ADStyle::Reward, Platform::Applovin, "c", 2);
  Insert(ADStyle::Reward, Platform::Applovin, "d", 0.5);
  // The newest three Applovin rows are taken first and sorted by value afterwards: "a" is the
  // fourth newest and drops out although its 1 beats the 0.5 of "d". Admob's 9 is filtered out.
  auto rows = Await(DatabaseHandler::GetInstance().QueryLatestNFillRecordWithPlatformDescAsync(ADStyle::Reward, 3,
                                                                                               Platform::Applovin));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].UnitId, "b");
  EXPECT_EQ(rows[1].UnitId, "c");
  EXPECT_EQ(rows[2].UnitId, "d");
  EXPECT_EQ(rows[0].Platform, Platform::Applovin);
}

TEST_F(FillRecordsTest, OperationsWaitForTheTableAndTheRecordsSurviveARestart) {
  auto& db = DatabaseHandler::GetInstance();
  std::optional<int32_t> inserted;
  StartInto(db.InsertAsync(AdFillRecord{.Key = "k", .AdStyle = ADStyle::Interstitial, .UnitId = "u", .Value = 2}),
            &inserted);
  // Gives the insert time to finish wrongly before the gate opens.
  RunFor(0.2f);
  EXPECT_FALSE(inserted);  // before Init the gate holds it
  db.Init();
  ASSERT_TRUE(RunUntil([&] { return inserted.has_value(); }));
  EXPECT_EQ(*inserted, 1);
  Relaunch();
  // The instance is fetched again after the relaunch instead of using `db` from before it.
  DatabaseHandler::GetInstance().Init();
  EXPECT_EQ(
      Await(DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Interstitial, 20)), 2);
}

TEST_F(FillRecordsTest, ADatabaseThatCannotBeMadeAnswersWithItsFailureValues) {
  std::filesystem::create_directories(dataDir_ / std::string(DatabaseHandler::FileName));  // a folder in its way
  Relaunch();
  auto& db = DatabaseHandler::GetInstance();
  db.Init();
  // Init itself does not throw; the failure shows in the answers, -1 here and for the insert, and
  // an empty list for the history.
  EXPECT_EQ(Await(db.FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Reward, 20)), -1);
  EXPECT_TRUE(db.IsException());
  EXPECT_EQ(Await(db.InsertAsync(AdFillRecord{})), -1);
  EXPECT_TRUE(Await(db.QueryLatestNFillRecordWithPlatformDescAsync(ADStyle::Reward, 3, Platform::Applovin)).empty());
  const auto events = Lines("MediationEvents");
  // Several operations failed by now, yet the error is reported once.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].starts_with("debugbox_err {\"err\":\"")) << events[0];
  // The -1 comes through unscaled; multiplied by 0.9 like a real value it would be -0.9.
  EXPECT_EQ(Await(DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(ADStyle::Reward)), -1);
}

}  // namespace
}  // namespace mediation::testing
