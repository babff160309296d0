// The reward pools: rows of item and amount range with cumulative probabilities, grouped by pool id, and the draws
// of the victory coins, the chests and the wheel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// The authoring reader makes default rows; the rows are edited in the asset.
class RewardPoolDatas : public data::BaseData<RewardPoolData> {
 public:
  RewardPoolData Parse(const data::Cells& cells) override;
};

class RewardPoolFactorySO {
 public:
  // One draw from the pool, or none.
  std::optional<dialogs::ItemStack> GetRewardByPoolID(int32_t id);
  // A main reward and one (Dable) or two (Three) neighbours.
  std::vector<dialogs::ItemStack> GetRewardByPoolIDDable(int32_t id);
  std::vector<dialogs::ItemStack> GetRewardByPoolIdThree(int32_t id);
  // Rewards of distinct kinds: in economy group A one draw per id; otherwise the ids are not used and the pools
  // follow the player's booster use. A kind still repeated after 20 draws throws "Reward Pool Error".
  std::vector<dialogs::ItemStack> GetDiffRewardsByPoolIDs(std::span<const int32_t> ids);
};

}  // namespace shop
