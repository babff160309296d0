// IAPUtil: the game's entry to purchases: it starts the purchasing module and queries the products at start-up,
// buys and restores, grants what a product gives, and announces the end of every purchase.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/event.h"

namespace shop {
struct ShopItemData;
}

namespace purchasing {

struct PurchaseEndEventArgs {
  bool IsSucceed = false;  // the product was paid and granted
  std::string ProductId;
  const shop::ShopItemData* ShopItemData = nullptr;  // the catalogue row, whose Items the listeners grant; may be none

  // A paid purchase is granted once: the first listener that grants the items takes the grant (true); later ones
  // answer false and grant nothing. When no listener took it, the glue grants the items itself after the event.
  bool TakeGrant() const { return !std::exchange(granted, true); }
  mutable bool granted = false;
};

class IAPUtil {
 public:
  enum class Status : int32_t { None = 0, Initializing = 1, IsInitialized = 2, InitializeFailed = 3 };

  static IAPUtil& Instance();

  // Starts the initialisation (the module, its start, the product query) and returns at once.
  void Init();
  void QueryProducts();
  // `scene` is the selling screen, for the module's analytics.
  void BuyProductID(std::string_view productId, std::string_view scene);
  // A restored remove-ads product removes advertisements; the waiting dialog shows the outcome.
  void RestorePurchase();
  // Grants the item's purchase and raises the success event.
  void GiveShop(const shop::ShopItemData& item);
  // The module is resolved and has products with store details.
  bool IsInitialized() const;
  // In debug mode only: whether a network is reachable.
  bool CheckNetWork();

  // (sender: the instance, args).
  engine::Event<const void*, const PurchaseEndEventArgs&> OnPurchaseEndEvent;
};

}  // namespace purchasing
