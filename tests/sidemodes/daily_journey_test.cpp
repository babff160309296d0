// The daily puzzle in the real game, by taps only, with the clock moved on between days: the home entry, the
// daily screen, a daily level won, the growth and the plant reward, the handbook; the main levels stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/launch_options.h"
#include "board/board_probe.h"
#include "board/item.h"
#include "data/player_config.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_client.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/daily/daily_views.h"
#include "sidemodes/daily_puzzle_manager.h"
#include "support/harness/game_harness.h"

namespace sidemodes {
namespace {

using namespace std::chrono;

class DailyJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_daily_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Start(sys_days day, std::vector<std::pair<std::string, std::string>> settings, app::ScreenSize screen = {}) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.now = day + 9h;
    options.screen = screen;
    game_ = std::make_unique<harness::GameHarness>(options);
    for (auto [k, v] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                        {"key_first_open", "1"},
                        {"key_daily_bonus_is_geted", "1"}})
      game_->Set(k, v);
    for (auto& [k, v] : settings) game_->Set(k, v);
    game_->Start();
    ASSERT_TRUE(game_->Until("Daily", 20)) << game_->Tree();
  }
  void Shot(const std::string& name) {
    EXPECT_TRUE(game_->Shot(dir_ / name));
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(dir_ / name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  static bool Top(shell::PanelType type) {
    auto& panels = shell::UIManager::Instance();
    return panels.IsPanelStackNotEmpty() && panels.GetPeekType() == type;
  }

  // Closes what the home screen shows at the start of a day (the daily bonus) without touching the daily puzzle.
  void SettleHome() {
    int quiet = 0;  // checks in a row with nothing open: the bonus may still be loading
    for (int i = 0; i < 80 && quiet < 6; ++i) {
      game_->Wait(0.25f);
      auto& panels = shell::UIManager::Instance();
      if (!panels.IsPanelStackNotEmpty()) {
        ++quiet;
        continue;
      }
      quiet = 0;
      if (Top(shell::PanelType::DailyPuzzle) || Top(shell::PanelType::PlantReward)) return;
      if (!game_->Tap("Claim")) game_->Tap("OK");
    }
  }
  // Plays the level on the board to its end by taps, answering the dialogs after it, until the daily screen is
  // back on top at home.
  void WinDailyLevel() {
    for (int step = 0; step < 4000; ++step) {
      auto& panels = shell::UIManager::Instance();
      const bool home = shell::SceneController::Instance().CurrentScene != shell::SceneController::Scene::Game;
      if (home && (Top(shell::PanelType::DailyPuzzle) || Top(shell::PanelType::PlantReward))) return;
      if (panels.IsPanelStackNotEmpty()) {
        const auto top = panels.GetPeekType();
        using P = shell::PanelType;
        if (top == P::Victory || top == P::VictoryB || top == P::VictoryDialog_MileStone_UI_Opt ||
            top == P::VictoryDialog_MileStone_UI_Opt_B)
          game_->Tap("Get_");
        if (top == shell::PanelType::ScoreGuide) game_->Tap("Later");
        game_->Wait(0.25f);
        continue;
      }
      while (board::Item::InMove()) game_->Frames(1);
      const auto pairs = board::probe::JoinablePairs();
      if (pairs.empty()) {
        game_->Wait(0.25f);
        continue;
      }
      board::probe::TapCell(pairs[0].first.X, pairs[0].first.Y);
      board::probe::TapCell(pairs[0].second.X, pairs[0].second.Y);
      game_->Frames(2);
    }
    Shot("daily_stuck.png");
    FAIL() << "the daily level did not end at the daily screen; on top: " << TopName();
  }
  // From home: the entry, the play button, the level, and back on the daily screen once it has grown.
  void PlayToday() {
    SettleHome();
    ASSERT_TRUE(game_->Tap("🪴"));
    game_->Wait(1);
    ASSERT_TRUE(Top(shell::PanelType::DailyPuzzle)) << TopName();
    ASSERT_TRUE(game_->Tap("Play"));
    game_->Wait(2);
    ASSERT_EQ(shell::SceneController::Instance().CurrentScene, shell::SceneController::Scene::Game);
    EXPECT_TRUE(Daily().IsDailyGame);
    WinDailyLevel();
    EXPECT_FALSE(Daily().IsDailyGame);
  }
  // Waits for the growth to end; true when it ended with the plant reward, which is then claimed.
  bool GrowthRewarded() {
    for (int i = 0; i < 40; ++i) {
      game_->Wait(0.25f);
      if (Top(shell::PanelType::PlantReward)) {
        game_->Wait(1);
        Shot("daily_reward.png");
        EXPECT_TRUE(game_->Tap("Claim"));
        game_->Wait(1.5f);
        EXPECT_TRUE(Top(shell::PanelType::DailyPuzzle));
        return true;
      }
    }
    return false;
  }
  // The next day: the game closes, the clock moves on a day, and it starts again.
  void NextDay() {
    game_->Quit();
    game_->Advance(24);
    game_->Start();
    ASSERT_TRUE(game_->Until("Daily", 20)) << game_->Tree();
  }
  static std::string TopName() {
    auto& panels = shell::UIManager::Instance();
    return panels.IsPanelStackNotEmpty() ? std::string(shell::PanelTypeName(panels.GetPeekType())) : "none";
  }
  static DailyPuzzleManager& Daily() { return DailyPuzzleManager::Instance(); }
  static DailyPuzzleView* Screen() {
    return dynamic_cast<DailyPuzzleView*>(shell::UIManager::Instance().Panel(shell::PanelType::DailyPuzzle));
  }
  std::string File(const std::string& name) {
    auto text = game_->App().Environment().Read(dir_ / name);
    return text ? *text : std::string();
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(DailyJourneyTest, DaysWonByTapsGrowTheMonthsPlantWithoutTouchingTheMainLevels) {
  Start(sys_days{2026y / March / 3}, {{"key_level", "12"}, {"key_daily_puzzle_open", "1"}});
  const std::string level = game_->Get("key_level");
  const std::string stars = game_->Get("normal_stars");
  Shot("daily_home.png");

  // Day one: the first stage, with its reward flying into the handbook.
  PlayToday();
  Shot("daily_growing.png");
  EXPECT_TRUE(GrowthRewarded());
  EXPECT_EQ(Daily().GetCurrentProgress(), 1);
  EXPECT_EQ(Daily().GetCurrentLastProgress(), 1);
  EXPECT_EQ(Screen()->MainPlantItem->State(), PlantState::Level1);
  EXPECT_TRUE(data::PlayerConfig::IsHandbookNew());
  Shot("daily_won.png");
  EXPECT_TRUE(game_->Until("Done for today", 1)) << "today is done: the play button gives way";
  ASSERT_TRUE(game_->Tap("❓"));
  game_->Wait(1);
  EXPECT_TRUE(Top(shell::PanelType::DailyHelp));
  Shot("daily_help.png");
  ASSERT_TRUE(game_->Tap("OK"));
  game_->Wait(1);
  EXPECT_TRUE(Top(shell::PanelType::DailyPuzzle));
  ASSERT_TRUE(game_->Tap("⬅️"));
  game_->Wait(1);

  // Day two grows the bar only; day three reaches the second stage.
  NextDay();
  PlayToday();
  EXPECT_FALSE(GrowthRewarded());
  EXPECT_EQ(Screen()->MainPlantItem->State(), PlantState::Level1);
  EXPECT_FLOAT_EQ(Screen()->DailyProgress->FillAmount(), 1.f / 6);
  NextDay();
  PlayToday();
  EXPECT_TRUE(GrowthRewarded());
  EXPECT_EQ(Screen()->MainPlantItem->State(), PlantState::Level2);
  EXPECT_FLOAT_EQ(Screen()->DailyProgress->FillAmount(), 1.f / 3);
  Shot("daily_day3.png");
  // March 2026 begins on a Sunday: the week bar, no blanks, 31 days and 4 blanks after; today marked, won days too.
  engine::Node& grid = *Screen()->Calendar->Parent;
  ASSERT_EQ(grid.ChildCount(), 42u);
  auto cell = [&grid](size_t i) { return grid.Child(i).Get<CalendarItemView>(); };
  EXPECT_EQ(cell(7)->Content->Text(), "1");
  EXPECT_TRUE(cell(7 + 4)->Current->ActiveSelf());  // the 5th, today, won
  EXPECT_TRUE(cell(7 + 4)->Complete->ActiveSelf());
  EXPECT_TRUE(cell(7 + 2)->Complete->ActiveSelf());
  EXPECT_FALSE(cell(7 + 2)->Current->ActiveSelf());
  EXPECT_FALSE(cell(7 + 5)->Complete->ActiveSelf());
  EXPECT_EQ(cell(41)->Content->Text(), "");

  // The won days reach the files at the save step, under March 2026.
  game_->Pause();
  EXPECT_NE(File("DailyPuzzleDate").find(R"("keys":[202603],"values":[{"plantID":27,"days":[3,4,5]}])"),
            std::string::npos)
      << File("DailyPuzzleDate");
  game_->Resume();

  // The handbook holds the plant with the two stages reached.
  ASSERT_TRUE(game_->Tap("📖"));
  game_->Wait(1);
  EXPECT_FALSE(data::PlayerConfig::IsHandbookNew());
  auto* book = Screen()->GetNode().GetInChildren<BookView>();
  ASSERT_TRUE(book);
  EXPECT_EQ(book->PlantsShown(), 1);
  EXPECT_TRUE(game_->Until("Daisy", 1));
  Shot("daily_handbook.png");

  EXPECT_EQ(game_->Get("key_level"), level);
  EXPECT_EQ(game_->Get("normal_stars"), stars);
}

TEST_F(DailyJourneyTest, TheCaptionsUnderTheEntryAndTheHandbookButtonAreTheirButtons) {
  Start(sys_days{2026y / March / 3}, {{"key_level", "12"}, {"key_daily_puzzle_open", "1"}});
  SettleHome();
  ASSERT_TRUE(game_->TapReachable("Daily")) << "a tap on the caption lands elsewhere";
  game_->Wait(1);
  ASSERT_TRUE(Top(shell::PanelType::DailyPuzzle));
  ASSERT_TRUE(game_->TapReachable("Handbook")) << "a tap on the caption lands elsewhere";
  game_->Wait(1);
  EXPECT_TRUE(Screen()->GetNode().GetInChildren<BookView>());
}

// A handbook with no plant yet shows the page it will fill, four empty places over its words, not one small pot in
// a tall empty card.
TEST_F(DailyJourneyTest, AnEmptyHandbookShowsThePlacesItWillFill) {
  Start(sys_days{2026y / March / 3}, {{"key_level", "12"}, {"key_daily_puzzle_open", "1"}});
  SettleHome();
  ASSERT_TRUE(game_->TapReachable("Daily"));
  game_->Wait(1);
  ASSERT_TRUE(game_->TapReachable("Handbook"));
  game_->Wait(1);
  const auto* book = Screen()->GetNode().GetInChildren<BookView>();
  ASSERT_TRUE(book && book->NoCollect);
  ASSERT_TRUE(book->NoCollect->ActiveInHierarchy());
  const engine::Node* card = book->GetNode().FindDeep("card");
  ASSERT_TRUE(card);
  // The empty pots drawn, and how much of the card they and the words take from top to bottom.
  int pots = 0;
  const auto* words = book->NoCollect->GetInChildren<engine::Label>();
  ASSERT_TRUE(words);
  engine::Rect drawn = engine::ScreenRect(words->GetNode());
  for (const engine::Image* picture : book->NoCollect->GetAllInChildren<engine::Image>()) {
    if (picture->Sprite() != "sidemodes/plant_empty" || !picture->GetNode().ActiveInHierarchy()) continue;
    ++pots;
    const engine::Rect r = engine::ScreenRect(picture->GetNode());
    drawn.min.y = std::min(drawn.min.y, r.min.y);
    drawn.max.y = std::max(drawn.max.y, r.max.y);
  }
  EXPECT_EQ(pots, 4);  // a page's places
  EXPECT_GT(drawn.Height(), 0.6f * engine::ScreenRect(*card).Height());
}

// On a screen taller than the reference the page is drawn larger and narrower in units: the title slab still stands
// between the back and help buttons, clear of both and level with them. The handbook opened over the page keeps its
// ribbon clear of that title, even where the title takes two lines.
TEST_F(DailyJourneyTest, TheTitleStaysBetweenTheBackAndHelpButtonsOnEveryShape) {
  for (const app::ScreenSize screen : {app::ScreenSize{1080, 1920}, {1080, 2400}, {720, 1280}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Start(sys_days{2026y / March / 3}, {{"key_level", "12"}, {"key_daily_puzzle_open", "1"}}, screen);
    SettleHome();
    ASSERT_TRUE(game_->TapReachable("Daily"));
    game_->Wait(1);
    ASSERT_TRUE(Top(shell::PanelType::DailyPuzzle));
    const engine::Node& page = Screen()->GetNode();
    const engine::Node *title = page.FindDeep("title"), *back = page.FindDeep("back"), *help = page.FindDeep("help");
    ASSERT_TRUE(title && back && help);
    const engine::Rect slab = engine::ScreenRect(*title);
    EXPECT_GE(slab.min.x, engine::ScreenRect(*back).max.x);
    EXPECT_LE(slab.max.x, engine::ScreenRect(*help).min.x);
    EXPECT_GT(slab.Width(), 0.45f * float(screen.width));  // and it takes the room between them
    EXPECT_NEAR(slab.Center().y, engine::ScreenRect(*back).Center().y, 1);

    ASSERT_TRUE(game_->TapReachable("Handbook"));
    game_->Wait(1);
    const auto* book = Screen()->GetNode().GetInChildren<BookView>();
    ASSERT_TRUE(book);
    const engine::Node* ribbon = book->GetNode().FindDeep("ribbon");
    ASSERT_TRUE(ribbon);
    // Clear of the title by a margin, which its shadow and the handbook's entrance, growing past its size, need.
    const float unit = engine::ScreenRect(*back).Width() / back->size.x;
    engine::Rect clear = slab;
    clear.min.y -= 24 * unit;
    clear.max.y += 24 * unit;
    EXPECT_FALSE(engine::ScreenRect(*ribbon).Overlaps(clear)) << "the handbook's ribbon lies over the title";
  }
}

TEST_F(DailyJourneyTest, TheTwentyFifthDayBringsTheLastStageIntoTheHandbook) {
  // Twenty-four days of March already won and shown; the 25th is played by taps.
  std::string days;
  for (int d = 1; d <= 24; ++d) days += (d > 1 ? "," : "") + std::to_string(d);
  const std::string record = R"({"dailyDic":{"keys":[202602,202603],"values":[{"plantID":26,"days":[2,5]},)"
                             R"({"plantID":27,"days":[)" +
                             days + "]}]}}";
  for (const char* file : {"DailyPuzzleDate", "LastDailyPuzzleDate"}) {
    std::ofstream out(dir_ / file);
    out << record;
  }
  Start(sys_days{2026y / March / 25}, {{"key_level", "40"}, {"key_daily_puzzle_open", "1"}});
  PlayToday();
  EXPECT_TRUE(GrowthRewarded());
  EXPECT_EQ(Screen()->MainPlantItem->State(), PlantState::Level4);
  EXPECT_FLOAT_EQ(Screen()->DailyProgress->FillAmount(), 1);
  Shot("daily_full.png");

  ASSERT_TRUE(game_->Tap("📖"));
  game_->Wait(1.5f);
  auto* book = Screen()->GetNode().GetInChildren<BookView>();
  ASSERT_TRUE(book);
  EXPECT_EQ(book->PlantsShown(), 2);  // February's violet and March's daisy
  auto cards = book->GetNode().GetAllInChildren<BookItemView>(true);
  ASSERT_EQ(cards.size(), 4u);  // the page's four slots, two of them shown
  EXPECT_EQ(cards[1]->PageCount(), 4);
  EXPECT_EQ(cards[1]->CurrentIndex, 3) << "a card opens at the highest stage";
  EXPECT_EQ(cards[0]->PageCount(), 1);
  Shot("daily_handbook_full.png");
  EXPECT_EQ(game_->Get("key_level"), "40");
}

TEST_F(DailyJourneyTest, AMonthWithoutAPlantHidesTheEntryAndTheScreenOffersOnlyTheWayBack) {
  harness::HarnessOptions options;
  options.dataDir = dir_;
  options.now = sys_days{2046y / January / 10} + 9h;  // past the plant table
  game_ = std::make_unique<harness::GameHarness>(options);
  for (auto [k, v] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                      {"key_first_open", "1"},
                      {"key_level", "12"},
                      {"key_daily_puzzle_open", "1"}})
    game_->Set(k, v);
  game_->Start();
  ASSERT_TRUE(game_->Until("Home", 20));
  SettleHome();
  EXPECT_FALSE(game_->Until("🪴", 0.5f)) << "no entry without a plant";
  // Opened anyway, as after a daily level that began in the month before.
  shell::UIManager::Instance().Push(shell::PanelType::DailyPuzzle);
  game_->Wait(1.5f);
  ASSERT_TRUE(Top(shell::PanelType::DailyPuzzle));
  EXPECT_TRUE(game_->Until("No plant this month", 1));
  EXPECT_FALSE(game_->Until("Play", 0.1f));
  EXPECT_FALSE(Screen()->MainPlantItem->GetNode().ActiveInHierarchy());
  Shot("daily_no_plant.png");
  ASSERT_TRUE(game_->Tap("BackButton"));
  game_->Wait(1);
  EXPECT_FALSE(Top(shell::PanelType::DailyPuzzle));
}

TEST_F(DailyJourneyTest, TheEntryOpensFromTheSecondGameDayAndOnlyInTheDailyPuzzleGroup) {
  using experiments::ExperimentGroup;
  for (const auto [group, opens] : {std::pair{ExperimentGroup::B, true}, std::pair{ExperimentGroup::A, false}}) {
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.now = sys_days{2026y / March / 10} + 9h;
    game_ = std::make_unique<harness::GameHarness>(options);
    for (auto [k, v] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                        {"key_first_open", "1"},
                        {"key_first_open_day", "03/10/2026 00:00:00"},
                        {"key_level", "12"}})
      game_->Set(k, v);
    game_->Start();
    ASSERT_TRUE(game_->Until("Home", 20));
    experiments::ExperimentClient::SwitchExperimentIntoGroupForce("dailyPuzzle_exp_33", group, true);
    game_->Wait(0.5f);
    game_->Quit();
    game_->Start();  // the forced group counts from this start, still on the first game day
    ASSERT_TRUE(game_->Until("Home", 20));
    SettleHome();
    EXPECT_FALSE(game_->Until("🪴", 0.2f));
    EXPECT_FALSE(data::PlayerConfig::IsDailyPuzzleOpen());
    game_->Quit();
    game_->Advance(24);
    game_->Start();
    ASSERT_TRUE(game_->Until("Home", 20));
    SettleHome();
    EXPECT_EQ(game_->Until("🪴", 1), opens) << "group " << int(group);
    EXPECT_EQ(data::PlayerConfig::IsDailyPuzzleOpen(), opens);
  }
}

}  // namespace
}  // namespace sidemodes
