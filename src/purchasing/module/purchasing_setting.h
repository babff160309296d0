// PurchasingSetting: the purchasing module's settings asset (assets/settings/framework/PurchasingSetting.json): the
// products the module knows with the simulated store's sample details, the attribution token of purchases, the
// simulated store's panel template and the per-store settings. Its own product records stay apart from the
// module's model (product.h); the module copies what it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "purchasing/decimal.h"
#include "services/framework/modules.h"

namespace purchasing::setting {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

class ProductDefinition {
 public:
  // Leading and trailing white space is dropped on the way in and out.
  std::string Id() const;
  void SetId(std::string id);
  setting::ProductType ProductType = setting::ProductType::Consumable;

 private:
  std::string id_;
};

struct ProductMetadata {
  std::string LocalizedPriceString;
  std::string LocalizedTitle;
  std::string LocalizedDescription;
  std::string IsoCurrencyCode = "USD";
  double LocalizedPrice = 0;  // as authored
  Decimal LocalizedPriceM;    // as code uses it; set from the authored price when the asset loads
  void AfterLoad();
};

struct Product {
  setting::ProductDefinition ProductDefinition;
  setting::ProductMetadata ProductMetadata;
  std::string ToString() const { return ProductDefinition.Id(); }
};

class PurchasingSetting final : public services::framework::ModuleSetting {
 public:
  static constexpr std::string_view kAssetName = "PurchasingSetting";

  // True when the token is not blank and no product's id is blank.
  bool IsValid() const override;
  void Read(const services::framework::SettingsReader& reader) override;

  std::string DebugStorePanel = "Purchasing/DebugStorePanel";  // the simulated store's panel template
  std::string AdjustEventToken;
  std::vector<Product> ProductList;
  std::unique_ptr<services::framework::ServiceSetting> GoogleSetting;
  std::unique_ptr<services::framework::ServiceSetting> AppStoreSetting;
};

}  // namespace purchasing::setting
