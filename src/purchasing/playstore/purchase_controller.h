// The engine side of the store's Java billing controller "com.corbel.purchasing.PurchaseController": a wrapper that
// calls its methods by name over the Java bridge, six callback proxies that turn each request's answer into the
// completion of a task on the main thread, and readers of the Java purchase and product-details objects.
// Data answers (purchase records, details, restored purchases) are handled where they arrive; the ending answer of
// a request is handed to the main thread before it completes the task, which keeps its first result.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/java_bridge.h"
#include "engine/core/task.h"
#include "purchasing/product.h"

namespace purchasing {
class PurchasingAnalysisUtil;
}

namespace purchasing::playstore {

struct SkuType {
  static constexpr std::string_view InApp = "inapp";
  static constexpr std::string_view Subs = "subs";
};

// One Java purchase object.
class GooglePurchase {
 public:
  explicit GooglePurchase(std::shared_ptr<device::JavaObject> purchase);
  std::string GetOrderId() const;  // asked of the Java object each time
  // Asked of the Java object each time; false for an object that cannot tell.
  bool IsAcknowledged() const;
  std::string Token;

 private:
  std::shared_ptr<device::JavaObject> purchase_;
};

// One product's store details, read from a Java object.
class SkuDetails {
 public:
  explicit SkuDetails(const std::shared_ptr<device::JavaObject>& details);
  std::string Sku, Price, Title, Description, PriceCurrencyCode;
  Decimal PriceAmount;  // micros / 1,000,000; 0 for 0 or less
};

// What the Play store service hears of each answer.
class IConnectionProcessor {
 public:
  virtual ~IConnectionProcessor() = default;
  virtual void OnSucceed() = 0;
  virtual void OnFailed(int32_t errorCode, const std::string& debugMsg) = 0;
  virtual void OnDisconnected() = 0;
};
class IPurchaseCallbackProcessor {
 public:
  virtual ~IPurchaseCallbackProcessor() = default;
  virtual void OnSucceed(const std::string& purchaseToken, const std::string& orderId) = 0;
  virtual void OnFailed(int32_t errorCode, const std::string& debugMsg) = 0;
  virtual void OnCanceled() = 0;
};
class IAcknowledgeProcessor {
 public:
  virtual ~IAcknowledgeProcessor() = default;
  virtual void OnSucceed() = 0;
  virtual void OnFailed(int32_t errorCode, const std::string& debugMsg) = 0;
};
class IQueryPurchaseProcessor {
 public:
  virtual ~IQueryPurchaseProcessor() = default;
  virtual void OnSucceed(const std::string& skuType) = 0;
  virtual void OnFailed(int32_t errorCode, const std::string& errorMsg) = 0;
  virtual void OnDataLoad(const GooglePurchase& purchase) = 0;
};
class IQuerySkuDetailProcessor {
 public:
  virtual ~IQuerySkuDetailProcessor() = default;
  virtual void OnSucceed() = 0;
  virtual void OnFailed(int32_t errorCode, const std::string& debugMsg) = 0;
  virtual void OnLoadData(const SkuDetails& details) = 0;
};

// A proxy of one request whose answer completes Task(). The processor must outlive the request.
template <class T>
class CallbackProxy : public device::JavaProxy {
 public:
  using device::JavaProxy::JavaProxy;
  engine::Completion<T> Task() const { return tcs_; }

 protected:
  engine::Completion<T> tcs_;
};

class ConnectionCallback final : public CallbackProxy<Connection> {
 public:
  ConnectionCallback(PurchasingAnalysisUtil* analysisUtil, IConnectionProcessor& processor);
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;
  PurchasingAnalysisUtil* AnalysisUtil;

 private:
  IConnectionProcessor& processor_;
};

class PurchaseCallback final : public CallbackProxy<StoreTransaction> {
 public:
  explicit PurchaseCallback(IPurchaseCallbackProcessor& processor);
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;

 private:
  IPurchaseCallbackProcessor& processor_;
};

class AcknowledgeCallback final : public CallbackProxy<AcknowledgeResult> {
 public:
  explicit AcknowledgeCallback(IAcknowledgeProcessor& processor);
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;

 private:
  IAcknowledgeProcessor& processor_;
};

class QueryPurchaseCallback final : public CallbackProxy<QueryResult> {
 public:
  QueryPurchaseCallback(PurchasingAnalysisUtil* analysisUtil, IQueryPurchaseProcessor& processor);
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;
  PurchasingAnalysisUtil* AnalysisUtil;

 private:
  IQueryPurchaseProcessor& processor_;
};

class QuerySkuDetailCallback final : public CallbackProxy<QueryResult> {
 public:
  QuerySkuDetailCallback(PurchasingAnalysisUtil* analysisUtil, IQuerySkuDetailProcessor& processor);
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;
  PurchasingAnalysisUtil* AnalysisUtil;

 private:
  IQuerySkuDetailProcessor& processor_;
};

// The restore's data answers must all come before its ending answer.
class RestorePurchaseCallback final : public CallbackProxy<std::vector<RestoreTransaction>> {
 public:
  RestorePurchaseCallback();
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;

 private:
  std::vector<RestoreTransaction> transactions_;
};

class IPurchaseController {
 public:
  virtual ~IPurchaseController() = default;
  virtual void Init(std::shared_ptr<ConnectionCallback> callback) = 0;
  virtual void QueryProductDetails(std::vector<std::string> inAppIds, std::vector<std::string> subsIds,
                                   std::shared_ptr<QuerySkuDetailCallback> callback) = 0;
  virtual void PurchaseProduct(const std::string& productId, std::shared_ptr<PurchaseCallback> callback) = 0;
  virtual void ConsumePurchase(const std::string& productId, const std::string& token,
                               std::shared_ptr<AcknowledgeCallback> callback) = 0;
  virtual void AcknowledgePurchase(const std::string& productId, const std::string& token,
                                   std::shared_ptr<AcknowledgeCallback> callback) = 0;
  virtual void QueryPurchases(std::string_view skuType, std::shared_ptr<QueryPurchaseCallback> callback) = 0;
  virtual bool IsSubscriptionValid(const std::string& productId) = 0;
  virtual bool IsConnected() = 0;
  virtual void RestorePurchases(std::shared_ptr<RestorePurchaseCallback> callback) = 0;
};

class PurchaseController final : public IPurchaseController {
 public:
  static constexpr std::string_view ClassName = "com.corbel.purchasing.PurchaseController";
  struct JavaCommand {
    static constexpr std::string_view Init = "init";
    static constexpr std::string_view QueryProductDetails = "queryProductDetails";
    static constexpr std::string_view PurchaseProduct = "purchaseProduct";
    static constexpr std::string_view ConsumePurchase = "consumePurchase";
    static constexpr std::string_view AcknowledgePurchase = "acknowledgePurchase";
    static constexpr std::string_view QueryPurchases = "queryPurchases";
    static constexpr std::string_view IsSubscriptionValid = "isSubscriptionValid";
    static constexpr std::string_view IsConnected = "isConnected";
    static constexpr std::string_view RestorePurchases = "restorePurchases";
  };

  // Reads the Java class's static field "Instance" once. A missing class leaves no controller: every request then
  // ends at once as the store's failure to answer would.
  PurchaseController();

  void Init(std::shared_ptr<ConnectionCallback> callback) override;
  void QueryProductDetails(std::vector<std::string> inAppIds, std::vector<std::string> subsIds,
                           std::shared_ptr<QuerySkuDetailCallback> callback) override;
  void PurchaseProduct(const std::string& productId, std::shared_ptr<PurchaseCallback> callback) override;
  void ConsumePurchase(const std::string& productId, const std::string& token,
                       std::shared_ptr<AcknowledgeCallback> callback) override;
  void AcknowledgePurchase(const std::string& productId, const std::string& token,
                           std::shared_ptr<AcknowledgeCallback> callback) override;
  void QueryPurchases(std::string_view skuType, std::shared_ptr<QueryPurchaseCallback> callback) override;
  bool IsSubscriptionValid(const std::string& productId) override;
  bool IsConnected() override;
  void RestorePurchases(std::shared_ptr<RestorePurchaseCallback> callback) override;

  std::shared_ptr<device::JavaObject> AndroidPlugin;

 private:
  // Calls the method; a Java exception is logged and reported to the callback as a failure (`fail` gets the proxy).
  device::JavaValue Call(std::string_view method, device::JavaArgs args,
                         const std::shared_ptr<device::JavaProxy>& callback);
};

}  // namespace purchasing::playstore
