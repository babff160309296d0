// IPurchasing: the purchasing module's public interface, resolved through the framework container. A purchase and a
// restore come back as processors that the caller settles exactly once, after it granted (or refused) the goods;
// only a Complete verdict makes the module confirm the transaction with the store, count it and report its revenue.
// Until a processor that reached the store is settled, further purchases and restores answer "existing".
//
//   auto* purchasing = services::framework::K::Resolve<purchasing::IPurchasing>();
//   auto processor = co_await purchasing->InitiatePurchaseAsync("remove_ads", "shop");
//   if (processor->InitiatePurchaseResult() == InitiatePurchaseResult::Paid) Grant();
//   processor->ProcessPurchase(granted ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Failed);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "purchasing/product.h"
#include "services/framework/modules.h"

namespace purchasing {

// The revenue of a purchase in US dollars ("USD").
struct RevenuePaidEventArgs {
  // An empty currency code throws std::invalid_argument("isoCurrencyCode").
  RevenuePaidEventArgs(std::string isoCurrencyCode, Decimal revenue);
  std::string IsoCurrencyCode;
  Decimal Revenue;
};

class IPurchaseProcessor {
 public:
  virtual ~IPurchaseProcessor() = default;
  virtual purchasing::InitiatePurchaseResult InitiatePurchaseResult() const = 0;
  // The module's product object; none unless the product was found.
  virtual std::shared_ptr<IProduct> Product() const = 0;
  // Only the first call has effects.
  virtual void ProcessPurchase(PurchaseProcessingResult verdict) = 0;
};

class IRestoreProcessor {
 public:
  using Verdict = std::function<RestoreProcessResult(const std::shared_ptr<IProduct>&, RestorePurchasesResult)>;
  virtual ~IRestoreProcessor() = default;
  // The verdict is asked for each restored entry in turn; only the first call has effects.
  virtual void ProcessEachPurchase(const Verdict& verdict) = 0;
};

class IPurchasing : public services::framework::IAPI,
                    public virtual services::framework::IStatus<services::framework::ModuleStatus>,
                    public virtual services::framework::IAwaitInit {
 public:
  // Every configured product, with or without store details.
  virtual std::vector<std::shared_ptr<IProduct>> Products() const = 0;
  // Those whose store details arrived.
  virtual std::vector<std::shared_ptr<IProduct>> AvailableProducts() const = 0;
  // The module's one builder, shared by every caller.
  virtual IProductDefinitionBuilder& ProductDefinitionBuilder() = 0;
  virtual engine::Task<std::shared_ptr<IPurchaseProcessor>> InitiatePurchaseAsync(std::string productId,
                                                                                  std::string scene) = 0;
  // Confirms with the store a purchase settled Pending earlier, or restored. A missing product throws
  // std::invalid_argument("product").
  virtual void ConfirmPendingPurchase(const std::shared_ptr<IProduct>& product) = 0;
  // Adds or replaces the products of the definitions and asks the store about them; none throws
  // std::invalid_argument("productDefinitions") when awaited.
  virtual engine::Task<ProductFetchResult> FetchAdditionalProductsAsync(
      std::optional<ProductDefinitionSet> productDefinitions) = 0;
  virtual engine::Task<ProductFetchResult> FetchProductsAsync() = 0;
  virtual engine::Task<ProductFetchResult> FetchSubscriptionAsync() = 0;
  virtual int32_t GetPurchasedCount(const std::string& productId) const = 0;
  virtual bool IsPurchased(const std::string& productId) const = 0;
  virtual bool IsSubscribed(const std::string& productId) const = 0;
  virtual std::shared_ptr<IProduct> GetProduct(const std::string& productId) const = 0;
  // Known products in the order of the ids; unknown ids are skipped, a repeated id repeats its product.
  virtual std::vector<std::shared_ptr<IProduct>> GetProducts(const std::vector<std::string>& productIds) const = 0;
  // (sender, args), raised each time a purchase's revenue in US dollars is known.
  virtual engine::Event<const void*, const RevenuePaidEventArgs&>& RevenuePaid() = 0;
  virtual engine::Task<std::shared_ptr<IRestoreProcessor>> RestorePurchases() = 0;
  // The first extension that is a T; the module has none.
  template <class T>
  T* GetExtension() {
    for (IPurchasingExtension* e : Extensions())
      if (auto* t = dynamic_cast<T*>(e)) return t;
    return nullptr;
  }

 protected:
  virtual std::vector<IPurchasingExtension*> Extensions() const = 0;
};

}  // namespace purchasing
