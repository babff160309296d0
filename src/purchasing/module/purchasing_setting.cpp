// Reading the purchasing settings asset: the product list with its trimmed ids and exact sample prices.
#include "purchasing/module/purchasing_setting.h"

namespace purchasing::setting {

namespace {
// Narrows the view from both ends and copies once at the end: " iap_test1\n" gives "iap_test1",
// and text of white space alone gives an empty string. White space inside the text stays.
std::string Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}
}  // namespace

std::string ProductDefinition::Id() const { return Trim(id_); }
void ProductDefinition::SetId(std::string id) { id_ = Trim(id); }

void ProductMetadata::AfterLoad() { LocalizedPriceM = Decimal::FromDouble(LocalizedPrice); }

// An empty product list passes as long as the token is not blank, and two products with the same
// id are not noticed.
bool PurchasingSetting::IsValid() const {
  if (Trim(AdjustEventToken).empty()) return false;
  for (const Product& product : ProductList)
    if (product.ProductDefinition.Id().empty()) return false;
  return true;
}

void PurchasingSetting::Read(const services::framework::SettingsReader& reader) {
  ModuleSetting::Read(reader);
  reader.Read("DebugStorePanel", DebugStorePanel);
  reader.Read("AdjustEventToken", AdjustEventToken);
  // Cleared first, so reading again replaces the products instead of appending them a second time.
  ProductList.clear();
  for (const auto& row : reader.Array("ProductList")) {
    Product product;
    if (auto definition = row.Object("ProductDefinition")) {
      // The id goes through a local and SetId because the stored field is private and has to be
      // trimmed.
      std::string id;
      definition->Read("id", id);
      product.ProductDefinition.SetId(std::move(id));
      definition->Read("ProductType", product.ProductDefinition.ProductType);
    }
    if (auto metadata = row.Object("ProductMetadata")) {
      auto& m = product.ProductMetadata;
      metadata->Read("LocalizedPriceString", m.LocalizedPriceString);
      metadata->Read("LocalizedTitle", m.LocalizedTitle);
      metadata->Read("LocalizedDescription", m.LocalizedDescription);
      metadata->Read("IsoCurrencyCode", m.IsoCurrencyCode);
      metadata->Read("LocalizedPrice", m.LocalizedPrice);
    }
    // Outside the metadata branch but after it: the decimal price has to follow the authored one,
    // and a row without metadata gets 0 in both. Such a row, or one without a definition, is still
    // added; the missing definition leaves an empty id, which IsValid then rejects.
    product.ProductMetadata.AfterLoad();
    ProductList.push_back(std::move(product));
  }
  // Assigning destroys the setting object read before, so a raw pointer to it, such as the one
  // GoogleService keeps, lasts only until the next Read.
  GoogleSetting = services::framework::ReadServiceSetting<services::framework::ServiceSetting>(reader, "GoogleSetting");
  AppStoreSetting =
      services::framework::ReadServiceSetting<services::framework::ServiceSetting>(reader, "AppStoreSetting");
}

}  // namespace purchasing::setting
