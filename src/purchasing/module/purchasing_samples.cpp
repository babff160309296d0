// The sample screen's five steps.
#include "purchasing/module/purchasing_samples.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "purchasing/purchasing.h"
#include "services/framework/service_locator.h"

namespace purchasing {

using services::framework::InitResult;
using services::framework::K;

namespace {
// Every line goes out under the one tag "PurchasingSamples"; the arguments are forwarded, so a
// temporary such as the string from Text reaches the logger without a copy here.
template <class... A>
void Log(fmt::format_string<A...> f, A&&... args) {
  engine::LogInfo("PurchasingSamples", f, std::forward<A>(args)...);
}
// ToString is called on the module's own Product and not through IProduct, hence the cast. Another
// implementation of IProduct makes the cast null and is shown by its bare id.
std::string Text(const IProduct& product) {
  const auto* own = dynamic_cast<const Product*>(&product);
  return own ? own->ToString() : product.Id();
}
}  // namespace

// Each button is optional: one left unset in the template is skipped, and the other steps still
// work.
void PurchasingSamples::OnStart() {
  if (ButtonInit) ButtonInit->OnClick.Add(this, &PurchasingSamples::OnInitClick);
  if (ButtonQueryProduct) ButtonQueryProduct->OnClick.Add(this, &PurchasingSamples::OnQueryProductClick);
  if (ButtonQueryPurchase) ButtonQueryPurchase->OnClick.Add(this, &PurchasingSamples::OnQueryPurchaseClick);
  if (ButtonPurchase) ButtonPurchase->OnClick.Add(this, &PurchasingSamples::OnPurchaseClick);
  if (ButtonConsume) ButtonConsume->OnClick.Add(this, &PurchasingSamples::OnConsumeClick);
  OnInitClick();  // its first part resolves the module
  // Must follow OnInitClick, since LogProducts returns without a line while purchasing is null.
  LogProducts();
}

void PurchasingSamples::LogProducts() const {
  if (!purchasing) return;
  for (const auto& product : purchasing->Products()) Log("{}", Text(*product));
}

void PurchasingSamples::OnInitClick() { Start(InitAsync()); }
void PurchasingSamples::OnQueryProductClick() { Start(QueryProductAsync()); }
void PurchasingSamples::OnQueryPurchaseClick() { Start(QueryPurchaseAsync()); }
void PurchasingSamples::OnPurchaseClick() { Start(PurchaseAsync()); }

// Settles whatever PurchaseProductId names at the time of the click, not the product last bought:
// changing the id between the two clicks confirms the other product.
void PurchasingSamples::OnConsumeClick() {
  if (purchasing) purchasing->ConfirmPendingPurchase(purchasing->GetProduct(PurchaseProductId));
}

// Sets the pointer that the other steps test before they run. It resolves again on each click, so
// a module missing at the first try can be picked up later.
engine::Task<> PurchasingSamples::InitAsync() {
  purchasing = K::Resolve<IPurchasing>();
  if (!purchasing) co_return;
  const InitResult result = co_await purchasing->InitTask();
  // The result is only logged. After a Failure the step still goes on to add and fetch the three
  // products.
  Log("Init Result : {}", result == InitResult::Success ? "Success" : "Failure");
  auto& builder = purchasing->ProductDefinitionBuilder();
  builder.AddProduct("add_1", ProductType::Consumable)
      .AddProduct("add_2", ProductType::NonConsumable)
      .AddProduct("add_3", ProductType::Subscription);
  const ProductFetchResult fetched = co_await purchasing->FetchAdditionalProductsAsync(builder.Build());
  Log("{}", Name(fetched));
}

// The fetch result is dropped, so the list shows what the module holds after the wait, whether or
// not the fetch succeeded.
engine::Task<> PurchasingSamples::QueryProductAsync() {
  if (!purchasing) co_return;
  (void)co_await purchasing->FetchProductsAsync();
  LogProducts();
}

engine::Task<> PurchasingSamples::QueryPurchaseAsync() {
  if (!purchasing) co_return;
  (void)co_await purchasing->FetchSubscriptionAsync();
  for (const auto& product : purchasing->Products())
    if (product->ProductType() == ProductType::Subscription)
      Log("purchasing.IsSubscribed[{}] : {}", product->Id(),
          purchasing->IsSubscribed(product->Id()) ? "True" : "False");
}

engine::Task<> PurchasingSamples::PurchaseAsync() {
  if (!purchasing) co_return;
  Log("Purchase Initiate...");
  const auto processor = co_await purchasing->InitiatePurchaseAsync(PurchaseProductId, "testScene");
  // Only Paid counts as success; Disconnect, ProductUnavailable and the like take the other
  // branch. Both branches end in ProcessPurchase, so the processor is told an outcome either way.
  if (processor->InitiatePurchaseResult() == InitiatePurchaseResult::Paid) {
    Log("Purchase Success => {}", Text(*processor->Product()));
    processor->ProcessPurchase(PurchaseProcessingResult::Complete);
  } else {
    Log("Purchase Failed => {}", PurchaseProductId);
    processor->ProcessPurchase(PurchaseProcessingResult::Failed);
  }
}

}  // namespace purchasing
