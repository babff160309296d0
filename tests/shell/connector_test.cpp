// The application connector: losing focus and closing write every record, gaining focus writes nothing; a finished
// purchase shows its banner and keeps the starter bundle's books; the interstitial pacing; waits on real time.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "experiments/experiment_switches.h"
#include "purchasing/iap_util.h"
#include "shell/global_connector.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"
#include "shell_fixture.h"

namespace shell {
namespace {

// Runs one connector on a bare popup canvas and checks saving through the files on disk, since the
// records in memory would look right even if nothing had been written.
class ConnectorTest : public testing::ShellTest {
 protected:
  // The views are registered first because banners are instantiated from them, and the canvas
  // gives them a parent. The frame lets the connector start before a test uses it.
  void SetUp() override {
    RegisterViews();
    connector_ = &engine::Node::Create("GlobalConnector").Add<GlobalConnector>();
    UIManager::Instance().PopupCanvas = &views::PopupCanvas();
    Frames(1);
  }
  // A file that is not there yet reads as empty text, so RecordsHold() answers false instead of
  // failing.
  std::string File(std::string_view key) const {
    std::ifstream in(DataDir() / std::string(key));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Changes one theme hold and one guide counter in memory only.
  void ChangeRecords(int32_t value) {
    connector_->LocalStorageUtil().ThemeInfos()[3].UnLock = value;
    data::PlayerConfig::GuideConfig().ErrorGuideTimes.Dictionary()[data::GuideConfig::ErrorGuideType::NoPath] = value;
  }
  bool RecordsHold(int32_t value) const {
    const std::string themes = File("ThemeHold");
    const std::string guide = File("GuideConfig");
    const std::string owned = "{\"<UnLock>k__BackingField\":" + std::to_string(value);
    // Theme 3 is the fourth entry of the themes' values.
    size_t at = 0;
    // Each search starts one past the last hit, so the fourth round stops at the fourth entry. The
    // npos test matters: adding 1 to npos wraps to 0 and would start the search over.
    for (int i = 0; i < 4 && at != std::string::npos; ++i) at = themes.find("{\"<UnLock>", at + 1);
    // For the value 1 the text at that place must begin with the UnLock field holding 1. The guide
    // file must hold that same value as its single counter.
    const bool theme = at != std::string::npos && themes.compare(at, owned.size(), owned) == 0;
    const bool counted = guide.find("\"values\":[" + std::to_string(value) + "]") != std::string::npos;
    return theme && counted;
  }

  GlobalConnector* connector_ = nullptr;
};

TEST_F(ConnectorTest, LosingFocusOrClosingWritesEveryRecordAndGainingFocusNone) {
  ChangeRecords(1);
  App().SetFocus(true);
  Frames(1);
  EXPECT_FALSE(RecordsHold(1)) << "a resume saves nothing";

  // No frame runs before the check, so the files must be written inside the focus call itself.
  App().SetFocus(false);
  EXPECT_TRUE(RecordsHold(1)) << "written in the pause itself";
  EXPECT_TRUE(Logged("Focus Out, current time scale is [1]"));

  App().SetFocus(true);
  // A new value tells the write on closing from the one already made when focus was lost.
  ChangeRecords(2);
  App().Quit();
  EXPECT_TRUE(RecordsHold(2));
}

TEST_F(ConnectorTest, AFinishedPurchaseShowsItsBannerAndKeepsTheBundlesBooks) {
  // The bundle's product id depends on the experiment group, so the test follows whichever group
  // this run is in.
  const bool groupA = experiments::Exp5Manager::Instance().IsExpA();
  const std::string bundle = groupA ? "novice_bundle" : "pack_beginner";
  struct Case {
    bool succeeded;
    std::string product;
    bool bought;
  };
  const Case cases[] = {
      {false, bundle, false},
      {true, "remove_ads", false},
      {true, groupA ? "Novice_Bundle" : "Pack_Beginner", false},  // ids compare exactly
      {true, bundle, true},
  };
  engine::Node& popups = *UIManager::Instance().PopupCanvas;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product + (c.succeeded ? " bought" : " failed"));
    // Both flags are put back for each case, so that a result left by the previous purchase cannot
    // pass for this one.
    data::PlayerConfig::Set(data::Flag::StarterBundleBought, false);
    data::PlayerConfig::Run().CanNotShowReEnterPurchase = true;
    purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Raise(
        nullptr, purchasing::PurchaseEndEventArgs{.IsSucceed = c.succeeded, .ProductId = c.product});
    Frames(2);
    ASSERT_GE(popups.ChildCount(), 1u);
    // Banners of earlier cases may still be on the canvas, so the newest child is the one to look
    // at.
    EXPECT_EQ(popups.Children().back()->Name(), c.succeeded ? "PurchaseSuccess(Clone)" : "PurchaseFail(Clone)");
    EXPECT_EQ(data::PlayerConfig::Get(data::Flag::StarterBundleBought), c.bought);
    EXPECT_FALSE(data::PlayerConfig::Run().CanNotShowReEnterPurchase) << "cleared whatever the outcome";
  }
  RunFor(3);
  EXPECT_EQ(popups.ChildCount(), 0u) << "banners remove themselves";
}

TEST_F(ConnectorTest, InterstitialPacing) {
  EXPECT_TRUE(connector_->CanPlayInterPauseAD()) << "the first check of a run passes without any reset";
  connector_->OnResetInterAD();
  EXPECT_FALSE(connector_->CanPlayInterPauseAD()) << "the same clock tick as the reset";
  // The check needs the clock to be strictly later than the reset, and one millisecond is enough.
  Wall().Advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(connector_->CanPlayInterPauseAD());

  connector_->OnResetReEnterAD();
  // Exactly 60 seconds is still too early, and 61 seconds passes.
  Wall().Advance(std::chrono::seconds(60));
  EXPECT_FALSE(connector_->CanPlayReEnterInterstitialAD());
  Wall().Advance(std::chrono::seconds(1));
  EXPECT_TRUE(connector_->CanPlayReEnterInterstitialAD());
}

TEST_F(ConnectorTest, WaitToDoWaitsRealTimeEvenWhenTheGameStands) {
  int ran = 0;
  // At scale 0 game time stands still, so a wait counted in game time would not end. The action
  // must run between 0.25 and 0.35 seconds of real time.
  App().SetTimeScale(0);
  connector_->WaitToDo([&] { ++ran; }, 0.3f);
  RunFor(0.25f);
  EXPECT_EQ(ran, 0);
  RunFor(0.1f);
  EXPECT_EQ(ran, 1);
  connector_->WaitToDo({}, 0.1f);  // no action: nothing to run, nothing breaks
  RunFor(0.2f);
}

TEST_F(ConnectorTest, ALaterConnectorRemovesItselfAndTheFirstKeepsTheStorage) {
  // Remembers the first connector's storage, so the end can show that the second one neither
  // replaced it nor took it down when it was removed.
  data::LocalStorageUtil* storage = &connector_->LocalStorageUtil();
  engine::Ref<GlobalConnector> second = &engine::Node::Create("GlobalConnector").Add<GlobalConnector>();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(GlobalConnector::Instance(), connector_);
  EXPECT_EQ(data::LocalStorageUtil::Current(), storage);
}

}  // namespace
}  // namespace shell
