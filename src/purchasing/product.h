// The purchasing module's product model: what a product is (its store id and kind), what the store says about it
// (localised price, title, currency), the identifiers of its last transaction, the records a store hands back and
// the results every caller branches on. The numbers of the enumerations are fixed: they are logged and sent.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "purchasing/decimal.h"

namespace purchasing {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitiatePurchaseResult : int32_t {
  NoInitialized = 0,
  Paid = 1,
  Cancelled = 2,
  ProductNotFound = 3,
  ProductUnavailable = 4,
  ExistingPurchaseInitiating = 5,
  UnAuthorizedForPayments = 7,
  Disconnect = 8,
  Unknown = 9,
};
// The caller's verdict on a purchase, and on one restored purchase.
enum class PurchaseProcessingResult : int32_t { Complete = 0, Pending = 1, Failed = 2 };
enum class RestoreProcessResult : int32_t { Complete = 0, Pending = 1, Failed = 2 };
enum class RestorePurchasesResult : int32_t {
  NoInitialized = 0,
  UnAuthorizedForPayments = 1,
  Failed = 2,
  Success = 3,
  EmptyResult = 4,
  ExistingPurchaseRestoring = 5,
  DisConnect = 6,
};
enum class ProductFetchResult : int32_t { Success = 0, Failure = 1 };
enum class QueryResult : int32_t { Success = 0, Failure = 1 };

// Why a store operation failed, as the store's Java side numbers it.
enum class ErrorCode : int32_t {
  None = 0,
  Unknown = -1,
  ServiceTimeout = 1000,
  FeatureNotSupported = 1001,
  ServiceDisconnected = 1002,
  ServiceUnavailable = 1003,
  UserCancelled = 3000,
  ConfigurationError = 3001,
  BillingUnavailable = 3003,
  ItemUnavailable = 3004,
  ItemAlreadyOwned = 3005,
  ItemNotOwned = 3006,
  UnAuthorizedForPayments = 3007,
};
// A declared code stays; any other number is Unknown.
ErrorCode ToErrorCode(int32_t code);

std::string_view Name(ProductType value);
std::string_view Name(InitiatePurchaseResult value);
std::string_view Name(RestorePurchasesResult value);
std::string_view Name(ProductFetchResult value);
std::string_view Name(QueryResult value);

class IProductDefinition {
 public:
  virtual ~IProductDefinition() = default;
  virtual std::string Id() const = 0;  // the store's product identifier
  virtual purchasing::ProductType ProductType() const = 0;
};

// Absent texts read as empty ones.
class IProductMetadata {
 public:
  virtual ~IProductMetadata() = default;
  virtual std::string LocalizedPriceString() const = 0;
  virtual std::string LocalizedTitle() const = 0;
  virtual std::string LocalizedDescription() const = 0;
  virtual std::string IsoCurrencyCode() const = 0;  // ISO 4217
  virtual Decimal LocalizedPrice() const = 0;       // the price in that currency
};

class IProduct : public IProductDefinition, public IProductMetadata {
 public:
  virtual std::string TransactionID() const = 0;
  virtual std::string OrderId() const = 0;
  // The store reported the transaction of TransactionID as confirmed (acknowledged) when it last listed it.
  virtual bool StoreConfirmed() const = 0;
};

class ProductDefinition final : public IProductDefinition {
 public:
  ProductDefinition(std::string id, purchasing::ProductType type) : id_(std::move(id)), type_(type) {}
  std::string Id() const override { return id_; }
  purchasing::ProductType ProductType() const override { return type_; }

  // The same id (ordinal) and the same kind.
  friend bool operator==(const ProductDefinition& a, const ProductDefinition& b) {
    return a.id_ == b.id_ && a.type_ == b.type_;
  }
  // The id's hash times 397, exclusive-or the kind (32-bit, wrapping).
  int32_t HashCode() const;

 private:
  std::string id_;
  purchasing::ProductType type_;
};

// A set of definitions that keeps the order they were added in.
using ProductDefinitionSet = std::vector<ProductDefinition>;

class ProductMetadata final : public IProductMetadata {
 public:
  std::string LocalizedPriceString() const override { return PriceString; }
  std::string LocalizedTitle() const override { return Title; }
  std::string LocalizedDescription() const override { return Description; }
  std::string IsoCurrencyCode() const override { return CurrencyCode; }
  Decimal LocalizedPrice() const override { return Price; }

  std::string PriceString;
  std::string Title;
  std::string Description;
  std::string CurrencyCode;
  Decimal Price;
};

// One object per product id lives in the module for the whole run; every holder shares it, so details and
// transaction identifiers set later are seen by all. The store's details may be replaced from another thread: the
// metadata is published with one atomic store.
class Product final : public IProduct {
 public:
  // A missing definition throws std::invalid_argument("productDefinition").
  explicit Product(std::shared_ptr<const IProductDefinition> definition);

  std::string Id() const override { return definition_->Id(); }
  purchasing::ProductType ProductType() const override { return definition_->ProductType(); }
  std::string LocalizedPriceString() const override;
  std::string LocalizedTitle() const override;
  std::string LocalizedDescription() const override;
  std::string IsoCurrencyCode() const override;
  Decimal LocalizedPrice() const override;  // 0 without details
  std::string TransactionID() const override { return transactionId_; }
  std::string OrderId() const override { return orderId_; }
  bool StoreConfirmed() const override { return storeConfirmed_; }

  std::shared_ptr<const IProductMetadata> Metadata() const { return metadata_.load(); }
  void SetMetadata(std::shared_ptr<const IProductMetadata> metadata) { metadata_.store(std::move(metadata)); }
  const IProductDefinition& Definition() const { return *definition_; }
  // A new transaction is unconfirmed until the store lists it as confirmed.
  void SetTransactionID(std::string id) {
    transactionId_ = std::move(id);
    storeConfirmed_ = false;
  }
  void SetStoreConfirmed(bool confirmed) { storeConfirmed_ = confirmed; }
  void SetOrderId(std::string id) { orderId_ = std::move(id); }

  // "{Id:coins_1, ProductType:Consumable, LocalizedPriceString:$0.99, LocalizedTitle:Coins}".
  std::string ToString() const;

 private:
  std::atomic<std::shared_ptr<const IProductMetadata>> metadata_;
  std::shared_ptr<const IProductDefinition> definition_;
  std::string transactionId_;
  std::string orderId_;
  bool storeConfirmed_ = false;
};

class IProductDefinitionBuilder {
 public:
  virtual ~IProductDefinitionBuilder() = default;
  virtual IProductDefinitionBuilder& AddProduct(std::string productId, ProductType type) = 0;
  // The definitions collected so far; the builder starts again empty.
  virtual ProductDefinitionSet Build() = 0;
  virtual ProductDefinition Build(std::string productId, ProductType type) = 0;
};

class ProductDefinitionBuilder final : public IProductDefinitionBuilder {
 public:
  // A definition equal to one held is not added twice.
  ProductDefinitionBuilder& AddProduct(std::string productId, ProductType type) override;
  ProductDefinitionSet Build() override;
  ProductDefinition Build(std::string productId, ProductType type) override { return {std::move(productId), type}; }

  ProductDefinitionSet Set;
};

// The marker of the module's optional extensions.
class IPurchasingExtension {
 public:
  virtual ~IPurchasingExtension() = default;
};

// A store's answer to a purchase. Empty identifiers are absent ones.
struct StoreTransaction {
  InitiatePurchaseResult InitiateResult = InitiatePurchaseResult::Unknown;
  std::string Id;  // the store's transaction identifier (on the phone, the purchase token)
  std::string OrderId;
};

// One purchase found by a restore; an empty ProductId is how a store says it found nothing.
struct RestoreTransaction {
  RestorePurchasesResult RestoreResult = RestorePurchasesResult::Failed;
  std::string ProductId;
  std::string Id;
  std::string OrderId;
  bool Acknowledged = false;  // the store has confirmed it (a non-consumable that is owned and acknowledged)
};

class AcknowledgeResult {
 public:
  AcknowledgeResult() = default;  // acknowledged
  explicit AcknowledgeResult(purchasing::ErrorCode code) : IsAcknowledged(false), ErrorCode(code) {}
  bool IsAcknowledged = true;
  purchasing::ErrorCode ErrorCode = purchasing::ErrorCode::None;
  std::string ErrorMessage;
};

class Connection {
 public:
  Connection() = default;  // connected
  explicit Connection(purchasing::ErrorCode code) : IsConnected(false), ErrorCode(code) {}
  bool IsConnected = true;
  purchasing::ErrorCode ErrorCode = purchasing::ErrorCode::None;
  std::string ErrorMessage;
};

}  // namespace purchasing

template <>
struct std::hash<purchasing::ProductDefinition> {
  size_t operator()(const purchasing::ProductDefinition& d) const { return size_t(uint32_t(d.HashCode())); }
};
