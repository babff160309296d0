// The shop catalogue: one row a store offer (its product, contents and view kind), in the data assets of the two
// catalogues; the shop screens, the shop items and the purchase glue hold the same rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/base_data.h"
#include "dialogs/item_data.h"

namespace purchasing {
enum class ProductType : int32_t;
class IProductMetadata;
}  // namespace purchasing

namespace shop {

enum class ViewKind : int32_t {
  None = 0,
  PortfolioShop = 1,
  SingleShop = 2,
  AdRemove = 3,
  PortfolioShopWithAd = 4,
  FreeGold = 5,
  Hide = 6,
};

struct ShopItemData {
  std::string ProductId;
  purchasing::ProductType ProductType{};
  std::shared_ptr<purchasing::IProductMetadata> ProductMetadata;  // absent until the store query matched the row
  float Cost = 0;
  std::string Name;  // localisation key of the title
  bool Discount = false;
  int32_t SpriteIndex = 0;
  ViewKind SourceViewKind = ViewKind::None;
  ViewKind CurrentViewKind = ViewKind::None;
  std::vector<dialogs::ItemData> Items;

  bool IsIncludeRemoveAds() const {
    return CurrentViewKind == ViewKind::AdRemove || CurrentViewKind == ViewKind::PortfolioShopWithAd;
  }
  // Brings CurrentViewKind up to date with what the player has bought.
  void Check();
};

// Authoring line: product id, product type by name, cost, name, discount, sprite index, view kind by name, then
// pairs of item type by name and amount.
class ShopDatas : public data::BaseData<ShopItemData> {
 public:
  ShopItemData Parse(const data::Cells& cells) override;
};

}  // namespace shop
