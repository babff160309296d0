// PurchasingAnalysisUtil: the purchasing module's own events ("iap_initialized", "iap_initialize_failed",
// "iap_purchase_failed", "iap_purchase_success" with the attribution transaction), the stores' short step events,
// and the kept list of revenues that could not be converted to US dollars yet ("Storage_K_Purchasing_Revenues").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/io/record.h"
#include "purchasing/decimal.h"
#include "purchasing/product.h"
#include "services/framework/json_storage.h"

namespace services::analysis {
class IAnalysis;
class IAttribution;
class ICondition;
}  // namespace services::analysis

namespace purchasing {

// One revenue not reported yet: the store's currency and the price in it.
struct Revenue {
  std::string isoCurrencyCode;
  double value = 0;
  const std::string& IsoCurrencyCode() const { return isoCurrencyCode; }
  Decimal Value() const { return Decimal::FromDouble(value); }
};
TANGLET_RECORD(Revenue, isoCurrencyCode, value);

struct Revenues {
  std::vector<Revenue> revenueList;
};
TANGLET_RECORD(Revenues, revenueList);

class PurchasingAnalysisUtil {
 public:
  static constexpr std::string_view kRevenuesKey = "Storage_K_Purchasing_Revenues";

  PurchasingAnalysisUtil(std::string storeName, std::string eventToken);

  void SendInitialized();
  void SendInitializeFailed(ErrorCode errorCode);
  void SendPurchaseFailed(std::string scene, std::string productId, ErrorCode errorCode);
  // Then the attribution transaction of the product's latest transaction.
  void SendPurchaseSuccess(std::string scene, std::shared_ptr<const IProduct> product);
  // An event of that name without parameters, to Firebase only, at once.
  void Log(std::string_view message);

  std::vector<Revenue> QueryRevenue();
  void DeleteRevenue();
  void AddRevenue(const std::string& isoCurrencyCode, Decimal value);
  void CommitRevenue();

  services::analysis::IAnalysis* AnalysisProvider = nullptr;
  services::analysis::IAttribution* AttributionProvider = nullptr;
  services::framework::JsonStorage<Revenues> RevenuesStorage{std::string(kRevenuesKey)};
  std::string StoreName;
  std::string EventToken;
  std::shared_ptr<services::analysis::ICondition> LogCondition;
};

}  // namespace purchasing
