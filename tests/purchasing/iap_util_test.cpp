// The game's purchase glue over the desktop store: a paid product is granted once and announced, a paid product
// without a catalogue row still ends with an event, prices reach both catalogues, and a restore ends in its
// verdict: found ad removal stays a success, and an empty restore with a network ends as nothing to restore.
#include "purchasing/iap_util.h"

#include <gmock/gmock.h>

#include "data/game_asset.h"
#include "data/player_config.h"
#include "engine/io/settings_store.h"
#include "engine/scene/assets.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing_fixture.h"
#include "shop/shop_catalogue.h"

namespace purchasing::testing {
namespace {

shop::ShopItemData Row(std::string id, shop::ViewKind kind) {
  shop::ShopItemData row;
  row.ProductId = std::move(id);
  row.SourceViewKind = row.CurrentViewKind = kind;
  return row;
}

class IAPUtilTest : public PurchasingTest {
 protected:
  // The catalogues: group A's has the ad removal, the coins and free coins, but no row for the configured
  // "bundle_ads"; the other group's has only the coins.
  void Catalogues() {
    auto& assets = engine::Assets::Instance();
    assets.RegisterData<shop::ShopDatas>(std::string(data::GameAsset::kShopDatasB), [] {
      auto t = std::make_unique<shop::ShopDatas>();
      t->DataList = {Row("remove_ads", shop::ViewKind::AdRemove), Row("coins_1", shop::ViewKind::SingleShop),
                     Row("free", shop::ViewKind::FreeGold)};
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
  Buy(util, "bundle_ads");
  EXPECT_THAT(ends, ::testing::ElementsAre("lost bundle_ads"));
  EXPECT_EQ(K::Resolve<IPurchasing>()->GetPurchasedCount("bundle_ads"), 0) << "settled Failed: nothing was granted";
  EXPECT_FALSE(data::PlayerConfig::AdRemoved());
}

TEST_F(IAPUtilTest, ARestoreOfAdRemovalAndAnotherProductEndsAsASuccess) {
  {
    auto& util = Ready();
    Buy(util, "remove_ads");
    Buy(util, "bundle_ads");
  }
  engine::SettingsStore::Instance().Flush();
  Relaunch();
  for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
    if (entry.path().filename() != device::kStoreLedgerFile) std::filesystem::remove_all(entry.path());
  auto& util = Ready();
  ASSERT_FALSE(data::PlayerConfig::AdRemoved());
  util.RestorePurchase();
  Frames(10);
  EXPECT_EQ(State(), int32_t(IAPUIStateEnum::Success));
  EXPECT_TRUE(data::PlayerConfig::AdRemoved());
}

TEST_F(IAPUtilTest, AnEmptyRestoreEndsAsNothingToRestoreWhileTheNetworkIsThere) {
  struct Case {
    std::optional<std::string> device;
    IAPUIStateEnum state;
  } cases[] = {{std::nullopt, IAPUIStateEnum::Fail},
               {R"({"store": {"available": false}})", IAPUIStateEnum::Fail},
               {R"({"reachable": false})", IAPUIStateEnum::Waiting}};
  for (auto& c : cases) {
    Relaunch();
    auto& util = Ready(c.device);
    util.RestorePurchase();
    Frames(10);
    EXPECT_EQ(State(), int32_t(c.state)) << c.device.value_or("{}");
  }
}

}  // namespace
}  // namespace purchasing::testing
