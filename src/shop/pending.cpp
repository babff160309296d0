// Temporary bodies until the shop's own are written.
#include "dialogs/small_dialogs.h"
#include "shop/reward_pools.h"
#include "shop/shop_catalogue.h"
#include "shop/shop_dialogs.h"

namespace shop {

// ShopItemData, ShopDatas
void ShopItemData::Check() {}
// The cells are ignored and a default item comes back, so a good row and a malformed one give the
// same result.
ShopItemData ShopDatas::Parse(const data::Cells&) { return {}; }

// RewardPoolDatas, RewardPoolFactorySO
RewardPoolData RewardPoolDatas::Parse(const data::Cells&) { return {}; }
// Answers nullopt for any pool id, so a caller has to test the optional before it reads a stack
// from it.
std::optional<dialogs::ItemStack> RewardPoolFactorySO::GetRewardByPoolID(int32_t) { return std::nullopt; }
// The list lookups return an empty vector whatever the id; a loop over the result runs zero times,
// and indexing its first element would be out of range.
std::vector<dialogs::ItemStack> RewardPoolFactorySO::GetRewardByPoolIDDable(int32_t) { return {}; }
std::vector<dialogs::ItemStack> RewardPoolFactorySO::GetRewardByPoolIdThree(int32_t) { return {}; }
// The span is neither read nor kept, so the ids need to live no longer than the call, and an empty
// span gives the same empty list.
std::vector<dialogs::ItemStack> RewardPoolFactorySO::GetDiffRewardsByPoolIDs(std::span<const int32_t>) { return {}; }

// BuyThingsDialog
void BuyThingsDialog::Init(std::function<void()>, const purchasing::PurchaseData&) {}
void BuyThingsDialog::UpdateTileState(int32_t) {}

// DailyBonusDialog, DailyBonusDialogB
void DailyBonusDialog::Init(shell::IDailyEndCallback&) {}
void DailyBonusDialogB::Init(shell::IDailyEndCallback&) {}

// ChestPanel, ChestPanelB
void ChestPanel::Init(std::function<void()>, std::span<const dialogs::ItemStack>) {}
void ChestPanelB::Init(std::function<void()>, std::span<const dialogs::ItemStack>) {}

// RewardPanel
void RewardPanel::Init(std::string_view, std::span<const dialogs::ItemData>) {}
void RewardPanel::OnGetClick() {}
void RewardPanel::GetReward(bool) {}
void RewardPanel::OnEnterBegin() {}
void RewardPanel::OnEnterEnd() {}
void RewardPanel::OnExitEnd() {}

}  // namespace shop

// AdRewardDialog (declared with the dialogs; the tool offer is the shop's)
void dialogs::AdRewardDialog::Init(data::RewardType, int32_t) {}
