// The reward pools: the inclusive bound of a row, the neighbours of the pair and triple draws, the booster-use
// table of economies B and C, the distinct set and its failure, and the shipped pools' promises.
#include "shop/reward_pools.h"

#include <set>
#include <stdexcept>

#include "data/data_fixture.h"
#include "engine/scene/assets.h"

namespace shop {
namespace {

using dialogs::ItemActionType;

// Checks how reward rows are drawn, first from small tables made in memory and then from the
// shipped data. Row and Table give a test exact bounds and amounts, with each item looked up from
// its kind, while Shipped loads the registered asset. The row and neighbour choices take the draw
// as an argument, so they are checked against exact answers. The other draws choose for
// themselves, so they are repeated in loops and judged by what has to hold for each result.
RewardPoolData Row(int32_t pool, ItemActionType kind, int32_t min, int32_t max, float p) {
  return {pool, kind, min, max, p, RewardPoolDatas::ItemOf(kind)};
}

std::shared_ptr<RewardPoolDatas> Table(std::vector<RewardPoolData> rows) {
  auto table = std::make_shared<RewardPoolDatas>();
  table->DataList = std::move(rows);
  return table;
}

class RewardPoolsTest : public data::testing::DataTest {
 protected:
  RewardPoolFactorySO& Shipped() {
    // Registering comes first so that the load by address has something to find.
    RewardPoolFactorySO::Register();
    auto* factory = engine::Assets::Instance().Load<RewardPoolFactorySO>(RewardPoolFactorySO::kAddress);
    EXPECT_NE(factory, nullptr);
    return *factory;
  }
};

TEST_F(RewardPoolsTest, ARowTakesEveryDrawUpToItsBoundIncluded) {
  // The last number is a running bound, not a share: 0.3, 0.7 and 1 leave the rows 0.3, 0.4 and
  // 0.3 of the range.
  const std::vector<RewardPoolData> rows{Row(1, ItemActionType::Gold, 1, 1, 0.3f),
                                         Row(1, ItemActionType::Change, 1, 1, 0.7f),
                                         Row(1, ItemActionType::Find, 1, 1, 1.f)};
  struct Case {
    float r;
    std::optional<size_t> row;
  };
  for (const Case c : {Case{0.f, 0}, Case{0.3f, 0}, Case{0.31f, 1}, Case{0.7f, 1}, Case{1.f, 2}})
    EXPECT_EQ(RewardPoolFactorySO::RowFor(rows, c.r), c.row) << c.r;
  // Without the last row the highest bound is 0.7, so 0.9 lies past them all. The answer is no
  // row, not the nearest one.
  EXPECT_EQ(RewardPoolFactorySO::RowFor(std::span<const RewardPoolData>(rows).first(2), 0.9f), std::nullopt);
}

TEST_F(RewardPoolsTest, NeighboursGoBackBelowOneHalfAndForwardFromIt) {
  using V = std::vector<size_t>;
  // The arguments are the row count, the main row, the draw and how many neighbours. From row 0 of
  // 3, one step back wraps to row 2.
  EXPECT_EQ(RewardPoolFactorySO::NeighbourRows(3, 0, 0.2f, 1), V{2});
  EXPECT_EQ(RewardPoolFactorySO::NeighbourRows(3, 2, 0.5f, 1), V{0});
  // From row 1 of 4, 0.49 still goes back: first row 0, then past the start to row 3.
  EXPECT_EQ(RewardPoolFactorySO::NeighbourRows(4, 1, 0.49f, 2), (V{0, 3}));
  EXPECT_EQ(RewardPoolFactorySO::NeighbourRows(4, 3, 0.8f, 2), (V{0, 1}));
  EXPECT_EQ(RewardPoolFactorySO::NeighbourRows(2, 0, 0.9f, 2), (V{1, 0})) << "two rows: the second is the main";
}

TEST_F(RewardPoolsTest, DrawsGiveTheAmountRangeAndNeighboursOfOne) {
  // Gold has equal ends, so its amount is exact; Shuffle's 2 to 4 shows that both ends are
  // allowed.
  RewardPoolFactorySO factory(
      Table({Row(3, ItemActionType::Gold, 5, 5, 0.5f), Row(3, ItemActionType::Shuffle, 2, 4, 1.f)}));
  for (int i = 0; i < 50; ++i) {
    const auto reward = factory.GetRewardByPoolID(3);
    ASSERT_TRUE(reward);
    if (reward->Item->Type == ItemActionType::Gold) {
      EXPECT_EQ(reward->Amount, 5);
    } else {
      EXPECT_GE(reward->Amount, 2);
      EXPECT_LE(reward->Amount, 4);
    }
    // With only two rows the third reward comes round to the main row again. It still carries 1,
    // even where that row's own amount would be 5.
    const auto three = factory.GetRewardByPoolIdThree(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1].Amount, 1);
    EXPECT_EQ(three[2].Amount, 1);
  }
  EXPECT_FALSE(factory.GetRewardByPoolID(77));
  EXPECT_TRUE(factory.RewardPoolDataDictionary().contains(77)) << "an empty pool is cached too";
}

TEST_F(RewardPoolsTest, TheFewerBoostersUsedTheFewerRewardsTheChestHolds) {
  auto& factory = Shipped();
  struct Case {
    float u;
    size_t rewards;
  };
  // The upper bounds are included here too: 0.4 still gives two rewards, and 0.41 gives three.
  for (const Case c : {Case{0, 1}, Case{0.1f, 1}, Case{0.2f, 1}, Case{0.4f, 2}, Case{0.41f, 3}, Case{0.6f, 3},
                       Case{0.8f, 3}, Case{0.81f, 4}})
    EXPECT_EQ(factory.GetDiffRewardsForToolUse(c.u).size(), c.rewards) << c.u;
}

TEST_F(RewardPoolsTest, ADistinctSetNeverRepeatsAKindAndAPoolOfOneKindFailsToTheChestsSingleDraws) {
  auto& shipped = Shipped();
  // Naming pool 5 twice asks it for two rewards, which is where a repeated kind could appear.
  const int32_t chest[] = {5, 5};
  for (int i = 0; i < 30; ++i) {
    const auto set = shipped.GetDiffRewardsByPoolDsExp5A(chest);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_NE(set[0].Item->Type, set[1].Item->Type);
  }

  // One kind cannot fill two different places, so this request has to end in the error.
  RewardPoolFactorySO single(Table({Row(9, ItemActionType::Gold, 1, 3, 1.f)}));
  const int32_t twice[] = {9, 9};
  try {
    single.GetDiffRewardsByPoolDsExp5A(twice);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Reward Pool Error");
  }
  // The chest logs the error and still opens, with one draw from each pool.
  const auto rewards = single.GetChestRewards(twice);
  EXPECT_EQ(rewards.size(), 2u);
}

TEST_F(RewardPoolsTest, TheShippedPoolsCoverEveryDrawAndHoldWhatTheirCallersShow) {
  auto& factory = Shipped();
  const std::set<ItemActionType> chestKinds{ItemActionType::Gold, ItemActionType::Change, ItemActionType::Magic,
                                            ItemActionType::Shuffle, ItemActionType::Find};
  for (int32_t pool : {4, 5, 6, 7, 8, 10, 12, 13}) {
    const auto& rows = factory.Rows(pool);
    ASSERT_FALSE(rows.empty()) << pool;
    // A last bound of 1, taken inclusively, leaves no draw without a row.
    EXPECT_FLOAT_EQ(rows.back().Probability, 1.f) << pool;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_LE(rows[i].Min, rows[i].Max);
      EXPECT_GT(rows[i].Min, 0);
      // Bounds must not fall from row to row, because each row takes what lies above the bound
      // before it.
      if (i > 0) EXPECT_LE(rows[i - 1].Probability, rows[i].Probability) << pool;
      EXPECT_TRUE(chestKinds.contains(rows[i].Item->Type)) << pool;
      const bool coinsOnly = pool == 4 || pool == 7 || pool == 8 || pool == 10 || pool == 13;
      if (coinsOnly) EXPECT_EQ(rows[i].Item->Type, ItemActionType::Gold) << pool;
      if (pool == 6) EXPECT_NE(rows[i].Item->Type, ItemActionType::Gold);
    }
  }
  EXPECT_GE(factory.Rows(6).size(), 3u);
  // Kinds are collected in a set because several rows may share one, so counting rows would prove
  // too little.
  std::set<ItemActionType> five;
  for (const auto& row : factory.Rows(5)) five.insert(row.Item->Type);
  EXPECT_GE(five.size(), 3u) << "pool 5 holds several kinds";
}

}  // namespace
}  // namespace shop
