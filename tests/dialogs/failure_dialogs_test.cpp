// The failure road: a lost level opens its revive offer, whose countdown ends in the failed dialog; a revive that
// finds no advertisement leaves the offer counting down again once the notice is dismissed; the failed dialog
// offers what its game mode allows. And the untimed clock of the timer removal.
#include <gmock/gmock.h>

#include <fstream>

#include "board/time_controller.h"
#include "dialogs/revive_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/unlimited_time.h"
#include "dialogs_fixture.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace dialogs::testing {
namespace {

using shell::PanelType;

class ReviveRoadTest : public DialogsTest {
 protected:
  PanelType Top() const { return shell::UIManager::Instance().PanelStack().back(); }
  TimeOutDialog* Offer() {
    return dynamic_cast<TimeOutDialog*>(shell::UIManager::Instance().Panel(PanelType::Timeout));
  }
};

TEST_F(ReviveRoadTest, TheCountdownRunsFromFiveToTheFailedDialog) {
  OpenPlay({{"key_level", "24"}});
  Game().OnFailed("time");
  Harness().Frames(3);
  ASSERT_EQ(Top(), PanelType::Timeout);
  TimeOutDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->numberText->Text(), "5");
  EXPECT_EQ(offer->timeText->Text().front(), '+');
  Wait(offer->durationTime / 2);
  const int shown = std::stoi(offer->numberText->Text());
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 5);
  Wait(offer->durationTime / 2 + 1);
  ASSERT_EQ(Top(), PanelType::Fail_B);
  auto* failed = dynamic_cast<FailedDialog_B*>(shell::UIManager::Instance().Panel(PanelType::Fail_B));
  ASSERT_NE(failed, nullptr);
  // The main game: retry and remove the time limit, never skip.
  EXPECT_TRUE(failed->RetryButton->GetNode().ActiveInHierarchy());
  EXPECT_TRUE(failed->RemoveTimeButton->GetNode().ActiveInHierarchy());
  EXPECT_FALSE(failed->SkipLevelButton->GetNode().ActiveInHierarchy());
}

TEST_F(ReviveRoadTest, ARevieWithoutAdvertisementCountsDownAgainOnceTheNoticeIsDismissed) {
  std::ofstream(dir_ / "device.json") << R"({"ads": {"fill": 0}})";  // no network fills
  OpenPlay({{"key_level", "24"}});
  Game().OnFailed("time");
  Harness().Frames(3);
  TimeOutDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  Wait(1);
  ASSERT_TRUE(Tap("Revive"));
  AdLoadDialog* window = AdLoadDialog::GetDlg();
  ASSERT_NE(window, nullptr);
  Wait(6);  // the rewarded loader looks for an ad for 5 s
  EXPECT_TRUE(window->ShowingFailure());
  const std::string stopped = offer->numberText->Text();
  Wait(offer->durationTime);
  EXPECT_EQ(offer->numberText->Text(), stopped);  // held while the notice is up
  EXPECT_EQ(Top(), PanelType::Timeout);
  ASSERT_TRUE(Tap("OK"));
  EXPECT_FALSE(window->Showing());
  Wait(offer->durationTime + 1);
  EXPECT_EQ(Top(), PanelType::Fail_B);  // the offer did not trap the player
}

TEST_F(ReviveRoadTest, APanelOverTheOfferHoldsItsCountdown) {
  OpenPlay({{"key_level", "24"}});
  Game().OnFailed("time");
  Harness().Frames(3);
  TimeOutDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  Wait(1);
  shell::UIManager::Instance().Push(PanelType::Quit);
  Harness().Frames(2);
  const std::string held = offer->numberText->Text();
  Wait(offer->durationTime);
  EXPECT_EQ(offer->numberText->Text(), held);
  shell::UIManager::Instance().Pop();
  Wait(offer->durationTime + 1);
  EXPECT_EQ(Top(), PanelType::Fail_B);
}

TEST_F(ReviveRoadTest, ANoticeDismissedUnderAnotherPanelLeavesTheCountdownHeldUntilItCloses) {
  std::ofstream(dir_ / "device.json") << R"({"ads": {"fill": 0}})";  // no network fills
  OpenPlay({{"key_level", "24"}});
  Game().OnFailed("bomb");
  Harness().Frames(3);
  ASSERT_EQ(Top(), PanelType::BombTrigger);
  auto* offer = dynamic_cast<BombTriggerDialog*>(shell::UIManager::Instance().Panel(PanelType::BombTrigger));
  ASSERT_NE(offer, nullptr);
  Wait(1);
  ASSERT_TRUE(Tap("Revive"));
  AdLoadDialog* window = AdLoadDialog::GetDlg();
  ASSERT_NE(window, nullptr);
  Wait(6);
  ASSERT_TRUE(window->ShowingFailure());
  shell::UIManager::Instance().Push(PanelType::Quit);
  Harness().Frames(2);
  window->OnOkClick();
  const std::string held = offer->numberText->Text();
  Wait(offer->durationTime + 1);
  // Still held: had it run out beneath, the panel above would have been closed in its place and the offer left
  // stranded with nothing to end it.
  EXPECT_EQ(offer->numberText->Text(), held);
  ASSERT_EQ(Top(), PanelType::Quit);
  shell::UIManager::Instance().Pop();
  Wait(offer->durationTime + 1);
  EXPECT_THAT(shell::UIManager::Instance().PanelStack(), ::testing::ElementsAre(PanelType::Fail_B));
}

TEST_F(ReviveRoadTest, RetryRestartsTheLevelOnce) {
  OpenPlay({{"key_level", "24"}});
  Game().OnFailed("time");
  Harness().Frames(3);
  Wait(Offer()->durationTime + 1);
  ASSERT_EQ(Top(), PanelType::Fail_B);
  auto* failed = dynamic_cast<FailedDialog_B*>(shell::UIManager::Instance().Panel(PanelType::Fail_B));
  ASSERT_TRUE(Tap("Retry"));
  failed->OnRetryClick();  // a second tap while it closes
  failed->OnRemoveTimeClick();
  Wait(2);
  EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty());
  EXPECT_FALSE(board::RemoveTimeHandler::ShouldRemoveTime());
}

TEST_F(ReviveRoadTest, TheOlderFailurePanelsSayWhatEndedTheLevel) {
  OpenPlay({{"key_level", "24"}});
  auto* fail = Push<FailDialog>(PanelType::Fail, [](FailDialog& d) { d.Init(FailType::Bomb); });
  ASSERT_NE(fail, nullptr);
  Wait(1);
  EXPECT_EQ(fail->ContentText->Text(), "The bomb exploded!");
  shell::UIManager::Instance().PopAll();
  Wait(1);
  auto* incentive = Push<IncentiveDialog>(PanelType::Incentive, [](IncentiveDialog& d) { d.Init(FailType::Bomb); });
  ASSERT_NE(incentive, nullptr);
  Wait(1);
  EXPECT_EQ(incentive->ContentText->Text(), "The bomb exploded!");
  EXPECT_EQ(incentive->TitleText->Text(), "Continue?");
}

TEST_F(ReviveRoadTest, TheUntimedClockShowsMinutesAndGainsAMinute) {
  OpenPlay();
  UnlimitedGameTime* clock = Game().GameTop.UnlimitedGameTime.Alive();
  ASSERT_NE(clock, nullptr);
  clock->GetNode().SetActive(true);
  Harness().Frames(150);  // its entrance, which gains a minute of its own, is over
  for (auto [seconds, text] : {std::pair{90, "1:30"}, {5, "0:05"}, {754, "12:34"}}) {
    clock->Init(seconds, {});
    EXPECT_EQ(clock->Text->Text(), text);
  }
  clock->Init(90, {});
  clock->DoTimeIncrease();
  Harness().Frames(61);
  EXPECT_EQ(clock->Seconds(), 150);
  EXPECT_EQ(clock->Text->Text(), "2:30");
}

TEST_F(ReviveRoadTest, EachShowingOfTheUntimedClockGainsItsMinuteAndThenCompletes) {
  OpenPlay({{"key_level", "30"}});
  UnlimitedGameTime* clock = Game().GameTop.UnlimitedGameTime.Alive();
  ASSERT_NE(clock, nullptr);
  int completions = 0;
  for (int showing = 1; showing <= 2; ++showing) {
    clock->GetNode().SetActive(false);
    clock->Init(170, [&completions] { ++completions; });
    clock->GetNode().SetActive(true);
    Harness().Frames(20);
    EXPECT_EQ(clock->Text->Text(), "2:50") << showing;
    EXPECT_EQ(completions, showing - 1);
    Harness().Frames(130);
    EXPECT_EQ(clock->Text->Text(), "3:50") << showing;
    EXPECT_EQ(completions, showing);
  }
}

}  // namespace
}  // namespace dialogs::testing

namespace dialogs::testing {
namespace {

TEST_F(ReviveRoadTest, TheRemovalEntryShowsOnceALevelAndLeavesAfterItsTimeOfPlay) {
  OpenPlay({{"key_level", "24"}});
  UnlimitedButton* button = Game().GameTop.UnlimitedButton.Alive();
  ASSERT_NE(button, nullptr);
  Harness().Frames(2);
  ASSERT_TRUE(button->Entry);
  EXPECT_FALSE(button->Entry->Showing());
  board::RemoveTimeHandler::OnShowRemove().Raise(25, 10);
  EXPECT_TRUE(button->Entry->Showing());
  const engine::Node* ring = button->Entry->GetNode().Find("ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveInHierarchy()) << "in a level the ring counts the offer down";
  EXPECT_EQ(button->_progress, 25);
  board::RemoveTimeHandler::OnShowRemove().Raise(50, 20);  // still showing: kept, not shown again
  EXPECT_EQ(button->_progress, 50);
  // A paused level clock holds the entry's time.
  board::TimeController::PauseTime("test");
  Wait(button->duration + 1);
  EXPECT_FALSE(button->progressBar.IsCompleted);
  board::TimeController::ResumeTime("test");
  Wait(button->duration + 1);
  EXPECT_TRUE(button->progressBar.IsCompleted);
  EXPECT_TRUE(button->Entry->Showing());  // its leaving animation keeps it counted as showing
  button->HideEntry(true);
  EXPECT_FALSE(button->Entry->Showing());
}

}  // namespace
}  // namespace dialogs::testing
