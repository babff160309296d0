// Losing a level: the clock runs out, or a bomb goes off, and the revive offer opens. A revive closes the offer and
// plays on (with extra time after a time-out, with the clock shown again after a bomb) and counts one continue; an
// offer that runs out leads to the failure dialog instead.
#include <gmock/gmock.h>

#include <algorithm>

#include "board/game_time.h"
#include "dialogs/fail_type.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"

namespace play::testing {
namespace {

using shell::PanelType;

class LosingTest : public PlayTest {
 protected:
  // A player who has met the bomb's lesson, which would hold level 24 still.
  void Open(int32_t level) {
    OpenPlay({{"key_level", std::to_string(level)}, {"key_LevelBomb_guide_is_triggered", "1"}});
    StandInPanels({PanelType::Timeout, PanelType::BombTrigger, PanelType::Fail_B});
  }
  bool Shown(PanelType type) {
    const auto& stack = shell::UIManager::Instance().PanelStack();
    return std::find(stack.begin(), stack.end(), type) != stack.end();
  }
  bool AnyShown() { return shell::UIManager::Instance().IsPanelStackNotEmpty(); }
  board::ItemManager& Board() { return *Game().ItemManager(); }
  // Seconds on the clock, as the top bar shows them ("m:ss").
  int32_t Clock() {
    const std::string& text = Game().GetGameTimeContent();
    const auto colon = text.find(':');
    return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
  }
};

TEST_F(LosingTest, TheClockRunsOutAndAReviveAddsTime) {
  Open(24);
  const int32_t time = Game().CurrentLevel()->Time;
  ASSERT_GT(time, 0);
  Board().StartGame();  // as the first tap does
  for (int32_t t = 0; t < time + 5 && !Shown(PanelType::Timeout); ++t) Harness().Wait(1);
  ASSERT_TRUE(Shown(PanelType::Timeout));
  Harness().Wait(1);  // the offer is on screen
  EXPECT_EQ(Clock(), 0);
  EXPECT_TRUE(Game().NeedResurrection);
  EXPECT_EQ(Game().CurrentFailType, dialogs::FailType::TimeOver);

  // The offer has taken the coins; its reward closes it.
  Game().OnCoinResurrectionClick([] { shell::UIManager::Instance().Pop(); });
  Harness().Wait(2);
  EXPECT_FALSE(AnyShown());
  EXPECT_FALSE(Game().NeedResurrection);
  EXPECT_EQ(Game().Retycount, 1);
  const int32_t left = Clock();
  EXPECT_GE(left, GameController::ReviveSeconds(time) - 2);
  EXPECT_LE(left, GameController::ReviveSeconds(time));
  Board().StartGame();  // the next tap
  Harness().Wait(3);
  EXPECT_LT(Clock(), left);
}

TEST_F(LosingTest, AnOfferThatRunsOutLeadsToTheFailureDialog) {
  Open(24);
  Board().StartGame();
  Game().OnFailed("notime");  // what the board reports when its clock runs out
  Harness().Wait(1);
  ASSERT_TRUE(Shown(PanelType::Timeout));
  Game().OnIncentiveTimeOver();
  Harness().Wait(1);
  EXPECT_TRUE(Shown(PanelType::Fail_B));
  EXPECT_FALSE(Shown(PanelType::Timeout));
  EXPECT_EQ(Game().Retycount, 0);
}

TEST_F(LosingTest, ABombGoesOffThenAReviveClosesTheOffer) {
  Open(24);
  ASSERT_TRUE(Game().HadLandmine());
  Board().StartGame();
  Harness().Wait(2);
  Game().OnFailed("bomb");  // what the bomb tile reports when its countdown ends
  Harness().Wait(1);
  EXPECT_TRUE(Shown(PanelType::BombTrigger));
  EXPECT_EQ(Game().CurrentFailType, dialogs::FailType::Bomb);
  EXPECT_TRUE(Game().NeedResurrection);
  Game().OnCoinResurrectionClick({});
  Harness().Wait(1);
  EXPECT_FALSE(AnyShown());
  EXPECT_FALSE(Game().NeedResurrection);
  EXPECT_EQ(Game().Retycount, 1);
  EXPECT_TRUE(Game().GameTop.mGameTime->NormalTimeRoot->ActiveSelf());
}

}  // namespace
}  // namespace play::testing
