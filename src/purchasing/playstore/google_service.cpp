// The phone's store: connection, product details, purchases, confirmations, subscription checks and restores.
#include "purchasing/playstore/google_service.h"

#include "services/framework/service_locator.h"

namespace purchasing::playstore {

using services::framework::K;
using services::framework::LogLevel;
using services::framework::ServiceStatus;
using setting::PurchasingSetting;

namespace {
// Null when the settings asset cannot be resolved or holds no Google part, so callers have to test
// it. The object stays owned by PurchasingSetting.
services::framework::ServiceSetting* GoogleSetting() {
  auto* s = K::ResolveSetting<PurchasingSetting>();
  return s ? s->GoogleSetting.get() : nullptr;
}
// The store knows two kinds where the module knows three: Consumable and NonConsumable both map to
// InApp.
std::string_view KindOf(ProductType type) { return type == ProductType::Subscription ? SkuType::Subs : SkuType::InApp; }
}  // namespace

GoogleLogger::GoogleLogger() : LoggerBase("GOOGLE", GoogleSetting() ? GoogleSetting()->LogLevel : LogLevel::None) {}

// A null controller, the default, means that the service makes the Java wrapper itself, so
// controller_ is set from here on and is used without a test.
GoogleService::GoogleService(std::unique_ptr<IPurchaseController> controller)
    : serviceSetting_(GoogleSetting()),
      controller_(controller ? std::move(controller) : std::make_unique<playstore::PurchaseController>()) {}

engine::Task<Connection> GoogleService::Connect() {
  // The module made its event sender just before it connects.
  analysisUtil_ = AnalysisUtil;
  // Held in a member, while the request callbacks below are locals: the service keeps this one
  // after the awaited connect has ended.
  connectionCallback_ = std::make_shared<ConnectionCallback>(analysisUtil_, *this);
  // Taken before the controller sees the callback, here and in each request below, so an answer
  // that arrives inside the controller call already has its task handed out.
  auto task = connectionCallback_->Task();
  controller_->Init(connectionCallback_);
  co_return co_await task;
}

// Returns without waiting for the queries; the service's status is set only at the end of StartUp.
void GoogleService::OnInit(IPurchasingModule&) { engine::Start(lifetime_, StartUp()); }

engine::Task<> GoogleService::StartUp() {
  // The three requests run side by side; their results are not examined.
  auto details = QueryProductDetailsAsync(std::nullopt);
  auto inApp = QueryPurchasesAsync(std::string(SkuType::InApp));
  auto subs = QueryPurchasesAsync(std::string(SkuType::Subs));
  // Turns a task with a result into one without, dropping the result. The task is moved into the
  // parameter, so it lives in the coroutine's own frame while it is awaited.
  struct Run {
    static engine::Task<> One(engine::Task<QueryResult> t) { (void)co_await std::move(t); }
  };
  // All three are started before the first wait, so waits of 1, 2 and 3 seconds take about 3
  // together, not 6.
  engine::Routine a = engine::Start(lifetime_, Run::One(std::move(details)));
  engine::Routine b = engine::Start(lifetime_, Run::One(std::move(inApp)));
  engine::Routine c = engine::Start(lifetime_, Run::One(std::move(subs)));
  co_await a;
  co_await b;
  co_await c;
  // The connection alone decides: a failed query with the connection still up gives Initialized.
  SetStatus(controller_->IsConnected() ? ServiceStatus::Initialized : ServiceStatus::InitializeFailed);
}

engine::Task<QueryResult> GoogleService::QueryProductsAsync() { return QueryProductDetailsAsync(std::nullopt); }
engine::Task<QueryResult> GoogleService::QueryProductsAsync(ProductDefinitionSet definitions) {
  return QueryProductDetailsAsync(std::move(definitions));
}

// No set at all stands for every product of the module, whereas a set that is given but empty asks
// for nothing. With no module or no products the first case ends up empty as well; either way the
// answer is Failure and the controller is not called.
engine::Task<QueryResult> GoogleService::QueryProductDetailsAsync(std::optional<ProductDefinitionSet> definitions) {
  if (!definitions) {
    definitions.emplace();
    if (IPurchasingModule* module = Module())
      for (const auto& [id, product] : module->ProductDict()) definitions->emplace_back(id, product->ProductType());
  }
  if (definitions->empty()) co_return QueryResult::Failure;
  std::vector<std::string> subs, inApp;
  // The controller takes the two kinds as separate lists. With add_1 Consumable, add_2
  // NonConsumable and add_3 Subscription, inApp gets add_1 and add_2 and subs gets add_3; one
  // callback answers for both.
  for (const auto& d : *definitions) (d.ProductType() == ProductType::Subscription ? subs : inApp).push_back(d.Id());
  auto callback = std::make_shared<QuerySkuDetailCallback>(analysisUtil_, *this);
  auto task = callback->Task();
  controller_->QueryProductDetails(std::move(inApp), std::move(subs), callback);
  co_return co_await task;
}

// Fills in known products only: a record whose Sku is not in the module's map is dropped, and no
// product is created for it.
void GoogleService::OnLoadData(const SkuDetails& details) {
  IPurchasingModule* module = Module();
  if (!module) return;
  auto it = module->ProductDict().find(details.Sku);
  if (it == module->ProductDict().end()) return;
  // A fresh record is filled completely before it is published. Editing the current one in place
  // could show a reader the new price beside the old currency code.
  auto metadata = std::make_shared<ProductMetadata>();
  metadata->PriceString = details.Price;
  metadata->Title = details.Title;
  metadata->Description = details.Description;
  metadata->CurrencyCode = details.PriceCurrencyCode;
  metadata->Price = details.PriceAmount;
  it->second->SetMetadata(std::move(metadata));  // one atomic store: the main thread may be reading it
}

engine::Task<QueryResult> GoogleService::QueryPurchasesAsync(ProductType type) {
  return QueryPurchasesAsync(std::string(KindOf(type)));
}

engine::Task<QueryResult> GoogleService::QueryPurchasesAsync(std::string skuType) {
  auto callback = std::make_shared<QueryPurchaseCallback>(analysisUtil_, *this);
  auto task = callback->Task();
  controller_->QueryPurchases(skuType, callback);
  co_return co_await task;
}

engine::Task<StoreTransaction> GoogleService::OnInitiatePurchaseAsync(std::shared_ptr<Product> product) {
  if (!controller_->IsConnected()) co_return StoreTransaction{InitiatePurchaseResult::Disconnect, "", ""};
  // Looks the product up in the module's map on each call, so the second call sees details that
  // the refresh has brought in since the first. Available means that the store's details have been
  // loaded.
  const auto available = [this, id = product->Id()] {
    IPurchasingModule* module = Module();
    if (!module) return false;
    auto it = module->ProductDict().find(id);
    return it != module->ProductDict().end() && it->second->Metadata() != nullptr;
  };
  if (!available()) {
    // One refresh of the whole product list, not repeated. The check afterwards is still needed,
    // since a query can succeed without bringing details for this product.
    const QueryResult refreshed = co_await QueryProductDetailsAsync(std::nullopt);
    if (refreshed == QueryResult::Failure || !available())
      co_return StoreTransaction{InitiatePurchaseResult::ProductUnavailable, "", ""};
  }
  auto callback = std::make_shared<PurchaseCallback>(*this);
  auto task = callback->Task();
  controller_->PurchaseProduct(product->Id(), callback);
  co_return co_await task;
}

engine::Task<AcknowledgeResult> GoogleService::OnConfirmPurchase(std::shared_ptr<Product> product) {
  const std::string token = product->TransactionID();
  // A blank token means there is no transaction to confirm, so the store is not asked.
  if (token.find_first_not_of(" \t\r\n\v\f") == std::string::npos) co_return AcknowledgeResult(ErrorCode::Unknown);
  auto callback = std::make_shared<AcknowledgeCallback>(*this);
  auto task = callback->Task();
  // Consuming uses the purchase up, so the product can be bought again; NonConsumable and
  // Subscription are acknowledged and stay owned.
  if (product->ProductType() == ProductType::Consumable)
    controller_->ConsumePurchase(product->Id(), token, callback);
  else
    controller_->AcknowledgePurchase(product->Id(), token, callback);
  co_return co_await task;
}

bool GoogleService::IsSubscribed(const IProductDefinition& definition) {
  return controller_->IsSubscriptionValid(definition.Id());
}

// The optional is always filled here and its list is never empty, so a list of one may be a single
// purchase or just a status: callers have to look at the entry, not at the count.
engine::Task<std::optional<std::vector<RestoreTransaction>>> GoogleService::OnRestorePurchaseAsync() {
  if (!controller_->IsConnected())
    co_return std::vector<RestoreTransaction>{{RestorePurchasesResult::DisConnect, "", "", ""}};
  auto callback = std::make_shared<RestorePurchaseCallback>();
  auto task = callback->Task();
  controller_->RestorePurchases(callback);
  std::vector<RestoreTransaction> found = co_await task;
  if (found.empty()) co_return std::vector<RestoreTransaction>{{RestorePurchasesResult::EmptyResult, "", "", ""}};
  co_return found;
}

}  // namespace purchasing::playstore
