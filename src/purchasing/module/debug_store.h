// The simulated store of internal debug builds: product details from the purchasing settings (or a fixed sample), a
// purchase panel with a test card that approves or declines, confirmations that succeed while there is a network,
// and an empty restore. Its name in the purchasing events is "debug".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "purchasing/module/purchasing_log.h"
#include "purchasing/module/purchasing_service.h"
#include "services/framework/panel.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

namespace purchasing {

class DebugStorePanel final : public services::framework::BasePanel {
 public:
  // The product's title, description and price, and "Buy" or "Subscribe" on the buy button.
  DebugStorePanel& SetProduct(const IProduct& product);
  DebugStorePanel& OnPaid(std::function<void()> action);
  DebugStorePanel& OnFailed(std::function<void()> action);
  DebugStorePanel& OnCancel(std::function<void()> action);
  DebugStorePanel& SetBuyButtonText(std::string text);
  // Stores the test card's behaviour, redraws its line and hides the chooser.
  void UpdatePayMethod(bool approves);
  void ShowUpdatePayMethodPanel();
  void HideUpdatePayMethodPanel();

  engine::Ref<engine::Image> ProductIcon;
  engine::Ref<engine::Image> PayIcon;
  engine::Ref<engine::Label> BuyText;
  engine::Ref<engine::Label> TitleText;
  engine::Ref<engine::Label> DescriptionText;
  engine::Ref<engine::Label> PriceText;
  engine::Ref<engine::Button> BuyButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Button> PayMethodButton;     // opens the chooser
  engine::Ref<engine::Button> ApproveButton;       // in the chooser
  engine::Ref<engine::Button> DeclineButton;       // in the chooser
  engine::Ref<engine::Node> UpdatePayMethodPanel;  // may be absent
  engine::Ref<engine::Label> TextCardText;

 protected:
  void OnStart() override;

 private:
  void WriteCardText();
  void OnBuy();
  void OnClose();

  std::function<void()> onPaid_, onCancel_, onFailed_;
};

class DebugStoreService final : public IPurchasingService {
 public:
  services::framework::ServiceSetting* ServiceSetting() override { return &setting_; }
  services::framework::ILogger& Logger() override { return logger_; }

  engine::Task<purchasing::Connection> Connect() override;
  std::string ServiceName() const override { return "debug"; }
  engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<Product> product) override;
  engine::Task<StoreTransaction> OnInitiatePurchaseAsync(std::shared_ptr<Product> product) override;
  engine::Task<purchasing::QueryResult> QueryProductsAsync() override;
  engine::Task<purchasing::QueryResult> QueryProductsAsync(ProductDefinitionSet definitions) override;
  engine::Task<purchasing::QueryResult> QueryPurchasesAsync(ProductType type) override;
  bool IsSubscribed(const IProductDefinition& definition) override;
  engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() override;

  bool IsConnected() const;
  bool IsPurchaseUpdated = false;

 protected:
  void OnInit(IPurchasingModule& module) override;

 private:
  engine::Task<> StartUp();
  void FillProducts(const ProductDefinitionSet& definitions);

  services::framework::ServiceSetting setting_;  // enabled, every level
  log::DebugLogger logger_;
};

}  // namespace purchasing
