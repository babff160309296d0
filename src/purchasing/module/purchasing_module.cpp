// The purchasing module: its start, the product queries, the counters, purchases and restores with their
// processors, the confirmation of settled purchases and the report of their revenue.
#include "purchasing/module/purchasing_module.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/dispatch/main_thread.h"
#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "purchasing/module/debug_store.h"
#include "purchasing/module/purchasing_log.h"
#include "services/framework/service_locator.h"
#include "services/framework/sync_context.h"

namespace purchasing {

using services::framework::AsyncExtension;
using services::framework::K;
using services::framework::ModuleStatus;
using services::framework::SyncContextUtil;

namespace {
// Runs the purchasing life cycle on top of one store service. Initialization builds the product
// dictionary, connects the store and then looks at revenue kept from earlier. A purchase or
// restore sets IsInitiating, waits for the store and hands the caller a processor; the caller's
// verdict on that processor comes back through ReceiveProcessingResult, which confirms and counts.
// The flag is shared by purchases and restores and stays set until the verdict is given, so one
// operation runs at a time. Confirmed purchases end in ReportRevenue, which raises an event in
// dollars or keeps the amount for the next start.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
// The id is appended unchanged: "gems" is counted under "K_Purchased_gems".
std::string Key(std::string_view prefix, const std::string& id) { return std::string(prefix) + id; }

// Back on the main thread after a store's answer.
// (At once when already there: a context that was never captured must not strand the caller.)
auto MainThread() {
  return AsyncExtension::GetAwaiter(engine::Application::Exists() ? &engine::Application::Current() : nullptr);
}

// The module's own answers when a purchase or restore cannot start.
std::shared_ptr<IPurchaseProcessor> Early(InitiatePurchaseResult result, IPurchaseReceiver& receiver,
                                          std::string scene) {
  // Such a processor has no product, so the receiver returns before anything is confirmed or
  // counted.
  return std::make_shared<PurchaseProcessor>(result, receiver, std::move(scene));
}
}  // namespace

// --- counters ------------------------------------------------------------------------------------------------------

int32_t PurchasingData::GetPurchasedCount(const std::string& productId) {
  // A product that was never counted has no key and reads as 0.
  return Store().GetInt(Key(kPurchasedPrefix, productId), 0);
}
void PurchasingData::AddPurchasedCount(const std::string& productId) {
  Store().SetInt(Key(kPurchasedPrefix, productId), GetPurchasedCount(productId) + 1);
}
bool PurchasingData::IsSubscribed(const std::string& productId) {
  // Only the value 1 means subscribed; a missing key reads as 0.
  return Store().GetInt(Key(kSubscribedPrefix, productId), 0) == 1;
}
void PurchasingData::SetSubscribed(const std::string& productId, bool subscribed) {
  // Ending a subscription writes 0 and leaves the key in place.
  Store().SetInt(Key(kSubscribedPrefix, productId), subscribed ? 1 : 0);
}
bool PurchasingData::GetPayMethod() { return Store().GetInt(kPayMethodKey, 1) == 1; }
void PurchasingData::SetPayMethod(bool approves) { Store().SetInt(kPayMethodKey, approves ? 1 : 0); }

// --- processors ----------------------------------------------------------------------------------------------------

void PurchaseProcessor::ProcessPurchase(PurchaseProcessingResult verdict) {
  // A processor accepts one verdict. The flag is set before the receiver is called, so a second
  // call, even from within the first, cannot count the purchase twice.
  if (isProcessed_) return;
  isProcessed_ = true;
  // The purchase that is running keeps the module busy; this one never reached the store.
  if (result_ == InitiatePurchaseResult::ExistingPurchaseInitiating) return;
  // Unsuccessful results are passed on as well, because this call is what makes the module free
  // for the next purchase.
  PurchaseReceiver.ReceiveProcessingResult(verdict, product_, scene_);
}

void RestoreProcessor::ProcessEachPurchase(const Verdict& verdict) {
  if (isProcessed_) return;
  isProcessed_ = true;
  // This restore never started, so neither the callback nor FinishProcess may run: the operation
  // that holds the busy flag is still going on.
  if (results_.size() == 1 && results_[0].second == RestorePurchasesResult::ExistingPurchaseRestoring) return;
  for (const auto& [product, result] : results_) {
    // The product is null in an entry that only reports a failure, so the callback must test it
    // before use.
    const RestoreProcessResult answer = verdict(product, result);
    RestoreReceiver.ReceiveProcessingResult(answer, product);
  }
  // This comes after the whole loop and also runs for an empty list, so a restore that found
  // nothing still frees the module.
  RestoreReceiver.FinishProcess();
}

// --- the module ----------------------------------------------------------------------------------------------------

RevenuePaidEventArgs::RevenuePaidEventArgs(std::string isoCurrencyCode, Decimal revenue)
    : IsoCurrencyCode(std::move(isoCurrencyCode)), Revenue(revenue) {
  // The member is tested, not the parameter, which has been moved from by now.
  if (IsoCurrencyCode.empty()) throw std::invalid_argument("isoCurrencyCode");
}

// The settings may be missing; InitAsync then ends in InitializeFailed.
PurchasingModule::PurchasingModule() : purchasingSetting_(K::ResolveSetting<setting::PurchasingSetting>()) {}
PurchasingModule::~PurchasingModule() = default;

services::framework::ILogger& PurchasingModule::Logger() { return log::PurchasingLogger(); }

IProductDefinitionBuilder& PurchasingModule::ProductDefinitionBuilder() {
  // The builder is made on first use and shared afterwards, so definitions that nobody has taken
  // with Build() are still in it for the next caller.
  if (!lazyProductDefinitionBuilder_)
    lazyProductDefinitionBuilder_ = std::make_unique<purchasing::ProductDefinitionBuilder>();
  return *lazyProductDefinitionBuilder_;
}

RevenueExchange& PurchasingModule::Exchange() {
  // One exchange object serves both new purchases and kept revenue.
  if (!lazyRevenueExchange_) lazyRevenueExchange_ = std::make_unique<RevenueExchange>();
  return *lazyRevenueExchange_;
}

// This only starts the coroutine. Until it sets the status, purchases, restores and fetches are
// answered as not initialized or failed.
void PurchasingModule::OnInit() { engine::Start(lifetime_, InitAsync()); }

std::unique_ptr<IPurchasingService> PurchasingModule::ResolveService() {
  // The simulated store needs all three: an internal debug build, settings, and their Debug
  // switch. Otherwise the platform decides, and it may return null.
  if (K::IsInnerDebug() && purchasingSetting_ && purchasingSetting_->Debug)
    return std::make_unique<DebugStoreService>();
  return GetRuntimeService();
}

engine::Task<> PurchasingModule::InitAsync() {
  if (CurrentStatus() == ModuleStatus::Initialized) co_return;
  // With nothing configured to sell, initialization fails before a store is created.
  if (!purchasingSetting_ || purchasingSetting_->ProductList.empty()) {
    SetStatus(ModuleStatus::InitializeFailed);
    co_return;
  }
  for (const auto& configured : purchasingSetting_->ProductList) {
    const std::string id = configured.ProductDefinition.Id();
    // The first of two equal ids wins.
    if (productDict_.contains(id)) continue;
    // The configured type is converted by its number, without a check that the number is a known
    // type.
    auto definition =
        std::make_shared<ProductDefinition>(id, ProductType(int32_t(configured.ProductDefinition.ProductType)));
    productDict_.emplace(id, std::make_shared<Product>(std::move(definition)));
  }
  purchasingService_ = ResolveService();
  // On this path analysisUtil_ is still null, and the public methods stay away from it by testing
  // the status.
  if (!purchasingService_) {
    SetStatus(ModuleStatus::InitializeFailed);
    co_return;
  }
  // The store has to exist first because its name goes into the events.
  analysisUtil_ =
      std::make_unique<PurchasingAnalysisUtil>(purchasingService_->ServiceName(), purchasingSetting_->AdjustEventToken);
  // Set before Connect(), so the store already has it while connecting. The module keeps the
  // ownership; the store gets a plain pointer.
  purchasingService_->AnalysisUtil = analysisUtil_.get();
  // If Connect() throws, this value remains and the failure event carries ErrorCode::Unknown.
  Connection connection(ErrorCode::Unknown);
  try {
    connection = co_await purchasingService_->Connect();
  } catch (const std::exception& e) {
    // A store that fails instead of answering counts as one that could not connect.
    engine::LogError("purchasing", "store connection: {}", e.what());
  }
  // Init runs whether or not the connection succeeded, and it comes before the status change that
  // lets callers reach the store.
  purchasingService_->Init(*this);
  // A failed connection still counts as initialized; it shows only in the event sent next and in
  // the results of later store calls.
  SetStatus(ModuleStatus::Initialized);
  if (connection.IsConnected)
    analysisUtil_->SendInitialized();
  else
    analysisUtil_->SendInitializeFailed(connection.ErrorCode);
  // Started separately, so that initialization does not wait for an exchange rate.
  engine::Start(lifetime_, CheckPaidRevenue());
}

// The dictionary is a sorted map, so products come in the order of their ids, not of the settings:
// "coins" before "gems".
std::vector<std::shared_ptr<IProduct>> PurchasingModule::Products() const {
  std::vector<std::shared_ptr<IProduct>> out;
  for (const auto& [id, product] : productDict_) out.push_back(product);
  return out;
}

// A product counts as available once it has metadata.
std::vector<std::shared_ptr<IProduct>> PurchasingModule::AvailableProducts() const {
  std::vector<std::shared_ptr<IProduct>> out;
  for (const auto& [id, product] : productDict_)
    if (product->Metadata()) out.push_back(product);
  return out;
}

engine::Task<ProductFetchResult> PurchasingModule::FetchAdditionalProductsAsync(
    std::optional<ProductDefinitionSet> productDefinitions) {
  // No list at all is a caller's error and throws, even before the module is ready. An empty list
  // is accepted and goes to the store.
  if (!productDefinitions) throw std::invalid_argument("productDefinitions");
  if (CurrentStatus() != ModuleStatus::Initialized) co_return ProductFetchResult::Failure;
  ProductDefinitionSet list = std::move(*productDefinitions);
  // The products are entered before the query, while list still holds its definitions; the next
  // step moves it away. An id that already exists gets a new Product object, and callers who hold
  // the old one keep it without its being in the dictionary.
  for (const ProductDefinition& definition : list)
    productDict_[definition.Id()] = std::make_shared<Product>(std::make_shared<ProductDefinition>(definition));
  const QueryResult result = co_await purchasingService_->QueryProductsAsync(std::move(list));
  // The store may answer on another thread; the caller continues on the main one.
  co_await MainThread();
  // The result is converted by number, so QueryResult and ProductFetchResult must keep the same
  // values for the same meaning.
  co_return ProductFetchResult(int32_t(result));
}

engine::Task<ProductFetchResult> PurchasingModule::FetchProductsAsync() {
  if (CurrentStatus() != ModuleStatus::Initialized) co_return ProductFetchResult::Failure;
  const QueryResult result = co_await purchasingService_->QueryProductsAsync();
  co_await MainThread();
  co_return ProductFetchResult(int32_t(result));
}

engine::Task<ProductFetchResult> PurchasingModule::FetchSubscriptionAsync() {
  if (CurrentStatus() != ModuleStatus::Initialized) co_return ProductFetchResult::Failure;
  const QueryResult result = co_await purchasingService_->QueryPurchasesAsync(ProductType::Subscription);
  co_await MainThread();
  co_return ProductFetchResult(int32_t(result));
}

int32_t PurchasingModule::GetPurchasedCount(const std::string& productId) const {
  return PurchasingData::GetPurchasedCount(productId);
}
// The count comes from the settings store, so this works before initialization and for ids that
// are not configured.
bool PurchasingModule::IsPurchased(const std::string& productId) const { return GetPurchasedCount(productId) > 0; }

bool PurchasingModule::IsSubscribed(const std::string& productId) const {
  // The answer comes from the store service, not from the saved flag in PurchasingData. Unknown
  // ids, other product types and a module without a store all give false.
  auto it = productDict_.find(productId);
  if (it == productDict_.end() || it->second->ProductType() != ProductType::Subscription || !purchasingService_)
    return false;
  return purchasingService_->IsSubscribed(*it->second);
}

std::shared_ptr<IProduct> PurchasingModule::GetProduct(const std::string& productId) const {
  auto it = productDict_.find(productId);
  return it == productDict_.end() ? nullptr : it->second;
}

// The caller's order and repeats are kept and unknown ids are skipped: "a", "x", "a" with only "a"
// known gives that product twice.
std::vector<std::shared_ptr<IProduct>> PurchasingModule::GetProducts(const std::vector<std::string>& productIds) const {
  std::vector<std::shared_ptr<IProduct>> out;
  for (const auto& id : productIds)
    if (auto product = GetProduct(id)) out.push_back(std::move(product));
  return out;
}

// --- purchases -----------------------------------------------------------------------------------------------------

engine::Task<std::shared_ptr<IPurchaseProcessor>> PurchasingModule::InitiatePurchaseAsync(std::string productId,
                                                                                          std::string scene) {
  // The status is tested first because purchasingService_ may still be null before initialization.
  if (CurrentStatus() != ModuleStatus::Initialized)
    co_return Early(InitiatePurchaseResult::NoInitialized, *this, std::move(scene));
  if (IsInitiating) co_return Early(InitiatePurchaseResult::ExistingPurchaseInitiating, *this, std::move(scene));
  auto it = productDict_.find(productId);
  if (it == productDict_.end()) co_return Early(InitiatePurchaseResult::ProductNotFound, *this, std::move(scene));
  // The purchase holds its own reference, so it stays with this product even if
  // FetchAdditionalProductsAsync replaces the dictionary entry during the wait.
  std::shared_ptr<Product> product = it->second;
  // Set only after the early exits, so they have nothing to undo. From here the caller must settle
  // the returned processor, even for a cancelled purchase, or the next attempts get
  // ExistingPurchaseInitiating.
  IsInitiating = true;
  StoreTransaction answer;
  try {
    answer = co_await purchasingService_->OnInitiatePurchaseAsync(product);
  } catch (...) {
    // No processor will be settled for this purchase: the module must not stay busy.
    IsInitiating = false;
    throw;
  }
  // An empty id is not written, so the product keeps the one from an earlier transaction. The same
  // goes for the order id.
  if (!answer.Id.empty()) product->SetTransactionID(answer.Id);
  if (!answer.OrderId.empty()) product->SetOrderId(answer.OrderId);
  co_await MainThread();
  co_return std::make_shared<PurchaseProcessor>(answer.InitiateResult, product, *this, std::move(scene));
}

void PurchasingModule::ReceiveProcessingResult(PurchaseProcessingResult verdict, std::shared_ptr<Product> product,
                                               const std::string& scene) {
  // Cleared before the other tests, so each verdict frees the module, including one without a
  // product.
  IsInitiating = false;
  // Neither verdict confirms or counts anything. A pending purchase can be confirmed later with
  // ConfirmPendingPurchase.
  if (!product || verdict == PurchaseProcessingResult::Pending || verdict == PurchaseProcessingResult::Failed) return;
  if (verdict != PurchaseProcessingResult::Complete) throw std::out_of_range("result");
  // The confirmation runs on its own; the counter and the subscription flag below do not wait for
  // the store's answer.
  engine::Start(lifetime_, ConfirmPurchase(product, scene));
  PurchasingData::AddPurchasedCount(product->Id());
  if (product->ProductType() == ProductType::Subscription) PurchasingData::SetSubscribed(product->Id(), true);
}

// Both parameters are values so that the coroutine keeps its own copies; the caller's scene is
// only a reference and may be gone after the first wait.
engine::Task<> PurchasingModule::ConfirmPurchase(std::shared_ptr<Product> product, std::string scene) {
  const AcknowledgeResult answer = co_await purchasingService_->OnConfirmPurchase(product);
  // A refused confirmation sends the failure event and reports no revenue.
  if (!answer.IsAcknowledged) {
    analysisUtil_->SendPurchaseFailed(scene, product->Id(), answer.ErrorCode);
    co_return;
  }
  // Sent before the revenue report, which may have to wait for the exchange rate.
  analysisUtil_->SendPurchaseSuccess(scene, product);
  co_await ReportRevenue(product);
}

void PurchasingModule::ConfirmPendingPurchase(const std::shared_ptr<IProduct>& product) {
  if (!product) throw std::invalid_argument("product");
  if (CurrentStatus() != ModuleStatus::Initialized) return;
  const std::string transaction = product->TransactionID();
  // A transaction id that is empty or made of white space means there is nothing to confirm.
  if (transaction.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
  // The store works with the module's own Product type. Any other IProduct is replaced by the
  // dictionary's product of the same id, or ignored if there is none.
  auto own = std::dynamic_pointer_cast<Product>(product);
  if (!own) {
    auto it = productDict_.find(product->Id());
    if (it == productDict_.end()) return;
    own = it->second;
  }
  // The coroutine is a static function because its parameters are copied into its frame; the
  // captures of a temporary lambda would be gone once the statement ends. The store's answer is
  // dropped, so this path sends no events and reports no revenue.
  struct Confirm {
    static engine::Task<> Run(IPurchasingService& service, std::shared_ptr<Product> product) {
      (void)co_await service.OnConfirmPurchase(std::move(product));
    }
  };
  engine::Start(lifetime_, Confirm::Run(*purchasingService_, std::move(own)));
}

// --- restores ------------------------------------------------------------------------------------------------------

engine::Task<std::shared_ptr<IRestoreProcessor>> PurchasingModule::RestorePurchases() {
  if (CurrentStatus() != ModuleStatus::Initialized)
    co_return std::make_shared<RestoreProcessor>(RestorePurchasesResult::NoInitialized, *this);
  // The flag is shared, so a running purchase blocks a restore too and gives this same result.
  if (IsInitiating)
    co_return std::make_shared<RestoreProcessor>(RestorePurchasesResult::ExistingPurchaseRestoring, *this);
  IsInitiating = true;
  std::optional<std::vector<RestoreTransaction>> answer;
  try {
    answer = co_await purchasingService_->OnRestorePurchaseAsync();
  } catch (...) {
    // There will be no processor whose FinishProcess could clear the flag, so it is cleared here
    // before the exception goes on.
    IsInitiating = false;
    throw;
  }
  // No answer differs from an empty one: this gives a single EmptyResult entry, while an empty
  // vector gives a processor without entries.
  if (!answer) {
    co_await MainThread();
    co_return std::make_shared<RestoreProcessor>(RestorePurchasesResult::EmptyResult, *this);
  }
  std::vector<RestoreProcessor::Entry> entries;
  for (const RestoreTransaction& transaction : *answer) {
    auto it = productDict_.find(transaction.ProductId);
    if (it == productDict_.end()) {
      // A store that could not restore (not connected, or its restore failed) says so in an entry without a
      // product: the caller hears of the failure. Its "nothing found" entry and unknown products are dropped.
      if (transaction.ProductId.empty() && transaction.RestoreResult != RestorePurchasesResult::Success &&
          transaction.RestoreResult != RestorePurchasesResult::EmptyResult)
        entries.emplace_back(nullptr, transaction.RestoreResult);
      continue;
    }
    if (!transaction.Id.empty()) it->second->SetTransactionID(transaction.Id);
    if (!transaction.OrderId.empty()) it->second->SetOrderId(transaction.OrderId);
    entries.emplace_back(it->second, transaction.RestoreResult);
  }
  co_await MainThread();
  co_return std::make_shared<RestoreProcessor>(*this, std::move(entries));
}

void PurchasingModule::ReceiveProcessingResult(RestoreProcessResult verdict, std::shared_ptr<Product> product) {
  // IsInitiating is left alone here because more entries may follow; FinishProcess clears it after
  // the last one.
  if (verdict == RestoreProcessResult::Pending || verdict == RestoreProcessResult::Failed) return;
  if (verdict != RestoreProcessResult::Complete) throw std::out_of_range("result");
  // Restored purchases are confirmed without events or revenue. This call also throws on a null
  // product, before the next step would dereference it.
  ConfirmPendingPurchase(product);
  PurchasingData::AddPurchasedCount(product->Id());
  if (product->ProductType() == ProductType::Subscription) PurchasingData::SetSubscribed(product->Id(), true);
}

// --- revenue -------------------------------------------------------------------------------------------------------

void PurchasingModule::RaiseRevenuePaid(Decimal dollars) {
  revenuePaid_.Raise(this, RevenuePaidEventArgs("USD", dollars));
}

engine::Task<> PurchasingModule::ReportRevenue(std::shared_ptr<Product> product) {
  // The rate is fetched before the conversion below, which reports through its first value whether
  // it succeeded.
  co_await Exchange().FetchExchangeRateAsync();
  const std::string currency = product->IsoCurrencyCode();
  if (currency.empty()) {
    // Without store details there is no price to report, now or later.
    engine::LogWarning("purchasing", "{} was confirmed without a currency; no revenue is reported", product->Id());
    co_return;
  }
  const auto [converted, dollars] = Exchange().Exchange(currency, product->LocalizedPrice());
  // A converted revenue that nobody hears yet is kept like one without a rate, so that it is reported once.
  if (converted && !revenuePaid_.Empty()) {
    // Returning here keeps the two outcomes apart: an amount goes either to the listeners or into
    // the kept list, not both.
    RaiseRevenuePaid(dollars);
    co_return;
  }
  // The store's own currency and price are kept, not the dollars, so a later start converts them
  // with the rate it has then.
  analysisUtil_->AddRevenue(currency, product->LocalizedPrice());
  analysisUtil_->CommitRevenue();
}

engine::Task<> PurchasingModule::CheckPaidRevenue() {
  const std::vector<Revenue> kept = analysisUtil_->QueryRevenue();
  if (kept.empty()) co_return;
  // The list is emptied before the wait, so amounts that ReportRevenue adds meanwhile stay
  // separate from the copy handled here.
  analysisUtil_->DeleteRevenue();
  co_await Exchange().FetchExchangeRateAsync();
  // Amounts that cannot be reported go back into the list: of three kept ones with one lacking a
  // rate, two are raised and one stays, provided somebody listens.
  for (const Revenue& revenue : kept) {
    const auto [converted, dollars] = Exchange().Exchange(revenue.IsoCurrencyCode(), revenue.Value());
    if (converted && !revenuePaid_.Empty())
      RaiseRevenuePaid(dollars);
    else
      analysisUtil_->AddRevenue(revenue.IsoCurrencyCode(), revenue.Value());
  }
  // Needed even when all amounts were reported; otherwise the saved list would still hold them and
  // the next start would report them again.
  analysisUtil_->CommitRevenue();
}

}  // namespace purchasing
