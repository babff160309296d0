// The shop catalogue: one row a store offer (its product, contents and view kind), in the data assets of the two
// catalogues; the shop screens, the shop items and the purchase glue hold the same rows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

std::string_view ViewKindName(ViewKind kind);

// Authoring line: product id, product type by name, cost, name, discount, sprite index, view kind by name, then
// pairs of item type by name and amount. A cell that does not parse leaves its field at zero; a pair that names no
// item type is skipped; an amount that is no integer makes the row an error.
class ShopDatas : public data::BaseData<ShopItemData> {
 public:
  ShopItemData Parse(const data::Cells& cells) override;
  // After reading: every row's CurrentViewKind is its SourceViewKind.
  void OnGenerateData(std::string_view text) override;
};

// The two catalogues, data assets at data::GameAsset::kShopDatasB (experiment 5's group A) and kShopDatasBNEw (its
// other groups), read from assets/settings. The rows are the same objects for the whole run.
struct ShopCatalogue {
  static void Register();
  static std::span<ShopItemData> ShopItemDatas();
  static std::span<ShopItemData> ShopItemDatasB();
  // The catalogue of the player's economy group.
  static std::span<ShopItemData> Current();
  // The first row of `productId` in the player's catalogue; nullptr when none.
  static ShopItemData* Find(std::string_view productId);
};

// Adds each item's amount to the counter of its kind, in order (kinds without a counter are skipped): a store
// purchase's contents when no screen on show granted them.
void GrantItems(std::span<const dialogs::ItemData> items);

// The starter bundle's product in each catalogue.
inline constexpr std::string_view kNoviceBundle = "novice_bundle";
inline constexpr std::string_view kPackBeginner = "pack_beginner";
inline constexpr std::string_view kRemoveAds = "remove_ads";

}  // namespace shop
