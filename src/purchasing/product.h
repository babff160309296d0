// The purchasing module's product model: what a product is (its store id and kind) and what the store says about
// it (localised price, title, currency).
#pragma once

#include <cstdint>
#include <string>

namespace purchasing {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

class IProductDefinition {
 public:
  virtual ~IProductDefinition() = default;
  virtual std::string Id() const = 0;  // the store's product identifier
  virtual purchasing::ProductType ProductType() const = 0;
};

class IProductMetadata {
 public:
  virtual ~IProductMetadata() = default;
  virtual std::string LocalizedPriceString() const = 0;
  virtual std::string LocalizedTitle() const = 0;
  virtual std::string LocalizedDescription() const = 0;
  virtual std::string IsoCurrencyCode() const = 0;  // ISO 4217
  // The price in that currency. The store gives an exact decimal; it is carried here as a double.
  virtual double LocalizedPrice() const = 0;
};

class IProduct : public IProductDefinition, public IProductMetadata {
 public:
  virtual std::string TransactionID() const = 0;
  virtual std::string OrderId() const = 0;
};

}  // namespace purchasing
