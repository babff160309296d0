// IAPUtil: the game's entry to purchases: it starts the module and copies the store's prices into the shop
// catalogues, buys a product for a screen, grants the ad removal a product carries, announces the end of every
// purchase through OnPurchaseEndEvent (whose listeners grant the rest), and restores an earlier ad removal for the
// settings screen, driving the waiting dialog's state. What a purchase gives is in the saves, written, before the
// store is told to confirm it; a purchase that the store still holds unconfirmed and the game never granted (it
// was closed between the payment and the grant) is granted at the next start, once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "purchasing/product.h"

namespace shop {
struct ShopItemData;
}

namespace purchasing {

class IPurchasing;

struct PurchaseEndEventArgs {
  bool IsSucceed = false;  // the product was paid and granted
  std::string ProductId;
  const shop::ShopItemData* ShopItemData = nullptr;  // the catalogue row, whose Items the listeners grant; may be none

  // The glue has credited a paid purchase to the saves before the event; the listeners only show it. The first
  // listener that shows the items flying takes the showing (true); later ones answer false and show nothing.
  bool TakeShowing() const { return !std::exchange(shown, true); }
  mutable bool shown = false;
};

class IAPUtil {
 public:
  enum class Status : int32_t { None = 0, Initializing = 1, IsInitialized = 2, InitializeFailed = 3 };

  static constexpr std::string_view kRemoveAds = "remove_ads";

  static IAPUtil& Instance();

  // Starts the initialisation (the module, its start, the product query) and returns at once.
  void Init();
  void QueryProducts();
  // `scene` is the selling screen, for the module's analytics.
  void BuyProductID(std::string_view productId, std::string_view scene);
  // A restored remove-ads product removes advertisements; the waiting dialog shows the outcome.
  void RestorePurchase();
  // Credits the item's purchase (its items, the ad removal, the starter bundle's ownership) and raises the success
  // event, whose listeners only show it.
  void GiveShop(const shop::ShopItemData& item);
  // The module is resolved and has products with store details.
  bool IsInitialized() const;
  // In debug mode only: whether a network is reachable.
  bool CheckNetWork();
  // Confirms the pending purchase of that product with the store.
  void ConsumeItem(std::string_view productId);

  // The catalogues of experiment 5's group A and of its other groups (empty while the shop has none).
  std::span<shop::ShopItemData> ShopItemDatas() const;
  std::span<shop::ShopItemData> ShopItemDatasB() const;
  // The store products of ShopItemDatas (free coins left out), in catalogue order.
  std::vector<std::pair<std::string, ProductType>> ProductData() const;
  static std::vector<std::string> ExportProductId();

  // (sender: the instance, args).
  engine::Event<const void*, const PurchaseEndEventArgs&> OnPurchaseEndEvent;
  engine::Observable<Status> CurrentStatus{Status::None};

 private:
  engine::Task<> InitAsync();
  // At start: grants the purchases that the store holds and the game never granted, so none is lost.
  engine::Task<> GrantUnfinishedAsync();
  enum class Grant { None, Saved, Unsaved };
  // Grants a purchase that the store holds unconfirmed and the game never granted: None when it was granted, the
  // store has confirmed it, or it has no row; Unsaved when the saves could not be written.
  Grant GrantUnfinished(const IProduct& product);
  // Credits what the row's purchase gives to the saves.
  static void Credit(const shop::ShopItemData& item);
  // The catalogue of the player's group of experiment 5.
  std::span<shop::ShopItemData> PlayerRows() const;
  engine::Task<> QueryProductsAsync();
  engine::Task<> BuyAsync(std::string productId, std::string scene);
  engine::Task<> RestoreAsync();
  bool SoldWithAdRemoval(std::string_view productId) const;
  static void RestoreOwnership(const IProduct& product);
  // Raises the end event.
  void EndPurchase(bool succeeded, std::string_view productId, const shop::ShopItemData* item);

  bool isQuerying_ = false;
  IPurchasing* purchasing_ = nullptr;
  engine::Lifetime lifetime_;
};

}  // namespace purchasing
