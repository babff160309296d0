// The catalogue's table assets and the older per-set assets: the kind table's authoring rows, a base table that
// makes no rows, entries from list rows, names by id, a set's shared sheet load and an effect table of level rows.
#include "board/tile_assets.h"

#include <gtest/gtest.h>

#include "data/data_fixture.h"

namespace board {
namespace {

TEST(TileTypeDataSo, KindsAreOredAndSeveralKindsTakeAConditionList) {
  TileTypeDataSo table;
  table.OnGenerateData("5,2,30,7\n32,16|4,3600|12,0\n9,x,y,z\n");
  ASSERT_EQ(table.DataList.size(), 3u);
  const TileTypeData& one = table.DataList[0];
  EXPECT_EQ(std::tuple(one.ID, one.Type, one.UnlockCondidion, one.Extra), std::tuple(5, 2, 30, 7));
  EXPECT_TRUE(one.UnlockCondidionList.empty());
  const TileTypeData& two = table.DataList[1];
  EXPECT_EQ(std::tuple(two.ID, two.Type, two.UnlockCondidion), std::tuple(32, 20, 0));
  EXPECT_EQ(two.UnlockCondidionList, (std::vector<int32_t>{3600, 12}));
  const TileTypeData& bad = table.DataList[2];  // cells that are no numbers give 0
  EXPECT_EQ(std::tuple(bad.ID, bad.Type, bad.UnlockCondidion, bad.Extra), std::tuple(9, 0, 0, 0));
  EXPECT_THROW(table.OnGenerateData("1,2,3\n"), std::invalid_argument);
}

TEST(TileBaseSo, ItsAuthoringReaderMakesNoRows) {
  TileBaseSo table;
  table.DataList.push_back(TileBase{3, "Fruit", 1, "Tile/Img3"});
  table.OnGenerateData("3,Fruit,1\n4,Sea,2\n");
  EXPECT_TRUE(table.DataList.empty());
}

TEST(TileAssets, EntriesFromListRowsAndNamesById) {
  TileSo list{{{7, "Garden", "Tile/Img7", 40, 2 | 4, 3}}};
  const Tile tile(list.tileDatas[0]);
  EXPECT_EQ(std::tuple(tile.ID, tile.Name, tile.Type, tile.UnlockCondidion, tile.DisplaySort, tile.TileSprite),
            std::tuple(7, "Garden", TileType::Normal | TileType::MileStone, 40, 3, "Tile/Img7"));

  TileNameSO names;
  names.key = {1, 2, 1, 3};
  names.value = {"Fruit", "Sea", "Other"};
  EXPECT_EQ(names.GetName(1), "Fruit");  // the first name of an id wins
  EXPECT_EQ(names.GetName(2), "Sea");
  EXPECT_EQ(names.GetName(3), std::nullopt);  // no name beside it
  names.value.push_back("Late");
  EXPECT_EQ(names.GetName(3), std::nullopt) << "the map is read once";
}

TEST(TileAssetDatas, ReadsLevelRowsAndKeepsNothing) {
  TileAssetDatas table;
  table.OnGenerateData("1,5*6,60,0,0,2,0,0,0,0,0,0,0\n");
  EXPECT_TRUE(table.DataList.empty());
  EXPECT_THROW(table.OnGenerateData("1,56,60\n"), std::invalid_argument);
}

class TileSOTest : public data::testing::DataTest {
 protected:
  void SetUp() override { TileCatalogue::Register(); }
};

TEST_F(TileSOTest, TheSheetLoadStartsOnceAndIsShared) {
  TileSO set;
  set.id = 0;
  set.tileImage = "Tile/Img0";
  auto first = set.LoadImgAsync();
  auto second = set.LoadImgAsync();
  Frames(2);
  ASSERT_TRUE(first.IsDone());
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(first.Result()->pictures.size(), 21u);
  EXPECT_EQ(engine::Assets::Instance().RefCount("Tile/Img0"), 1);
}

}  // namespace
}  // namespace board
