// The simulated store and its purchase panel.
#include "purchasing/module/debug_store.h"

#include <fmt/format.h>

#include <stdexcept>

#include "device/network.h"
#include "engine/core/application.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "purchasing/module/purchasing_module.h"
#include "purchasing/module/purchasing_setting.h"

namespace purchasing {

namespace {

// A random GUID in its hyphenated text form.
std::string NewGuid() {
  auto& rng = engine::Application::Current().Rng();
  // Two 64-bit draws supply the digits. The literal 4 in the format is the version digit of a
  // random GUID, and the mask and 0x8000 force the top two bits of the fourth group to 10, so
  // 0xFFFF there becomes 0xBFFF.
  const uint64_t a = rng.NextU64(), b = rng.NextU64();
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", uint32_t(a >> 32), uint32_t(a >> 16) & 0xFFFF,
                     uint32_t(a) & 0xFFF, (uint32_t(b >> 48) & 0x3FFF) | 0x8000, b & 0xFFFFFFFFFFFFull);
}

engine::Color RandomOpaque() {
  auto& rng = engine::Application::Current().Rng();
  const float r = rng.Value(), g = rng.Value(), b = rng.Value();
  return engine::Color{r, g, b, 1};
}

}  // namespace

// --- the panel -----------------------------------------------------------------------------------------------------

DebugStorePanel& DebugStorePanel::SetProduct(const IProduct& product) {
  // The labels are optional: each one is filled only when the panel has it.
  if (TitleText) TitleText->SetText(product.LocalizedTitle());
  if (DescriptionText) DescriptionText->SetText(product.LocalizedDescription());
  if (PriceText) PriceText->SetText(product.LocalizedPriceString());
  switch (product.ProductType()) {
    case ProductType::Consumable:
    case ProductType::NonConsumable: return SetBuyButtonText("Buy");
    case ProductType::Subscription: return SetBuyButtonText("Subscribe");
  }
  // Reached only with a value outside the three enumerators, since each case above returns.
  throw std::out_of_range("ProductType");
}

// This and the next two setters store one handler each, replacing an earlier one, and return the
// panel so that the calls can be chained.
DebugStorePanel& DebugStorePanel::OnPaid(std::function<void()> action) {
  onPaid_ = std::move(action);
  return *this;
}
DebugStorePanel& DebugStorePanel::OnFailed(std::function<void()> action) {
  onFailed_ = std::move(action);
  return *this;
}
DebugStorePanel& DebugStorePanel::OnCancel(std::function<void()> action) {
  onCancel_ = std::move(action);
  return *this;
}
DebugStorePanel& DebugStorePanel::SetBuyButtonText(std::string text) {
  if (BuyText) BuyText->SetText(std::move(text));
  return *this;
}

// The choice is stored first because WriteCardText reads it back from PurchasingData rather than
// taking it as an argument.
void DebugStorePanel::UpdatePayMethod(bool approves) {
  PurchasingData::SetPayMethod(approves);
  WriteCardText();
  HideUpdatePayMethodPanel();
}
void DebugStorePanel::ShowUpdatePayMethodPanel() {
  if (UpdatePayMethodPanel) UpdatePayMethodPanel->SetActive(true);
}
void DebugStorePanel::HideUpdatePayMethodPanel() {
  if (UpdatePayMethodPanel) UpdatePayMethodPanel->SetActive(false);
}

void DebugStorePanel::WriteCardText() {
  if (TextCardText)
    TextCardText->SetText(PurchasingData::GetPayMethod() ? "Test card, always approves" : "Test card, always declines");
}

void DebugStorePanel::OnStart() {
  if (ProductIcon) ProductIcon->color = RandomOpaque();
  if (PayIcon) PayIcon->color = RandomOpaque();
  if (CloseButton) CloseButton->OnClick.Add(this, &DebugStorePanel::OnClose);
  if (BuyButton) BuyButton->OnClick.Add(this, &DebugStorePanel::OnBuy);
  if (PayMethodButton) PayMethodButton->OnClick.Add(this, &DebugStorePanel::ShowUpdatePayMethodPanel);
  // Approve and Decline share one method that needs an argument, hence the lambdas in place of a
  // member pointer.
  if (ApproveButton) ApproveButton->OnClick.Add(engine::Owner(this), [this] { UpdatePayMethod(true); });
  if (DeclineButton) DeclineButton->OnClick.Add(engine::Owner(this), [this] { UpdatePayMethod(false); });
  // Shows the stored card choice from the start, before the player has touched the chooser.
  WriteCardText();
}

// The card's setting is read at the click, so a change made in the chooser while the panel is open
// already decides this purchase. The handler runs before the panel exits, and a declined card
// without a failure handler just closes the panel.
void DebugStorePanel::OnBuy() {
  if (PurchasingData::GetPayMethod()) {
    if (onPaid_) onPaid_();
  } else if (onFailed_) {
    onFailed_();
  }
  Exit();
}

// Closing counts as a cancellation. Here the panel exits first and the handler runs afterwards,
// the reverse of OnBuy.
void DebugStorePanel::OnClose() {
  Exit();
  if (onCancel_) onCancel_();
}

// --- the service ---------------------------------------------------------------------------------------------------

bool DebugStoreService::IsConnected() const { return device::IsReachable(); }

// Runs StartUp as a task bound to lifetime_, so OnInit does not wait for the product query; the
// outcome arrives later through SetStatus.
void DebugStoreService::OnInit(IPurchasingModule&) { engine::Start(lifetime_, StartUp()); }

engine::Task<> DebugStoreService::StartUp() {
  (void)co_await QueryProductsAsync();
  SetStatus(IsConnected() ? services::framework::ServiceStatus::Initialized
                          : services::framework::ServiceStatus::InitializeFailed);
}

engine::Task<Connection> DebugStoreService::Connect() {
  // Waits a frame so that the answer comes asynchronously, as the other calls here do; the network
  // is checked after the wait, not when the call is made.
  co_await engine::NextFrame();
  co_return IsConnected() ? Connection() : Connection(ErrorCode::ServiceUnavailable);
}

engine::Task<AcknowledgeResult> DebugStoreService::OnConfirmPurchase(std::shared_ptr<Product> product) {
  co_await engine::NextFrame();
  if (!IsConnected()) co_return AcknowledgeResult(ErrorCode::ServiceUnavailable);
  // A subscription is recorded here, at confirmation, and not when the panel reports the payment.
  // IsSubscribed reads this record, so a paid but unconfirmed subscription does not count yet.
  if (product->ProductType() == ProductType::Subscription) PurchasingData::SetSubscribed(product->Id(), true);
  co_return AcknowledgeResult();
}

// Gives fresh metadata to each defined product that the module knows, for both query overloads.
// Identifiers missing from the module's dictionary are skipped, and without a module nothing
// happens.
void DebugStoreService::FillProducts(const ProductDefinitionSet& definitions) {
  IPurchasingModule* module = Module();
  if (!module) return;
  for (const ProductDefinition& definition : definitions) {
    auto it = module->ProductDict().find(definition.Id());
    if (it == module->ProductDict().end()) continue;
    auto metadata = std::make_shared<ProductMetadata>();
    // Points at the first settings entry with the same identifier. It stays null when there are no
    // settings or no entry matches, which selects the fixed sample below.
    const setting::Product* configured = nullptr;
    if (auto* settings = module->PurchasingSetting())
      for (const auto& p : settings->ProductList)
        if (p.ProductDefinition.Id() == definition.Id()) {
          configured = &p;
          break;
        }
    if (configured) {
      const auto& m = configured->ProductMetadata;
      metadata->PriceString = m.LocalizedPriceString;
      metadata->Title = m.LocalizedTitle;
      metadata->Description = m.LocalizedDescription;
      metadata->CurrencyCode = m.IsoCurrencyCode;
      metadata->Price = m.LocalizedPriceM;
    } else {
      metadata->PriceString = "9.15$";
      metadata->Title = "Latest Product";
      metadata->Description = "This is the latest data obtained from the store.";
      metadata->CurrencyCode = "USD";
      // Parse returns an optional; the literal is a valid decimal, so it can be dereferenced
      // without a check.
      metadata->Price = *Decimal::Parse("9.15");
    }
    // Replaces the metadata as a whole, so no field of an earlier query is left behind.
    it->second->SetMetadata(std::move(metadata));
  }
}

engine::Task<QueryResult> DebugStoreService::QueryProductsAsync() {
  co_await engine::NextFrame();
  if (!IsConnected()) co_return QueryResult::Failure;
  // Rebuilds a definition for every product in the dictionary, so that this overload and the one
  // with a given set share FillProducts.
  ProductDefinitionSet all;
  if (IPurchasingModule* module = Module())
    for (const auto& [id, product] : module->ProductDict()) all.emplace_back(id, product->ProductType());
  FillProducts(all);
  co_return QueryResult::Success;
}

engine::Task<QueryResult> DebugStoreService::QueryProductsAsync(ProductDefinitionSet definitions) {
  co_await engine::NextFrame();
  if (!IsConnected()) co_return QueryResult::Failure;
  FillProducts(definitions);
  co_return QueryResult::Success;
}

// The product type is ignored: one successful query of either kind sets the flag that IsSubscribed
// requires.
engine::Task<QueryResult> DebugStoreService::QueryPurchasesAsync(ProductType) {
  co_await engine::NextFrame();
  if (!IsConnected()) co_return QueryResult::Failure;
  IsPurchaseUpdated = true;
  co_return QueryResult::Success;
}

bool DebugStoreService::IsSubscribed(const IProductDefinition& definition) {
  // Answers false until QueryPurchasesAsync has succeeded once, even when the subscription is
  // already recorded.
  return IsPurchaseUpdated && PurchasingData::IsSubscribed(definition.Id());
}

engine::Task<std::optional<std::vector<RestoreTransaction>>> DebugStoreService::OnRestorePurchaseAsync() {
  // The list holds one entry marked EmptyResult, so a caller receives an explicit "nothing to
  // restore" rather than an absent or zero-length list.
  co_return std::vector<RestoreTransaction>{{RestorePurchasesResult::EmptyResult, "", "", ""}};
}

// Shows the panel and turns the button pressed into a transaction. Each obstacle before that has
// its own result: no network gives Disconnect, no usable panel gives Unknown, and a product
// outside the dictionary gives ProductNotFound.
engine::Task<StoreTransaction> DebugStoreService::OnInitiatePurchaseAsync(std::shared_ptr<Product> product) {
  if (!IsConnected()) co_return StoreTransaction{InitiatePurchaseResult::Disconnect, "", ""};
  IPurchasingModule* module = Module();
  auto* settings = module ? module->PurchasingSetting() : nullptr;
  // A missing module, missing settings or a failed instantiation each carry a null forward, so the
  // single panel check below covers them all. It also guarantees that module is not null where it
  // is used next.
  engine::Node* node = settings ? engine::Assets::Instance().Instantiate(settings->DebugStorePanel) : nullptr;
  DebugStorePanel* panel = node ? node->Get<DebugStorePanel>() : nullptr;
  if (!panel) co_return StoreTransaction{InitiatePurchaseResult::Unknown, "", ""};
  auto own = module->ProductDict().find(product->Id());
  if (own == module->ProductDict().end()) co_return StoreTransaction{InitiatePurchaseResult::ProductNotFound, "", ""};
  engine::Completion<StoreTransaction> answer;
  // The handlers are attached before Enter, so every button has its answer ready when the panel
  // appears. Only the paid answer carries a new GUID; a declined card is reported as Unknown and
  // the close button as Cancelled.
  panel->SetProduct(*own->second)
      .OnPaid([answer]() mutable { answer.Set(StoreTransaction{InitiatePurchaseResult::Paid, NewGuid(), ""}); })
      .OnFailed([answer]() mutable { answer.Set(StoreTransaction{InitiatePurchaseResult::Unknown, "", ""}); })
      .OnCancel([answer]() mutable { answer.Set(StoreTransaction{InitiatePurchaseResult::Cancelled, "", ""}); });
  panel->Enter();
  // The coroutine stays suspended until one of the handlers sets the answer, so the purchase lasts
  // as long as the player leaves the panel open.
  co_return co_await answer;
}

}  // namespace purchasing
