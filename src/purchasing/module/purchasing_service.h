// The contract between the purchasing module and one store: the phone's store over the Java billing controller
// (playstore/google_service.h) or the simulated store (debug_store.h). The module owns one, chosen at its start,
// and talks to the store only through these operations; a store writes what it learns into the module's products.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/task.h"
#include "purchasing/product.h"
#include "services/framework/modules.h"

namespace purchasing {

namespace setting {
class PurchasingSetting;
}
class PurchasingAnalysisUtil;

// What a store may read of its module.
class IPurchasingModule : public virtual services::framework::IModule {
 public:
  // The configured products by id.
  virtual const std::map<std::string, std::shared_ptr<Product>>& ProductDict() const = 0;
  virtual setting::PurchasingSetting* PurchasingSetting() const = 0;
  // The module's event sender, made just before the store connects.
  virtual PurchasingAnalysisUtil* AnalysisUtil() const = 0;
};

class IPurchasingService : public services::framework::ServiceBase<IPurchasingModule> {
 public:
  // Called once, before the service is started with the module.
  virtual engine::Task<purchasing::Connection> Connect() = 0;
  // "google_play" or "debug": the "store" of the purchasing events.
  virtual std::string ServiceName() const = 0;
  // Confirms the product's latest transaction (TransactionID).
  virtual engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<Product> product) = 0;
  // Runs the store's purchase; completes once the store decided. With Paid, the transaction's Id and OrderId.
  virtual engine::Task<StoreTransaction> OnInitiatePurchaseAsync(std::shared_ptr<Product> product) = 0;
  // Fills the store details of every product of the module, or of the given ones (already in the module's map).
  virtual engine::Task<purchasing::QueryResult> QueryProductsAsync() = 0;
  virtual engine::Task<purchasing::QueryResult> QueryProductsAsync(ProductDefinitionSet definitions) = 0;
  virtual engine::Task<purchasing::QueryResult> QueryPurchasesAsync(ProductType type) = 0;
  virtual bool IsSubscribed(const IProductDefinition& definition) = 0;
  // The owned purchases; a restore that cannot run or finds nothing answers one entry with an empty ProductId.
  virtual engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() = 0;

  // The module's event sender, handed over just before Connect.
  PurchasingAnalysisUtil* AnalysisUtil = nullptr;
};

// "The operation has timed out."
class TimeoutError : public std::runtime_error {
 public:
  TimeoutError() : std::runtime_error("The operation has timed out.") {}
};

// Awaits whichever ends first: the completion, or `seconds` of real time (then TimeoutError).
template <class T>
engine::Task<T> WaitAsync(engine::Completion<T> completion, double seconds) {
  auto& app = engine::Application::Current();
  const double deadline = app.Time().realtime + seconds;
  co_await engine::Until([completion, &app, deadline] { return completion.Done() || app.Time().realtime >= deadline; });
  if (!completion.Done()) throw TimeoutError();
  co_return completion.Result();
}

}  // namespace purchasing
