// The star-rating tables: the row lookup by board size and skill class, the shipped resource, and the developer
// export that writes them back as the resource's text.
#include "play/star_level.h"

#include <gmock/gmock.h>

#include "data/data_fixture.h"
#include "engine/core/application.h"
#include "engine/io/env.h"

namespace play {
namespace {

// Both limits drop by one per class, so an expected value names its row and its class: a TwoStar
// of 198 on 30 blocks is 200 - 2, class 2.
StarLevelData Tables() {
  StarLevelData data;
  data.skillLevel = {20, 40, 60, 80, 100};
  for (int c = 0; c < 5; ++c)
    data.StarLevels.push_back(
        {{"5*6", 30, 200 - c, 100 - c}, {"5*8", 40, 300 - c, 200 - c}, {"6*8", 48, 400 - c, 300 - c}});
  return data;
}

TEST(StarLevelData, FindsTheRowOfABoardSize) {
  StarLevelData data = Tables();
  ASSERT_NE(data.GetStarLevel(0, 48), nullptr);
  EXPECT_EQ(data.GetStarLevel(0, 48)->ThreeStar, 300);
  EXPECT_EQ(data.GetStarLevel(2, 30)->TwoStar, 198);
  EXPECT_EQ(data.GetStarLevel(0, 84), nullptr);  // 7 x 12 is not in these tables
}

TEST(StarLevelData, AClassOutsideTheFiveIsTheFourth) {
  StarLevelData data = Tables();
  // 297 is 300 - 3, the 5*8 row at index 3. An index past the end and a negative one must both
  // land there instead of reading outside the list.
  EXPECT_EQ(data.GetStarLevel(7, 40)->TwoStar, 297);
  EXPECT_EQ(data.GetStarLevel(-1, 40)->TwoStar, 297);
}

class StarLevelJsonTest : public data::testing::DataTest {};

TEST_F(StarLevelJsonTest, TheShippedTablesRateEverySizeInFiveClasses) {
  // Data() is checked only after this read, and the assertions on it and on both sizes stop the
  // test before anything is dereferenced or indexed.
  StarLevelJson::ReadJsonFromFile();
  auto& data = StarLevelJson::Data();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->skillLevel.size(), 5u);
  ASSERT_EQ(data->StarLevels.size(), 5u);
  for (int32_t blocks : {30, 40, 48, 60, 70, 84})
    for (int32_t c = 0; c < 5; ++c) {
      const auto* row = data->GetStarLevel(c, blocks);
      ASSERT_NE(row, nullptr) << "class " << c << " blocks " << blocks;
      EXPECT_LT(row->ThreeStar, row->TwoStar) << "class " << c << " blocks " << blocks;
      // Equal limits in neighbouring classes pass; only a looser one fails. The row of class c - 1
      // was already found non-null on the previous turn of the loop.
      if (c > 0) EXPECT_LE(row->ThreeStar, data->GetStarLevel(c - 1, blocks)->ThreeStar);  // better players race faster
    }
}

TEST_F(StarLevelJsonTest, TheExportReadsBackAsTheSameTables) {
  // The export both returns its tables and leaves them as a file under the data directory, so the
  // parsed text can be compared with what was meant to be written.
  const StarLevelData written = StarLevelJson::WriteJsonData();
  const auto path = App().Options().dataDir / "Work" / "JsonStarLevel.json";
  auto text = App().Environment().Read(path);
  ASSERT_TRUE(text);
  auto read = StarLevelJson::FromJsonText(*text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Dataversion, 1);
  EXPECT_EQ(read->skillLevel, written.skillLevel);
  ASSERT_EQ(read->StarLevels.size(), 5u);
  EXPECT_EQ(read->StarLevels[4].size(), written.StarLevels[4].size());
  EXPECT_EQ(read->StarLevels[4][0].ThreeStar, written.StarLevels[4][0].ThreeStar);
  // Text cut off in mid-object must give an empty result, not half-filled tables.
  EXPECT_FALSE(StarLevelJson::FromJsonText("{\"StarLevels\": 3"));
}

}  // namespace
}  // namespace play
