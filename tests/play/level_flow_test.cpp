// The level controller with the real board: the pause page stays shut over a won board (also from level 100 on,
// where the progress of a won board stays below 1), clearing the flying stars cancels the finish that the last one
// carries, the Next booster wins its level exactly once, a return from the background after a restart from the
// failure dialog opens nothing once, a minute without a touch opens the pause page (over the bare board only, and a
// quick tap is a touch), a pause page opened again while it leaves still resumes, and the pause page's interstitials
// keep a minute apart.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

#include "board/board_probe.h"
#include "board/item_base.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/ingame_dialogs.h"
#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"
#include "play/tools_use_manage.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"

namespace play::testing {
namespace {

using shell::PanelType;

class LevelFlowTest : public PlayTest {
 protected:
  // A player who has met the bomb's lesson, which would hold level 24 still: these tests play on the board itself.
  void OpenLevel(std::string level) {
    OpenPlay({{"key_level", std::move(level)}, {"key_LevelBomb_guide_is_triggered", "1"}});
  }
  const std::vector<PanelType>& Stack() { return shell::UIManager::Instance().PanelStack(); }
  bool Open(PanelType a, PanelType b) {
    return std::find(Stack().begin(), Stack().end(), a) != Stack().end() ||
           std::find(Stack().begin(), Stack().end(), b) != Stack().end();
  }
  bool PauseOpen() { return Open(PanelType::Pause, PanelType::PauseB); }
  bool CompleteOpen() { return Open(PanelType::LevelComplete, PanelType::LevelComplete_B); }
  int32_t Level() { return data::GameInstance::Instance().CurrentLevel(); }
  board::ItemManager& Board() { return *Game().ItemManager(); }
  void CloseAll() {
    shell::UIManager::Instance().PopAll();
    Harness().Wait(1);
  }
};

TEST_F(LevelFlowTest, ThePausePageStaysShutOverAWonBoard) {
  for (int32_t level : {24, 120}) {
    SCOPED_TRACE(level);
    OpenLevel(std::to_string(level));
    Game().OnPauseClick();
    EXPECT_TRUE(PauseOpen());
    CloseAll();
    ASSERT_FALSE(PauseOpen());

    // The Next booster clears whatever the level holds (stones, frozen tiles) and so wins any level.
    ASSERT_TRUE(Game().OnGoToNextClick());
    for (int i = 0; i < 600 && !Board().IsVictory(); ++i) Harness().Frames(1);
    ASSERT_TRUE(Board().IsVictory());
    if (level >= 100) EXPECT_LT(Board().Progress(), 1.f);  // scaled by the star marks: not a sign of the win
    Game().OnPauseClick();
    EXPECT_FALSE(PauseOpen());
    Harness().Wait(30);
    EXPECT_FALSE(PauseOpen());
  }
}

TEST_F(LevelFlowTest, ClearingTheStarsCancelsTheFinishTheyCarry) {
  // The stars of the winning pair let the board finish; cleared in flight, they finish nothing.
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    OpenLevel("1");
    const int32_t level = Level();
    Game().DeathAll();
    ASSERT_TRUE(Board().IsVictory());
    ASSERT_GT(Game().StarContiner->Children().size(), 0u);
    if (clear) Game().ClearStar();
    Harness().Wait(5);
    EXPECT_EQ(Level(), clear ? level : level + 1);
    // The level-complete box hands over to the victory dialog once it has played.
    EXPECT_EQ(
        CompleteOpen() || Open(PanelType::VictoryDialog_MileStone_UI_Opt, PanelType::VictoryDialog_MileStone_UI_Opt_B),
        !clear);
  }
}

TEST_F(LevelFlowTest, TheNextBoosterWinsItsLevelOnce) {
  // On a timed level the clock then runs down in star mode and sends its own time stars, whose last one asks the
  // board to finish again; on an untimed one the stars of the cleared pairs finish it at once.
  for (const auto& [level, timed] : {std::pair{24, true}, {2, false}}) {
    SCOPED_TRACE(level);
    OpenLevel(std::to_string(level));
    ASSERT_TRUE(Game().CurrentLevel());
    ASSERT_EQ(Game().CurrentLevel()->NeedTime(), timed);
    const size_t wins = ToolsUseManage::Instance().ToolsUseHold()->Data().mToolsUseList.size();
    ASSERT_TRUE(Game().OnGoToNextClick());
    EXPECT_EQ(Game().Next_use, 1);
    for (int i = 0; i < 60 && !CompleteOpen(); ++i) Harness().Wait(1);
    ASSERT_TRUE(CompleteOpen());
    Harness().Wait(20);
    EXPECT_EQ(Level(), level + 1);
    // Each victory records the level's booster use, except in the economy that ignores it.
    if (!experiments::Exp5Manager::Instance().IsExpA())
      EXPECT_EQ(ToolsUseManage::Instance().ToolsUseHold()->Data().mToolsUseList.size(), wins + 1);
    EXPECT_EQ(Game().StarContiner->Children().size(), 0u);
  }
}

TEST_F(LevelFlowTest, AReturnRightAfterAFailureRestartOpensNoPausePage) {
  OpenLevel("24");
  Game().isRestartForTimeOver = true;
  Game().OnApplicationPause(true);
  Game().OnApplicationPause(false);
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(Game().isRestartForTimeOver);  // once only
}

TEST_F(LevelFlowTest, AMinuteWithoutATouchOpensThePausePageOnce) {
  OpenLevel("24");
  StandInPanels({PanelType::Pause, PanelType::PauseB});
  data::PlayerConfig::Run().PausePageGroupSymbol.Set("B");  // group A never counts
  Harness().Wait(59);
  EXPECT_FALSE(PauseOpen());
  Harness().Wait(1.5f);
  EXPECT_TRUE(PauseOpen());
  EXPECT_GT(Game().droneTimer, 55.f);  // counting again from 60
  CloseAll();
  Harness().Wait(30);
  EXPECT_FALSE(PauseOpen());
}

// A tap whose press and release come in the same frame is a touch too.
TEST_F(LevelFlowTest, AQuickTapStartsTheIdleMinuteAgain) {
  OpenLevel("24");
  StandInPanels({PanelType::Pause, PanelType::PauseB});
  data::PlayerConfig::Run().PausePageGroupSymbol.Set("B");
  Harness().Wait(40);
  ASSERT_TRUE(board::probe::TapCell(0, 0));  // press and release in one frame
  Harness().Wait(40);
  EXPECT_FALSE(PauseOpen());
  Harness().Wait(21);
  EXPECT_TRUE(PauseOpen());
}

// A dialog over the level waits for the player, however long: the idle minute counts on the bare board only.
TEST_F(LevelFlowTest, TheIdleMinuteOpensNoPausePageOverADialog) {
  OpenLevel("24");
  StandInPanels({PanelType::Pause, PanelType::PauseB, PanelType::Quit});
  shell::SceneController::Instance().CurrentScene = shell::SceneController::Scene::Game;  // as the scene switch sets
  data::PlayerConfig::Run().PausePageGroupSymbol.Set("B");
  Harness().Wait(30);
  shell::UIManager::Instance().Push(PanelType::Quit);
  Harness().Wait(90);
  EXPECT_EQ(Stack(), std::vector{PanelType::Quit});
  CloseAll();
  Harness().Wait(58);
  EXPECT_FALSE(PauseOpen()) << "the minute starts again when the dialog closes";
  Harness().Wait(2.5f);
  EXPECT_TRUE(PauseOpen());
}

// Resume starts the page's exit; the idle timer or a return from the background may open it again before that exit
// has ended. The page shown again must answer its buttons again, or it stays over the level for good.
TEST_F(LevelFlowTest, APausePageOpenedAgainWhileItLeavesStillResumes) {
  OpenLevel("24");
  auto page = [] {
    auto& panels = shell::UIManager::Instance();
    return panels.IsPanelStackNotEmpty() ? dynamic_cast<dialogs::PauseDialog*>(panels.Panel(panels.GetPeekType()))
                                         : nullptr;
  };
  Game().OnPauseClick();
  Harness().Wait(1);
  ASSERT_NE(page(), nullptr);
  page()->OnResumeClick();
  Harness().Frames(2);
  Game().OnPauseClick();
  Harness().Wait(1);
  ASSERT_TRUE(PauseOpen());
  ASSERT_NE(page(), nullptr);
  page()->OnResumeClick();
  Harness().Wait(1);
  EXPECT_FALSE(PauseOpen());
}

TEST_F(LevelFlowTest, PausePageInterstitialsAreAMinuteApart) {
  OpenLevel("24");
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(engine::Application::Current().Now().time_since_epoch())
          .count();
  for (const auto& [ago, open] : {std::pair{59'999, false}, {60'000, true}}) {
    mediation::AdHelper::LastPausePageInterstitialShowTimeLong() = now - ago;
    EXPECT_EQ(Game().IsCanShowPausePageInterstitialAd(), open) << ago;
  }
  Game().ResetPausePageInterstitialAdInterval();
  EXPECT_FALSE(Game().IsCanShowPausePageInterstitialAd());
}

}  // namespace
}  // namespace play::testing
