// The purchase waiting dialog on the panel stack: the restore flow without a network, a result that the network
// check leaves standing, two results that close the dialog once, the close button after 30 s, and its pictures.
#include <gmock/gmock.h>

#include "data/game_instance.h"
#include "engine/render/svg.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "purchasing/iap_util.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing_fixture.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"
#include "support/pictures.h"

namespace purchasing::testing {
namespace {

using shell::PanelType;

// Pushes the waiting dialog onto the panel stack and follows how the shared purchase state changes
// its text and closes it. Open() prepares the art, the phone and the canvases and pushes the panel
// in restore mode. With restoreToo the real restore writes the state; otherwise the test does so
// through SetState. Panel() looks the dialog up at each call, and Text() gives "(closed)" when
// there is none.
class WaitingPanelTest : public PurchasingTest {
 protected:
  void Open(bool restoreToo, std::optional<std::string> device = std::nullopt) {
    std::string error;
    ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
    Start(std::move(device));
    Picture(kit::Fill(kit::CanvasRoot("Backdrop", -10), "sky"), "backgrounds/home");
    // The stack needs both canvases before the first push.
    Stack().PanelCanvas = &shell::views::PanelCanvas();
    Stack().PopupCanvas = &shell::views::PopupCanvas();
    if (restoreToo) IAPUtil::Instance().Init();
    Frames(3);
    Stack().Push(
        PanelType::IAPWaitingPanel,
        [](shell::BasePanel& p) { dynamic_cast<IAPWaitingPanel&>(p).InitPanel(IAPPanelType::Restore); },
        [restoreToo](shell::BasePanel&) {
          if (restoreToo) IAPUtil::Instance().RestorePurchase();
        });
    Frames(3);
  }
  static void Picture(engine::Node& node, std::string_view address) { kit::Picture(node, address); }
  static shell::UIManager& Stack() { return shell::UIManager::Instance(); }
  static IAPWaitingPanel* Panel() { return dynamic_cast<IAPWaitingPanel*>(Stack().Panel(PanelType::IAPWaitingPanel)); }
  static std::string Text() { return Panel() ? Panel()->stateText->Text() : std::string("(closed)"); }
  static void SetState(IAPUIStateEnum state) { IAPWaitingStateWrapper::IAPState().Set(int32_t(state)); }
};

TEST_F(WaitingPanelTest, WithoutANetworkTheRestoreShowsItsMessageAndCloses) {
  Open(true, R"({"reachable": false})");
  ASSERT_TRUE(Panel());
  EXPECT_EQ(Text(), "Loading");
  EXPECT_EQ(Panel()->CurrentState(), IAPUIStateEnum::Waiting);
  // Just past the network check at 1.5 s; the same span again covers the message and the closing.
  RunFor(1.6f);
  EXPECT_EQ(Text(), "Please check connect and try later.");
  RunFor(1.6f);
  EXPECT_FALSE(Stack().IsPanelStackNotEmpty());
}

TEST_F(WaitingPanelTest, TheNetworkCheckLeavesAResultStanding) {
  // No restore is started, so the test alone sets the result, while the unreachable network gives
  // the check something to report.
  Open(false, R"({"reachable": false})");
  SetState(IAPUIStateEnum::Success);
  EXPECT_EQ(Text(), "Restore success");
  RunFor(3);
  EXPECT_EQ(IAPWaitingStateWrapper::IAPState().Value(), int32_t(IAPUIStateEnum::Success))
      << "the check after 1.5 s does not replace a result";
  EXPECT_FALSE(Stack().IsPanelStackNotEmpty());
}

TEST_F(WaitingPanelTest, TheStateTextsAreInThePlayersLanguage) {
  Open(false, R"({"reachable": false})");
  // Changed while the dialog is already open: the text is looked up in the current language when a
  // state is set.
  data::GameInstance::Instance().UserLanguage.Set(data::Language::German);
  SetState(IAPUIStateEnum::Start);
  EXPECT_EQ(Text(), "Lädt");
  SetState(IAPUIStateEnum::Success);
  EXPECT_EQ(Text(), "Wiederherstellung erfolgreich");
}

TEST_F(WaitingPanelTest, TwoResultsCloseTheDialogOnceAndThePanelBelowStays) {
  // Gives the stack a panel without behaviour of its own below the dialog. If both results closed
  // something, the second close would take this one away.
  engine::Assets::Instance().RegisterTemplate("Panel/Setting", [](engine::Node& root) {
    struct Plain : shell::BasePanel {};
    auto& panel = root.Add<Plain>();
    kit::Dialog(root, panel, {.title = "Settings"});
  });
  std::string error;
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  Start();
  // Set by hand because Open() would push the dialog with nothing below it.
  Stack().PanelCanvas = &shell::views::PanelCanvas();
  Stack().PopupCanvas = &shell::views::PopupCanvas();
  Stack().Push(PanelType::Setting);
  RunFor(0.5f);
  Stack().Push(PanelType::IAPWaitingPanel);
  Frames(3);
  // A restore of two products writes both results in the same moment; their fades end on the same frame.
  SetState(IAPUIStateEnum::Fail);
  SetState(IAPUIStateEnum::Success);
  // Long enough for both results to have run through their fades.
  RunFor(4);
  EXPECT_THAT(Stack().PanelStack(), ::testing::ElementsAre(PanelType::Setting));
}

TEST_F(WaitingPanelTest, TheCloseButtonShowsAfterThirtySecondsOfWaiting) {
  Open(false);
  ASSERT_TRUE(Panel());
  EXPECT_FALSE(Panel()->closeBtn->GetNode().ActiveSelf());
  const auto kept = tanglet::testing::TakePicture(DataDir(), "iap_waiting");
  EXPECT_GT(kept, 0u);
  // 29 s stay below the limit; the 1.5 s that follow carry the wait past 30 s.
  RunFor(29);
  EXPECT_FALSE(Panel()->closeBtn->GetNode().ActiveSelf());
  RunFor(1.5f);
  EXPECT_TRUE(Panel()->closeBtn->GetNode().ActiveSelf());
  Panel()->closeBtn->OnClick.Raise();
  Frames(3);
  EXPECT_FALSE(Stack().IsPanelStackNotEmpty());
}

TEST_F(WaitingPanelTest, PicturesOfEachResult) {
  Open(false);
  for (auto [state, name] : {std::pair{IAPUIStateEnum::Success, "iap_success"}, {IAPUIStateEnum::Fail, "iap_fail"}}) {
    SetState(state);
    // Two frames show the result but end well before its fade closes the dialog.
    Frames(2);
    EXPECT_GT(tanglet::testing::TakePicture(DataDir(), name), 0u);
    SetState(IAPUIStateEnum::Start);
  }
}

}  // namespace
}  // namespace purchasing::testing
