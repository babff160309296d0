// The reward pools: rows of item and amount range with cumulative probabilities, grouped by pool id, and the draws
// of the victory coins and the level chest. The rows are authored in assets/settings/RewardPoolDatas.csv; the
// factory is the data asset "Data/RewardPoolFactory" that the level controller and the level-complete dialogs load.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/base_data.h"
#include "dialogs/item_data.h"

namespace shop {

struct RewardPoolData {
  int32_t RewardPoolID = 0;
  dialogs::ItemActionType RewardPoolItemType = dialogs::ItemActionType::Gold;
  int32_t Min = 0;
  int32_t Max = 0;        // inclusive
  float Probability = 0;  // cumulative: the upper end of the row's share of [0, 1]
  std::shared_ptr<const dialogs::ItemSO> Item;
};

// Authoring line: pool id, item kind by name (an ItemActionType), smallest and largest amount, cumulative
// probability. The rows of one pool stand in the order of their probabilities, the last at 1.
class RewardPoolDatas : public data::BaseData<RewardPoolData> {
 public:
  RewardPoolData Parse(const data::Cells& cells) override;
  // The one item asset of each kind, shared by every row of that kind.
  static std::shared_ptr<const dialogs::ItemSO> ItemOf(dialogs::ItemActionType type);
};

class RewardPoolFactorySO {
 public:
  static constexpr std::string_view kAddress = "Data/RewardPoolFactory";
  static constexpr std::string_view kFile = "settings/RewardPoolDatas.csv";
  // Registers the factory with engine::Assets, its table read from kFile on its first load.
  static void Register();

  explicit RewardPoolFactorySO(std::shared_ptr<const RewardPoolDatas> table = {});

  // One draw from the pool, or none.
  std::optional<dialogs::ItemStack> GetRewardByPoolID(int32_t id);
  // A main reward and one (Dable) or two (Three) neighbours of amount 1, taken before the main row when the draw
  // fell below 0.5, after it otherwise, cyclically.
  std::vector<dialogs::ItemStack> GetRewardByPoolIDDable(int32_t id);
  std::vector<dialogs::ItemStack> GetRewardByPoolIdThree(int32_t id);
  // One single draw per id, in order; none where a pool has no row that fits.
  std::vector<std::optional<dialogs::ItemStack>> GetRewardsByPoolIDs(std::span<const int32_t> ids);
  // Rewards of distinct kinds: in economy group A one draw per id; otherwise the ids are not used and the pools
  // follow the player's booster use. A kind still repeated after 20 draws throws "Reward Pool Error".
  std::vector<dialogs::ItemStack> GetDiffRewardsByPoolIDs(std::span<const int32_t> ids);
  std::vector<dialogs::ItemStack> GetDiffRewardsByPoolDsExp5A(std::span<const int32_t> ids);
  std::vector<dialogs::ItemStack> GetDiffRewardsByPoolIDsexp5Bc();
  // The groups B and C set for an average booster use `u`.
  std::vector<dialogs::ItemStack> GetDiffRewardsForToolUse(float u);

  // The level chest's rewards: the distinct set; when it fails, the error is logged and each pool of `ids` gives one
  // single draw instead, so the chest always opens with what it can show.
  std::vector<dialogs::ItemStack> GetChestRewards(std::span<const int32_t> ids);

  // The main row for a draw r: the first whose cumulative probability is at least r.
  static std::optional<size_t> RowFor(std::span<const RewardPoolData> rows, float r);
  // The `count` neighbours of main row b among n rows: before it when r < 0.5, after it otherwise, cyclically.
  static std::vector<size_t> NeighbourRows(size_t n, size_t b, float r, int count);

  // The rows of a pool in table order, cached at the first ask (also when empty).
  const std::vector<RewardPoolData>& Rows(int32_t id);
  const std::map<int32_t, std::vector<RewardPoolData>>& RewardPoolDataDictionary() const { return cache_; }

 private:
  struct Main {
    std::optional<dialogs::ItemStack> reward;
    size_t index = 0;  // the main row, 0 when none fitted
    float r = 0;
  };
  Main MainDraw(int32_t id);
  std::vector<dialogs::ItemStack> WithNeighbours(int32_t id, int count);

  std::shared_ptr<const RewardPoolDatas> table_;
  std::map<int32_t, std::vector<RewardPoolData>> cache_;
};

}  // namespace shop
