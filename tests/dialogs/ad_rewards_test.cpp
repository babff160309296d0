// The dialogs' rewards by advertisement over the desktop's simulated networks: with ads filling, each button's ad
// is shown, closed as a player closes it, and its reward arrives once (coins multiplied, a revive, the time limit
// gone); with nothing filling, the failure notice comes, its OK gives the dialog back and its plain way still works.
#include <gmock/gmock.h>

#include <fstream>

#include "board/time_controller.h"
#include "dialogs/ingame_dialogs.h"
#include "dialogs/revive_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/victory_dialogs.h"
#include "dialogs_fixture.h"
#include "engine/render/space.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace dialogs::testing {
namespace {

using shell::PanelType;

class AdRewardTest : public DialogsTest {
 protected:
  // The game with every ad unit filling (or none), the rewarded ad loaded before the first request.
  void OpenWithAds(bool fill, std::vector<std::pair<std::string, std::string>> settings = {{"key_level", "24"}}) {
    std::ofstream(dir_ / "device.json") << (fill ? R"({"ads": {"fill": 1, "delay": 0.5}})"
                                                 : R"({"ads": {"fill": 0, "delay": 0.5}})");
    OpenPlay(std::move(settings));
    Wait(4);
  }
  // Taps the centre of a node as a player would.
  void TapNode(const engine::Node& node) { Harness().TapAt(engine::ScreenRect(node).Center()); }
  // The simulated ad comes up, is watched to its end and closed; then the game goes on for a moment.
  void WatchAd() {
    ASSERT_TRUE(Harness().Until("SIMULATED AD", 8)) << "no ad was shown";
    Wait(6);
    ASSERT_TRUE(Tap("Close"));
    Wait(1.5f);
  }
  // No ad: the wait window turns into its notice, and OK takes it away.
  void DismissNotice() {
    ASSERT_TRUE(Harness().Until("OK", 8)) << "no failure notice";
    AdLoadDialog* window = AdLoadDialog::GetDlg();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ShowingFailure());
    ASSERT_TRUE(Tap("OK"));
    Wait(0.5f);
    EXPECT_FALSE(window->Showing());
  }
  PanelType Top() const {
    auto& panels = shell::UIManager::Instance();
    return panels.IsPanelStackNotEmpty() ? panels.PanelStack().back() : PanelType(-1);
  }
  // The advertisement button of a victory dialog: the button in its "Layout" group.
  static engine::Node& AdButton(VictoryBase& dialog) { return *dialog.AdReceiveObject->Find("Layout"); }
};

TEST_F(AdRewardTest, EachVictoryDialogMultipliesItsCoinsByTheWatchedAd) {
  struct Row {
    PanelType type;
    std::function<void(shell::BasePanel&)> init;
    int32_t multiple;  // 0: the milestone dialog's economy multiplier
  };
  const Row rows[] = {
      {PanelType::VictoryDialog_MileStone_UI_Opt_B,
       [](shell::BasePanel& p) { dynamic_cast<VictoryDialogMileStoneUI&>(p).Init(1, 25, 24); }, 0},
      {PanelType::Victory, [](shell::BasePanel& p) { dynamic_cast<VictoryDialog&>(p).Init(1, 25, 24); }, 2},
      {PanelType::VictoryDialog_C, [](shell::BasePanel& p) { dynamic_cast<VictoryDialogC&>(p).Init(1, 25, 24); }, 2},
  };
  for (const Row& r : rows) {
    OpenWithAds(true, {{"key_level", "24"}, {"gold", "0"}});
    shell::UIManager::Instance().Push(r.type, r.init);
    Wait(3);
    auto* dialog = dynamic_cast<VictoryBase*>(shell::UIManager::Instance().Panel(r.type));
    ASSERT_NE(dialog, nullptr) << int(r.type);
    TapNode(AdButton(*dialog));
    WatchAd();
    Wait(3);
    const int32_t multiple = r.multiple ? r.multiple : VictoryBase::AdMultiple();
    EXPECT_EQ(Coins(), 25 * multiple) << int(r.type);
    ClearData();
  }
}

TEST_F(AdRewardTest, TheMultiplierVictoryPaysTheAreaItStoppedOn) {
  OpenWithAds(true, {{"key_level", "24"}, {"gold", "0"}});
  auto* dialog = Push<VictoryDialogB>(PanelType::VictoryB, [](VictoryDialogB& d) { d.Init(1, 40, 24); });
  ASSERT_NE(dialog, nullptr);
  Wait(3);
  TapNode(AdButton(*dialog));
  ASSERT_NE(dialog->Rewards.Current(), nullptr);
  const int32_t chosen = dialog->Rewards.Current()->Multiple;
  WatchAd();
  Wait(3);
  EXPECT_EQ(Coins(), 40 * chosen);
}

TEST_F(AdRewardTest, AVictoryWithoutAdKeepsItsPlainClaim) {
  OpenWithAds(false, {{"key_level", "24"}, {"gold", "0"}});
  auto* dialog = Push<VictoryDialogMileStoneUI>(PanelType::VictoryDialog_MileStone_UI_Opt_B,
                                                [](VictoryDialogMileStoneUI& d) { d.Init(1, 25, 24); });
  ASSERT_NE(dialog, nullptr);
  Wait(3);
  TapNode(AdButton(*dialog));
  DismissNotice();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Top(), PanelType::VictoryDialog_MileStone_UI_Opt_B);
  ASSERT_TRUE(Tap("Get_"));
  Wait(3);
  EXPECT_EQ(Coins(), 25);
}

TEST_F(AdRewardTest, TheReviveOffersReviveTheLevelOnce) {
  for (const char* how : {"time", "bomb"}) {
    OpenWithAds(true);
    Game().OnFailed(how);
    Harness().Frames(3);
    ASSERT_TRUE(Top() == PanelType::Timeout || Top() == PanelType::BombTrigger) << how;
    ASSERT_TRUE(Tap("Revive"));
    WatchAd();
    EXPECT_FALSE(Game().NeedResurrection) << how;
    EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty()) << how;
    Wait(10);  // the countdown that was stopped for the ad does not end the level afterwards
    EXPECT_NE(Top(), PanelType::Fail_B) << how;
    ClearData();
  }
}

TEST_F(AdRewardTest, TheTimeLimitGoesByTheFailedDialogsAdOrTheOffersAndStaysWithout) {
  // From the failed dialog: the level starts again untimed.
  OpenWithAds(true);
  Game().OnFailed("time");
  Harness().Frames(3);
  auto* offer = dynamic_cast<TimeOutDialog*>(shell::UIManager::Instance().Panel(PanelType::Timeout));
  ASSERT_NE(offer, nullptr);
  Wait(offer->durationTime + 1);
  ASSERT_EQ(Top(), PanelType::Fail_B);
  ASSERT_TRUE(Tap("Remove timer"));
  WatchAd();
  Wait(2);
  EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty());
  UnlimitedGameTime* clock = Game().GameTop.UnlimitedGameTime.Alive();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->GetNode().ActiveInHierarchy());

  // From the entry's offer in a timed level.
  ClearData();
  OpenWithAds(true);
  UnlimitedButton* button = Game().GameTop.UnlimitedButton.Alive();
  ASSERT_NE(button, nullptr);
  button->ToUnlimitedView();
  Wait(1);
  ASSERT_EQ(Top(), PanelType::UnlimitedTime);
  ASSERT_TRUE(Tap("Remove timer"));
  WatchAd();
  EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty());
  clock = Game().GameTop.UnlimitedGameTime.Alive();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->GetNode().ActiveInHierarchy());

  // Without an ad the offer stays, and its close button still leaves it.
  ClearData();
  OpenWithAds(false);
  Game().GameTop.UnlimitedButton.Alive()->ToUnlimitedView();
  Wait(1);
  ASSERT_TRUE(Tap("Remove timer"));
  DismissNotice();
  EXPECT_EQ(Top(), PanelType::UnlimitedTime);
  EXPECT_FALSE(Game().GameTop.UnlimitedGameTime.Alive()->GetNode().ActiveInHierarchy());
  auto* dialog = dynamic_cast<UnlimitedTimeDialog*>(shell::UIManager::Instance().Panel(PanelType::UnlimitedTime));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->CloseButton);
  TapNode(dialog->CloseButton->GetNode());
  Wait(1);
  EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty());
}

}  // namespace
}  // namespace dialogs::testing
