// The game's purchase glue over the desktop store: a paid product is granted once and announced, a paid product
// without a catalogue row still ends with an event, prices reach both catalogues, and a restore ends in its
// verdict: found ad removal stays a success, an empty restore with a network ends as nothing to restore, and a
// store that cannot restore reports the failure. What a purchase gives is on disk before the store is told to
// confirm it. A purchase cut off by quitting is granted at the next start, and only once; one that the store has
// confirmed comes back only through a restore, without its coins.
#include "purchasing/iap_util.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "data/game_asset.h"
#include "data/player_config.h"
#include "dialogs/item_data.h"
#include "engine/io/settings_store.h"
#include "engine/scene/assets.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing_fixture.h"
#include "shop/consumables.h"
#include "shop/shop_catalogue.h"

namespace purchasing::testing {
namespace {

shop::ShopItemData Row(std::string id, shop::ViewKind kind, std::vector<dialogs::ItemData> items = {}) {
  shop::ShopItemData row;
  row.ProductId = std::move(id);
  row.SourceViewKind = row.CurrentViewKind = kind;
  row.Items = std::move(items);
  return row;
}

int32_t Gold() { return dialogs::ItemExtension::GetConsumables(dialogs::ItemType::Gold)->Count(); }

// What settings.json on disk holds under `key` (a process killed now would find it at its next start).
nlohmann::json OnDisk(engine::Application& app, const std::string& key) {
  const auto text = app.Environment().Read(app.Options().dataDir / "settings.json");
  const auto json = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
  return json.is_object() && json.contains(key) ? json[key] : nlohmann::json();
}

class IAPUtilTest : public PurchasingTest {
 protected:
  // The catalogues: group A's has the ad removal, the coins and free coins, but no row for the configured
  // "novice_bundle" unless `bundleRow` (a starter bundle sold with the ad removal); the other group's has only the
  // coins.
  void Catalogues() {
    auto& assets = engine::Assets::Instance();
    assets.RegisterData<shop::ShopDatas>(std::string(data::GameAsset::kShopDatasB), [bundle = bundleRow] {
      auto t = std::make_unique<shop::ShopDatas>();
      t->DataList = {Row("remove_ads", shop::ViewKind::AdRemove, {{dialogs::ItemType::Gold, 300}}),
                     Row("coins_1", shop::ViewKind::SingleShop, {{dialogs::ItemType::Gold, 600}}),
                     Row("free", shop::ViewKind::FreeGold)};
      if (bundle)
        t->DataList.push_back(Row("novice_bundle", shop::ViewKind::PortfolioShopWithAd,
                                  {{dialogs::ItemType::Gold, 1000}, {dialogs::ItemType::Change, 3}}));
      return t;
    });
    assets.RegisterData<shop::ShopDatas>(std::string(data::GameAsset::kShopDatasBNEw), [] {
      auto t = std::make_unique<shop::ShopDatas>();
      t->DataList = {Row("coins_1", shop::ViewKind::SingleShop)};
      return t;
    });
  }
  IAPUtil& Ready(std::optional<std::string> device = std::nullopt) {
    Catalogues();
    Start(std::move(device));
    auto& util = IAPUtil::Instance();
    util.OnPurchaseEndEvent.Add(life_, [this](const void*, const PurchaseEndEventArgs& e) {
      ends.push_back((e.IsSucceed ? "won " : "lost ") + e.ProductId + (e.ShopItemData ? " row" : ""));
    });
    util.Init();
    FramesUntil([&] { return util.IsInitialized(); });
    Frames(3);
    return util;
  }
  // Buys on the sheet; `pay` false closes it.
  void Buy(IAPUtil& util, std::string_view id, bool pay = true) {
    util.BuyProductID(id, "shop");
    Frames(5);
    ASSERT_TRUE(Sheet()) << id;
    Press(pay ? Sheet()->pay : Sheet()->close);
    Frames(10);
  }
  static int32_t State() { return IAPWaitingStateWrapper::IAPState().Value(); }

  std::vector<std::string> ends;
  bool bundleRow = false;
  engine::Lifetime life_;
};

TEST_F(IAPUtilTest, PricesReachBothCataloguesAndAPaidRowIsGrantedOnce) {
  auto& util = Ready();
  ASSERT_TRUE(util.ShopItemDatas()[1].ProductMetadata);
  EXPECT_EQ(util.ShopItemDatas()[1].ProductMetadata->LocalizedPriceString(), "$0.99");
  EXPECT_TRUE(util.ShopItemDatasB()[0].ProductMetadata) << "a product in both catalogues updates both";
  EXPECT_FALSE(util.ShopItemDatas()[2].ProductMetadata);
  EXPECT_THAT(IAPUtil::ExportProductId(), ::testing::ElementsAre("remove_ads", "coins_1"));

  Buy(util, "remove_ads");
  EXPECT_THAT(ends, ::testing::ElementsAre("won remove_ads row"));
  EXPECT_TRUE(data::PlayerConfig::AdRemoved());
  auto* module = K::Resolve<IPurchasing>();
  EXPECT_EQ(module->GetPurchasedCount("remove_ads"), 1);

  Buy(util, "coins_1", false);
  EXPECT_THAT(ends, ::testing::ElementsAre("won remove_ads row", "lost coins_1 row"));
  EXPECT_EQ(module->GetPurchasedCount("coins_1"), 0);
}

TEST_F(IAPUtilTest, APaidProductWithoutARowEndsWithTheFailureEvent) {
  auto& util = Ready();
  Buy(util, "novice_bundle");
  EXPECT_THAT(ends, ::testing::ElementsAre("lost novice_bundle"));
  EXPECT_EQ(K::Resolve<IPurchasing>()->GetPurchasedCount("novice_bundle"), 0) << "settled Failed: nothing was granted";
  EXPECT_FALSE(data::PlayerConfig::AdRemoved());
}

TEST_F(IAPUtilTest, ARestoreOfAdRemovalAndAnotherProductEndsAsASuccess) {
  auto& util = Ready();
  Buy(util, "remove_ads");
  Buy(util, "novice_bundle");  // paid without a row: never granted, so the store holds it after the ad removal
  data::PlayerConfig::SetAdRemoved(false);
  util.RestorePurchase();
  Frames(10);
  EXPECT_EQ(State(), int32_t(IAPUIStateEnum::Success));
  EXPECT_TRUE(data::PlayerConfig::AdRemoved());
}

// The game closed between the payment and the grant: the next start grants what was paid, once, and a grant whose
// confirmation did not reach the store is confirmed again without a second grant.
TEST_F(IAPUtilTest, APurchaseInterruptedByQuittingIsGrantedOnceAtTheNextStart) {
  const auto ledger = [this] {
    return nlohmann::json::parse(*App().Environment().Read(DataDir() / device::kStoreLedgerFile));
  };
  {
    auto& util = Ready();
    util.BuyProductID("coins_1", "shop");
    Frames(5);
    ASSERT_TRUE(Sheet());
    Sheet()->pay->OnClick.Raise();  // and the game is closed before the store's answer arrives
    engine::SettingsStore::Instance().Flush();
  }
  Relaunch();
  const int32_t before = Gold();
  Ready();
  Frames(5);
  EXPECT_THAT(ends, ::testing::ElementsAre("won coins_1 row"));
  EXPECT_EQ(Gold(), before + 600);
  EXPECT_EQ(K::Resolve<IPurchasing>()->GetPurchasedCount("coins_1"), 1);
  EXPECT_TRUE(ledger()["purchases"][0]["consumed"]);

  // As if the consumption had been lost on its way to the store.
  auto lost = ledger();
  lost["purchases"][0]["consumed"] = false;
  App().Environment().WriteAtomic(DataDir() / device::kStoreLedgerFile, lost.dump());
  engine::SettingsStore::Instance().Flush();
  Relaunch();
  ends.clear();
  Ready();
  Frames(5);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(Gold(), before + 600) << "granted once";
  EXPECT_EQ(K::Resolve<IPurchasing>()->GetPurchasedCount("coins_1"), 1);
  EXPECT_TRUE(ledger()["purchases"][0]["consumed"]) << "confirmed again, so it can be bought again";
}

// The ad removal paid for and never granted, which the start could not grant (the store was out of reach then):
// the player's restore grants it whole, its coins too, once.
TEST_F(IAPUtilTest, ARestoreGrantsWholeAnAdRemovalPaidButNeverGranted) {
  auto& util = Ready();
  const int32_t before = Gold();
  const nlohmann::json held = {{"purchases",
                                {{{"token", "t-1"},
                                  {"order_id", "o-1"},
                                  {"product_id", "remove_ads"},
                                  {"type", "inapp"},
                                  {"consumed", false},
                                  {"acknowledged", false}}}}};
  ASSERT_TRUE(App().Environment().WriteAtomic(DataDir() / device::kStoreLedgerFile, held.dump()));
  for (int i = 0; i < 2; ++i) {
    util.RestorePurchase();
    Frames(10);
    EXPECT_EQ(State(), int32_t(IAPUIStateEnum::Success));
    EXPECT_TRUE(data::PlayerConfig::AdRemoved());
    EXPECT_EQ(Gold(), before + 300) << "restore " << i;
  }
  EXPECT_THAT(ends, ::testing::ElementsAre("won remove_ads row"));
  EXPECT_EQ(Events("analytics", "restore_purchase_success").size(), 2u);
}

// A kill after the payment must not find the store's confirmation without the coins: when the store is told
// (just after the end event) the saves on disk hold the grant and its mark, and the screens only show it.
TEST_F(IAPUtilTest, APurchaseIsOnDiskBeforeTheStoreIsToldToConfirmIt) {
  auto& util = Ready();
  const int32_t before = Gold();
  nlohmann::json gold, mark, ledger;
  util.OnPurchaseEndEvent.Add(life_, [&](const void*, const PurchaseEndEventArgs& e) {
    if (!e.IsSucceed) return;
    gold = OnDisk(App(), "gold");
    mark = OnDisk(App(), "iap_granted_coins_1");
    ledger = nlohmann::json::parse(*App().Environment().Read(DataDir() / device::kStoreLedgerFile));
  });
  Buy(util, "coins_1");
  EXPECT_EQ(gold, before + 600);
  EXPECT_TRUE(mark.is_string());
  EXPECT_FALSE(ledger["purchases"][0]["consumed"]) << "the store had not yet been told";
  EXPECT_EQ(Gold(), before + 600) << "paid once, whoever shows it";
}

// A wiped install (only the store's ledger kept) is not paid again at its first start: the ad removal was
// confirmed, so it comes back only through the player's restore, and its coins never come twice. The starter bundle
// was sold with the ad removal: a restore gives that back too, and the bundle stays bought (it is sold once).
TEST_F(IAPUtilTest, AConfirmedPurchaseComesBackOnlyThroughARestoreAndWithoutItsCoins) {
  struct Case {
    std::string product;
    int32_t coins;
    bool bundle;
  } cases[] = {{"remove_ads", 300, false}, {"novice_bundle", 1000, true}};
  bundleRow = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    Relaunch();
    std::filesystem::remove(DataDir() / device::kStoreLedgerFile);
    std::filesystem::remove(DataDir() / (std::string(device::kStoreLedgerFile) + ".bak"));
    engine::SettingsStore::Instance().DeleteAll();
    auto& util = Ready();
    const int32_t before = Gold();
    Buy(util, c.product);
    ASSERT_EQ(Gold(), before + c.coins);
    engine::SettingsStore::Instance().Flush();
    Relaunch();
    engine::SettingsStore::Instance().DeleteAll();  // the saves are gone; the store's ledger stays
    ends.clear();
    auto& again = Ready();
    Frames(5);
    EXPECT_TRUE(ends.empty()) << "nothing granted at start";
    EXPECT_FALSE(data::PlayerConfig::AdRemoved());
    EXPECT_EQ(Gold(), 0);

    again.RestorePurchase();
    Frames(10);
    EXPECT_EQ(State(), int32_t(IAPUIStateEnum::Success));
    EXPECT_TRUE(data::PlayerConfig::AdRemoved());
    EXPECT_EQ(data::PlayerConfig::Get(data::Flag::StarterBundleBought), c.bundle);
    EXPECT_EQ(Gold(), 0) << "the restore gives the ad removal back, not its coins";
    EXPECT_TRUE(ends.empty()) << "nothing flies";
  }
}

// Nothing found is no failure; a store that cannot restore (unavailable, failing, unreachable) reports one. Without
// a network the waiting dialog keeps the screen for its own message.
TEST_F(IAPUtilTest, ARestoreEndsAsNothingToRestoreAndAFailingStoreReportsItsFailure) {
  struct Case {
    std::optional<std::string> device;
    IAPUIStateEnum state;
    size_t failures;
  } cases[] = {{std::nullopt, IAPUIStateEnum::Fail, 0},
               {R"({"store": {"available": false}})", IAPUIStateEnum::Fail, 1},
               {R"({"fail": ["store"]})", IAPUIStateEnum::Fail, 1},
               {R"({"reachable": false})", IAPUIStateEnum::Waiting, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.device.value_or("{}"));
    Relaunch();
    auto& util = Ready(c.device);
    const size_t before = Events("analytics", "restore_purchase_fail").size();
    util.RestorePurchase();
    Frames(10);
    EXPECT_EQ(State(), int32_t(c.state));
    EXPECT_EQ(Events("analytics", "restore_purchase_fail").size() - before, c.failures);
    EXPECT_TRUE(Events("analytics", "restore_purchase_success").empty());
  }
}

}  // namespace
}  // namespace purchasing::testing
