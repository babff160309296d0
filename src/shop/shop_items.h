// The shop's offer views: single offers and bundles of the store tab, the coins tab's boosters, the free-coins row,
// and the two buttons they share: the store purchase button (IAPButton) and the rewarded-advertisement button with
// its daily count (WatchAdButton). A store purchase is granted by the views of its row that are on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/game_asset.h"
#include "dialogs/item_data.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace data {
enum class RewardType : int32_t;
}
namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine
namespace purchasing {
struct PurchaseEndEventArgs;
}

namespace shop {

struct ShopItemData;

// An offer view that plays the grant of a purchase; the shop cannot close, nor the home screen switch views, while
// any is busy (GameInstance's Shop.IsPlayingCount).
class IShopItem {
 public:
  virtual ~IShopItem() = default;
  virtual bool IsPlaying() const = 0;
  virtual void SetIsPlaying(bool playing) = 0;
};

// The busy flag of a store view: a change moves the shared count by one; the view's teardown gives its share back.
class BusyFlag {
 public:
  ~BusyFlag();
  bool Get() const { return playing_; }
  void Set(bool playing);

 private:
  bool playing_ = false;
};

// A label that shows a figure of its own (a price): the translation that the kit bound to its template text would
// put that text back over it, so the binding goes.
void Untranslated(engine::Label& label);

// The store purchase button of an offer: its price from the store, and a buy action for its product.
class IAPButton {
 public:
  // The catalogue row of ProductId in the player's economy ("novice_bundle" becomes "pack_beginner" outside
  // group A); a warning and no action when there is none.
  void Init();
  // Binds the button to `row` (once: each call adds a click action).
  void Init(ShopItemData& row);
  // Puts the row's store price on the label, or the translated "Loading" while the store has not answered; true
  // once the price shows. A label that already shows the right words is left alone.
  bool ShowPrice();
  // The store may answer after the view has opened: its price replaces "Loading" as soon as it is known. Started
  // by the view that holds the button, and ends with it.
  engine::Task<> ShowPriceOnceKnown();

  engine::Ref<engine::Button> BuyButton;
  std::string ProductId;
  engine::Ref<engine::Label> CostText;  // may be empty
  ShopItemData* Data = nullptr;
};

// The purchase button's twin with a plain label: it always looks its product up in economy A's catalogue.
class IAPButtonB : public IAPButton {
 public:
  void Init();
};

// The rewarded-advertisement button of an offer with its "(left/max)" count, or its twin when none is left today.
class WatchAdButton {
 public:
  void Init(data::RewardType type);
  // The daily reset, then the button that fits and both count texts.
  void Check();
  void SetActive(bool active);
  bool HasAdTimes() const;
  int32_t AdTimes() const;
  int32_t AdMax() const;

  engine::Ref<engine::Button> WatchButton;
  engine::Ref<engine::Button> NothingButton;
  std::string MultilingualString = "Watch Ads";
  engine::Ref<engine::Label> AdtimesTextNormal;
  engine::Ref<engine::Label> AdtimesTextNothing;
  data::RewardType CurrentRewardType{};
};

// A single offer of the store tab: a coin pack, a booster pack or the removal of advertisements.
class SingleShopItem : public engine::Component, public IShopItem {
 public:
  virtual void Init(ShopItemData& row);
  bool IsPlaying() const override { return busy_.Get(); }
  void SetIsPlaying(bool playing) override { busy_.Set(playing); }
  // The purchase-end listener, while the view is enabled.
  virtual void GiveItem(const purchasing::PurchaseEndEventArgs& e);
  // The amount flies from itemParent to the coin column as small copies, added on arrival; busy meanwhile.
  // `credit` Already: the amount is in the counter (a purchase), and the flight only shows it.
  void GetItem(int32_t amount, dialogs::ItemType itemType, engine::Node& itemParent,
               dialogs::Credit credit = dialogs::Credit::OnGrant);

  engine::Ref<engine::Image> ShowImage;
  engine::Ref<engine::Label> AmountText;
  IAPButton iapButton;
  bool variantB = false;  // the new interface's look

 protected:
  void OnEnable() override;
  void OnDisable() override;
  engine::Task<> LoadPicture(std::string address);
  BusyFlag busy_;
  engine::SubscriptionId listening_ = 0;
};

// A bundle of the store tab.
class PortfolioShopItem : public engine::Component, public IShopItem {
 public:
  void Init(ShopItemData& row);
  bool IsPlaying() const override { return busy_.Get(); }
  void SetIsPlaying(bool playing) override { busy_.Set(playing); }
  void GiveItem(const purchasing::PurchaseEndEventArgs& e);
  // Coins fly to the coin column, the other items one by one to the booster column; busy until all have landed.
  void GetItem(const std::vector<dialogs::ItemData>& items);
  // The picture address of a row (experiment 35 group A: plain).
  static std::string PictureOf(const ShopItemData& row, bool groupA);

  std::vector<engine::Ref<engine::Image>> itemImageList;
  std::vector<engine::Ref<engine::Label>> itemTextList;
  engine::Ref<engine::Label> titleText;
  engine::Ref<engine::Image> showImage;
  engine::Ref<engine::Node> offImage;
  engine::Ref<engine::Node> mOffFrambg;  // may be empty
  IAPButton iapButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<> LoadPicture(engine::Ref<engine::Image> image, std::string address, bool nativeSize);
  BusyFlag busy_;
  engine::SubscriptionId listening_ = 0;
  ShopItemData* row_ = nullptr;
};

// On a bundle template whose rocket slot a look leaves out: hides that slot when the view starts.
class PortfolioShopItemHide : public engine::Component {
 public:
  engine::Ref<engine::Node> rocketShopItem;

 protected:
  void OnStart() override;
};

// A booster of the coins tab, sold in threes for coins.
class GoldShopItem : public engine::Component {
 public:
  void Init(const std::vector<dialogs::ItemData>& items, int32_t price);
  void OnBuyButtonClick();
  static bool IsProp(const dialogs::ItemData& item);
  int32_t AmountFactor() const { return amountFactor_; }
  const std::optional<data::GoldShopData>& Data() const { return data_; }

  engine::Ref<engine::Image> ShowImage;
  engine::Ref<engine::Label> AmountText;
  engine::Ref<engine::Label> CostText;
  engine::Ref<engine::Label> RemainingText;
  engine::Ref<engine::Button> BuyButton;

 protected:
  void Awake() override;

 private:
  engine::Task<> LoadPicture(std::string address);
  std::optional<data::GoldShopData> data_;
  int32_t amountFactor_ = 1;
  engine::Lifetime following_;
};

// The free-coins row: 50 coins once a day for a tap, then 100 a rewarded advertisement, ten a day (economy A);
// elsewhere its button opens the free-coins dialog.
class ShopFreeGold : public SingleShopItem {
 public:
  void Init(ShopItemData& row) override;
  void GiveItem(const purchasing::PurchaseEndEventArgs&) override {}
  void Check();
  void AddGold();
  void OnWatchAdClick();

  engine::Ref<engine::Button> FreeButton;
  WatchAdButton watchAdButton;
  engine::Ref<engine::Label> GoldAmountText;
  engine::Observable<int32_t> GoldAmount{0};
  bool mIsAd = false;

 protected:
  void OnEnable() override {}
  void OnDisable() override {}
  void OnStart() override;

 private:
  engine::Task<> FadeAmount(int32_t amount);
};

// Opens the free-coins dialog (FreeGold in experiment 35's group A, else FreeGoldB; always FreeGoldB when
// `newLook`) with its page-view source.
void OpenFreeGold(std::string from, bool newLook = false);

}  // namespace shop
