// PurchasingSamples: the purchasing module's sample screen (template "Purchasing/Samples"), five buttons that walk
// through IPurchasing in its calling order (wait for the start, query, purchase, settle) and write what happens to
// the log. It belongs to no game screen.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}

namespace purchasing {

class IPurchasing;

class PurchasingSamples final : public engine::Component {
 public:
  std::string PurchaseProductId = "iap_test1";
  engine::Ref<engine::Button> ButtonInit;
  engine::Ref<engine::Button> ButtonQueryProduct;
  engine::Ref<engine::Button> ButtonQueryPurchase;
  engine::Ref<engine::Button> ButtonPurchase;
  engine::Ref<engine::Button> ButtonConsume;

  void OnInitClick();
  void OnQueryProductClick();
  void OnQueryPurchaseClick();
  void OnPurchaseClick();
  void OnConsumeClick();

  IPurchasing* purchasing = nullptr;

 protected:
  void OnStart() override;

 private:
  engine::Task<> InitAsync();
  engine::Task<> QueryProductAsync();
  engine::Task<> QueryPurchaseAsync();
  engine::Task<> PurchaseAsync();
  void LogProducts() const;
};

}  // namespace purchasing
