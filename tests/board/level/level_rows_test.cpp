// The shipped level data as the game reads it: the level table asset patched by the layout and mechanism sets,
// the tables of the time tuner, the skill and bomb tables, the tool levels and the picture sets. No code checks
// these files at run time, so this is where a badly tuned regeneration shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/level_data.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "board/tile_data.h"
#include "board/tile_factory.h"
#include "data/data_fixture.h"
#include "data/game_asset.h"
#include "data/json_data.h"
#include "data/tables.h"
#include "engine/scene/assets.h"

namespace board {
namespace {

const std::set<std::pair<int32_t, int32_t>> kSix{{5, 6}, {5, 8}, {6, 8}, {6, 10}, {7, 10}, {7, 12}};
const std::set<std::pair<int32_t, int32_t>> kBombSizes{{5, 8}, {6, 10}, {7, 10}, {7, 12}};

class LevelRowsTest : public data::testing::DataTest {
 protected:
  void SetUp() override {
    data::GameAsset::Register();
    LevelDatas::Register();
    TileCatalogue::Register();
    rows_ = LevelManager::Instance().GetLevelDataList();
  }
  // The first level whose row carries a mechanism.
  int32_t First(auto has) const {
    for (const auto& r : rows_)
      if (has(r)) return r.Level;
    return -1;
  }
  std::span<const LevelData> rows_;
};

TEST_F(LevelRowsTest, RowsFollowTheSettledRules) {
  ASSERT_EQ(rows_.size(), 300u);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const LevelData& r = rows_[i];
    SCOPED_TRACE(::testing::Message() << "level " << i);
    EXPECT_EQ(r.Level, int32_t(i));
    const std::pair size{r.Column, r.Row};
    if (i == 0)
      EXPECT_EQ(size, std::pair(5, 5));
    else
      EXPECT_TRUE(kSix.count(size));
    EXPECT_EQ(r.Stone, 0);  // the builder places none, yet victory would wait for them
    EXPECT_EQ(r.Wood, 0);
    EXPECT_EQ(r.NeedTime(), i >= 5);
    if (r.LandmineCount > 0 || i > 100) EXPECT_TRUE(kBombSizes.count(size));
    EXPECT_LE(r.Rocket, 3);
    EXPECT_LE(r.MoveShift, 0);
    EXPECT_LE(r.IceCoverCount + r.SnowCoverCount, (r.Column * r.Row + 9) / 10);
    EXPECT_EQ(r.Repeat, 2);
  }
}

TEST_F(LevelRowsTest, MechanismsAndGuidesOpenOnTheirLevels) {
  EXPECT_EQ(First([](auto& r) { return r.Rocket > 0; }), 8);
  EXPECT_EQ(First([](auto& r) { return r.MoveWay > 0; }), 12);
  EXPECT_EQ(First([](auto& r) { return r.LandmineCount > 0; }), 16);
  EXPECT_EQ(First([](auto& r) { return r.RebirthCount > 0; }), 25);
  EXPECT_GT(rows_[21].LandmineCount, 0) << "the Magic guide defuses a bomb";

  // The guides read the mechanism set alone: it must agree with the rows it patched.
  for (const auto& r : rows_) {
    const auto* m = data::RemoteContainer::GetLevelMechanism(r.Level);
    ASSERT_NE(m, nullptr) << r.Level;
    EXPECT_EQ(m->rocket, r.Rocket);
    EXPECT_EQ(m->bomb, r.LandmineCount);
    EXPECT_EQ(m->regenerate, r.RebirthCount);
  }

  std::map<int32_t, int32_t> tools;
  for (const auto& row : data::CsvFunctionOpenMgr::Ins().GetAllModel()) tools[row.id] = row.threshold;
  const std::map<int32_t, int32_t> expected{{2, 21}, {3, 13}, {4, 7}, {5, 10}, {6, 11}, {7, 5}, {8, 30}};
  for (auto [id, level] : expected) EXPECT_EQ(tools[id], level) << "tool " << id;

  // One guide a level: the tools' guides (time, Find, Shuffle, Magic, Rocket, rating) and the first rockets,
  // bombs and regrowth.
  std::vector<int32_t> guides{tools[7], tools[4], tools[3], tools[2], tools[5], tools[8], 8, 16, 25};
  std::sort(guides.begin(), guides.end());
  EXPECT_EQ(std::adjacent_find(guides.begin(), guides.end()), guides.end());

  // Change unlocks after the second picture set: the level after the second set's unlock level.
  const auto* cat = engine::Assets::Instance().Load<TileCatalogue>(TileCatalogue::kAddress);
  ASSERT_NE(cat, nullptr);
  std::vector<TileLockRow> byLevels;
  for (const auto& row : cat->TileLockData)
    if (row.Has(1)) byLevels.push_back(row);
  std::sort(byLevels.begin(), byLevels.end(), [](auto& a, auto& b) { return a.Order < b.Order; });
  ASSERT_GE(byLevels.size(), 2u);
  EXPECT_EQ(tools[1], byLevels[0].UnlockCondition + byLevels[1].UnlockCondition + 1);
}

TEST_F(LevelRowsTest, LevelsPastTheListReplayRowsFiftyOn) {
  auto& manager = LevelManager::Instance();
  EXPECT_EQ(manager.RowOf(299), 299);
  EXPECT_EQ(manager.RowOf(300), 100);
  EXPECT_EQ(manager.RowOf(549), 99);
  const LevelData level = manager.CreateLevel(300);
  EXPECT_EQ(level.Level, 300);
  EXPECT_EQ(std::pair(level.Column, level.Row), std::pair(rows_[100].Column, rows_[100].Row));
  EXPECT_GT(level.Time, 0);
}

TEST_F(LevelRowsTest, TablesCoverEverySizeWithLimitsAPersonCanMeet) {
  // The tuner: the six layouts and "n*n", defaults inside their bounds; at least 1.5 s a tile by default and
  // 0.8 s a tile at the lowest bound.
  std::map<std::string, std::pair<int32_t, int32_t>> bounds;
  for (const auto& row : data::CsvGameTunerTimeLimitMgr::Ins().GetAllModel())
    bounds[row.layout] = {row.timeLimitMin, row.timeLimitMax};
  ASSERT_EQ(data::CsvGameTunerTimeLimitMgr::Ins().GetAllModel().back().layout, "n*n");
  for (auto [c, r] : kSix) {
    const std::string layout = data::CsvGameTunerTimeLimit::CountToLayout(c, r);
    ASSERT_TRUE(bounds.count(layout)) << layout;
    const int32_t limit = GameTunerUtil::Instance().GetDefaultTime(layout);
    EXPECT_GE(limit, 1.5 * c * r) << layout;
    EXPECT_GE(bounds[layout].first, 0.8 * c * r) << layout;
    EXPECT_LE(bounds[layout].first, limit);
    EXPECT_LE(limit, bounds[layout].second);
  }
  EXPECT_TRUE(bounds.count("n*n"));

  // Tables read by "first row at least the ability" ascend and reach 100, the top ability.
  auto ascendsTo100 = [](const auto& ids) {
    return std::is_sorted(ids.begin(), ids.end()) && !ids.empty() && ids.back() >= 100;
  };
  std::vector<int32_t> skill, bomb;
  for (const auto& row : data::RemoteContainer::GetSkilledTimes()) skill.push_back(row.skillid);
  for (const auto& row : data::CsvLayoutBombTimeMgr::Ins().GetAllModel()) {
    bomb.push_back(row.skillid);
    for (int32_t index : {1, 3, 4, 5}) EXPECT_GT(row.GetIndexValue(index), 0) << "a bomb clock of 0 explodes at once";
  }
  EXPECT_TRUE(ascendsTo100(skill));
  EXPECT_TRUE(ascendsTo100(bomb));
  for (auto [c, r] : kBombSizes) EXPECT_GT(LevelBuildLogic::GetLayoutBombTimePercent(c, r), 0.f);
}

TEST_F(LevelRowsTest, PictureSetsAreThirtyFourOfTwentyOnePictures) {
  TileFactory factory;
  const auto* effects = engine::Assets::Instance().Load<TileDatasList>(kTileDatasListAddress);
  ASSERT_NE(effects, nullptr);
  for (int32_t id = 0; id <= 33; ++id) {
    SCOPED_TRACE(::testing::Message() << "set " << id);
    const auto pictures = factory.LoadImg(id);
    EXPECT_EQ(pictures.size(), 21u);
    EXPECT_EQ(std::set(pictures.begin(), pictures.end()).size(), pictures.size());
    ASSERT_LT(size_t(id), effects->size());
    EXPECT_EQ((*effects)[size_t(id)].size(), 21u);
    EXPECT_NE(factory.GetTileName(id), "Error");
  }
  EXPECT_TRUE(HasFlag(factory.GetTileType(32), TileType::Purchase));
  EXPECT_TRUE(HasFlag(factory.GetTileType(33), TileType::Purchase));
}

}  // namespace
}  // namespace board
