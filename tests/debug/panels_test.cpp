// The in-game debug panels in the real game (harness: no window, manual clock, taps through hit testing): they
// exist only in debug mode; the play scene's panel shows and hides, jumps, adds tools and stars, plays by itself and
// gives the time scale back, overrides the next level; a level jump leaves the world-trip record as winning those
// levels would; the home's panel reaches the daily puzzle and the map's passes levels. Pictures go to
// TANGLET_KEEP_SHOTS when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/level_data.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "debug/debug_box.h"
#include "debug/debug_controller.h"
#include "debug/debug_view.h"
#include "debug/home_debug_view.h"
#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_events.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_panel.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "progression/star_store.h"
#include "progression/world_trip.h"
#include "shell/home_controller.h"
#include "shell/map.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "sidemodes/daily_puzzle_manager.h"
#include "support/harness/game_harness.h"

namespace debug {
namespace {

// What the world-trip record holds of chapters and landmarks.
struct TripRecord {
  std::map<int32_t, bool> landmarks, chapters;
  int32_t unlockLandmarkID = 0;
  int32_t latestChapter = 0;
  bool operator==(const TripRecord&) const = default;
};

TripRecord Trip() {
  auto& data = progression::WorldTripSaveSystem::Instance().WorldTripData();
  TripRecord record;
  for (const auto& [id, landmark] : data.LandmarkDatas.Dictionary()) record.landmarks[id] = landmark.Unlock;
  for (const auto& [id, chapter] : data.ChapterDatas.Dictionary()) record.chapters[id] = chapter.Unlock;
  record.unlockLandmarkID = data.unlockLandmarkID;
  record.latestChapter = data.LatestChapter;
  return record;
}

// A player at level 10 as the trip has it: the first chapter and its first landmark (at level 5).
void TripAtLevelTen() {
  auto& trip = progression::WorldTripSaveSystem::Instance();
  trip.UnlockChapter(1);
  trip.UnlockLandmark(1);
  trip.AddUnlockLandmarkID();
}

class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_panels_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  void Launch(bool debug, int32_t level, std::vector<std::pair<std::string, std::string>> settings = {}) {
    game_ = std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_, .debug = debug});
    for (auto [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                              {"key_level", std::to_string(level)},
                              {"key_first_open", "1"},
                              {"key_daily_bonus_is_geted", "1"}})
      game_->Set(key, value);
    for (auto& [key, value] : settings) game_->Set(key, value);
    StartHome();
  }
  void StartHome() {
    game_->Start();
    for (int frame = 0; frame < 8 * 60 && !shell::HomeController::Instance(); ++frame) game_->Frames(1);
    game_->Wait(1);
    shell::UIManager::Instance().PopAll();  // the day's first visit may open a dialog over the home
    game_->Wait(1);
  }
  // The next run in this group of an experiment that is read before the experiments start.
  void Regroup(const char* experiment, experiments::ExperimentGroup group) {
    experiments::ExperimentClient::SwitchExperimentIntoGroupForce(experiment, group, true);
    game_->Wait(0.5f);
    game_->Quit();
    StartHome();
  }
  // The play scene at the stored level, as the home's play button opens it.
  void OpenPlay() {
    auto& state = data::GameInstance::Instance();
    state.CurrentChallengeMode = data::ChallengeMode::Normal;
    state.SetCurrentLevel(data::PlayerConfig::GetLevel());
    state.LastGameFromScene = data::GameInstance::GameFromScene::Home;
    engine::Scenes::Instance().Load("Game");
    game_->Wait(2);
    shell::UIManager::Instance().PopAll();
    game_->Wait(1);
  }
  template <class T>
  T* Panel() {
    return engine::Scenes::Instance().FindObjectOfType<T>(true);
  }
  play::GameController& Game() {
    auto* game = play::GameController::Instance();
    if (!game) throw std::logic_error("no level controller");
    return *game;
  }
  void Tap(const std::string& text) {
    std::string seen;
    for (const auto& t : game_->Texts()) seen += " [" + t + "]";
    ASSERT_TRUE(game_->Tap(text)) << "no " << text << " among" << seen;
    game_->Frames(3);
  }
  // Types as the keyboard does, then Enter.
  void Type(const std::string& text) {
    auto& queue = engine::InputQueue::Instance();
    queue.Push(engine::TextEvent{text});
    queue.Push(engine::KeyEvent{engine::KeyCode::Enter});
    game_->Frames(3);
  }
  void Shot(const std::string& name) {
    const auto path = dir_ / (name + ".png");
    EXPECT_TRUE(game_->Shot(path));
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  bool Seen(const std::string& text) const {
    for (const auto& s : game_->Visible())
      if (s.text == text) return true;
    return false;
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(PanelsTest, OutsideDebugModeNoPanelExists) {
  Launch(false, 12);
  EXPECT_EQ(Panel<HomeDebugView>(), nullptr);
  EXPECT_EQ(Panel<DebugMap>(), nullptr);
  OpenPlay();
  EXPECT_EQ(Panel<DebugView>(), nullptr);
  EXPECT_FALSE(Seen("Debug"));
}

TEST_F(PanelsTest, TheShowButtonCyclesShownHiddenInvisibleHiddenShown) {
  Launch(true, 12);
  OpenPlay();
  DebugView* view = Panel<DebugView>();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->ColumnShown());
  engine::Vec2 at;
  for (const auto& s : game_->Visible())
    if (s.text == "Debug" && s.label) at = s.rect.Center();
  ASSERT_GT(at.x, 0);
  const struct {
    bool shown, buttonSeen;
  } steps[] = {{true, true}, {false, true}, {false, false}, {false, true}, {true, true}};
  for (const auto& step : steps) {
    game_->TapAt(at);  // the invisible button still takes the tap
    game_->Frames(3);
    EXPECT_EQ(view->ColumnShown(), step.shown) << view->ShowButtonClickTimes;
    EXPECT_EQ(Seen("Debug"), step.buttonSeen) << view->ShowButtonClickTimes;
    EXPECT_EQ(Seen("Goto"), step.shown);
  }
  Shot("debug_game_panel");
}

TEST_F(PanelsTest, TheGamePanelAddsToolsJumpsAndAddsStars) {
  Launch(true, 12);
  OpenPlay();
  Tap("Debug");
  auto& change = data::PlayerConfig::Count(data::Counter::FUN_CHANGE);
  auto& next = data::PlayerConfig::Count(data::Counter::FUN_Next);
  const int32_t changes = change.Count(), nexts = next.Count();
  Tap("Add\nProp");
  EXPECT_EQ(change.Count(), changes + 1);
  EXPECT_EQ(next.Count(), nexts + 1);

  // A jump: text that is no number does nothing, 0 is level 1, a number is that level.
  Tap("Goto");
  Shot("debug_game_input");
  ASSERT_TRUE(Seen("点击输入要跳转的关卡"));
  Type("abc");
  EXPECT_FALSE(Seen("点击输入要跳转的关卡"));  // the box closed
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 12);
  Tap("Goto");
  Type("0");
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 1);
  Tap("Last");
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 1);  // never below level 1

  // 7 stars from a highest level without stars: two levels of 3, one of 1, then the level after them.
  auto* stars =
      engine::Assets::Instance().Load<progression::NormalStarSaveSystem>(progression::kNormalStarSaveSystemAddress);
  const int32_t m = data::GameInstance::Instance().NormalMaxLevel();
  ASSERT_EQ(stars->GetLevelStars(m), 0);
  Tap("Add\nStar");
  ASSERT_TRUE(Seen("增加星星数量"));
  Type("7");
  EXPECT_EQ(stars->GetLevelStars(m), 3);
  EXPECT_EQ(stars->GetLevelStars(m + 1), 3);
  EXPECT_EQ(stars->GetLevelStars(m + 2), 1);
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), m + 3);

  Tap("Log\nMode");
  EXPECT_EQ(Panel<DebugView>()->logModeButton->Description().rfind("LogType\n", 0), 0u);
  // Last: the overlay's window then takes the taps.
  Tap("Exp\nPanel");
  ASSERT_NE(DebugBox::Get(), nullptr);
  EXPECT_NE(DebugBox::Get()->FindSingleWindowByPanel(typeid(experiments::ExperimentPanel)), nullptr);
}

TEST_F(PanelsTest, AutomaticPlayGivesTheTimeScaleBackUnlessPaused) {
  Launch(true, 12);
  OpenPlay();
  Tap("Debug");
  auto& app = game_->App();
  Tap("X1");
  ASSERT_TRUE(Seen("X8"));

  // Paused: the button does nothing.
  app.SetTimeScale(0);
  Tap("Auto");
  EXPECT_FALSE(Panel<DebugView>()->IsAutoPlaying());
  app.SetTimeScale(1);

  const int32_t removed = Game().ItemManager()->DeathCount;
  Tap("Auto");
  ASSERT_TRUE(Seen("Stop"));
  game_->Wait(0.5f);
  EXPECT_EQ(app.Time().timeScale, 8);
  Tap("Stop");
  game_->Frames(2);
  EXPECT_FALSE(Panel<DebugView>()->IsAutoPlaying());
  EXPECT_TRUE(Seen("Auto"));
  EXPECT_EQ(app.Time().timeScale, 1);  // was left at 8
  EXPECT_GT(Game().ItemManager()->DeathCount, removed);

  // Paused, the button does not stop it either; played to the end of the board it gives the time scale back.
  Tap("Auto");
  game_->Wait(0.3f);
  app.SetTimeScale(0);
  Tap("Stop");
  EXPECT_TRUE(Panel<DebugView>()->IsAutoPlaying());
  app.SetTimeScale(1);
  for (int i = 0; i < 60 * 30 && Panel<DebugView>()->IsAutoPlaying(); ++i) game_->Frames(1);
  EXPECT_FALSE(Panel<DebugView>()->IsAutoPlaying());
  EXPECT_EQ(Game().ItemManager()->LevelItemCount, Game().ItemManager()->DeathCount);
  EXPECT_EQ(app.Time().timeScale, 1);

  // Leaving the scene ends it too: at 1 again, unless the game is paused.
  for (float paused : {1.f, 0.f}) {
    OpenPlay();
    Tap("Debug");
    Tap("X1");
    Tap("Auto");
    game_->Wait(0.3f);
    EXPECT_EQ(app.Time().timeScale, 8);
    app.SetTimeScale(paused == 0 ? 0 : app.Time().timeScale);
    engine::Scenes::Instance().Load("Home");
    game_->Frames(3);
    EXPECT_EQ(app.Time().timeScale, paused);
    app.SetTimeScale(1);
  }
}

TEST_F(PanelsTest, TheLevelFormOverridesTheNextLevelOnce) {
  Launch(true, 12);
  OpenPlay();
  Tap("Debug");
  Tap("Level");
  DebugView* view = Panel<DebugView>();
  const char* fields[] = {"Columns", "Rows", "Time", "Rockets", "Bombs"};
  const char* values[] = {"4", "6", "77", "0", "x"};
  for (size_t i = 0; i < 5; ++i) {
    Tap(fields[i]);
    Type(values[i]);
  }
  Tap("Move 0");  // the move-way list
  Shot("debug_game_choice");
  Tap("Move 4");
  Tap("Set 0");
  Tap("Set 2");
  Shot("debug_game_level_form");
  Tap("Apply");
  EXPECT_TRUE(view->debugLevelPanel->ActiveSelf());  // "x" is no number: nothing is applied
  EXPECT_FALSE(DebugController::DebugLevel().has_value());

  Tap("Bombs");
  engine::InputQueue::Instance().Push(engine::KeyEvent{engine::KeyCode::Backspace});
  Type("1");
  Tap("Apply");
  EXPECT_FALSE(view->debugLevelPanel->ActiveSelf());
  const board::LevelData* level = Game().CurrentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Level, 12);
  EXPECT_EQ(level->Column, 4);
  EXPECT_EQ(level->Row, 6);
  // The time typed in is not checked: the time tuner sets every level's limit after the override.
  EXPECT_EQ(level->Rocket, 0);
  EXPECT_EQ(level->LandmineCount, 1);
  EXPECT_EQ(level->MoveWay, 4);
  EXPECT_EQ(level->Style, 2);
  EXPECT_FALSE(DebugController::DebugLevel().has_value());  // taken once
}

TEST_F(PanelsTest, AJumpLeavesTheWorldTripAsWinningThoseLevelsWould) {
  constexpr int32_t from = 10, to = 40;
  // Winning levels 10 to 39, as the world-trip listener records each win.
  Launch(false, from);
  TripAtLevelTen();
  {
    engine::Node& node = engine::Node::Create("listener");
    auto& listener = node.Add<progression::WorldTripListener>();
    game_->Frames(1);
    for (int32_t level = from; level < to; ++level) listener.CheckLandmark(level);
    node.Destroy();
  }
  const TripRecord played = Trip();
  ASSERT_EQ(played.unlockLandmarkID, 7);  // landmarks 2 to 6: levels 10, 15, 22, 28 and 35
  ASSERT_EQ(played.latestChapter, 3);     // chapter 3 opens at level 36
  game_.reset();
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);

  Launch(true, from);
  ASSERT_TRUE(experiments::Exp32Manager::Instance().IsExpB());
  OpenPlay();
  TripAtLevelTen();
  Tap("Debug");
  Tap("Goto");
  Type(std::to_string(to));
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), to);
  EXPECT_EQ(Trip(), played);
  auto* stars =
      engine::Assets::Instance().Load<progression::NormalStarSaveSystem>(progression::kNormalStarSaveSystemAddress);
  for (int32_t level = from; level <= to; ++level) {
    EXPECT_GE(stars->GetLevelStars(level), 1) << level;
    EXPECT_LE(stars->GetLevelStars(level), 3) << level;
  }
  // What was kept is the same record.
  progression::WorldTripSaveSystem::Instance().DataHold.Load();
  EXPECT_EQ(Trip(), played);
}

TEST_F(PanelsTest, TheHomePanelMovesTheDailyPuzzle) {
  // A player for whom the daily puzzle has opened (its home entry appeared on an earlier day).
  Launch(true, 20, {{"key_daily_puzzle_open", "1"}});
  Regroup("dailyPuzzle_exp_33", experiments::ExperimentGroup::B);
  ASSERT_NE(Panel<HomeDebugView>(), nullptr);
  Tap("Debug");
  ASSERT_TRUE(Seen("Next Day"));
  Shot("debug_home_panel");
  auto& daily = sidemodes::DailyPuzzleManager::Instance();
  ASSERT_TRUE(daily.IsDailyActive());
  const int32_t before = daily.GetDailyLevelData().Level;
  Tap("Add Progress");
  EXPECT_EQ(daily.GetDailyLevelData().Level, before + 1);

  // The date buttons move the daily puzzle's day, and back.
  const auto today = daily.NowDate();
  Tap("Next Day");
  EXPECT_EQ(daily.NowDate(), today + std::chrono::days{1});
  Tap("Last Day");
  EXPECT_EQ(daily.NowDate(), today);

  // While the daily puzzle is off for the player, the buttons do nothing.
  game_->Set("key_daily_puzzle_open", "0");
  ASSERT_FALSE(daily.IsDailyActive());
  Tap("Next Day");
  EXPECT_EQ(daily.NowDate(), today);
}

TEST_F(PanelsTest, TheMapPanelPassesLevelsAndKeepsThemesFromStartingOne) {
  Launch(true, 3);
  Regroup("worldTrip_exp_32", experiments::ExperimentGroup::A);
  ASSERT_TRUE(experiments::Exp32Manager::Instance().IsExpA());
  auto* home = shell::HomeController::Instance();
  ASSERT_NE(home, nullptr);
  home->OnMapClick(*home->homeView->map);
  game_->Wait(1.5f);
  ASSERT_TRUE(Seen("Auto"));
  ASSERT_TRUE(Seen("GoTo"));
  Shot("debug_map_panel");
  Tap("GoTo");
  EXPECT_TRUE(DebugMap::IgnoreToGame());
  EXPECT_TRUE(Seen("Stay"));
  Tap("Stay");
  EXPECT_FALSE(DebugMap::IgnoreToGame());

  // One map step (3 progress, the next level) every 0.3 s; a stop takes one more step.
  auto& game = data::GameInstance::Instance();
  game.CurrentChallengeMode = data::ChallengeMode::Normal;  // as a game played before leaves it
  shell::Flag& flag = *home->homeView->map->LastIsland()->flag;
  const int32_t progress = flag.Progress();
  Tap("Auto");
  EXPECT_TRUE(Seen("Stop"));
  game_->Wait(1.0f);
  const int32_t steps = (flag.Progress() - progress) / 3;
  EXPECT_GE(steps, 3);
  EXPECT_EQ(game.CurrentLevel(), 3 + steps);
  Tap("Stop");
  game_->Wait(1.0f);
  const int32_t stopped = flag.Progress();
  game_->Wait(1.0f);
  EXPECT_EQ(flag.Progress(), stopped);
  EXPECT_TRUE(Seen("Auto"));
}

}  // namespace
}  // namespace debug
