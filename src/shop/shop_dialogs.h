// The shop's dialogs and views that other folders open: the theme and picture-set purchase dialog, the daily bonus,
// the free coins, the level chest, the reward list panel and the home screen's shop view.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace dialogs {
class GenericItem;
}
namespace engine {
class Node;
}
namespace purchasing {
struct PurchaseData;
}
namespace shell {
class IDailyEndCallback;
}

namespace shop {

// PanelType::BuyThings: unlocks a theme or picture set for coins or a rewarded advertisement.
class BuyThingsDialog : public shell::BasePanel {
 public:
  // onClose runs when the dialog has finished closing.
  void Init(std::function<void()> onClose, const purchasing::PurchaseData& row);
  // After a picture-set purchase: unlocked in the lock progression and the store, saved, and the refresh-list
  // channel raised with the id.
  void UpdateTileState(int32_t id);
};

// PanelType::DailyBonus; DailyBonusDialogB is DailyBonusB.
class DailyBonusDialog : public shell::BasePanel {
 public:
  // Sends "daily_pv"; once the claimed reward closes, stores the day's flag and calls EndToHome once.
  void Init(shell::IDailyEndCallback& onEndCallback);
};

class DailyBonusDialogB : public shell::BasePanel {
 public:
  void Init(shell::IDailyEndCallback& onEndCallback);
};

// PanelType::FreeGold and FreeGoldB.
class FreeGoldDialog : public shell::BasePanel {
 public:
  std::string mPvfrom = "unknow";  // the page-view source, set by the opener's begin callback
};

// PanelType::Chest; ChestPanelB is ChestB.
class ChestPanel : public shell::BasePanel {
 public:
  // The rewards are claimed (or doubled by an advertisement) and fly to their counters; then the chest pops itself
  // and onClose runs when its exit has ended.
  void Init(std::function<void()> onClose, std::span<const dialogs::ItemStack> rewards);
  // Run when the player's claim starts (before the rewards fly): the opener counts the chest as spent from then.
  std::function<void()> OnClaim;
};

class ChestPanelB : public shell::BasePanel {
 public:
  void Init(std::function<void()> onClose, std::span<const dialogs::ItemStack> rewards);
  std::function<void()> OnClaim;  // as ChestPanel's
};

// The reward list panel (PanelType::Reward and RewardB).
class RewardPanel : public shell::BasePanel {
 public:
  // One item view per reward ("Item/Generic") under itemParent; in bomb-removal group B a first Magic becomes
  // Change.
  virtual void Init(std::string_view scene, std::span<const dialogs::ItemData> items);
  // "daily_claim" with the bonus day, then GetReward(false).
  virtual void OnGetClick();
  // Claims (doubled when adDouble), flies every item to its counter, then pops the panel.
  virtual void GetReward(bool adDouble);
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  void OnExitEnd() override;

  float ImageMaxScale = 1;
  float TextMaxScale = 1;
  bool ShowAmount = true;
  engine::Ref<engine::Node> AdButtonObject;  // may be empty
  engine::Ref<engine::Node> LightingRing;
  engine::Ref<engine::Node> itemParent;
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  std::function<void()> OnClose;
  std::string Scene;
};

// The home screen's shop view.
class ShopView : public shell::BaseView {};

}  // namespace shop
