// The daily puzzle's logic: the stage rules, the month records and their file, the date moves, a month without a
// plant, the daily level's board, and the shipped tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/storage.h"
#include "engine/io/env.h"
#include "shell/scene_controller.h"
#include "shell/shell_fixture.h"
#include "sidemodes/daily/daily_data.h"
#include "sidemodes/daily/daily_views.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace sidemodes {
namespace {

using namespace std::chrono;

class DailyLogicTest : public shell::testing::ShellTest {
 protected:
  DailyPuzzleManager& Daily() { return DailyPuzzleManager::Instance(); }
  void SetToday(year_month_day day, hours at = 9h) { Daily().SetNowDate(local_days{day} + at); }
  // Wins `count` days of today's month, from the 1st.
  void WinDays(int count) {
    const auto today = Daily().Today();
    for (int d = 1; d <= count; ++d) {
      SetToday(today.year() / today.month() / unsigned(d));
      Daily().CompleteToday();
    }
    SetToday(today);
  }
  std::string FileText(std::string_view key) {
    auto text = App().Environment().Read(data::StoragePath(key));
    return text ? *text : "";
  }
};

TEST_F(DailyLogicTest, StagesFillAmountsAndLevelsFollowTheWonDays) {
  struct Row {
    int32_t days;
    PlantState state;
    int32_t stage;
    float fill;
  };
  const Row rows[] = {{0, PlantState::Empty, -1, 0},
                      {1, PlantState::Level1, 1, 0},
                      {2, PlantState::Level1, 1, 1.f / 6},
                      {3, PlantState::Level2, 2, 1.f / 3},
                      {9, PlantState::Level2, 2, 1.f / 3 + 6 * (1.f / 21)},
                      {10, PlantState::Level3, 3, 2.f / 3},
                      {24, PlantState::Level3, 3, 2.f / 3 + 14 * (1.f / 45)},
                      {25, PlantState::Level4, 4, 1},
                      {31, PlantState::Level4, 4, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(DailyPuzzleManager::Progress2State(r.days), r.state) << r.days;
    EXPECT_EQ(DailyPuzzleManager::CheckStage(r.days), r.stage) << r.days;
    EXPECT_FLOAT_EQ(DailyPuzzleManager::ProgressToFillAmount(r.days), r.fill) << r.days;
  }
  struct Crossing {
    int32_t last, current, stage;
  };
  for (const Crossing c : {Crossing{0, 1, 1}, Crossing{0, 3, 1}, Crossing{2, 3, 2}, Crossing{9, 10, 3},
                           Crossing{24, 25, 4}, Crossing{3, 9, -1}, Crossing{25, 26, -1}})
    EXPECT_EQ(DailyPuzzleManager::CheckIfCollectPlant(c.last, c.current), c.stage) << c.last << "->" << c.current;

  // A plant's stages, highest first, and the daily level number: won days + 1.
  SetToday(2026y / March / 20);
  const auto plant = Daily().GetCurrentPlantItem();
  ASSERT_TRUE(plant);
  EXPECT_EQ(Daily().GetDailyLevelData().Level, 1);
  WinDays(12);
  EXPECT_EQ(Daily().Progress2States(plant->PlantID),
            (std::vector<PlantState>{PlantState::Level3, PlantState::Level2, PlantState::Level1}));
  EXPECT_EQ(Daily().GetDailyLevelData().Level, 13);
  // Before the configuration has loaded a start is refused, and nothing is spent.
  auto& game = data::GameInstance::Instance();
  const auto* asset = std::exchange(game.GameAsset, nullptr);
  const int32_t level = game.CurrentLevel();
  Daily().ToDailyGame();
  game.GameAsset = asset;
  EXPECT_FALSE(Daily().IsDailyGame);
  EXPECT_EQ(Daily().LevelId, 0);
  EXPECT_EQ(game.CurrentLevel(), level);
  EXPECT_TRUE(Daily().Progress2States(-5).empty());
  EXPECT_EQ(Daily().GetProgress(-5), -1);
}

TEST_F(DailyLogicTest, AWonDayIsKeptOnceUnderItsMonthAndSavedInTheRecordForm) {
  SetToday(2023y / December / 31);
  Daily().CompleteDay(2023, 12, 31, 4);
  Daily().CompleteDay(2023, 12, 31, 9);  // the same day again: nothing changes, not even the plant
  Daily().AddDay();
  EXPECT_EQ(Daily().Today(), 2024y / January / 1);
  Daily().CompleteToday();
  EXPECT_TRUE(Daily().IfTodayCompleted());
  EXPECT_FALSE(Daily().IfTodayUpdated());
  Daily().UpdateLastDays();
  EXPECT_TRUE(Daily().IfTodayUpdated());
  EXPECT_EQ(Daily().TotalMonths(), 2);
  EXPECT_EQ(Daily().TotalWins(), 2);
  // Reading a month without a record leaves an empty one behind, which counts for nothing.
  EXPECT_TRUE(Daily().GetCompletedDays(2024, 5).empty());
  EXPECT_EQ(Daily().TotalMonths(), 2);
  ASSERT_TRUE(Daily().SaveDailyDate());
  EXPECT_EQ(FileText(DailyPuzzleManager::kWonDaysKey),
            R"({"dailyDic":{"keys":[202312,202401,202405],"values":[{"plantID":4,"days":[31]},)"
            R"({"plantID":1,"days":[1]},{"plantID":0,"days":[]}]}})");
  EXPECT_EQ(FileText(DailyPuzzleManager::kShownDaysKey),
            R"({"dailyDic":{"keys":[202401],"values":[{"plantID":1,"days":[1]}]}})");

  // A later run reads them back.
  Relaunch();
  EXPECT_TRUE(Daily().IfDayCompleted(2023, 12, 31));
  EXPECT_EQ(Daily().WonDays().GetData(2023, 12).plantID, 4);
  EXPECT_EQ(Daily().GetLastCompleteDays(2024, 1), (std::vector<int32_t>{1}));
}

TEST_F(DailyLogicTest, AWonDayAndItsShownGrowthAreOnDiskBeforeAnySaveStep) {
  // A run that is killed after the win, before the game's pause or close, still keeps the day and its growth.
  SetToday(2026y / March / 16);
  Daily().CompleteToday();
  EXPECT_EQ(FileText(DailyPuzzleManager::kWonDaysKey),
            R"({"dailyDic":{"keys":[202603],"values":[{"plantID":27,"days":[16]}]}})");
  Daily().UpdateLastDays();
  EXPECT_EQ(FileText(DailyPuzzleManager::kShownDaysKey),
            R"({"dailyDic":{"keys":[202603],"values":[{"plantID":27,"days":[16]}]}})");
}

TEST_F(DailyLogicTest, DateMovesAndTheForcedWin) {
  SetToday(2024y / January / 31, 15h);
  Daily().AddMonth();
  EXPECT_EQ(Daily().NowDate(), local_days{2024y / February / 1});
  SetToday(2024y / March / 15, 15h);
  Daily().ReduceMonth();
  EXPECT_EQ(Daily().NowDate(), local_days{2024y / February / 1});
  SetToday(2024y / December / 31, 15h);
  Daily().AddDay();
  EXPECT_EQ(Daily().NowDate(), local_days{2025y / January / 1} + 15h);
  Daily().ReduceDay();
  EXPECT_EQ(Daily().Today(), 2024y / December / 31);
  // Each press wins today or, when it is won, moves on a day.
  for (int i = 0; i < 3; ++i) Daily().AddProgress();  // win, move on, win
  EXPECT_EQ(Daily().Today(), 2025y / January / 1);
  EXPECT_EQ(Daily().GetCompletedDays(2024, 12), (std::vector<int32_t>{31}));
  EXPECT_EQ(Daily().GetCompletedDays(2025, 1), (std::vector<int32_t>{1}));
}

TEST_F(DailyLogicTest, AMonthWithoutAPlantHasNoDailyPuzzleAndItsOperationsDoNothing) {
  SetToday(2050y / June / 10);
  Daily().Init();
  EXPECT_FALSE(Daily().HasPlant);
  EXPECT_FALSE(Daily().GetCurrentPlantItem());
  EXPECT_EQ(Daily().GetCurrentProgress(), 0);
  EXPECT_EQ(Daily().GetCurrentLastProgress(), 0);
  Daily().CompleteToday();
  Daily().UpdateLastDays();
  EXPECT_FALSE(Daily().IfTodayCompleted());
  EXPECT_EQ(Daily().TotalWins(), 0);
  // A start is refused and changes nothing.
  Daily().ToDailyGame();
  EXPECT_FALSE(Daily().IsDailyGame);
  EXPECT_EQ(Daily().LevelId, 0);

  // The handbook leaves out a month whose plant row is gone, and the plant comes from the table by date.
  Daily().CompleteDay(2050, 6, 10, 77);
  // A day won in such a month (as through the developer date moves) is not copied to the shown days.
  Daily().UpdateLastDays();
  EXPECT_FALSE(Daily().IfTodayUpdated());
  Daily().CompleteDay(2024, 3, 2, 999);
  const auto plants = Daily().GetAllSavedPlants();
  ASSERT_EQ(plants.size(), 1u);
  EXPECT_EQ(plants[0], *Daily().GetPlantItem(2024, 3));
  EXPECT_EQ(Daily().GetPlantDate(plants[0].PlantID), (std::pair{2024, 3}));
  EXPECT_EQ(Daily().GetPlantDate(100000), (std::pair{0, 0}));
}

TEST_F(DailyLogicTest, TheDailyBoardComesFromItsLayoutText) {
  struct Case {
    const char* layout;
    std::pair<int32_t, int32_t> rowsColumns;
  };
  for (const Case c : {Case{"7*9", {9, 7}}, Case{"6*8", {8, 6}}, Case{"78", {0, 0}}, Case{"a*b", {0, 0}},
                       Case{"5*", {0, 0}}, Case{"*6", {0, 0}}, Case{"5*6*7", {0, 0}}})
    EXPECT_EQ((CsvDailyLevelData{1, c.layout}.GetLayout()), c.rowsColumns) << c.layout;

  SetToday(2026y / March / 20);
  const board::LevelData first = Daily().GetDailyLevelData();
  EXPECT_EQ(first.Column, 5);
  EXPECT_EQ(first.Row, 6);
  EXPECT_EQ(first.Time, -1);
  EXPECT_EQ(first.Style, -1);
  EXPECT_EQ(first.UpdateStyle, -1);
  EXPECT_EQ(first.RealLandmineCout, 0);
  EXPECT_EQ(first.MoveWay, -1);
  // Past the table's levels: the default board.
  for (int d = 1; d <= 31; ++d) Daily().CompleteDay(2026, 3, d, 0);
  for (int d = 1; d <= 3; ++d) Daily().CompleteDay(2026, 3, 31 + d, 0);
  const board::LevelData past = Daily().GetDailyLevelData();
  EXPECT_EQ(past.Level, 35);
  EXPECT_EQ(past.Column, 6);
  EXPECT_EQ(past.Row, 5);
}

TEST_F(DailyLogicTest, EveryMonthOfTheTableHasItsOwnPlantAndEveryDailyLevelAMainLevelSize) {
  std::set<int32_t> ids;
  for (int year = 2024; year <= 2045; ++year)
    for (int month = 1; month <= 12; ++month) {
      const auto plant = Daily().GetPlantItem(year, month);
      ASSERT_TRUE(plant) << year << "-" << month;
      EXPECT_TRUE(ids.insert(plant->PlantID).second) << "repeated id " << plant->PlantID;
    }
  std::set<std::string> names;
  for (const auto& row : CsvPlantDataMgr::Ins().GetAllModel()) names.insert(row.plantName);
  EXPECT_EQ(names.size(), 12u);
  // Every plant has its four pictures.
  Daily().LoadAtlas();
  for (const auto& name : names)
    for (int s = 1; s <= 4; ++s) {
      const PlantItem item{0, name, PlantState(s)};
      const auto address = Daily().LoadSprite(&item);
      EXPECT_TRUE(App().Environment().Exists(AssetDir() / "art" / (address + ".svg"))) << address;
    }
  const std::set<std::string> sizes{"5*6", "5*8", "6*8", "6*10", "7*10", "7*12"};
  const auto& levels = CsvDailyLevelDataMgr::Ins().GetAllModel();
  ASSERT_EQ(levels.size(), 31u);
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].rid, int32_t(i + 1));
    EXPECT_TRUE(sizes.count(levels[i].layout)) << levels[i].layout;
  }
}

TEST_F(DailyLogicTest, TheCalendarCountsBlanksAroundTheMonth) {
  struct Month {
    year_month_day day;
    int32_t before, days, after;
  };
  for (const Month m : {Month{2024y / March / 9, 5, 31, -1}, Month{2026y / February / 1, 0, 28, 7},
                        Month{2024y / February / 29, 4, 29, 2}, Month{2026y / August / 31, 6, 31, -2}}) {
    CalendarUtility calendar;
    calendar.InitDate(m.day);
    EXPECT_EQ(calendar.GetLastMonthDays(), m.before) << int(m.day.year()) << "-" << unsigned(m.day.month());
    EXPECT_EQ(calendar.DaysOfMonth, m.days);
    EXPECT_EQ(calendar.GetNextMonthDays(), m.after);
  }
  // Weeks that start on Monday: the 1st of March 2024, a Friday, stands after four blanks; February 2026, which
  // starts on a Sunday, after six.
  for (const Month m : {Month{2024y / March / 9, 4, 31, 0}, Month{2026y / February / 1, 6, 28, 1}}) {
    CalendarUtility calendar;
    calendar.InitDate(m.day);
    calendar.WeekStart = 1;
    EXPECT_EQ(calendar.GetLastMonthDays(), m.before) << int(m.day.year()) << "-" << unsigned(m.day.month());
    EXPECT_EQ(calendar.GetNextMonthDays(), m.after);
  }
  EXPECT_EQ(CalendarUtility::FirstDayOfWeek(data::Language::German), 1);
  EXPECT_EQ(CalendarUtility::FirstDayOfWeek(data::Language::Russian), 1);
  EXPECT_EQ(CalendarUtility::FirstDayOfWeek(data::Language::English), 0);
  EXPECT_EQ(CalendarUtility::FirstDayOfWeek(data::Language::Japanese), 0);
  EXPECT_EQ(CalendarUtility::MonthToShortName(2023, 3), "Mar");
  EXPECT_EQ(CalendarUtility::LanguageToCultureString(data::Language::ChineseTraditional), "zh-TW");
  EXPECT_EQ(CalendarUtility::LanguageToCultureString(data::Language::Thai), "en-US");
}

TEST_F(DailyLogicTest, TheCalendarHeadingPutsMonthAndYearInTheLanguagesOrder) {
  using data::Language;
  // The shipped text table, in the configuration asset for the test's length.
  std::ifstream file(tanglet::testing::RepositoryAssets() / "text" / "texts.csv");
  std::stringstream text;
  text << file.rdbuf();
  data::GameAsset asset;
  asset.MultilingualTextDatas.Load(text.str());
  auto& game = data::GameInstance::Instance();
  const auto* shipped = std::exchange(game.GameAsset, &asset);
  for (const auto& [language, heading] : {std::pair{Language::English, "MARCH 2026"},
                                          {Language::German, "MÄRZ 2026"},
                                          {Language::Japanese, "2026年3月"},
                                          {Language::Arabic, "مارس 2026"}})
    EXPECT_EQ(CalendarUtility::MonthYearHeading(2026y / March / 15, language), heading);
  game.GameAsset = shipped;
}

}  // namespace
}  // namespace sidemodes
