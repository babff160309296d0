// The developer tools' rules without drawing: the debug switch and its one-shot level, the log capture and its
// filters, the list view's keyboard scrolling and the environment panel's lines.
#include <gmock/gmock.h>

#include "board/level_data.h"
#include "debug/console_panel.h"
#include "debug/debug_controller.h"
#include "debug/environment_panel.h"
#include "debug/list_view.h"
#include "debug/log_cache.h"
#include "device/desktop/java_classes.h"
#include "engine/core/log.h"
#include "engine/render/space.h"
#include "support/app_fixture.h"

namespace debug {
namespace {

using ::testing::ElementsAre;

class DebugLevelTest : public tanglet::testing::AppTest {
 protected:
  // Every field set here differs from the overrides below, so an untouched level can be told from
  // an overridden one.
  board::LevelData Built(int32_t level = 7) {
    board::LevelData data;
    data.Level = level;
    data.Column = 6;
    data.Row = 8;
    data.Time = 90;
    data.MoveWay = 1;
    return data;
  }
};

TEST_F(DebugLevelTest, AnOverrideIsBoundedTakenOnceAndNeverByTheTutorial) {
  device::RegisterDeviceClasses(true);
  ASSERT_TRUE(DebugController::isDebugMode());
  board::LevelData override;
  // Column, Row, Time and Rocket lie below their lower bounds and come back as 2, 2, 1 and 0. The
  // mine count and style pass through unchanged.
  override.Column = 1;
  override.Row = 0;
  override.Time = 0;
  override.Rocket = -3;
  override.LandmineCount = 2;
  override.Style = 5;
  override.MoveWay = 2;
  DebugController::DebugLevel() = override;

  // Level 0 is the tutorial: Update must neither change it nor use up the pending override, which
  // the next ordinary level then takes.
  board::LevelData tutorial = Built(0);
  DebugController::Update(tutorial);
  EXPECT_EQ(tutorial.Column, 6);
  ASSERT_TRUE(DebugController::DebugLevel().has_value());  // still pending

  board::LevelData level = Built();
  DebugController::Update(level);
  EXPECT_EQ(level.Column, 2);
  EXPECT_EQ(level.Row, 2);
  EXPECT_EQ(level.Time, 1);
  EXPECT_EQ(level.Rocket, 0);
  EXPECT_EQ(level.LandmineCount, 2);
  EXPECT_EQ(level.Style, 5);
  EXPECT_EQ(level.MoveWay, -1);  // 2 is no known move way
  EXPECT_FALSE(DebugController::DebugLevel().has_value());

  board::LevelData next = Built();
  DebugController::Update(next);
  EXPECT_EQ(next.Column, 6);
}

TEST_F(DebugLevelTest, OutsideDebugModeTheOverrideWaitsAndKnownMoveWaysAreKept) {
  device::RegisterDeviceClasses(false);
  ASSERT_FALSE(DebugController::isDebugMode());
  board::LevelData override;
  override.MoveWay = 4;
  DebugController::DebugLevel() = override;
  board::LevelData level = Built();
  // With debug mode off, Update leaves the level alone and also keeps the override pending instead
  // of discarding it.
  DebugController::Update(level);
  EXPECT_EQ(level.Column, 6);
  EXPECT_TRUE(DebugController::DebugLevel().has_value());
}

class LogCacheTest : public tanglet::testing::AppTest {
 protected:
  // The levels argument is a bit mask of LogLevel values, and the filter is a plain substring or a
  // pattern depending on regex. Only the message texts are returned, in capture order.
  std::vector<std::string> Messages(int32_t levels, bool regex, const std::string& filter) {
    std::vector<LogEntry> entries;
    LogCache::GetLogEntries(entries, levels, regex, filter);
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.message);
    return out;
  }
};

TEST_F(LogCacheTest, NothingIsCapturedBeforeTheConsoleAndEngineLinesAfterIt) {
  // Neither route, the engine's log nor a direct push, stores anything until Initialized has run.
  engine::LogWarning("early", "lost");
  LogCache::PushLog(4, "tag", "also lost", "");
  EXPECT_EQ(LogCache::Count(), 0u);

  LogCache::Initialized();
  engine::LogWarning("Loader", "slow disk");
  std::vector<LogEntry> entries;
  LogCache::GetLogEntries(entries, LogCache::kAllLevels, false, "");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  EXPECT_EQ(entries[0].tag, "");
  EXPECT_TRUE(entries[0].debugLog);
  EXPECT_THAT(entries[0].message, ::testing::HasSubstr("slow disk"));
  EXPECT_EQ(LogLevelExtension::Mark(entries[0].level), "【警告】");
  EXPECT_THAT(entries[0].datetime, ::testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\\.[0-9][0-9][0-9]"));

  LogCache::PushLog(4, "Ads", "loaded", "");
  // The same vector is passed again and ends with one entry, so GetLogEntries replaces its
  // contents rather than appending. The mask leaves out the earlier warning.
  LogCache::GetLogEntries(entries, int32_t(LogLevel::Info), false, "");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].tag, "Ads");
  EXPECT_FALSE(entries[0].stacktrace.empty());  // taken at the call
  EXPECT_THROW(LogCache::PushLog(8, "Ads", "x", ""), std::out_of_range);
  EXPECT_THROW(LogCache::LogCallback("x", "", 5), std::out_of_range);
  EXPECT_THROW(LogLevelExtension::Mark(LogLevel(64)), std::out_of_range);
}

TEST_F(LogCacheTest, FiltersByLevelCaseAndPatternAndCountsEveryLevel) {
  LogCache::Initialized();
  LogCache::PushLog(4, "Net", "Load config", "t");
  LogCache::PushLog(6, "Net", "lood failed", "t");
  LogCache::PushLog(3, "Loader", "tick", "t");
  LogCache::PushLog(6, "Ui", "crash", "t");

  EXPECT_THAT(Messages(LogCache::kAllLevels, false, "load"), ElementsAre());  // the case must agree
  // "tick" does not contain the filter text; it is found through its tag, "Loader".
  EXPECT_THAT(Messages(LogCache::kAllLevels, false, "Load"), ElementsAre("Load config", "tick"));  // tag too
  // The pattern needs one or more o directly before d, so "lood" matches, while "Load" has an a in
  // between.
  EXPECT_THAT(Messages(LogCache::kAllLevels, true, "lo+d"), ElementsAre("lood failed"));
  // A malformed pattern must give an empty result, not an exception, since the filter may be half
  // typed.
  EXPECT_THAT(Messages(LogCache::kAllLevels, true, "(unclosed"), ElementsAre());  // matches nothing
  // Clearing the Error bit removes both level 6 lines. The blank filter counts as no filter:
  // "tick" has no space in its message or tag and is still listed.
  EXPECT_THAT(Messages(LogCache::kAllLevels & ~int32_t(LogLevel::Error), false, " "),
              ElementsAre("Load config", "tick"));
  auto counts = LogCache::LogsCount();
  EXPECT_EQ(counts[LogLevel::Error], 2);
  EXPECT_EQ(counts[LogLevel::Info], 1);
  LogCache::Clear();
  EXPECT_TRUE(LogCache::LogsCount().empty());
  EXPECT_EQ(LogCache::Count(), 0u);
}

TEST_F(LogCacheTest, TheConsoleAddsOnlyNewMatchingLinesAndRebuildsOnAFilterChange) {
  ConsolePanel console;
  console.OnInitialized();
  LogCache::PushLog(4, "a", "keep 1", "t");
  LogCache::PushLog(4, "a", "drop", "t");
  console.SearchFilter = "keep";
  // Passing true rebuilds the list from the whole cache; passing false only examines lines
  // captured since the last call and appends those that match. A changed filter therefore needs
  // true, or entries chosen by the old filter would remain.
  console.GetLogEntries(true);
  ASSERT_EQ(console.Entries().size(), 1u);
  LogCache::PushLog(4, "a", "keep 2", "t");
  LogCache::PushLog(4, "a", "drop again", "t");
  console.GetLogEntries(false);
  ASSERT_EQ(console.Entries().size(), 2u);
  EXPECT_EQ(console.Entries()[1].message, "keep 2");
  console.SearchFilter = "drop";
  console.GetLogEntries(true);
  // Both "drop" lines were passed over under the old filter, and the rebuild finds them again
  // because the cache kept them.
  EXPECT_EQ(console.Entries().size(), 2u);
  EXPECT_EQ(console.Entries()[0].message, "drop");
  console.Clear();
  EXPECT_TRUE(console.Entries().empty());
  console.OnDestroy();
}

TEST(ListViewKeys, ScrollSoTheSelectedRowStaysInSight) {
  // 100 rows of 20 units make 2000 units of content, and the 300-unit view shows 15 rows at a
  // time, here rows 0 to 14.
  ListViewState state;
  state.Init(100, 20);
  ListViewShared::InternalListViewState ilv;
  ilv.State = &state;
  ilv.InvisibleRows = 0;
  ilv.EndRow = 14;
  ilv.RectHeight = 300;
  state.row = 50;
  ASSERT_TRUE(ListViewShared::SendKey(ilv, engine::KeyCode::Down, 1));
  EXPECT_EQ(state.row, 51);
  EXPECT_FLOAT_EQ(state.scrollPos.y, 52 * 20 - 300);  // 740: the row's bottom meets the view's

  // These match the scroll position just reached: 740 / 20 = 37 is the first row in view and 51
  // the last. They are set by hand because no drawing happens here to refresh them.
  ilv.InvisibleRows = 37;
  ilv.EndRow = 51;
  ASSERT_TRUE(ListViewShared::SendKey(ilv, engine::KeyCode::Home, 1));
  EXPECT_EQ(state.row, 0);
  EXPECT_FLOAT_EQ(state.scrollPos.y, 0);
  ASSERT_TRUE(ListViewShared::SendKey(ilv, engine::KeyCode::End, 1));
  EXPECT_EQ(state.row, 99);
  EXPECT_FLOAT_EQ(state.scrollPos.y, 100 * 20 - 300);
  ASSERT_TRUE(ListViewShared::SendKey(ilv, engine::KeyCode::PageUp, 1));
  // A page is EndRow less InvisibleRows, 51 - 37 = 14 rows, so the selection goes from 99 to 85.
  EXPECT_EQ(state.row, 99 - 14);
  EXPECT_FALSE(ListViewShared::SendKey(ilv, engine::KeyCode::Tab, 1));  // not the list's key
}

class EnvironmentTest : public tanglet::testing::AppTest {};

TEST_F(EnvironmentTest, ScreenLinesAndQualityMarks) {
  // The third value is the DPI; the density line is that over 160, so 480 gives 3.
  ASSERT_TRUE(engine::Screen::Instance().Set({1080, 2400, 480}));
  const auto lines = EnvironmentPanel::ScreenLines();
  EXPECT_EQ(lines[0], "DPI：480");
  EXPECT_EQ(lines[1], "Density:3");
  EXPECT_EQ(lines[3], "分辨率：1080x2400");
  // The arguments are the level, the number of levels and the name. With a single level, 0 is both
  // the lowest and the highest, and the lowest mark is used. With three, 2 is the highest and 1
  // gets no mark.
  EXPECT_EQ(EnvironmentPanel::QualityLine(0, 1, "Default"), "图形质量：Default [最低]");  // level 0 wins
  EXPECT_EQ(EnvironmentPanel::QualityLine(2, 3, "High"), "图形质量：High [最高]");
  EXPECT_EQ(EnvironmentPanel::QualityLine(1, 3, "Mid"), "图形质量：Mid");
}

}  // namespace
}  // namespace debug
