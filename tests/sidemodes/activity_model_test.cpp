// The events' model: the shipped tables, the choice of the next event, the end and clearance tests with the
// background they reset, the time texts, the badge bookkeeping, the record file's form and the level data.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include "data/game_instance.h"
#include "data/settings_access.h"
#include "data/storage.h"
#include "shell/shell_fixture.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes {
namespace {

using namespace std::chrono;

// Checks the event manager against the shipped tables and against rows made up for a case, with a
// test clock that moves only where a test sets it. Starting an event creates a dated record; the
// level reached, the badges won and the stored state then decide whether it is running, ended or
// cleared. Some of the manager's questions also write, storing a new state or resetting the
// background, so the order of calls in these tests matters.
class ActivityModelTest : public shell::testing::ShellTest {
 protected:
  ActivityManager& Manager() { return ActivityManager::Instance(); }
  int64_t Now() { return duration_cast<seconds>(Wall().Now().time_since_epoch()).count(); }
  void SetNow(sys_seconds t) { Wall().Set(t); }
  // Replaces the event table's rows for a test of the schedule.
  static void Events(std::vector<ActivityModel> rows) {
    // The rows and the index from key to position must change together, or a lookup by key would
    // still point at positions of the old rows.
    auto& table = CsvInAppActivityReadMgr::Ins();
    table.mModelArray = std::move(rows);
    table.mKeyModelDict.clear();
    for (size_t i = 0; i < table.mModelArray.size(); ++i) table.mKeyModelDict[table.mModelArray[i].Key()] = i;
  }
  // startCondition is read according to the type: a main level, a start time in seconds or the id
  // of an earlier event. A startDate of 0 sets no window.
  static ActivityModel Row(int id, int priority, ActivityStartType type, int condition, int64_t date = 0,
                           int days = 14) {
    ActivityModel m;
    m.id = id;
    m.priority = priority;
    m.startType = int32_t(type);
    m.startCondition = condition;
    m.startDate = date;
    m.continueDays = days;
    m.bgId = 10;
    return m;
  }
  static int NextId() {
    const ActivityModel* next = ActivityManager::Instance().GetNextCanBeStartedActivity();
    // -1 stands for no event, so rows in these tests need other ids.
    return next ? next->id : -1;
  }
};

TEST_F(ActivityModelTest, TheShippedEventHasItsRouteOfLevelsAndBadges) {
  const auto& events = CsvInAppActivityReadMgr::Ins().GetAllModel();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, 100);
  EXPECT_EQ(events[0].bgId, 10);
  EXPECT_FALSE(events[0].TileIds().empty());

  const auto& levels = CsvActivityLevelReadMgr::Ins().GetAllModel();
  ASSERT_EQ(levels.size(), 85u);
  // The six sizes that have a layout index; bombs only on the sizes the main levels put them on.
  const std::set<std::string> sizes = {"5*6", "5*8", "6*8", "6*10", "7*10", "7*12"};
  const std::set<std::string> bombSizes = {"5*8", "6*10", "7*10", "7*12"};
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].layout);
    // Level ids run from 1 without a gap, so a level's id is its position plus one.
    EXPECT_EQ(levels[i].rid, int32_t(i + 1));
    EXPECT_TRUE(sizes.count(levels[i].layout));
    if (levels[i].bomb > 0) EXPECT_TRUE(bombSizes.count(levels[i].layout));
  }

  const auto& badges = CsvActivityBadgeMgr::Ins().GetAllModel();
  ASSERT_FALSE(badges.empty());
  ASSERT_LE(badges.size(), 10u);
  // ridId is the level that wins the badge: the first comes at level 3 and the last at level 85,
  // the end of the route.
  EXPECT_EQ(badges.front().ridId, 3);
  EXPECT_EQ(badges.back().ridId, 85);
  for (size_t i = 0; i < badges.size(); ++i) {
    // Badge ids follow on from 3, so at most ten badges end at id 12 or below.
    EXPECT_EQ(badges[i].badgeId, int32_t(i + 3));
    EXPECT_FALSE(EventArt(BadgeAddress(badges[i].badgeId)).empty()) << "every badge has its picture";
  }
}

TEST_F(ActivityModelTest, OnlyTheTopPriorityEventIsTried) {
  // Level 12 meets a condition of 12 but not one of 99.
  data::settings::SetInt("key_level", 12);
  const int64_t now = Now();
  struct Case {
    const char* what;
    std::vector<ActivityModel> rows;
    int expected;
  };
  // Both edges of a window lie outside it: a one-day event dated 86400 seconds ago ends exactly
  // now and cannot start. An event with its own start time may lie ahead, but one begun 20 days
  // ago with 14 days to run is over.
  const Case cases[] = {
      {"equal priorities: the lower id",
       {Row(200, 5, ActivityStartType::Main, 0), Row(150, 5, ActivityStartType::Main, 0)},
       150},
      {"a top row that cannot start holds the others back",
       {Row(1, 9, ActivityStartType::Main, 99), Row(2, 1, ActivityStartType::Main, 0)},
       -1},
      {"main level reached", {Row(3, 1, ActivityStartType::Main, 12)}, 3},
      {"at the window's start exactly", {Row(4, 1, ActivityStartType::Main, 0, now)}, -1},
      {"inside the window", {Row(5, 1, ActivityStartType::Main, 0, now - 1)}, 5},
      {"at the window's end exactly", {Row(6, 1, ActivityStartType::Main, 0, now - 86400, 1)}, -1},
      {"a start time in the future", {Row(7, 1, ActivityStartType::SpecificTime, int32_t(now + 86400 * 30))}, 7},
      {"a start time whose event is over", {Row(8, 1, ActivityStartType::SpecificTime, int32_t(now - 86400 * 20))}, -1},
      {"after an event not cleared", {Row(9, 1, ActivityStartType::SpecificActivity, 100)}, -1},
      {"an unknown start type", {Row(10, 1, ActivityStartType(7), 0)}, -1},
  };
  for (const auto& c : cases) {
    // Each case swaps in the whole table, so no row of the case before can be chosen.
    Events(c.rows);
    EXPECT_EQ(NextId(), c.expected) << c.what;
  }

  // A stored state outside 1 to 3 reads as Completed: never started again, and it opens the way for its follower.
  Events({Row(100, 1, ActivityStartType::Main, 0), Row(101, 0, ActivityStartType::SpecificActivity, 100)});
  // One value on each side of the valid range. Event 100 has the higher priority, yet being done
  // it is passed over instead of holding back 101, unlike a top row that merely cannot start yet.
  for (int stored : {0, 7}) {
    data::settings::SetInt("key_acitivity_state_100", stored);
    EXPECT_EQ(Manager().GetActivityState(100), ActivityState::Completed);
    EXPECT_EQ(NextId(), 101);
  }
}

TEST_F(ActivityModelTest, AnEndedEventResetsOnlyItsOwnOrARunningBackground) {
  auto& game = data::GameInstance::Instance();
  const ActivityModel& event = *Manager().GetActivityModelViaId(100);
  Manager().StartNextActivity(event);
  // Wearing the event's own background makes the later reset to 0 visible.
  game.SetCurrentBackground(event.bgId);
  EXPECT_FALSE(Manager().IsCurrentActivityEnded());
  EXPECT_NE(Manager().GetCurrentDoingActivityModel(), nullptr);

  // A clock set back before the start leaves the event running: its time is not over.
  const auto started = time_point_cast<seconds>(Wall().Now());
  SetNow(started - days(1));
  EXPECT_FALSE(Manager().IsCurrentActivityEnded());
  EXPECT_EQ(Manager().GetActivityState(100), ActivityState::Doing);
  // Back to the start, so that the next step measures the full length from it.
  SetNow(started);

  // A running event whose time is over: ended, and the background goes back to the first theme.
  SetNow(time_point_cast<seconds>(Wall().Now()) + days(14));
  // The clock stands fourteen days after the start, the event's whole length, and that very moment
  // already counts as over.
  EXPECT_TRUE(Manager().IsCurrentActivityEnded());
  EXPECT_EQ(Manager().GetActivityState(100), ActivityState::Ended);
  EXPECT_EQ(game.CurrentBackground(), 0);
  EXPECT_EQ(Manager().GetCurrentDoingActivityModel(), nullptr);

  // Cleared as well: each visit stores it Completed and then Ended again, but a background the player chose since
  // stays; the event's own one would go.
  Manager().Data().UpdateActivityMaxLevel(100, 86);
  // 3 is neither the first theme nor the event's own 10, so a wrong reset would show.
  game.SetCurrentBackground(3);
  for (int visit = 0; visit < 3; ++visit) {
    EXPECT_TRUE(Manager().IsCurrentActivityClearanceOrFinished());
    // The order inside the condition matters: the end test runs first, as it is the call that may
    // reset the background, and only then is the background read.
    EXPECT_FALSE(Manager().IsActivityEnded(100) && game.CurrentBackground() != 3);
  }
  EXPECT_EQ(game.CurrentBackground(), 3);
  game.SetCurrentBackground(10);
  // The state has to leave Ended first, so that the next call ends the event anew and resets the
  // background.
  Manager().IsCurrentActivityClearanceOrFinished();  // Completed again
  EXPECT_TRUE(Manager().IsActivityEnded(100));
  EXPECT_EQ(game.CurrentBackground(), 0);
}

TEST_F(ActivityModelTest, ClearedWhenTheRecordPassesTheLastLevel) {
  Manager().StartNextActivity(*Manager().GetActivityModelViaId(100));
  // The record holds the next level to play, not the last one won: 85 means the last level is
  // still open, and only 86 says it has been passed.
  Manager().UpdateActivityLevel(85);
  EXPECT_FALSE(Manager().IsActivityClearance(100));
  Manager().UpdateActivityLevel(86);
  EXPECT_TRUE(Manager().IsActivityClearance(100));
  EXPECT_EQ(Manager().GetActivityState(100), ActivityState::Completed);
  // The level id may thus stand one past the table's 85 rows.
  EXPECT_EQ(Manager().GetCurrentActivityLevelId(), 86);
}

TEST_F(ActivityModelTest, TimeTexts) {
  // 90000 seconds are one day of 86400 and an hour of 3600. Below a day the text turns to hours
  // and minutes and drops the odd seconds, so 3599 gives 59 minutes; negative time reads as zero.
  EXPECT_EQ(ActivityManager::GetSecondsToDays(90000), "1d1h");
  EXPECT_EQ(ActivityManager::GetSecondsToDays(3599), "0h59m");
  EXPECT_EQ(ActivityManager::GetSecondsToDays(-50), "0h0m");
  EXPECT_EQ(Manager().GetCurrentActivityContinueTime(), "00") << "no current event";
  EXPECT_EQ(Manager().GetCurrentActivityDurationDate(), "");

  struct Case {
    sys_days start;
    int days;
    const char* text;
  };
  // The year is written once when both dates share it and after each date when the event runs
  // across New Year. The end is the start plus the days: 1 December and 14 make 15 December.
  for (const Case& c : {Case{2021y / December / 1, 14, "1 Dec - 15 Dec ,2021"},
                        Case{2021y / December / 20, 14, "20 Dec,2021 - 3 Jan,2022"}}) {
    SetNow(c.start + 10h);
    ActivityModel row = Row(100, 1, ActivityStartType::Main, 0, 0, c.days);
    Events({row});
    // Both passes start an event with id 100, so the record of the pass before is dropped to let
    // the new dates count.
    Manager().Data().activityDataList.clear();
    Manager().StartNextActivity(row);
    EXPECT_EQ(Manager().GetCurrentActivityDurationDate(), c.text);
    // Asked at the moment of the start, the full length is left.
    EXPECT_EQ(Manager().GetCurrentActivityContinueTime(), "14d0h");
  }
}

TEST_F(ActivityModelTest, ABadgeIsWonOnceAndItsPanelShownOnce) {
  Manager().StartNextActivity(*Manager().GetActivityModelViaId(100));
  // The badge calls below are made as from an event's game, not a main level.
  ActivityGame::Instance().IsActivityGame = true;
  EXPECT_TRUE(Manager().IsBadgeLevel(3));
  EXPECT_FALSE(Manager().IsBadgeLevel(4));
  // The badge belongs to the level just won, one below the level recorded.
  Manager().UpdateActivityLevel(4);  // level 3 won
  ASSERT_TRUE(Manager().ObtainedBadge());
  const int64_t first = Manager().Data().GetActivityDataViaId(100)->BadgeGetDateDic.Dictionary().at(3);
  // With the clock moved on, a second win that wrote its date again would differ from the first.
  Wall().Advance(minutes(5));
  Manager().ObtainedBadge();  // the same level won again
  EXPECT_EQ(Manager().Data().GetActivityDataViaId(100)->BadgeGetDateDic.Dictionary().at(3), first);
  EXPECT_EQ(Manager().GetCurrentActivityAllBadgeObtainedIds(), std::vector<int32_t>{3});

  // Asking for the new badge also marks it as shown, which is why the second call finds none.
  const auto shown = Manager().CheckNewObtainedBadge();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->badgeId, 3);
  EXPECT_FALSE(Manager().CheckNewObtainedBadge()) << "once";
  // The list is searched as text: ",12" also counts levels 1 and 2 as shown.
  Manager().UpdateDisplayedBadgePanelId(12);
  EXPECT_EQ(Manager().ReadDisplayedBadgePanelId(), ",3,12");
  // The entry 12 begins with 1, so level 1 is found although it was never added; no entry begins
  // with 4.
  EXPECT_TRUE(Manager().IsDisplayedBadgePanel(1));
  EXPECT_FALSE(Manager().IsDisplayedBadgePanel(4));
}

TEST_F(ActivityModelTest, AWonBadgeAndTheLevelReachedAreOnDiskBeforeAnySaveStep) {
  // A run killed after the badge dialog, before the game's pause or close: the level has moved on in the settings,
  // so the badge must already be in the record file.
  Manager().StartNextActivity(*Manager().GetActivityModelViaId(100));
  ActivityGame::Instance().IsActivityGame = true;
  Manager().UpdateActivityLevel(4);  // level 3 won
  ASSERT_TRUE(Manager().ObtainedBadge());
  // Read straight from disk, with no save call in this test, so the text can only come from the
  // calls above.
  std::ifstream in(data::StoragePath("InAppActivityData").string());
  std::stringstream text;
  text << in.rdbuf();
  for (const char* key : {"\"<MaxLevel>k__BackingField\":4", "\"BadgeGetDateDic\":{\"keys\":[3]"})
    EXPECT_NE(text.str().find(key), std::string::npos) << key << " in " << text.str();
}

TEST_F(ActivityModelTest, TheRecordFileKeepsItsKeysAcrossARestart) {
  Manager().StartNextActivity(*Manager().GetActivityModelViaId(100));
  Manager().UpdateActivityLevel(7);
  // A fixed date makes the saved text predictable, so it can be matched whole below.
  Manager().Data().AddActivityBadge(100, 3, 1234);
  ASSERT_TRUE(Manager().SaveActivityData());
  std::ifstream in(data::StoragePath("InAppActivityData").string());
  std::stringstream text;
  text << in.rdbuf();
  // Records are saved under these exact names; renaming one would leave files already on players'
  // devices unreadable under the new name.
  for (const char* key :
       {"\"activityDataList\"", "\"<ActivityId>k__BackingField\":100", "\"<StartDate>k__BackingField\"",
        "\"<EndDate>k__BackingField\"", "\"<MaxLevel>k__BackingField\":7",
        "\"BadgeGetDateDic\":{\"keys\":[3],\"values\":[1234]}", "\"version\":0"})
    EXPECT_NE(text.str().find(key), std::string::npos) << key << " in " << text.str();

  // The manager is fetched afresh from here on, so what it knows must have come from the file.
  Relaunch();
  auto* record = ActivityManager::Instance().Data().GetActivityDataViaId(100);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->MaxLevel, 7);
  EXPECT_EQ(record->EndDate - record->StartDate, 14 * 86400);
  EXPECT_TRUE(ActivityManager::Instance().IsBadgeObtained(100, 3));
  // An unknown event starts at level 1 rather than 0, and its time left is the text -1, not an
  // empty one.
  EXPECT_EQ(ActivityManager::Instance().Data().GetActivityMaxLevel(999), 1) << "no record";
  EXPECT_EQ(ActivityManager::Instance().GetActivityTimeLeft(999), "-1");
}

TEST_F(ActivityModelTest, LevelDataComesFromTheLevelTable) {
  auto& game = ActivityGame::Instance();
  // 500 lies past the table's 85 levels, so the defaults come back: a plain board of 6 columns and
  // 5 rows.
  const board::LevelData missing = game.GetActivityLevelData(500);
  EXPECT_EQ(std::pair(missing.Column, missing.Row), std::pair(6, 5));
  EXPECT_EQ(missing.RealLandmineCout + missing.Rocket + missing.RealRebirthCount, 0);
  EXPECT_EQ(missing.MoveWay, -1);
  EXPECT_EQ(missing.Time, -1) << "timed by the tuner, like every level with -1";
  EXPECT_EQ(missing.Style, -1);

  // The table is keyed by text, while the game asks by number; both must reach the same row.
  const auto* row = CsvActivityLevelReadMgr::Ins().GetModel("17");
  ASSERT_NE(row, nullptr);
  const board::LevelData level = game.GetActivityLevelData(17);
  EXPECT_EQ(std::pair(level.Column, level.Row), row->GetActivityGame());
  EXPECT_EQ(level.RealLandmineCout, row->bomb);
  // The row's bomb number fills both fields, so the two must agree.
  EXPECT_EQ(level.LandmineCount, row->bomb);
  EXPECT_EQ(level.MoveWay, row->move);
  EXPECT_EQ(level.Level, 17);

  // Without a current event the picture set is 0; with one, one of its sets.
  EXPECT_EQ(ActivityManager::Instance().GetOneStyleId(), 0);
  ActivityManager::Instance().StartNextActivity(*ActivityManager::Instance().GetActivityModelViaId(100));
  const auto sets = ActivityManager::Instance().GetActivityModelViaId(100)->TileIds();
  // Any of the event's sets will do, so the test checks membership and not one fixed id.
  EXPECT_NE(std::find(sets.begin(), sets.end(), ActivityManager::Instance().GetOneStyleId()), sets.end());
}

}  // namespace
}  // namespace sidemodes
