// The shop catalogue: what purchases make of a row's view kind, the authoring reader, the shipped catalogues'
// promises, and the fragment picker.
#include <nlohmann/json.hpp>
#include <set>

#include "data/data_fixture.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/io/env.h"
#include "shop/consumables.h"
#include "shop/fragments.h"
#include "shop/shop_catalogue.h"

namespace shop {
namespace {

using data::Flag;
using data::PlayerConfig;

// Checks the shop's rows from authored text to what the player sees, and the picker that chooses
// fragments to offer. Rows are read or registered first, then Check derives the current view kind
// from the source kind and the purchase flags. The shipped catalogues are compared with the
// store's product settings. The fragment tests set up ownership through the player's counters and
// then ask one shared picker, whose memory of earlier offers makes the order of calls matter.
class CatalogueTest : public data::testing::DataTest {};

TEST_F(CatalogueTest, PurchasesHideTheBundleAndTakeTheAdvertisementsOutOfOffers) {
  struct Case {
    std::string product;
    ViewKind source;
    bool bundleBought;
    bool adsRemoved;
    ViewKind after;
  };
  // Each flag affects only the rows it concerns: the bundle flag hides both bundle products and
  // leaves the coins alone, and it wins over the removal of adverts, which would otherwise only
  // swap the view kind.
  const Case cases[] = {
      {"remove_ads", ViewKind::AdRemove, false, false, ViewKind::AdRemove},
      {"remove_ads", ViewKind::AdRemove, false, true, ViewKind::Hide},
      {"tools", ViewKind::PortfolioShopWithAd, false, true, ViewKind::PortfolioShop},
      {"novice_bundle", ViewKind::PortfolioShopWithAd, true, true, ViewKind::Hide},
      {"pack_beginner", ViewKind::SingleShop, true, false, ViewKind::Hide},
      {"coins", ViewKind::SingleShop, true, true, ViewKind::SingleShop},
  };
  for (const Case& c : cases) {
    // Both flags are written on every turn, so no case inherits a purchase from the one before.
    PlayerConfig::Set(Flag::StarterBundleBought, c.bundleBought);
    PlayerConfig::Set(Flag::AdRemoved, c.adsRemoved);
    ShopItemData row;
    row.ProductId = c.product;
    // Check works from the source kind, so the row keeps what it was authored as while its current
    // kind changes.
    row.SourceViewKind = row.CurrentViewKind = c.source;
    row.Check();
    EXPECT_EQ(row.CurrentViewKind, c.after) << c.product << " " << ViewKindName(c.source);
    EXPECT_EQ(row.IsIncludeRemoveAds(), c.after == ViewKind::AdRemove || c.after == ViewKind::PortfolioShopWithAd);
  }
}

TEST_F(CatalogueTest, AnAuthoredLineSkipsPairsThatNameNoItemAndRefusesABadAmount) {
  ShopDatas table;
  // After the seven fixed fields come pairs of item and amount. Gold,500 is kept, while Nothing,4
  // is dropped without losing the row.
  table.OnGenerateData("# comment\ncoins,Consumable,0.99,Pile,True,3,SingleShop,Gold,500,Nothing,4\n");
  ASSERT_EQ(table.DataList.size(), 1u);
  const ShopItemData& row = table.DataList[0];
  EXPECT_EQ(row.ProductId, "coins");
  EXPECT_FLOAT_EQ(row.Cost, 0.99f);
  EXPECT_TRUE(row.Discount);
  EXPECT_EQ(row.SpriteIndex, 3);
  EXPECT_EQ(row.CurrentViewKind, ViewKind::SingleShop);
  ASSERT_EQ(row.Items.size(), 1u);
  EXPECT_EQ(row.Items[0], (dialogs::ItemData{dialogs::ItemType::Gold, 500}));
  // An unknown item name is tolerated, but an amount that is not a number throws.
  EXPECT_THROW(table.OnGenerateData("coins,Consumable,1,Pile,False,0,SingleShop,Gold,many\n"), std::invalid_argument);
}

TEST_F(CatalogueTest, EachShippedCatalogueHasItsBundleFirstWithCoinsAdRemovalAndFreeCoins) {
  ShopCatalogue::Register();
  // The products that the store is told of: a row of another id could never be bought.
  auto& app = engine::Application::Current();
  const auto setting = app.Environment().Read(app.Options().assetDir / "settings/framework/PurchasingSetting.json");
  ASSERT_TRUE(setting);
  std::set<std::string> sold;
  const auto products = nlohmann::json::parse(*setting);
  for (const auto& product : products["ProductList"])
    sold.insert(product["ProductDefinition"]["id"].get<std::string>());
  struct Case {
    std::span<ShopItemData> rows;
    std::string_view bundle;
  };
  for (const Case& c :
       {Case{ShopCatalogue::ShopItemDatas(), kNoviceBundle}, Case{ShopCatalogue::ShopItemDatasB(), kPackBeginner}}) {
    ASSERT_FALSE(c.rows.empty());
    std::set<std::string> ids;
    int freeRows = 0;
    bool bundle = false, removeAds = false;
    for (const ShopItemData& row : c.rows) {
      EXPECT_TRUE(ids.insert(row.ProductId).second) << "a product once: " << row.ProductId;
      // The free row is not bought, so it needs no entry among the store's products.
      if (row.SourceViewKind != ViewKind::FreeGold) EXPECT_TRUE(sold.contains(row.ProductId)) << row.ProductId;
      // Stops the test here if a row is empty, because the checks below read Items[0].
      ASSERT_FALSE(row.Items.empty()) << row.ProductId;
      if (row.SourceViewKind == ViewKind::FreeGold) ++freeRows;
      if (row.ProductId == c.bundle) {
        bundle = true;
        EXPECT_TRUE(dialogs::ItemExtension::IsGold(row.Items[0].itemType)) << "coins first";
        EXPECT_GE(row.Items.size(), 2u);
      }
      if (row.ProductId == kRemoveAds) removeAds = row.SourceViewKind == ViewKind::AdRemove;
      // These kinds need a first item that is backed by a counter.
      if (row.SourceViewKind == ViewKind::SingleShop || row.SourceViewKind == ViewKind::AdRemove)
        EXPECT_TRUE(dialogs::ItemExtension::GetConsumables(row.Items[0].itemType)) << row.ProductId;
    }
    EXPECT_TRUE(bundle) << c.bundle;
    EXPECT_TRUE(removeAds);
    EXPECT_EQ(freeRows, 1);
  }
}

class FragmentTest : public data::testing::DataTest {
 protected:
  // The list names the fragments to leave at 0; all others get a count of 1. Own({}) therefore
  // means that everything is owned.
  void Own(std::initializer_list<int> missing) {
    for (int i = 0; i < DetectNewFragment::kCount; ++i)
      PlayerConfig::FRAG_LIST()[size_t(i)]->SetCount(std::count(missing.begin(), missing.end(), i) ? 0 : 1);
  }
  DetectNewFragment& picker = DetectNewFragment::Instance();
};

TEST_F(FragmentTest, PicksFavourWhatIsMissing) {
  Own({12});
  // Repeated, so that a lucky draw cannot pass for the rule: the one missing fragment comes first,
  // and the other two are owned ones.
  for (int i = 0; i < 20; ++i) {
    const auto picks = picker.DetectNew(5);
    ASSERT_TRUE(picks);
    ASSERT_EQ(picks->size(), 3u);
    EXPECT_EQ((*picks)[0], 12);
    EXPECT_NE((*picks)[1], 12);
    EXPECT_NE((*picks)[2], 12);
  }
  for (auto* fragment : PlayerConfig::FRAG_LIST()) fragment->SetCount(0);
  const auto none = picker.DetectNew(5);
  ASSERT_TRUE(none);
  ASSERT_EQ(none->size(), 2u) << "no owned fragment for a third";
  // With nothing owned, both picks come from the missing fragments and must differ.
  EXPECT_NE((*none)[0], (*none)[1]);
  // An argument of 3 gives no picks at all, unlike the 4 and 5 used elsewhere.
  EXPECT_FALSE(picker.DetectNew(3));
}

TEST_F(FragmentTest, WithEveryFragmentOwnedThePicksComeFromTheOwned) {
  Own({});
  const auto picks = picker.DetectNew(4);  // no final-reward flag: once an endless loop
  ASSERT_TRUE(picks);
  EXPECT_EQ(picks->size(), 2u);
}

TEST_F(FragmentTest, ThreeOffersThatBringNothingNewForceTheFirstMissingFragment) {
  Own({5, 9});
  EXPECT_EQ(picker.DetectNew(0, 1, 2), -1);  // new fragments offered
  // The first offer brought 0, 1 and 2. This one and the two after it only repeat them, whatever
  // the order or duplicates, and the third repeat returns 5, the lower of the missing 5 and 9.
  EXPECT_EQ(picker.DetectNew(0, 1, 2), -1);
  EXPECT_EQ(picker.DetectNew(1, 2, 0), -1);
  EXPECT_EQ(picker.DetectNew(2, 2, 1), 5);
  EXPECT_EQ(picker.DetectNew(0, 1, 2), -1) << "the bookkeeping starts afresh";
}

}  // namespace
}  // namespace shop
