// GoogleService: the phone build's store, over the Java billing controller (purchase_controller.h). Each request is
// one controller call with a fresh callback proxy whose task the service awaits. GooglePurchaseModule is the module
// class that the framework container registers; it supplies this store.
#pragma once

#include <memory>
#include <string>

#include "purchasing/module/purchasing_log.h"
#include "purchasing/module/purchasing_module.h"
#include "purchasing/playstore/purchase_controller.h"

namespace purchasing::playstore {

// "GOOGLE", with the GoogleSetting's mask (0 without it).
class GoogleLogger final : public log::LoggerBase {
 public:
  GoogleLogger();
};

class GoogleService final : public IPurchasingService,
                            public IConnectionProcessor,
                            public IPurchaseCallbackProcessor,
                            public IAcknowledgeProcessor,
                            public IQueryPurchaseProcessor,
                            public IQuerySkuDetailProcessor {
 public:
  // The controller is the Java wrapper unless one is handed in.
  explicit GoogleService(std::unique_ptr<IPurchaseController> controller = nullptr);

  services::framework::ServiceSetting* ServiceSetting() override { return serviceSetting_; }
  services::framework::ILogger& Logger() override { return logger_; }

  engine::Task<purchasing::Connection> Connect() override;
  std::string ServiceName() const override { return "google_play"; }
  engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<Product> product) override;
  engine::Task<StoreTransaction> OnInitiatePurchaseAsync(std::shared_ptr<Product> product) override;
  engine::Task<purchasing::QueryResult> QueryProductsAsync() override;
  engine::Task<purchasing::QueryResult> QueryProductsAsync(ProductDefinitionSet definitions) override;
  engine::Task<purchasing::QueryResult> QueryPurchasesAsync(ProductType type) override;
  engine::Task<purchasing::QueryResult> QueryPurchasesAsync(std::string skuType);
  bool IsSubscribed(const IProductDefinition& definition) override;
  engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() override;

  IPurchaseController& PurchaseController() { return *controller_; }

  // The processors: the awaited tasks carry the results; only a details record is used.
  void OnSucceed() override {}
  void OnFailed(int32_t, const std::string&) override {}
  void OnDisconnected() override {}
  void OnSucceed(const std::string&, const std::string&) override {}
  void OnSucceed(const std::string&) override {}
  void OnCanceled() override {}
  void OnDataLoad(const GooglePurchase&) override {}
  void OnLoadData(const SkuDetails& details) override;

 protected:
  void OnInit(IPurchasingModule& module) override;

 private:
  engine::Task<> StartUp();
  engine::Task<purchasing::QueryResult> QueryProductDetailsAsync(std::optional<ProductDefinitionSet> definitions);

  services::framework::ServiceSetting* serviceSetting_;
  GoogleLogger logger_;
  std::unique_ptr<IPurchaseController> controller_;
  std::shared_ptr<ConnectionCallback> connectionCallback_;
  PurchasingAnalysisUtil* analysisUtil_ = nullptr;
};

class GooglePurchaseModule final : public PurchasingModule {
 protected:
  std::unique_ptr<IPurchasingService> GetRuntimeService() override { return std::make_unique<GoogleService>(); }
};

}  // namespace purchasing::playstore
