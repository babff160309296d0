// The shop, as a dialog of the panel stack (ShopPanel: PanelType::Shop and ShopB) and as a view of the home screen
// (ShopView). Both show a store tab of catalogue offers (ShopComponent) and a coins tab of boosters
// (GoldShopComponent) behind one toggle, and rebuild the store tab after a successful purchase. The bundle and
// ad-removal dialogs outside the shop (IAPDialog, IAPDialogB) are here too.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/game_asset.h"
#include "dialogs/standard_panel.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "shell/base_panel.h"
#include "shop/shop_items.h"

namespace dialogs {
class AmountColumn;
}
namespace engine {
class Animator;
class Button;
class Image;
class Label;
class Node;
class Toggle;
}  // namespace engine
namespace purchasing {
struct PurchaseEndEventArgs;
}

namespace shop {

struct ShopItemData;

// The store tab: one offer view a visible catalogue row, in catalogue order; the no-network notice when the store
// cannot be reached.
class ShopComponent {
 public:
  void Bind(std::span<ShopItemData> rows);
  void Retry();
  // False, with the notice shown, while the store is out of reach; else true when no offer view is busy.
  bool Check();
  void SetActive(bool active);
  void SetContentActive(bool active);
  void SetSize(float top, float bottom);
  // Rebuilds the views over the next frames on `host`; ignored while one runs or while Check is false.
  void UpdateShopItem(engine::Component& host);
  // The template of a row's view kind; empty for a row that shows none.
  static std::string TemplateOf(const ShopItemData& row, bool exp35A, bool exp5A);
  bool Loading() const { return loading_; }
  // The rebuild itself, which UpdateShopItem starts once the store is in reach: the old views go, one view a shown
  // row comes in catalogue order; a row whose template is missing is left out.
  engine::Task<> Rebuild();

  engine::Ref<engine::Node> ShopItemParent;
  engine::Ref<engine::Node> NoWifi;
  engine::Ref<engine::Node> ScrollView;
  engine::Ref<engine::Button> RetryButton;
  std::span<ShopItemData> ShopItemDatas;
  std::vector<engine::Ref<engine::Component>> ShopItemList;

 private:
  bool loading_ = false;
};

// The coins tab: at most four booster rows (three without Magic in the bomb-removal experiment), built once.
class GoldShopComponent {
 public:
  void Bind(std::span<const data::GoldShopData> rows) { GoldShopDatas = rows; }
  void Init(engine::Component& host);

  engine::Ref<engine::Node> ShopItemParent;
  std::span<const data::GoldShopData> GoldShopDatas;

 private:
  engine::Task<> Build();
  bool loading_ = false;
};

// What the dialog and the home view share: the tabs, the refresh after purchases, the retry.
class ShopScreen {
 public:
  void Refresh(engine::Component& host);
  void MarkRefresh(const purchasing::PurchaseEndEventArgs& e);
  void OnRetryClick(engine::Component& host);
  void OnTitleChange(bool on);
  void OnTitleChangeAnalysisEvent(engine::Component& host, bool on);
  // Wires the retry button, the toggle and the purchase-end event.
  void Wire(engine::Component& host);
  void Unwire();

  ShopComponent shopComponent;
  GoldShopComponent goldShopComponent;
  engine::Ref<engine::Node> GoldObject;     // the coins tab
  engine::Ref<engine::Node> ShopObject;     // the store tab (may be empty)
  engine::Ref<engine::Toggle> TitleToggle;  // on: the store tab
  engine::Ref<engine::Animator> TitleAnimator;
  bool ShopNeedRefresh = true;

 private:
  engine::SubscriptionId purchaseEnd_ = 0;
};

class ShopPanel : public shell::BasePanel, public ShopScreen {
 public:
  void OnEnterBegin() override;
  void OnCloseClick();

  engine::Ref<dialogs::AmountColumn> GoldColumn;
  engine::Ref<dialogs::AmountColumn> KnapsackColumn;
  engine::Ref<engine::Node> CloseButton;
  bool IsInitialized = false;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Lifetime following_;
};

// The home screen's shop view.
class ShopView : public shell::BaseView, public ShopScreen {
 public:
  void OnEnter() override;
  void OnExit() override;
  void UseLayout();

  engine::Ref<engine::Node> ShopTopObject;  // may be empty
  engine::Ref<engine::Node> ShopScrollTransform;
  engine::Ref<engine::Node> GoldShopScrollTransform;
  engine::Ref<engine::Image> mask;  // may be empty

 protected:
  void Awake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Lifetime following_;
};

// PanelType::StarterBundle, StarterBundleB, RemoveAds and RemoveAdsB: one store offer with its buy button. A
// successful purchase closes only this dialog; the starter bundle grants its contents.
class IAPDialog : public dialogs::StandardPanel {
 public:
  void OnPurchaseEnd(const purchasing::PurchaseEndEventArgs& e);
  void OnCloseClick();

  IAPButton iapButton;
  engine::Ref<engine::Node> LoadingImage;
  engine::Ref<engine::Label> GoldCount;     // IAPDialogB, may be empty
  engine::Ref<engine::Node> Goldfavorable;  // IAPDialogB, may be empty
  std::vector<engine::Ref<engine::Label>> toolscount;
  std::vector<engine::Ref<engine::Label>> toolsicon;  // the pictures beside the counts, by the same index
  bool variantB = false;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::SubscriptionId purchaseEnd_ = 0;
  bool closing_ = false;
};

class IAPDialogB : public IAPDialog {
 public:
  IAPDialogB() { variantB = true; }
};

}  // namespace shop
