// The purchasing events, handed to the main thread before they are built, and the kept revenue list.
#include "purchasing/module/purchasing_analysis_util.h"

#include "services/analysis/analysis.h"
#include "services/framework/sync_context.h"

namespace purchasing {

using services::analysis::AnalysisExtension;
using services::analysis::EventParameter;
using services::analysis::Platform;
using services::framework::K;
using services::framework::SyncContextUtil;

namespace {
// An absent text goes as "null".
std::string OrNull(const std::string& text) { return text.empty() ? std::string("null") : text; }
}  // namespace

// The providers are looked up once, here, and either may be missing; the send methods test them
// each time instead of failing.
PurchasingAnalysisUtil::PurchasingAnalysisUtil(std::string storeName, std::string eventToken)
    : StoreName(std::move(storeName)), EventToken(std::move(eventToken)) {
  AnalysisProvider = K::Resolve<services::analysis::IAnalysis>();
  AttributionProvider = K::Resolve<services::analysis::IAttribution>();
  // Without an analysis provider the condition stays empty, which turns Log into a no-op.
  if (AnalysisProvider)
    LogCondition = AnalysisProvider->CreateCondition([](Platform platform) { return platform == Platform::Firebase; });
}

// The closure holds this and reads StoreName only when it runs, so the object has to live until
// then.
void PurchasingAnalysisUtil::SendInitialized() {
  SyncContextUtil::ThreadMarshaling([this] {
    if (AnalysisProvider) AnalysisExtension::SendEvent(*AnalysisProvider, "iap_initialized", {{"store", StoreName}});
  });
}

// The code travels as its number, so an error made from 3005 is reported as 3005.
void PurchasingAnalysisUtil::SendInitializeFailed(ErrorCode errorCode) {
  SyncContextUtil::ThreadMarshaling([this, errorCode] {
    if (AnalysisProvider)
      AnalysisExtension::SendEvent(*AnalysisProvider, "iap_initialize_failed",
                                   {{"store", StoreName}, {"error_code", int32_t(errorCode)}});
  });
}

// The texts are taken by value and moved into the closure, so they do not depend on the caller's
// strings when the event is built later.
void PurchasingAnalysisUtil::SendPurchaseFailed(std::string scene, std::string productId, ErrorCode errorCode) {
  SyncContextUtil::ThreadMarshaling([this, scene = std::move(scene), productId = std::move(productId), errorCode] {
    if (AnalysisProvider)
      AnalysisExtension::SendEvent(*AnalysisProvider, "iap_purchase_failed",
                                   {{"store", StoreName},
                                    {"scene", OrNull(scene)},
                                    {"product_id", OrNull(productId)},
                                    {"error_code", int32_t(errorCode)}});
  });
}

// The shared pointer keeps the product alive until the closure runs. It must not be null, since
// the price is read before either provider is tested.
void PurchasingAnalysisUtil::SendPurchaseSuccess(std::string scene, std::shared_ptr<const IProduct> product) {
  SyncContextUtil::ThreadMarshaling([this, scene = std::move(scene), product = std::move(product)] {
    // The order number, price and currency as they are now.
    const double price = product->LocalizedPrice().ToDouble();
    // Price and currency are read once, so the event and the attribution transaction carry the
    // same figures.
    const std::string currency = product->IsoCurrencyCode();
    if (AnalysisProvider)
      AnalysisExtension::SendEvent(*AnalysisProvider, "iap_purchase_success",
                                   {{"store", StoreName},
                                    {"scene", OrNull(scene)},
                                    {"product_id", OrNull(product->Id())},
                                    {"order_id", OrNull(product->OrderId())},
                                    {"price", price},
                                    {"currency", OrNull(currency)}});
    // This test is separate from the one above, so attribution still works without analysis. The
    // transaction id is passed as it is, without the "null" replacement.
    if (AttributionProvider)
      AttributionProvider->TrackTransaction(product->TransactionID(), EventToken, price, currency);
  });
}

// Unlike the send methods this does not go through ThreadMarshaling; the event is sent on the
// calling thread.
void PurchasingAnalysisUtil::Log(std::string_view message) {
  if (LogCondition) AnalysisExtension::SendEvent(*LogCondition, message, {});
}

// Returns a copy, so a caller can empty the kept list and still walk through what it held.
// CheckPaidRevenue depends on that.
std::vector<Revenue> PurchasingAnalysisUtil::QueryRevenue() { return RevenuesStorage.Data().revenueList; }
// Clears the list in hand only; it takes CommitRevenue to save the change.
void PurchasingAnalysisUtil::DeleteRevenue() { RevenuesStorage.Data().revenueList.clear(); }
// Entries are not merged: two purchases at the same price give two entries. The amount is kept as
// a double, which Revenue::Value turns back into a Decimal.
void PurchasingAnalysisUtil::AddRevenue(const std::string& isoCurrencyCode, Decimal value) {
  RevenuesStorage.Data().revenueList.push_back({isoCurrencyCode, value.ToDouble()});
}
void PurchasingAnalysisUtil::CommitRevenue() { RevenuesStorage.Save(); }

}  // namespace purchasing
