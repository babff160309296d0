// The counters: the store follows every change and nothing else, refused and empty uses, no bound at 0, the limit
// that keeps sums in range, and the coins' totals earned and spent.
#include "shop/consumables.h"

#include <utility>
#include <vector>

#include "data/data_fixture.h"
#include "data/player_config.h"
#include "data/settings_access.h"

namespace shop {
namespace {

using data::Counter;
using data::PlayerConfig;
namespace settings = data::settings;

class ConsumablesTest : public data::testing::DataTest {};

TEST_F(ConsumablesTest, AnAbsentKeyIsStoredWithItsDefaultAndOnlyRealChangesReachTheObservers) {
  Consumables counter("test_counter", 7);
  EXPECT_EQ(counter.Count(), 7);
  EXPECT_EQ(settings::GetInt("test_counter", -1), 7) << "construction writes the default";

  std::vector<int32_t> seen;
  engine::Lifetime watching;
  counter.CountObservable().Subscribe(watching, [&](const int32_t& v) { seen.push_back(v); });
  settings::SetInt("test_counter", 99);  // a write behind its back shows whether the counter writes again
  counter.SetCount(7);
  counter.AddCount(0);
  EXPECT_EQ(settings::GetInt("test_counter", -1), 99) << "an equal value writes nothing";
  counter.AddCount(-5);
  counter.AddCount(-5);
  EXPECT_EQ(counter.Count(), -3) << "no lower bound";
  EXPECT_FALSE(counter.HasCount());
  EXPECT_EQ(settings::GetInt("test_counter", 0), -3);
  EXPECT_EQ(seen, (std::vector<int32_t>{7, 2, -3}));

  // A later run reads what was stored.
  Consumables again("test_counter", 7);
  EXPECT_EQ(again.Count(), -3);
}

TEST_F(ConsumablesTest, AUseBeyondTheCountIsRefusedSilentlyAndAnEmptyUseStillRunsTheHook) {
  Consumables counter("test_uses", 3);
  int hooks = 0;
  counter.OnUse = [&] { ++hooks; };
  struct Case {
    int32_t use;
    int32_t after;
    int hooks;
  };
  for (const Case c : {Case{4, 3, 0}, Case{0, 3, 1}, Case{3, 0, 2}, Case{1, 0, 2}}) {
    counter.UseCount(c.use);
    EXPECT_EQ(counter.Count(), c.after) << "use " << c.use;
    EXPECT_EQ(hooks, c.hooks) << "use " << c.use;
  }
}

TEST_F(ConsumablesTest, OnlyTheCoinsKeepTotalsOfWhatWasEarnedAndSpent) {
  auto& gold = PlayerConfig::Count(Counter::Gold);
  auto& added = PlayerConfig::Count(Counter::COIN_ADD_ACCUMULATE);
  auto& spent = PlayerConfig::Count(Counter::COIN_REDUCE_ACCUMULATE);
  gold.SetCount(100);
  const int32_t addedBefore = added.Count();
  gold.SetCount(70);
  EXPECT_EQ(spent.Count(), 30);
  EXPECT_TRUE(Logged("Consumables", "REDUCE: 30"));
  gold.AddCount(100);
  EXPECT_EQ(added.Count(), addedBefore + 100);
  EXPECT_TRUE(Logged("Consumables", "ADD: " + std::to_string(addedBefore + 100)));
  EXPECT_EQ(settings::GetInt("coin_reduce_accumulate", 0), 30);

  auto& change = PlayerConfig::Count(Counter::FUN_CHANGE);
  change.AddCount(50);
  change.UseCount(20);
  EXPECT_EQ(spent.Count(), 30) << "another counter never touches the totals";
  EXPECT_EQ(added.Count(), addedBefore + 100);
}

TEST_F(ConsumablesTest, CountsFromADamagedFileAndSumsStayWithinTheLimitSoNothingOverflows) {
  constexpr int32_t kLimit = Consumables::kLimit;
  settings::SetInt("test_high", INT32_MAX);
  settings::SetInt("test_low", INT32_MIN);
  Consumables high("test_high", 0);
  Consumables low("test_low", 0);
  EXPECT_EQ(high.Count(), kLimit);
  EXPECT_EQ(low.Count(), -kLimit);
  high.AddCount(INT32_MAX);
  low.AddCount(INT32_MIN);
  EXPECT_EQ(high.Count(), kLimit);
  EXPECT_EQ(low.Count(), -kLimit);
  low.UseCount(INT32_MAX);  // would go below 0: refused, and no overflow on the way
  EXPECT_EQ(low.Count(), -kLimit);
  high.UseCount(-INT32_MAX);
  EXPECT_EQ(high.Count(), kLimit);
  high.SetCount(INT32_MIN);
  EXPECT_EQ(high.Count(), -kLimit);
  EXPECT_EQ(settings::GetInt("test_high", 0), -kLimit);

  auto& gold = PlayerConfig::Count(Counter::Gold);
  gold.SetCount(-kLimit);
  gold.SetCount(kLimit);  // a change of twice the limit: the earned total stays in range
  EXPECT_GT(PlayerConfig::Count(Counter::COIN_ADD_ACCUMULATE).Count(), 0);

  // A level no play reaches reads as 0, and the next win counts from there.
  for (const auto [stored, read] : {std::pair{INT32_MAX, 0}, {INT32_MIN, 0}, {-1, 0}, {12345, 12345}}) {
    settings::SetInt("key_level", stored);
    EXPECT_EQ(PlayerConfig::GetLevel(), read) << stored;
    PlayerConfig::AddLevel();
    EXPECT_EQ(PlayerConfig::GetLevel(), read + 1) << stored;
  }
}

}  // namespace
}  // namespace shop
