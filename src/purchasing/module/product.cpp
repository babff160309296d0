// The product model's behaviour: names of the results, definition equality and hash, the product's text form and
// the definition builder.
#include "purchasing/product.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace purchasing {

// Turns the product model's values into forms that other code can store, compare or print. Store
// integers become error codes only if they are in a fixed list: 3001 keeps its value, while 3002
// is not listed and becomes Unknown. Enum values become names that Product::ToString prints, and a
// definition becomes a hash of its id and type. A product answers its localized getters from its
// metadata and gives empty values until it has some. Definitions are gathered in the builder and
// leave it in one step through Build().
ErrorCode ToErrorCode(int32_t code) {
  static constexpr std::array kDeclared{0, -1, 1000, 1001, 1002, 1003, 3000, 3001, 3003, 3004, 3005, 3006, 3007};
  return std::find(kDeclared.begin(), kDeclared.end(), code) != kDeclared.end() ? ErrorCode(code) : ErrorCode::Unknown;
}

// The switch has no default label, so compilers can warn when a new type lacks a name. A number
// cast to the enum that matches no case falls through to "?".
std::string_view Name(ProductType value) {
  switch (value) {
    case ProductType::Consumable: return "Consumable";
    case ProductType::NonConsumable: return "NonConsumable";
    case ProductType::Subscription: return "Subscription";
  }
  return "?";
}

std::string_view Name(InitiatePurchaseResult value) {
  switch (value) {
    case InitiatePurchaseResult::NoInitialized: return "NoInitialized";
    case InitiatePurchaseResult::Paid: return "Paid";
    case InitiatePurchaseResult::Cancelled: return "Cancelled";
    case InitiatePurchaseResult::ProductNotFound: return "ProductNotFound";
    case InitiatePurchaseResult::ProductUnavailable: return "ProductUnavailable";
    case InitiatePurchaseResult::ExistingPurchaseInitiating: return "ExistingPurchaseInitiating";
    case InitiatePurchaseResult::UnAuthorizedForPayments: return "UnAuthorizedForPayments";
    case InitiatePurchaseResult::Disconnect: return "Disconnect";
    case InitiatePurchaseResult::Unknown: return "Unknown";
  }
  return "?";
}

std::string_view Name(RestorePurchasesResult value) {
  switch (value) {
    case RestorePurchasesResult::NoInitialized: return "NoInitialized";
    case RestorePurchasesResult::UnAuthorizedForPayments: return "UnAuthorizedForPayments";
    case RestorePurchasesResult::Failed: return "Failed";
    case RestorePurchasesResult::Success: return "Success";
    case RestorePurchasesResult::EmptyResult: return "EmptyResult";
    case RestorePurchasesResult::ExistingPurchaseRestoring: return "ExistingPurchaseRestoring";
    case RestorePurchasesResult::DisConnect: return "DisConnect";
  }
  return "?";
}

// Unlike the names above there is no "?" here: each value other than Success reads as "Failure".
std::string_view Name(ProductFetchResult value) { return value == ProductFetchResult::Success ? "Success" : "Failure"; }
std::string_view Name(QueryResult value) { return value == QueryResult::Success ? "Success" : "Failure"; }

// The id is hashed first and the type mixed in last, all in unsigned arithmetic that wraps. An
// empty id leaves h at 2166136261, and times 397 that wraps to 962636417 before the type is
// applied.
int32_t ProductDefinition::HashCode() const {
  // A stable string hash (the 32-bit FNV-1a of the UTF-8 bytes), so that the code is the same in every run.
  uint32_t h = 2166136261u;
  // The bytes must be read as unsigned char: a signed one above 127 would be sign-extended and
  // flip the upper bits of h.
  for (unsigned char c : id_) h = (h ^ c) * 16777619u;
  return int32_t(uint32_t(h * 397u) ^ uint32_t(type_));
}

Product::Product(std::shared_ptr<const IProductDefinition> definition) : definition_(std::move(definition)) {
  // The test reads the member because the parameter is already empty after the move.
  if (!definition_) throw std::invalid_argument("productDefinition");
}

// Metadata() is read once into m, so the test and the call use the same object. The getters below
// follow the same pattern.
std::string Product::LocalizedPriceString() const {
  auto m = Metadata();
  return m ? m->LocalizedPriceString() : std::string();
}
std::string Product::LocalizedTitle() const {
  auto m = Metadata();
  return m ? m->LocalizedTitle() : std::string();
}
std::string Product::LocalizedDescription() const {
  auto m = Metadata();
  return m ? m->LocalizedDescription() : std::string();
}
// An empty code is how PurchasingModule::ReportRevenue recognizes a product without store details.
std::string Product::IsoCurrencyCode() const {
  auto m = Metadata();
  return m ? m->IsoCurrencyCode() : std::string();
}
Decimal Product::LocalizedPrice() const {
  auto m = Metadata();
  return m ? m->LocalizedPrice() : Decimal();
}

// Without metadata the last two values are simply blank: "{Id:gems, ProductType:Consumable,
// LocalizedPriceString:, LocalizedTitle:}".
std::string Product::ToString() const {
  return "{Id:" + Id() + ", " + fmt::format("ProductType:{}, ", Name(ProductType())) +
         "LocalizedPriceString:" + LocalizedPriceString() + ", LocalizedTitle:" + LocalizedTitle() + "}";
}

ProductDefinitionBuilder& ProductDefinitionBuilder::AddProduct(std::string productId, ProductType type) {
  ProductDefinition made(std::move(productId), type);
  // A linear search keeps the definitions in the order they were added, and a repeated one is
  // dropped silently. The move comes after the search, which still needs the value.
  if (std::find(Set.begin(), Set.end(), made) == Set.end()) Set.push_back(std::move(made));
  return *this;
}

// The exchange leaves the builder empty, so the next list starts from nothing although the module
// hands out the same builder again.
ProductDefinitionSet ProductDefinitionBuilder::Build() { return std::exchange(Set, {}); }

}  // namespace purchasing
