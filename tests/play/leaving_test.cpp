// Leaving an attempt from the pause page or the failure dialog: each restart closes the dialog and builds the same
// level afresh with the attempt's counters cleared; the failure dialog's restart also keeps the next return from
// the background from opening the pause page; home closes the page and leaves the play scene; the challenge
// introduction goes on to the next level; the first tutorial reports its start and its skip leads into level 1; and
// the developer's level jump goes to level 1 at least without lowering the highest level reached.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/scene/scene.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"
#include "shell/home_controller.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"

namespace play::testing {
namespace {

using shell::PanelType;

class LeavingTest : public PlayTest {
 protected:
  // A player who has met the bomb's lesson, which would hold level 24 still.
  void Open() {
    OpenPlay({{"key_level", "24"}, {"key_LevelBomb_guide_is_triggered", "1"}});
    StandInPanels({PanelType::Pause, PanelType::PauseB, PanelType::Fail_B});
  }
  bool AnyShown() { return shell::UIManager::Instance().IsPanelStackNotEmpty(); }
  board::ItemManager& Board() { return *Game().ItemManager(); }
};

TEST_F(LeavingTest, ARestartBuildsTheSameLevelAfresh) {
  struct Case {
    const char* name;
    void (*restart)();
    bool fromFailure;
  };
  const Case cases[] = {
      {"pause page, at once", [] { GameController::Instance()->OnRestartClick("restart"); }, false},
      {"pause page, after an interstitial", [] { GameController::Instance()->OnPauseRestartClick(); }, false},
      {"failure dialog", [] { GameController::Instance()->OnFailRestartClick(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Harness().Wait(1);
    ASSERT_TRUE(Game().MatchHintPair());  // one pair gone
    Harness().Wait(1);
    const int32_t pairs = Game().LevelItemCount();
    ASSERT_LT(Game().NoPairsLeft(), pairs);
    Game().Shuffle_use = 1;
    Game().Retycount = 1;
    Game().OnPauseClick();
    Harness().Wait(1);
    ASSERT_TRUE(AnyShown());

    c.restart();
    // An interstitial may come first; the build follows when it ends.
    for (int i = 0; i < 20 && Game().NoPairsLeft() != Game().LevelItemCount(); ++i) Harness().Wait(1);
    EXPECT_FALSE(AnyShown());
    EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 24);
    EXPECT_EQ(Game().NoPairsLeft(), Game().LevelItemCount());
    EXPECT_EQ(Game().Shuffle_use, 0);
    EXPECT_EQ(Game().Retycount, 0);
    EXPECT_FALSE(Game().GetRestarState());
    EXPECT_EQ(Game().isRestartForTimeOver, c.fromFailure);
  }
}

// Should the pause page open over another dialog, a restart from there rebuilds the level under that dialog, whose
// clock must wait for it to close.
TEST_F(LeavingTest, ALevelRestartedUnderAnotherDialogKeepsItsClockStillUntilTheDialogCloses) {
  Open();
  shell::SceneController::Instance().CurrentScene = shell::SceneController::Scene::Game;  // as the scene switch sets
  StandInPanels({PanelType::Quit});
  auto& panels = shell::UIManager::Instance();
  Harness().Wait(1);
  ASSERT_TRUE(Game().MatchHintPair());
  Harness().Wait(1);
  panels.Push(PanelType::Quit);
  Harness().Wait(1);
  Game().OnPauseClick();
  Harness().Wait(1);
  ASSERT_EQ(panels.PanelStack().size(), 2u);
  Game().OnRestartClick("restart");
  for (int i = 0; i < 20 && Game().NoPairsLeft() != Game().LevelItemCount(); ++i) Harness().Wait(1);
  ASSERT_EQ(Game().NoPairsLeft(), Game().LevelItemCount()) << "the level was not built again";
  ASSERT_EQ(panels.PanelStack(), std::vector{PanelType::Quit});
  ASSERT_TRUE(Game().MatchHintPair());  // whatever starts the new attempt's clock
  const float played = Board().GetDurationTimeF();
  Harness().Wait(5);
  EXPECT_TRUE(board::TimeController::IsPause());
  EXPECT_EQ(Board().GetDurationTimeF(), played) << "the clock ran under the dialog";
  panels.Pop();
  Harness().Wait(5);
  EXPECT_FALSE(board::TimeController::IsPause());
  EXPECT_GE(Board().GetDurationTimeF(), played + 4);
}

TEST_F(LeavingTest, HomeClosesThePausePageAndLeavesTheLevel) {
  Open();
  for (const char* home : {"Home", "WorldTripHome"})  // empty stand-ins where the home scenes are not registered
    if (!engine::Scenes::Instance().Has(home)) engine::Scenes::Instance().Register(home, [](engine::Scene&) {});
  Game().OnPauseClick();
  Harness().Wait(1);
  ASSERT_TRUE(AnyShown());
  Game().GoHome();
  for (int i = 0; i < 10 && GameController::Instance(); ++i) Harness().Wait(1);
  EXPECT_EQ(GameController::Instance(), nullptr);
  // The pause page went with the level (the home may open its own panels, such as the daily bonus).
  for (shell::PanelType pause : {shell::PanelType::Pause, shell::PanelType::PauseB})
    EXPECT_EQ(std::count(shell::UIManager::Instance().PanelStack().begin(),
                         shell::UIManager::Instance().PanelStack().end(), pause),
              0);
}

TEST_F(LeavingTest, TheChallengeIntroductionGoesOnWhenItsButtonIsTapped) {
  Open();
  bool next = false;
  shell::UIManager::Instance().Push(PanelType::ChallengeInfo,
                                    [&next](shell::BasePanel& panel) { panel.NextAction = [&next] { next = true; }; });
  Harness().Wait(1);
  const auto texts = Harness().Texts();
  ASSERT_THAT(texts, ::testing::Contains("From here on the levels get harder. Ready for the challenge?"));
  Shot("challenge_info.png");
  ASSERT_TRUE(Harness().Tap("Play"));
  Harness().Wait(1);
  EXPECT_TRUE(next);
  EXPECT_FALSE(AnyShown());
}

TEST_F(LeavingTest, SkippingTheFirstTutorialLeadsIntoLevelOne) {
  OpenPlay();  // a fresh install: the tutorial level 0
  ASSERT_TRUE(Game().IsGuideLevel());
  {
    // Its start is reported, and the beginning of the tutorial after it.
    const auto journal = Harness().App().Environment().Read(dir_ / "journal.jsonl").value_or("");
    const size_t start = journal.find("\"name\":\"guide_tutorial_start\"");
    ASSERT_NE(start, std::string::npos);
    EXPECT_NE(journal.find("\"name\":\"tutorial_begin\"", start), std::string::npos);
  }
  EXPECT_FALSE(Game().Top->ActiveSelf());
  Harness().Wait(1);
  ASSERT_TRUE(Harness().Tap("Skip"));
  Harness().Wait(2);
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 1);
  ASSERT_TRUE(Game().CurrentLevel());
  EXPECT_EQ(Game().CurrentLevel()->Level, 1);
  EXPECT_TRUE(Game().Top->ActiveSelf());
  EXPECT_TRUE(Game().Bottom->ActiveSelf());
  EXPECT_FALSE(Game().GuideSkipContainer->ActiveSelf());
}

// The how-to-play replay from the settings builds the tutorial level for a player far past it: it shows as the first
// tutorial did, with its skip and without the level's bars, and its skip is reported and leads home.
TEST_F(LeavingTest, TheHowToPlayReplayShowsTheTutorialWithItsSkip) {
  onStart_ = [](engine::Application&) { shell::HomeController::LoadByGuide() = true; };
  OpenPlay({{"key_level", "11"}});
  ASSERT_TRUE(Game().CurrentLevel());
  EXPECT_EQ(Game().CurrentLevel()->Level, 0);
  EXPECT_FALSE(Game().Top->ActiveSelf()) << "no level title or star bar";
  EXPECT_FALSE(Game().Bottom->ActiveSelf()) << "no boosters";
  Harness().Wait(1);
  ASSERT_TRUE(Harness().Tap("Skip"));
  Harness().Wait(3);
  const auto journal = Harness().App().Environment().Read(dir_ / "journal.jsonl").value_or("");
  const size_t skip = journal.find("\"name\":\"guide_tutorial_start\"");
  ASSERT_NE(skip, std::string::npos) << "the skip is reported";
  EXPECT_NE(journal.find("\"page\"", skip), std::string::npos);
  EXPECT_EQ(data::PlayerConfig::GetLevel(), 11) << "the player's level is left as it was";
  EXPECT_NE(shell::SceneController::Instance().CurrentScene, shell::SceneController::Scene::Game) << "back home";
}

TEST_F(LeavingTest, TheDeveloperJumpGoesToLevelOneAtLeastAndNeverLowersTheHighest) {
  const struct {
    int32_t to, level, highest;
  } cases[] = {{0, 1, 24}, {-5, 1, 24}, {3, 3, 24}, {40, 40, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    Open();
    Game().ToLevel(c.to);
    Harness().Wait(1);
    EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), c.level);
    EXPECT_EQ(Game().CurrentLevel()->Level, c.level);
    EXPECT_EQ(data::PlayerConfig::GetLevel(), c.highest);
  }
}

}  // namespace
}  // namespace play::testing
