// PurchasingModule: the framework module behind IPurchasing. It holds the configured products, chooses and connects
// one store (the phone's, or the simulated one in an internal debug build whose settings ask for it), answers
// product and subscription queries, counts settled purchases in the settings store (PurchasingData) and runs the
// processors of purchases and restores, whose confirmed revenue it reports in US dollars. The platform's module
// (playstore/google_purchase_module.h) supplies the runtime store.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "purchasing/module/purchasing_analysis_util.h"
#include "purchasing/module/purchasing_service.h"
#include "purchasing/module/purchasing_setting.h"
#include "purchasing/module/revenue_exchange.h"
#include "purchasing/purchasing.h"

namespace purchasing {

// The purchase counters and subscription flags, integers of the settings store.
struct PurchasingData {
  // The prefixes are part of the saved keys, so changing one makes the existing counts or flags
  // read as absent.
  static constexpr std::string_view kPurchasedPrefix = "K_Purchased_";
  static constexpr std::string_view kSubscribedPrefix = "K_Subscribed_";
  // This equals kSubscribedPrefix followed by "PayMethod", so no product may use that as its id.
  static constexpr std::string_view kPayMethodKey = "K_Subscribed_PayMethod";

  static int32_t GetPurchasedCount(const std::string& productId);
  static void AddPurchasedCount(const std::string& productId);
  static bool IsSubscribed(const std::string& productId);
  static void SetSubscribed(const std::string& productId, bool subscribed);
  // The simulated store's test card: true approves (the default), false declines.
  static bool GetPayMethod();
  static void SetPayMethod(bool approves);
};

// Takes the verdict from a purchase processor, which knows only this interface and not the module.
class IPurchaseReceiver {
 public:
  virtual ~IPurchaseReceiver() = default;
  // The product is null when the purchase ended before reaching the store. The scene is the one
  // given at the start and goes into the events.
  virtual void ReceiveProcessingResult(PurchaseProcessingResult verdict, std::shared_ptr<Product> product,
                                       const std::string& scene) = 0;
};

// Takes a restore's verdicts: one call for each entry, then a single FinishProcess.
class IRestoreReceiver {
 public:
  virtual ~IRestoreReceiver() = default;
  virtual void ReceiveProcessingResult(RestoreProcessResult verdict, std::shared_ptr<Product> product) = 0;
  virtual void FinishProcess() = 0;
};

// Carries one purchase's result to the caller and the caller's verdict back. It keeps only a
// reference to the receiver, which therefore has to outlive it.
class PurchaseProcessor final : public IPurchaseProcessor {
 public:
  // For results decided before the store was asked; product_ stays null.
  PurchaseProcessor(purchasing::InitiatePurchaseResult result, IPurchaseReceiver& receiver, std::string scene)
      : result_(result), receiver_(receiver), scene_(std::move(scene)) {}
  PurchaseProcessor(purchasing::InitiatePurchaseResult result, std::shared_ptr<purchasing::Product> product,
                    IPurchaseReceiver& receiver, std::string scene)
      : result_(result), product_(std::move(product)), receiver_(receiver), scene_(std::move(scene)) {}

  // The method has the same name as the enum and hides it inside the class, which is why the types
  // here are written with purchasing::.
  purchasing::InitiatePurchaseResult InitiatePurchaseResult() const override { return result_; }
  // Null for a purchase that never reached the store, so callers must test it.
  std::shared_ptr<IProduct> Product() const override { return product_; }
  void ProcessPurchase(PurchaseProcessingResult verdict) override;
  const std::string& InitiatingScene() const { return scene_; }

 private:
  purchasing::InitiatePurchaseResult result_;
  std::shared_ptr<purchasing::Product> product_;
  IPurchaseReceiver& receiver_;
  std::string scene_;
  // Set by the first verdict; later ones are ignored.
  bool isProcessed_ = false;
};

// One processor covers the whole restore, and a single ProcessEachPurchase call settles its
// entries. As with purchases, the receiver has to outlive it.
class RestoreProcessor final : public IRestoreProcessor {
 public:
  using Entry = std::pair<std::shared_ptr<Product>, RestorePurchasesResult>;
  // One entry without a product.
  RestoreProcessor(RestorePurchasesResult result, IRestoreReceiver& receiver)
      : results_{{nullptr, result}}, receiver_(receiver) {}
  // The list may be empty; processing it then only tells the receiver that the restore is
  // finished.
  RestoreProcessor(IRestoreReceiver& receiver, std::vector<Entry> entries)
      : results_(std::move(entries)), receiver_(receiver) {}

  void ProcessEachPurchase(const Verdict& verdict) override;
  const std::vector<Entry>& Entries() const { return results_; }

 private:
  std::vector<Entry> results_;
  IRestoreReceiver& receiver_;
  bool isProcessed_ = false;
};

// A platform module derives from this and supplies GetRuntimeService. The class is also the
// receiver of both processor types; the two ReceiveProcessingResult overloads are told apart by
// their verdict type.
class PurchasingModule : public services::framework::ModuleBase,
                         public IPurchasing,
                         public IPurchasingModule,
                         public IPurchaseReceiver,
                         public IRestoreReceiver {
 public:
  PurchasingModule();
  ~PurchasingModule() override;

  // Null when no purchasing settings were found.
  services::framework::ModuleSetting* ModuleSetting() override { return purchasingSetting_; }
  services::framework::ILogger& Logger() override;

  // IPurchasing
  std::vector<std::shared_ptr<IProduct>> Products() const override;
  std::vector<std::shared_ptr<IProduct>> AvailableProducts() const override;
  IProductDefinitionBuilder& ProductDefinitionBuilder() override;
  // The returned processor must get its verdict through ProcessPurchase, whatever the result,
  // before another purchase or restore can start.
  engine::Task<std::shared_ptr<IPurchaseProcessor>> InitiatePurchaseAsync(std::string productId,
                                                                          std::string scene) override;
  // Confirms with the store only: the purchase counter, the subscription flag and the revenue are
  // not touched.
  void ConfirmPendingPurchase(const std::shared_ptr<IProduct>& product) override;
  engine::Task<ProductFetchResult> FetchAdditionalProductsAsync(
      std::optional<ProductDefinitionSet> productDefinitions) override;
  engine::Task<ProductFetchResult> FetchProductsAsync() override;
  engine::Task<ProductFetchResult> FetchSubscriptionAsync() override;
  // Reads the saved counter directly, so it needs neither a connected store nor a configured
  // product.
  int32_t GetPurchasedCount(const std::string& productId) const override;
  bool IsPurchased(const std::string& productId) const override;
  bool IsSubscribed(const std::string& productId) const override;
  std::shared_ptr<IProduct> GetProduct(const std::string& productId) const override;
  std::vector<std::shared_ptr<IProduct>> GetProducts(const std::vector<std::string>& productIds) const override;
  // An amount that is ready while nobody is subscribed is kept and tried again at the next
  // initialization, so subscribing early gets it sooner.
  engine::Event<const void*, const RevenuePaidEventArgs&>& RevenuePaid() override { return revenuePaid_; }
  // Shares the busy flag with purchases, so the two cannot overlap.
  engine::Task<std::shared_ptr<IRestoreProcessor>> RestorePurchases() override;

  // IPurchasingModule
  const std::map<std::string, std::shared_ptr<Product>>& ProductDict() const override { return productDict_; }
  setting::PurchasingSetting* PurchasingSetting() const override { return purchasingSetting_; }
  // Null until InitAsync has found a store.
  PurchasingAnalysisUtil* AnalysisUtil() const override { return analysisUtil_.get(); }

  // The receivers of the processors' verdicts.
  void ReceiveProcessingResult(PurchaseProcessingResult verdict, std::shared_ptr<Product> product,
                               const std::string& scene) override;
  void ReceiveProcessingResult(RestoreProcessResult verdict, std::shared_ptr<Product> product) override;
  // Ends a restore; it is the counterpart of setting the flag in RestorePurchases.
  void FinishProcess() override { IsInitiating = false; }

  // Null before initialization and when the platform has no store.
  IPurchasingService* PurchasingService() const { return purchasingService_.get(); }
  RevenueExchange& Exchange();

  // A purchase or a restore is at the store.
  bool IsInitiating = false;

 protected:
  void OnInit() override;
  std::vector<IPurchasingExtension*> Extensions() const override { return extensions_; }
  // The store of the platform; none when it has none.
  virtual std::unique_ptr<IPurchasingService> GetRuntimeService() = 0;

 private:
  // Ends in Initialized or InitializeFailed, and does nothing if the module is already
  // initialized.
  engine::Task<> InitAsync();
  std::unique_ptr<IPurchasingService> ResolveService();
  engine::Task<> ConfirmPurchase(std::shared_ptr<Product> product, std::string scene);
  // Called only after the store has acknowledged the purchase.
  engine::Task<> ReportRevenue(std::shared_ptr<Product> product);
  // Started once, at the end of initialization, for amounts saved earlier.
  engine::Task<> CheckPaidRevenue();
  void RaiseRevenuePaid(Decimal dollars);

  // A plain pointer that this class does not delete; it may be null.
  setting::PurchasingSetting* purchasingSetting_;
  std::vector<IPurchasingExtension*> extensions_;
  // Keyed by product id. The values are never null, so lookups use them without a test.
  std::map<std::string, std::shared_ptr<Product>> productDict_;
  // Empty until ProductDefinitionBuilder() is first called.
  std::unique_ptr<purchasing::ProductDefinitionBuilder> lazyProductDefinitionBuilder_;
  std::unique_ptr<IPurchasingService> purchasingService_;
  std::unique_ptr<PurchasingAnalysisUtil> analysisUtil_;
  std::unique_ptr<RevenueExchange> lazyRevenueExchange_;
  engine::Event<const void*, const RevenuePaidEventArgs&> revenuePaid_;
};

}  // namespace purchasing
