// The reward dialogs of the shop folder: the reward list panel and its milestone form, the level chests, the
// milestone chests, the event chest track, the daily bonus, the free coins and the theme and picture-set purchase.
// Each is a panel of the stack (shell/ui_manager.h) whose template is built in views/; openers push its PanelType
// and call Init from the push's begin callback. A claim pays once: every later tap of a claim button is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "shell/base_panel.h"
#include "shop/shop_screen.h"  // ShopPanel and the home screen's ShopView, which openers reach from here

namespace dialogs {
class GenericItem;
}
namespace engine {
class Button;
class Image;
class Label;
class Node;
class ParticleEmitter;
class SkeletonView;
}  // namespace engine
namespace purchasing {
struct PurchaseData;
enum class PurchaseType : int32_t;
}  // namespace purchasing
namespace shell {
class IDailyEndCallback;
class IntEventChannelSO;
}  // namespace shell

namespace shop {

class WatchAdButton;

// Pops the panel stack only while `panel` is its top: a claim or a purchase never closes another dialog.
bool PopSelf(shell::BasePanel& panel);

// ---- the reward list -------------------------------------------------------------------------------------------

// PanelType::Reward and RewardB: a short row of items, claimed plainly or doubled after a rewarded advertisement.
class RewardPanel : public shell::BasePanel {
 public:
  // One item view per reward ("Item/Generic") under itemParent; in bomb-removal group B a first Magic becomes
  // Change, in the caller's array too.
  virtual void Init(std::string_view scene, std::span<dialogs::ItemData> items);
  // "daily_claim" with the bonus day, then GetReward(false).
  virtual void OnGetClick();
  // The advertisement; only a reward doubles and claims, then "daily_claimdouble".
  void OnAdGetClick();
  // Claims (doubled when adDouble): every item flies to its counter, then the panel pops itself.
  virtual void GetReward(bool adDouble);
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  void OnExitEnd() override;
  // Picture and text scales: the maximum for a single item, 1 otherwise.
  std::pair<float, float> Scales(size_t count) const;
  bool Claimed() const { return claimed_; }

  float ImageMaxScale = 1;
  float TextMaxScale = 1;
  bool ShowAmount = true;
  engine::Ref<engine::Node> AdButtonObject;  // may be empty
  engine::Ref<engine::Node> LightingRing;
  engine::Ref<engine::Node> itemParent;
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  std::function<void()> OnClose;
  std::function<void()> OnClaim;  // run once as the claim starts, before anything is credited
  std::string Scene;

 protected:
  // Makes the views in order; each is appended once loaded, and all scale in when the last has come.
  engine::Task<> LoadViews(std::vector<dialogs::ItemData> items, float imageScale, float textScale, bool goldAtNine);
  // The claim's flights; the panel pops when the last has landed (at once without views).
  void Fly(bool adDouble);
  // True the first time only.
  bool TakeClaim();
  bool claimed_ = false;
};

// PanelType::NoAdReward: the milestone reward of one item, without the advertisement.
class NoAdRewardPanel : public RewardPanel {
 public:
  using RewardPanel::Init;
  void Init(std::string_view scene, int32_t id, std::span<dialogs::ItemData> items);
  void OnGetClick() override;
  // Raises the milestone item channel with the stage, then the flights.
  void GetReward(bool adDouble) override;
  void OnEnterEnd() override;

  engine::Ref<engine::Node> ClaimButton;
  shell::IntEventChannelSO* _mileStoneItemChannelSo = nullptr;
  int32_t _id = 0;
};

// ---- the level chest -------------------------------------------------------------------------------------------

// PanelType::Chest (ChestPanel) and ChestB (ChestPanelB): the chest opens on its animation's event, the rewards fly
// to their slots, and the claim (plain or doubled) flies them to their counters; then the chest pops itself and
// onClose runs when its exit has ended. An empty reward list claims and closes too.
class ChestPanel : public shell::BasePanel {
 public:
  void Init(std::function<void()> onClose, std::span<const dialogs::ItemStack> rewards);
  void Init(std::function<void()> onClose, std::span<const dialogs::ItemData> rewards);
  void OnGetClick();
  void OnAdGetClick();
  void GetReward(bool adDouble);
  void OnEnterBegin() override;
  void OnExitEnd() override;
  bool IsOpened() const { return isOpened_; }
  // The slot view i of n flies to: slot 2 of three for a single reward (variant A), else slot i.
  size_t SlotOf(size_t i, size_t n) const;

  engine::Ref<engine::SkeletonView> skeletonView;
  engine::Ref<engine::Node> itemParent;
  std::vector<engine::Ref<engine::Node>> bottomTransforms;
  std::vector<engine::Ref<engine::Node>> bottomTransformsFour;  // variant A only
  engine::Ref<engine::ParticleEmitter> openParticle;
  engine::Ref<engine::Node> AdReceiveObject;
  engine::Ref<engine::Node> ReceiveObject;  // the plain claim, shown once the chest has opened
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  std::function<void()> OnClose;
  // Run once as the claim starts, before the rewards fly: the opener counts the chest as spent from then.
  std::function<void()> OnClaim;
  bool variantB = false;

 protected:
  void OnDestroy() override;

 private:
  engine::Task<> LoadViews(std::vector<dialogs::ItemStack> rewards);
  void ShowOpenBox();
  void PopUpProps(size_t i);
  const std::vector<engine::Ref<engine::Node>>& Slots() const;
  bool isOpened_ = false;
  bool claimed_ = false;
  bool useFour_ = false;
  size_t expected_ = 0;
  engine::SubscriptionId opening_ = 0;
};

class ChestPanelB : public ChestPanel {
 public:
  ChestPanelB() { variantB = true; }
};

// ---- the milestone chests --------------------------------------------------------------------------------------

// PanelType::NoAdChest_MSBox (NoAdChestPanel) and NoAdChestPanel_MileStoneCupB (NoAdChestCupPanel): a stage of 2 to
// 6 items; the claim raises the milestone item channel with the stage (99 for the cup) before anything flies.
class NoAdChestPanel : public shell::BasePanel {
 public:
  void Init(int32_t id, std::span<const dialogs::ItemData> rewardItems);
  void OnGetClick();
  void GetReward(bool adDouble);
  void OnEnterBegin() override;
  void OnExitEnd() override;
  bool IsOpened() const { return isOpened_; }

  shell::IntEventChannelSO* _mileStoneItemChannelSo = nullptr;
  engine::Ref<engine::SkeletonView> skeletonView;
  engine::Ref<engine::Image> mMastImage;  // the cup's dimming mask
  float ImageMaxScale = 1;
  float TextMaxScale = 1;
  engine::Ref<engine::Node> itemParent;
  std::vector<std::vector<engine::Ref<engine::Node>>> RewardTransforms;  // layouts for 2, 3, 4, 5 and 6 items
  engine::Ref<engine::Node> light;
  std::vector<engine::Ref<engine::Node>> lightList;  // the cup: one glow a slot
  engine::Ref<engine::ParticleEmitter> openParticle;
  engine::Ref<engine::Node> FinalReceiveObject;
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  int32_t _id = 0;
  bool cup = false;

 protected:
  void OnDestroy() override;

 private:
  engine::Task<> LoadViews(std::vector<dialogs::ItemData> items);
  void ShowOpenBox();
  void PopUpProps(size_t i);
  engine::Task<> CupPopUps();
  size_t layout_ = 0;  // index into RewardTransforms, or npos
  bool hasLayout_ = false;
  bool isOpened_ = false;
  bool claimed_ = false;
  size_t mIndex = 0;
  engine::SubscriptionId opening_ = 0;
};

class NoAdChestCupPanel : public NoAdChestPanel {
 public:
  NoAdChestCupPanel() { cup = true; }
};

// ---- the daily bonus -------------------------------------------------------------------------------------------

// PanelType::DailyBonus (variant A) and DailyBonusB: the seven days; the claim closes the dialog and opens the
// reward panel with today's items. The day counts as collected as the reward panel's claim starts, so that a claim
// cut short by closing the game is never paid twice; the home screen goes on when the reward panel has closed.
class DailyBonusDialog : public shell::BasePanel {
 public:
  // Sends "daily_pv"; once the claimed reward closes, stores the day's flag and calls EndToHome once.
  void Init(shell::IDailyEndCallback& onEndCallback);
  void OnGetClick();
  // Variant B: closes with nothing granted or marked.
  void OnButtonClose();
  int32_t Today() const { return today_; }
  // The items of day index `today` (0 to 6) from the table's rows: one row, or every row from 6 on for day 7.
  static std::vector<dialogs::ItemData> RewardOf(std::span<const dialogs::ItemData> rows, int32_t today);

  struct Slot {
    engine::Ref<engine::Node> normal;  // the plain look
    engine::Ref<engine::Node> select;  // today
    engine::Ref<engine::Node> geted;   // the collected mark
    engine::Ref<engine::Label> day;    // "Day 1" and so on
    void Geted() const;
    void Select() const;
  };
  struct Cell {
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Label> count;
  };
  std::vector<Cell> itemList;
  std::vector<Slot> DailyList;
  std::vector<dialogs::ItemData> ItemDatas;
  bool variantB = false;

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  shell::IDailyEndCallback* endCallback_ = nullptr;
  int32_t today_ = 0;
  bool claimed_ = false;
};

class DailyBonusDialogB : public DailyBonusDialog {
 public:
  DailyBonusDialogB() { variantB = true; }
};

// ---- free coins and the theme purchase -------------------------------------------------------------------------

// PanelType::FreeGold and FreeGoldB: 100 coins a rewarded advertisement, a few times a day.
class FreeGoldDialog : public shell::BasePanel {
 public:
  void SetPvname(std::string from) { mPvfrom = std::move(from); }
  void OnWatchAdClick();
  void OnCloseClick();
  // The advertisement's reward: "coin_get", the claim counted, the coins fly, then the dialog pops itself.
  void AddGold();
  void OnEnterBegin() override;
  void OnExitBegin() override;

  std::string mPvfrom = "unknow";  // the page-view source, set by the opener's begin callback
  engine::Ref<engine::Label> AmountText;
  engine::Ref<engine::Label> DescText;
  std::shared_ptr<WatchAdButton> watchAdButton;
  engine::Ref<dialogs::GenericItem> GenericItem;  // made under coinParent when the dialog starts
  engine::Ref<engine::Node> coinParent;
  engine::Ref<engine::Node> CloseButton;
  engine::Ref<engine::Node> LightingRing;  // may be empty
  int32_t goldAmount = 100;
  bool variantB = false;

 protected:
  void OnStart() override;

 private:
  engine::Task<> MakeCoins();
  bool claimed_ = false;
};

// PanelType::BuyThings: unlocks a theme or picture set for coins or a rewarded advertisement.
class BuyThingsDialog : public shell::BasePanel {
 public:
  // onClose runs when the dialog has finished closing.
  void Init(std::function<void()> onClose, const purchasing::PurchaseData& row);
  void OnPurchaseClick();
  void OnAdClick();
  void OnCloseClick();
  // After a picture-set purchase: unlocked in the lock progression and the store, saved, and the refresh-list
  // channel raised with the id.
  void UpdateTileState(int32_t id);
  void OnExitEnd() override;
  // The coins the dialog takes for an index; nothing for an index it does not sell for coins.
  static std::optional<int32_t> CoinPrice(int32_t index);

  shell::IntEventChannelSO* RefreshListChannel = nullptr;
  engine::Ref<engine::Image> purchaseTheme;
  engine::Ref<engine::Image> purchaseTile;
  std::vector<engine::Ref<engine::Node>> tilePictures;  // a picture set's own pictures, inside purchaseTile
  engine::Ref<engine::Label> text;
  engine::Ref<engine::Label> TitleText;
  engine::Ref<engine::Label> DescText;
  engine::Ref<engine::Node> PurchaseBtn;
  engine::Ref<engine::Node> AdBtn;
  int32_t ProductNumber = 0;  // the row's ProductId, reported in analytics
  int32_t Index = 0;
  int32_t cost = 0;
  bool NeedAd = false;
  std::function<void()> OnClose;
  std::string purchaseType;

 private:
  engine::Task<> LoadPicture(std::string address);
  engine::Image* Slot();
  bool isTile_ = false;
  bool done_ = false;
};

}  // namespace shop
