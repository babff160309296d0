// The configuration asset: rows from their authoring lines, icon paths, and the shipped settings files.
#include "data/game_asset.h"

#include "data/data_fixture.h"
#include "experiments/experiment_switches.h"

namespace data {
namespace {

using dialogs::ItemData;
using dialogs::ItemType;

// A row is a price followed by pairs of type and amount. An unknown type drops its whole pair, so
// the 5 after "Bogus" goes too and "Find" is still read. A type with no amount, or an amount that
// is no number, throws.
TEST(AssetRows, GoldShopSkipsUnknownTypesAndAmountsAreStrict) {
  GoldShopDatas gold;
  const auto row = gold.Parse({"120", "Magic", "2", "Bogus", "5", "Find", "1"});
  EXPECT_EQ(row.Price, 120);
  EXPECT_EQ(row.Items, (std::vector<ItemData>{{ItemType::Magic, 2}, {ItemType::Find, 1}}));
  EXPECT_EQ(gold.Parse({"cheap", "3", "4"}).Price, 0);  // a lenient price; the type given by its number
  EXPECT_EQ(gold.Parse({"cheap", "3", "4"}).Items, (std::vector<ItemData>{{ItemType::Shuffle, 4}}));
  EXPECT_THROW(gold.Parse({"10", "Magic"}), std::invalid_argument);
  EXPECT_THROW(gold.Parse({"10", "Magic", "two"}), std::invalid_argument);
}

// The draw table is lenient in every cell: a bad type gives None, a bad amount or weight gives 0.
// The daily bonus is lenient only about the type and throws on a bad amount.
TEST(AssetRows, DrawAndDailyBonusReadTheirCells) {
  DrawDatas draw;
  const auto slot = draw.Parse({"Golds1", "50", "12"});
  EXPECT_EQ(slot.ItemData, (ItemData{ItemType::Golds1, 50}));
  EXPECT_EQ(slot.Weight, 12);
  const auto bad = draw.Parse({"Nothing", "x", ""});
  EXPECT_EQ(bad.ItemData, (ItemData{ItemType::None, 0}));
  EXPECT_EQ(bad.Weight, 0);
  DailyBoundsDatas daily;
  EXPECT_EQ(daily.Parse({"fragment3", "1"}), (ItemData{ItemType(17), 1}));
  EXPECT_EQ(daily.Parse({"Unknown", "4"}), (ItemData{ItemType::None, 4}));
  EXPECT_THROW(daily.Parse({"Gold", "many"}), std::invalid_argument);
}

// The first cell is a chapter's own number of levels. Final levels are running sums, 10 and 10 +
// 15 = 25, while targets are three times the chapter's own levels, 30 and 45. The second cell is
// optional, so the background list can be shorter than the chapter list.
TEST(AssetRows, ChaptersAddUpTheirLevels) {
  ChapterDatas chapters;
  chapters.OnGenerateData("10\n15,3\n");
  EXPECT_EQ(chapters.ChapterFinalLevels, (std::vector<int32_t>{10, 25}));
  EXPECT_EQ(chapters.ChapterTargetProgressList, (std::vector<int32_t>{30, 45}));
  EXPECT_EQ(chapters.RewardBackgroundList, (std::vector<int32_t>{3}));
  EXPECT_THROW(chapters.OnGenerateData("ten\n"), std::invalid_argument);
}

class IconPathTest : public testing::DataTest {};

// This needs the running application of its fixture, because the gold icon depends on an
// experiment group.
TEST_F(IconPathTest, IconPathsByItemKind) {
  const bool newGold = experiments::Exp35Manager::Instance().IsExpB();
  EXPECT_EQ(GameAsset::GetPath(ItemType::Gold), newGold ? "Item/NewGold" : "Item/Gold");
  // The folder depends on the item, so Next and Ice come from "Function" and the rest from "Item".
  // A value with no name uses its number, as in "Item/99".
  const std::pair<ItemType, const char*> cases[] = {
      {ItemType::Next, "Function/Next"}, {ItemType::Ice, "Function/Ice"}, {ItemType::Golds2, "Item/Golds2"},
      {ItemType(17), "Item/fragment3"},  {ItemType::None, "Item/None"},   {ItemType(99), "Item/99"},
  };
  for (const auto& [type, path] : cases) EXPECT_EQ(GameAsset::GetPath(type), path);
  EXPECT_EQ(GameAsset::GetPath(PopupType::ItemAmout), "Popup/ItemAmout");
}

class ShippedAssetTest : public testing::DataTest {};

// Register has to come before the load. The second load must return the same pointer, so whoever
// loads the address shares one object.
TEST_F(ShippedAssetTest, TheConfigurationAssetIsOneObjectWithItsTables) {
  GameAsset::Register();
  auto* asset = engine::Assets::Instance().Load<GameAsset>(GameAsset::kAddress);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset, engine::Assets::Instance().Load<GameAsset>(GameAsset::kAddress));
  EXPECT_FALSE(Logged("GameAsset", "missing"));
  const auto& chapters = asset->ChapterDatas;
  ASSERT_FALSE(chapters.ChapterFinalLevels.empty());
  EXPECT_TRUE(std::is_sorted(chapters.ChapterFinalLevels.begin(), chapters.ChapterFinalLevels.end()));
  for (int32_t background : chapters.RewardBackgroundList) {
    EXPECT_TRUE(background > 2 && background < 17 && background != 9 && background != 10) << background;
  }
  // The chapters are the chapter table's, which the world trip reads too: ten of them over the 300 levels, the
  // first six giving the backgrounds 3 to 8 in their order.
  EXPECT_EQ(chapters.ChapterFinalLevels, (std::vector<int32_t>{15, 35, 60, 90, 120, 155, 190, 225, 260, 300}));
  // Ten chapters give only six backgrounds, so an index into this list is not a chapter index.
  EXPECT_EQ(chapters.RewardBackgroundList, (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
  // One gold-shop row a tool, in the tools' order.
  for (const auto* shop : {&asset->GoldShopDatasA, &asset->GoldShopDatasB}) {
    // The size is asserted first because the loop indexes six rows. Row 0 must sell item type 1
    // and row 5 type 6.
    ASSERT_EQ(shop->DataList.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(shop->DataList[i].Items.at(0).itemType, ItemType(int(i) + 1));
  }
  EXPECT_EQ(asset->DailyBoundsDatasB.DataList.size(), 7u);
  ASSERT_FALSE(asset->DrawDatasB.DataList.empty());
  for (const auto& slot : asset->DrawDatasB.DataList) EXPECT_GT(slot.Weight, 0);
  EXPECT_GT(asset->MultilingualTextDatas.DataList.size(), 100u);
  // The outer size is asserted before element 0 is read.
  ASSERT_EQ(asset->TileDatasList.size(), 34u);     // picture sets 0 to 33
  EXPECT_EQ(asset->TileDatasList[0].size(), 21u);  // a level uses pictures 0 to 20
  ASSERT_FALSE(asset->LevelTemplateList.empty());
  // A template holds one tile type for each cell of its grid, so the list's length must equal rows
  // times columns.
  for (const auto& t : asset->LevelTemplateList) EXPECT_EQ(t.TileTypes().size(), size_t(t.Row * t.Column));
}

}  // namespace
}  // namespace data
