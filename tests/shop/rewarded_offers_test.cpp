// Every rewarded-advertisement offer of the shop's dialogs in the real game, against the desktop's simulated ad
// networks: with ads filling, a player who taps the offer and watches the ad to its end gets the reward once; with
// nothing filling, the offer grants nothing, counts nothing and stays on screen to be used again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player_config.h"
#include "device/desktop/ad_plugin_standin.h"
#include "dialogs/generic_item.h"
#include "dialogs/small_dialogs.h"
#include "purchasing/purchase_data.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/event_chest.h"
#include "shop/lucky_wheel.h"
#include "shop/shop_dialogs.h"
#include "shop/shop_screen.h"
#include "support/harness/game_harness.h"

namespace shop {
namespace {

using data::Counter;
using data::PlayerConfig;
using dialogs::ItemType;
using shell::PanelType;

// Plays each advertisement offer through the whole game, by taps on what is visible, and compares
// the saved counters before and after. StartGame writes the simulated device's settings and a
// returning player's save before the game starts; Offers then goes through the dialogs one after
// another in that single run. Since coins and counts carry over from one offer to the next, each
// block reads its own starting values and empties the panel stack at its end. The same flag picks
// the ad networks' behaviour and the expected payment, so both tests share one script.
class RewardedOffersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The game is released before its data folder is deleted, so nothing is still running on those
    // files.
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A returning player on the home screen, on a device whose ad networks fill every request (or none).
  void StartGame(bool fill) {
    // The process id and the test's name keep runs side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_offers_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would bring its old counters along, so
    // it is cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The settings are on disk before the harness is built on this folder, so the ad networks can
    // start with them.
    std::ofstream(dir_ / "device.json") << (fill ? R"({"ads": {"fill": 1, "delay": 0.2}})" : R"({"ads": {"fill": 0}})");
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.adsFill = true;  // device.json above says how
    game_ = std::make_unique<harness::GameHarness>(options);
    // These values go into the save before Start, so that the game comes up as for a player who is
    // past the first opening.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                                     {"key_level", "12"},
                                     {"key_first_open", "1"},
                                     {"key_daily_bonus_is_geted", "1"}})
      game_->Set(key, value);
    game_->Start();
    // Waits for at most 600 frames, ten seconds at sixty a second, and stops as soon as the
    // loading scene is left.
    for (int frame = 0; frame < 10 * 60 && Loading(); ++frame) game_->Frames(1);
    ASSERT_FALSE(Loading());
    game_->Wait(3);                         // the first ads load meanwhile
    shell::UIManager::Instance().PopAll();  // the day's bonus, offered at start
    game_->Wait(1);
  }
  static bool Loading() {
    return shell::SceneController::Instance().CurrentScene == shell::SceneController::Scene::Loading;
  }

  // Pushes the panel, lets it settle for a second and a half and returns whatever is then on top
  // as a P. The answer is null when the stack is empty or another type of panel is on top, so
  // callers assert on it before going on.
  template <class P>
  P* Open(PanelType kind, std::function<void(P&)> init = {}) {
    shell::UIManager::Instance().Push(kind, [init](shell::BasePanel& panel) {
      // The setup runs inside the push, on the panel being opened, and is skipped when the panel
      // is not a P or no setup was given.
      if (auto* p = dynamic_cast<P*>(&panel); p && init) init(*p);
    });
    game_->Wait(1.5f);
    auto& panels = shell::UIManager::Instance();
    return panels.IsPanelStackNotEmpty() ? dynamic_cast<P*>(panels.Panel(panels.GetPeekType())) : nullptr;
  }
  // The pointer is only compared, never followed, so this can be asked about a dialog that has
  // already closed. A null panel is never on top.
  static bool OnTop(const shell::BasePanel* panel) {
    auto& panels = shell::UIManager::Instance();
    return panel && panels.IsPanelStackNotEmpty() && panels.Panel(panels.GetPeekType()) == panel;
  }

  // Taps the topmost visible text that starts with `prefix` ("Watch Ads (6/6)" by "Watch Ads").
  bool TapText(const std::string& prefix) {
    // Each match replaces the one before, so the last one listed is tapped. This relies on the
    // visible texts coming in order from back to front.
    std::optional<harness::Seen> found;
    for (const auto& seen : game_->Visible())
      if (seen.label && seen.text.rfind(prefix, 0) == 0) found = seen;
    if (!found) return false;
    game_->TapAt(found->rect.Center());
    return true;
  }
  // The text of the topmost visible label that starts with `prefix`; empty when none.
  std::string Shown(const std::string& prefix) {
    std::string text;
    for (const auto& seen : game_->Visible())
      if (seen.label && seen.text.rfind(prefix, 0) == 0) text = seen.text;
    return text;
  }
  // The watch button's words and the day's count of that offer, as a player reads them before any ad.
  static std::string Count(data::RewardType type) {
    // Builds the expected words from the saved values, so six ads left of six reads "Watch Ads
    // (6/6)". Comparing it with the label shows that screen and save agree.
    return "Watch Ads (" + std::to_string(PlayerConfig::GetAdTimes(type)) + "/" +
           std::to_string(PlayerConfig::GetAdMax(type)) + ")";
  }
  // The simulated ad, watched to its end and closed as a player would.
  void WatchAd() {
    const bool shown = game_->Until("SIMULATED AD", 8);
    if (!shown) {
      // When no ad appears, the texts then on screen go into the failure message, joined by bars,
      // to show where the game stood.
      std::string all;
      for (const auto& t : game_->Texts()) all += "|" + t;
      ADD_FAILURE() << all;
    }
    ASSERT_TRUE(shown) << "no ad was shown";
    // The extra half second puts the tap after the end of the countdown, since the ad has to be
    // watched to its end to count.
    game_->Wait(float(device::kAdCountdownSeconds) + 0.5f);
    ASSERT_TRUE(game_->Tap("Close"));
    game_->Wait(2);
  }
  // No ad: the request gives up after its wait, and the wait window says so over everything until the player
  // dismisses it.
  void NoAd() {
    // This has to outlast the request's own wait; any earlier, the window would not yet report the
    // failure.
    game_->Wait(6.5f);
    // A tenth of a second is enough here, as the long wait is already over and only the present
    // screen matters.
    EXPECT_FALSE(game_->Until("SIMULATED AD", 0.1f));
    auto* window = dialogs::AdLoadDialog::GetDlg();
    ASSERT_NE(window, nullptr) << "the home screen has its wait window";
    EXPECT_TRUE(window->ShowingFailure());
    ASSERT_TRUE(game_->TapReachable("OK"));
    game_->Wait(1);
    EXPECT_FALSE(window->Showing());
  }
  // Steps one frame at a time, sixty to a second, and asks before each step, so a condition that
  // already holds costs no frames. Eight seconds allow 480 frames.
  template <class F>
  bool WaitFor(F done, float seconds) {
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) game_->Frames(1);
    return done();
  }
  void Ad(bool fill) {
    if (fill) {
      WatchAd();
    } else {
      NoAd();
    }
  }
  static int32_t Coins() { return PlayerConfig::Count(Counter::Gold).Count(); }

  // Each offer, opened, tapped and watched (or not): what it should pay when the ad ran.
  void Offers(bool fill) {
    // As a factor of 1 or 0 it lets one expectation serve both runs: coins + 100 * paid means 100
    // more after an ad and no change without one.
    const int32_t paid = fill ? 1 : 0;
    {
      SCOPED_TRACE("free coins dialog");
      const int32_t coins = Coins();
      auto* dialog = Open<FreeGoldDialog>(PanelType::FreeGold);
      ASSERT_NE(dialog, nullptr);
      // Read before the tap, because a paid claim lowers the day's remaining count by one.
      const int32_t left = PlayerConfig::GetAdTimes(data::RewardType::FreeGold);
      EXPECT_EQ(Shown("Watch Ads"), Count(data::RewardType::FreeGold));
      ASSERT_TRUE(TapText("Watch Ads"));
      Ad(fill);
      game_->Wait(2);
      EXPECT_EQ(Coins(), coins + 100 * paid);
      EXPECT_EQ(PlayerConfig::GetAdTimes(data::RewardType::FreeGold), left - paid);
      EXPECT_EQ(OnTop(dialog), !fill) << "it closes after its coins have landed, and only then";
      // Without an ad the dialog is still open by design, so it is removed here before the next
      // offer is opened.
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    {
      SCOPED_TRACE("the shop's free-coins row");
      auto* shopPanel = Open<ShopPanel>(PanelType::Shop);
      ASSERT_NE(shopPanel, nullptr);
      game_->Wait(1);
      // The free claim comes before the coins are read below; otherwise its coins would be counted
      // as the advertisement's.
      if (game_->Tap("Free")) game_->Wait(4);  // the day's first claim needs no advertisement
      const int32_t coins = Coins();
      const int32_t left = PlayerConfig::GetAdTimes(data::RewardType::ShopFreeGold);
      EXPECT_EQ(Shown("Watch Ads"), Count(data::RewardType::ShopFreeGold));
      ASSERT_TRUE(TapText("Watch Ads"));
      Ad(fill);
      game_->Wait(2);
      EXPECT_EQ(Shown("Watch Ads"), Count(data::RewardType::ShopFreeGold)) << "the count follows a claim";
      EXPECT_EQ(Coins(), coins + 100 * paid);
      EXPECT_EQ(PlayerConfig::GetAdTimes(data::RewardType::ShopFreeGold), left - paid);
      EXPECT_TRUE(OnTop(shopPanel));
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    {
      SCOPED_TRACE("reward panel, doubled");
      const int32_t coins = Coins();
      std::vector<dialogs::ItemData> items{{ItemType::Gold, 40}};
      // The items are captured by reference, which works because they live until the end of this
      // block, well past the push.
      auto* panel = Open<RewardPanel>(PanelType::Reward, [&](RewardPanel& p) { p.Init("daily_bonus", items); });
      ASSERT_NE(panel, nullptr);
      ASSERT_TRUE(TapText("Claim ×2"));
      Ad(fill);
      game_->Wait(2);
      // Forty coins doubled make 80, and that is the whole payment: the plain 40 does not come on
      // top.
      EXPECT_EQ(Coins(), coins + 80 * paid);
      EXPECT_EQ(OnTop(panel), !fill);
      if (!fill) EXPECT_FALSE(panel->Claimed()) << "the plain claim is still there";
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    {
      SCOPED_TRACE("level chest, doubled");
      const int32_t coins = Coins();
      const int32_t find = PlayerConfig::Count(Counter::FUN_FIND).Count();
      // Two kinds show that doubling reaches the whole list: 30 coins become 60 and one Find
      // becomes two.
      std::vector<dialogs::ItemData> rewards{{ItemType::Gold, 30}, {ItemType::Find, 1}};
      auto* chest = Open<ChestPanel>(PanelType::Chest, [&](ChestPanel& c) { c.Init([] {}, rewards); });
      ASSERT_NE(chest, nullptr);
      game_->Wait(1);
      ASSERT_TRUE(TapText("Claim ×2"));
      Ad(fill);
      game_->Wait(2);
      EXPECT_EQ(Coins(), coins + 60 * paid);
      EXPECT_EQ(PlayerConfig::Count(Counter::FUN_FIND).Count(), find + 2 * paid);
      EXPECT_EQ(OnTop(chest), !fill);
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    {
      SCOPED_TRACE("event chest, doubled");
      const int32_t coins = Coins();
      std::vector<dialogs::ItemData> items{{ItemType::Gold, 25}};
      auto* chest = Open<ActivityChestPanel_B>(PanelType::ActivityChest_B,
                                               [&](ActivityChestPanel_B& c) { c.Init([] {}, true, 2, items); });
      ASSERT_NE(chest, nullptr);
      ASSERT_TRUE(TapText("Claim ×2"));
      Ad(fill);
      game_->Wait(2);
      EXPECT_EQ(Coins(), coins + 50 * paid);
      // The stage must remain unclaimed when no ad ran, or the player would lose the reward still
      // on offer.
      EXPECT_EQ(PlayerConfig::HaveRewardStage(2), fill) << "the stage counts with its reward only";
      EXPECT_EQ(OnTop(chest), !fill);
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    {
      SCOPED_TRACE("theme by advertisement");
      purchasing::PurchaseData theme;
      theme.PurchaseType = purchasing::PurchaseType::Theme;
      // The same number is looked up below among the player's backgrounds, to see whether the
      // theme was granted.
      theme.SpriteIndex = 11;
      theme.IsAdPurchase = 1;
      const int32_t coins = Coins();
      auto* dialog = Open<BuyThingsDialog>(PanelType::BuyThings, [&](BuyThingsDialog& d) { d.Init([] {}, theme); });
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(TapText("Watch Ads"));
      Ad(fill);
      EXPECT_EQ(PlayerConfig::HaveBackground(11), fill);
      EXPECT_EQ(Coins(), coins) << "no coins change hands";
      EXPECT_EQ(OnTop(dialog), !fill);
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    {
      SCOPED_TRACE("lucky wheel");
      auto* wheel = Open<HappyDrawPanel>(PanelType::HappyDraw);
      ASSERT_NE(wheel, nullptr);
      // The wheel's state is read from its buttons: at rest it offers the spin and no claim, and
      // after a win it offers the claim.
      const auto idle = [wheel] { return wheel->spinButton->ActiveSelf() && !wheel->claimButton->ActiveSelf(); };
      const auto won = [wheel] { return wheel->claimButton->ActiveSelf(); };
      // An advertisement is asked for only once the free spin is used, so that spin is played
      // through to its claim first.
      if (!HappyDrawPanel::NeedAd()) {  // the day's free spin first
        ASSERT_TRUE(game_->Tap("Spin"));
        ASSERT_TRUE(WaitFor(won, 8));
        ASSERT_TRUE(game_->Tap("Claim"));
        ASSERT_TRUE(WaitFor(idle, 6));
        game_->Wait(0.5f);
      }
      ASSERT_TRUE(HappyDrawPanel::NeedAd());
      ASSERT_TRUE(game_->Tap("Spin"));
      Ad(fill);
      if (fill) {
        ASSERT_TRUE(WaitFor(won, 8)) << "the paid spin turns and shows its reward";
        ASSERT_TRUE(wheel->ResultItem);
        // The wheel chooses the prize, so the counter to watch is found from the item it shows.
        auto* counter = dialogs::ItemExtension::GetConsumables(wheel->ResultItem->CurrentItemType());
        ASSERT_NE(counter, nullptr);
        // The count and the amount are both taken before the claim, while the result is still on
        // show and unpaid.
        const int32_t before = counter->Count();
        const int32_t amount = wheel->ResultItem->Amount();
        ASSERT_TRUE(game_->Tap("Claim"));
        ASSERT_TRUE(WaitFor(idle, 6));
        game_->Wait(1);
        EXPECT_EQ(counter->Count(), before + amount);
      } else {
        // With no ad the wheel must not have turned at all, so there is no result to claim.
        EXPECT_FALSE(wheel->ResultItem);
        EXPECT_TRUE(wheel->spinButton->ActiveSelf()) << "the spin button stays usable";
        EXPECT_TRUE(wheel->closeButton->ActiveSelf());
      }
      shell::UIManager::Instance().PopAll();
      game_->Wait(1);
    }
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(RewardedOffersTest, WithAdsFillingEachOfferPaysForTheWatchedAd) {
  // The flag is passed twice, once for the device and once for the expectations, and the two must
  // agree.
  StartGame(true);
  Offers(true);
}

TEST_F(RewardedOffersTest, WithoutAdsEachOfferGrantsNothingAndStaysOpen) {
  StartGame(false);
  Offers(false);
}

}  // namespace
}  // namespace shop
