// Pictures of the shop's dialogs over the home backdrop, one a panel kind in both looks, for a person to look at
// (TANGLET_KEEP_SHOTS keeps them). Each must draw something more than the backdrop.
#include "support/pictures.h"

#include <functional>
#include <vector>

#include "board/tile_factory.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/views/views.h"
#include "engine/ui/button.h"
#include "kit/kit.h"
#include "purchasing/purchase_data.h"
#include "shell/daily_end_callback.h"
#include "shell/theme_factory.h"
#include "shop/event_chest.h"
#include "shop/lucky_wheel.h"
#include "shop/shop_dialogs.h"
#include "shop/shop_screen.h"
#include "shop_fixture.h"

namespace shop {
namespace {

using dialogs::ItemData;
using dialogs::ItemType;
using shell::PanelType;

// The daily bonus needs somebody to tell when it ends. Here its panels are only looked at and then
// popped, so there is nothing to do.
struct NoHome : shell::IDailyEndCallback {
  void EndToHome() override {}
};

class ShopPicturesTest : public testing::ShopTest {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps gtest from running the test body, so no pictures are taken
    // without the shipped art.
    ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
    // The game's own item views and counter columns in place of the fixture's stand-ins, in the app's order.
    dialogs::RegisterViews();
    shop::RegisterViews();
    board::TileCatalogue::Register();  // the picture sets' pictures
    shell::ThemeFactory::Register();   // and the themes'

    // Built once for all the pictures: Shot pops panels only, so the backdrop stays behind each of
    // them.
    engine::Node& back = kit::CanvasRoot("Backdrop", 0);
    back.Add<engine::Image>().SetSprite("backgrounds/home");
  }
  // Opens one panel, lets it settle, takes its picture and clears the stack again, so every
  // picture starts from the bare backdrop. `init` fills the panel as it is pushed; `after` acts on
  // it once it is open, for things that need a finished panel. The result is the size TakePicture
  // reports, which the test compares with kMore.
  uintmax_t Shot(PanelType kind, std::function<void(shell::BasePanel&)> init, const std::string& name,
                 std::function<void()> after = {}) {
    Panels().Push(kind, [init](shell::BasePanel& panel) {
      // Many panels need no data and are given an empty function. Calling an empty std::function
      // throws, hence the test here and the one for `after`.
      if (init) init(panel);
    });
    RunFor(1.5f);
    if (after) {
      after();
      // What `after` changed needs time of its own to show, be it a turning wheel or freshly made
      // rows.
      RunFor(1.5f);
    }
    const auto size = tanglet::testing::TakePicture(DataDir(), name);
    Panels().PopAll();
    // Gives the popped panel time to leave, so that it is not seen in the next picture.
    RunFor(1);
    return size;
  }
  // A member, so that it lives as long as the test and outlasts the daily bonus panels that are
  // given it.
  NoHome home;
};

TEST_F(ShopPicturesTest, EveryDialogDrawsInBothLooks) {
  // These lists are captured by reference in the calls below. That holds because Shot uses its
  // functions before it returns, while the lists live to the end of the test.
  std::vector<ItemData> one{{ItemType::Gold, 30}};
  std::vector<ItemData> two{{ItemType::Golds1, 60}, {ItemType::Change, 2}};
  std::vector<ItemData> three{{ItemType::Gold, 100}, {ItemType::Find, 2}, {ItemType::Shuffle, 1}};
  std::vector<ItemData> four{{ItemType::Gold, 150}, {ItemType::Change, 3}, {ItemType::Find, 3}, {ItemType::Shuffle, 3}};
  auto& pools = *engine::Assets::Instance().Load<RewardPoolFactorySO>(RewardPoolFactorySO::kAddress);
  const int32_t chestPools[] = {5, 5};
  // Drawn once and used for both looks, so the two chest pictures show the same rewards. The draw
  // itself may differ from run to run.
  const auto chest = pools.GetDiffRewardsByPoolDsExp5A(chestPools);
  constexpr uintmax_t kMore = 45000;  // more than the backdrop alone
  EXPECT_GT(
      Shot(
          PanelType::Reward, [&](auto& p) { dynamic_cast<RewardPanel&>(p).Init("daily_bonus", one); }, "shop_reward"),
      kMore);
  // The panel arrives as a plain BasePanel, and the cast finds its real class. One class serves
  // both looks here, and a template carrying another class would throw.
  EXPECT_GT(Shot(
                PanelType::RewardB, [&](auto& p) { dynamic_cast<RewardPanel&>(p).Init("daily_bonus", two); },
                "shop_reward_b"),
            kMore);
  EXPECT_GT(Shot(
                PanelType::NoAdReward, [&](auto& p) { dynamic_cast<NoAdRewardPanel&>(p).Init("mileStone", 3, one); },
                "shop_noad_reward"),
            kMore);
  EXPECT_GT(
      Shot(PanelType::Chest, [&](auto& p) { dynamic_cast<ChestPanel&>(p).Init({}, chest); }, "shop_chest"), kMore);
  EXPECT_GT(
      Shot(PanelType::ChestB, [&](auto& p) { dynamic_cast<ChestPanel&>(p).Init({}, chest); }, "shop_chest_b"), kMore);
  EXPECT_GT(Shot(
                PanelType::NoAdChest_MSBox, [&](auto& p) { dynamic_cast<NoAdChestPanel&>(p).Init(4, three); },
                "shop_milestone_chest"),
            kMore);
  // Gold and Shuffle appear twice on purpose: six entries have to give six pictures, even when
  // kinds repeat.
  std::vector<ItemData> six{{ItemType::Gold, 900}, {ItemType::Shuffle, 4}, {ItemType::Change, 4},
                            {ItemType::Find, 4},   {ItemType::Gold, 900},  {ItemType::Shuffle, 4}};
  EXPECT_GT(Shot(
                PanelType::NoAdChest_MSBox, [&](auto& p) { dynamic_cast<NoAdChestPanel&>(p).Init(80, six); },
                "shop_milestone_box_six"),
            kMore);
  EXPECT_GT(Shot(
                PanelType::NoAdChestPanel_MileStoneCupB,
                [&](auto& p) { dynamic_cast<NoAdChestPanel&>(p).Init(99, four); }, "shop_milestone_cup"),
            kMore);
  // Starts the daily bonus from a reset day, so both looks are taken in the same state.
  data::PlayerConfig::TryResetDays();
  EXPECT_GT(
      Shot(
          PanelType::DailyBonus, [&](auto& p) { dynamic_cast<DailyBonusDialog&>(p).Init(home); }, "shop_daily_bonus"),
      kMore);
  EXPECT_GT(Shot(
                PanelType::DailyBonusB, [&](auto& p) { dynamic_cast<DailyBonusDialog&>(p).Init(home); },
                "shop_daily_bonus_b"),
            kMore);
  EXPECT_GT(Shot(PanelType::FreeGold, {}, "shop_free_gold"), kMore);
  EXPECT_GT(Shot(PanelType::FreeGoldB, {}, "shop_free_gold_b"), kMore);
  EXPECT_GT(Shot(PanelType::HappyDraw, {}, "shop_wheel"), kMore);
  // The spin starts when the panel is in, and the picture is taken a second and a half later.
  EXPECT_GT(Shot(PanelType::HappyDrawB, {}, "shop_wheel_b", [this] { Top<HappyDrawPanel>()->OnSpinClick(); }), kMore);
  EXPECT_GT(Shot(PanelType::Shop, {}, "shop_store"), kMore);
  // The store tab's rows as a rebuild makes them (the store itself is out of reach here).
  const auto fillRows = [this](bool newLook) {
    // An ASSERT leaves only this lambda, not the test: after a failure here the picture is still
    // taken and the remaining dialogs follow.
    auto* shop = Top<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    // The store's rows belong in the scroll view, so it is switched on by hand and NoWifi is
    // switched off.
    shop->shopComponent.NoWifi->SetActive(false);
    shop->shopComponent.ScrollView->SetActive(true);
    for (ShopItemData& row : ShopCatalogue::ShopItemDatas()) {
      // TemplateOf takes the look the other way round, so the old look passes true and the new one
      // false. An empty address means that the row has no template in this look and is left out.
      const std::string address = ShopComponent::TemplateOf(row, !newLook, true);
      if (address.empty()) continue;
      engine::Node* node = engine::Assets::Instance().Instantiate(address, shop->shopComponent.ShopItemParent.Alive());
      ASSERT_NE(node, nullptr) << address;
      // A template may carry either of the two row classes, so each is looked for and the one that
      // is there gets the data.
      if (auto* single = node->Get<SingleShopItem>()) single->Init(row);
      if (auto* bundle = node->Get<PortfolioShopItem>()) bundle->Init(row);
    }
  };
  // The rows are filled in `after`, because the lambda takes the shop from the top of the stack
  // and the panel has to be there first.
  EXPECT_GT(Shot(PanelType::Shop, {}, "shop_store_rows", [&] { fillRows(false); }), kMore);
  EXPECT_GT(Shot(PanelType::ShopB, {}, "shop_store_rows_b", [&] { fillRows(true); }), kMore);
  // Switching the title toggle off brings up the coins side of the same panel.
  EXPECT_GT(Shot(PanelType::ShopB, {}, "shop_coins_b", [this] { Top<ShopPanel>()->TitleToggle->SetIsOn(false); }),
            kMore);
  EXPECT_GT(Shot(PanelType::StarterBundle, {}, "shop_starter_bundle"), kMore);
  EXPECT_GT(Shot(PanelType::StarterBundleB, {}, "shop_starter_bundle_b"), kMore);
  EXPECT_GT(Shot(PanelType::RemoveAds, {}, "shop_remove_ads"), kMore);
  EXPECT_GT(Shot(PanelType::RemoveAdsB, {}, "shop_remove_ads_b"), kMore);
  EXPECT_GT(Shot(
                PanelType::AdReward,
                [](auto& p) { dynamic_cast<dialogs::AdRewardDialog&>(p).Init(data::RewardType::Change, 3); },
                "shop_tool_offer"),
            kMore);
  EXPECT_GT(Shot(
                PanelType::AdRewardB,
                [](auto& p) { dynamic_cast<dialogs::AdRewardDialog&>(p).Init(data::RewardType::Shuffle, 3); },
                "shop_tool_offer_b"),
            kMore);
  std::vector<ItemData> stage{{ItemType::Gold, 40}, {ItemType::Find, 1}};
  EXPECT_GT(Shot(
                PanelType::ActivityChest_B,
                [&](auto& p) { dynamic_cast<ActivityChestPanel_B&>(p).Init({}, true, 2, stage); }, "shop_event_chest"),
            kMore);
  // The final stage draws its items at random inside the callback, so this picture may differ
  // between runs.
  EXPECT_GT(Shot(
                PanelType::ActivityChest_B,
                [&](auto& p) {
                  dynamic_cast<ActivityChestPanel_B&>(p).Init({}, false, RewardItem::kFinalStage,
                                                              RewardItem::GetFinalItem());
                },
                "shop_event_final_chest"),
            kMore);
  // The tile and the theme below share one panel kind, and the row's PurchaseType tells the dialog
  // which of them it sells. Both are pictured for that reason.
  purchasing::PurchaseData tile;
  tile.PurchaseType = purchasing::PurchaseType::Tile;
  tile.SpriteIndex = 32;
  tile.Cost = 3600;
  EXPECT_GT(
      Shot(
          PanelType::BuyThings, [&](auto& p) { dynamic_cast<BuyThingsDialog&>(p).Init({}, tile); }, "shop_buy_tile"),
      kMore);
  purchasing::PurchaseData theme;
  theme.PurchaseType = purchasing::PurchaseType::Theme;
  theme.SpriteIndex = 13;
  theme.Cost = 1600;
  EXPECT_GT(
      Shot(
          PanelType::BuyThings, [&](auto& p) { dynamic_cast<BuyThingsDialog&>(p).Init({}, theme); }, "shop_buy_theme"),
      kMore);
}

}  // namespace
}  // namespace shop
