// The Java billing controller's wrapper, its callback proxies and the readers of its Java objects.
#include "purchasing/playstore/purchase_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "purchasing/module/purchasing_analysis_util.h"
#include "services/framework/sync_context.h"

namespace purchasing::playstore {

using device::Arg;
using device::JavaArgs;
using device::JavaValue;
using services::framework::SyncContextUtil;

namespace {

// A missing argument reads as empty text, so an answer that comes with fewer arguments still
// completes its request.
std::string Text(const JavaArgs& args, size_t i) {
  return i < args.size() ? device::As<std::string>(args[i]) : std::string();
}
// Takes the number as a 32-bit or a 64-bit integer, the latter cut to 32 bits. A missing argument
// or one of another type gives Unknown: for index 0, {3004, "x"} gives 3004 and an empty list
// gives -1.
int32_t Code(const JavaArgs& args, size_t i) {
  if (i >= args.size()) return int32_t(ErrorCode::Unknown);
  if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
  if (auto* v = std::get_if<int64_t>(&args[i])) return int32_t(*v);
  return int32_t(ErrorCode::Unknown);
}
// Without an analysis util the event is dropped and the answer is handled the same way.
void Send(PurchasingAnalysisUtil* util, std::string_view name) {
  if (util) util->Log(name);
}
// A null object gives empty text. A Java exception from the call is not caught here and reaches
// the caller.
std::string CallText(const std::shared_ptr<device::JavaObject>& object, std::string_view method) {
  return object ? device::As<std::string>(object->Call(method)) : std::string();
}

}  // namespace

GooglePurchase::GooglePurchase(std::shared_ptr<device::JavaObject> purchase) : purchase_(std::move(purchase)) {
  Token = CallText(purchase_, "getPurchaseToken");
}

std::string GooglePurchase::GetOrderId() const { return CallText(purchase_, "getOrderId"); }

bool GooglePurchase::IsAcknowledged() const {
  // The null test runs first, so a null object is never called. An unreadable state counts as not
  // acknowledged.
  try {
    return purchase_ && device::As<bool>(purchase_->Call("isAcknowledged"));
  } catch (const device::JavaException&) {
    return false;
  }
}

// A null object leaves the texts empty and the price zero; a Java exception ends the construction,
// so no half-read details get out.
SkuDetails::SkuDetails(const std::shared_ptr<device::JavaObject>& details) {
  Sku = CallText(details, "getProductId");
  Title = CallText(details, "getTitle");
  Description = CallText(details, "getDescription");
  Price = CallText(details, "getFormattedPrice");
  PriceCurrencyCode = CallText(details, "getPriceCurrencyCode");
  const int64_t micros = details ? device::As<int64_t>(details->Call("getPriceAmountMicros")) : 0;
  // The amount comes in millionths of the currency unit: 990000 gives 0.99 and 1 gives 0.000001.
  PriceAmount = micros >= 1 ? Decimal::FromDouble(double(micros) / 1000000.0) : Decimal();
}

// --- proxies -------------------------------------------------------------------------------------------------------

ConnectionCallback::ConnectionCallback(PurchasingAnalysisUtil* analysisUtil, IConnectionProcessor& processor)
    : CallbackProxy("com.corbel.purchasing.IConnectionCallback"), AnalysisUtil(analysisUtil), processor_(processor) {}

JavaValue ConnectionCallback::Invoke(std::string_view method, const JavaArgs& args) {
  if (method == "onSucceed") {
    // The processor is told before the task is completed, so code waiting on the task finds the
    // processor's own state already updated. The two events bracket that work. The captures hold
    // copies of the task and the util pointer because the lambda may run after Invoke has
    // returned.
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_, util = AnalysisUtil]() mutable {
      Send(util, "iap_connected");
      processor.OnSucceed();
      tcs.Set(Connection());
      Send(util, "iap_connected_try_set");
    });
  } else if (method == "onFailed") {
    // Code and text are read from args now and captured by value, since args is only a reference
    // that need not last until the lambda runs.
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_, util = AnalysisUtil, code = Code(args, 0),
                                       message = Text(args, 1)]() mutable {
      Send(util, "iap_con_failed");
      processor.OnFailed(code, message);
      // The processor gets the raw number, the result only a declared code: 3003 becomes
      // BillingUnavailable in both views, but 1234 reaches the processor as 1234 and the waiting
      // caller as Unknown.
      Connection failed(ToErrorCode(code));
      failed.ErrorMessage = message;
      tcs.Set(failed);
      Send(util, "iap_con_failed_try_set");
    });
  } else if (method == "onDisconnected") {
    // A lost connection is no answer to the connect request, so the task is left alone. The
    // processor hears of it directly on the calling thread, not through the main thread.
    processor_.OnDisconnected();
  }
  return {};
}

PurchaseCallback::PurchaseCallback(IPurchaseCallbackProcessor& processor)
    : CallbackProxy("com.corbel.purchasing.IPurchaseCallback"), processor_(processor) {}

// Each of the three endings tells the processor first and then completes the task with a
// StoreTransaction, so a failed purchase arrives as a result to branch on and not as an exception.
JavaValue PurchaseCallback::Invoke(std::string_view method, const JavaArgs& args) {
  if (method == "onSucceed") {
    SyncContextUtil::ThreadMarshaling(
        [tcs = tcs_, &processor = processor_, token = Text(args, 0), order = Text(args, 1)]() mutable {
          processor.OnSucceed(token, order);
          tcs.Set(StoreTransaction{InitiatePurchaseResult::Paid, token, order});
        });
  } else if (method == "onFailed") {
    SyncContextUtil::ThreadMarshaling(
        [tcs = tcs_, &processor = processor_, code = Code(args, 0), message = Text(args, 1)]() mutable {
          processor.OnFailed(code, message);
          // The code and message go to the processor only. The transaction says Unknown for every
          // failure, even code 3000 (UserCancelled); Cancelled comes only from onCanceled.
          tcs.Set(StoreTransaction{InitiatePurchaseResult::Unknown, "", ""});
        });
  } else if (method == "onCanceled") {
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_]() mutable {
      processor.OnCanceled();
      tcs.Set(StoreTransaction{InitiatePurchaseResult::Cancelled, "", ""});
    });
  }
  return {};
}

AcknowledgeCallback::AcknowledgeCallback(IAcknowledgeProcessor& processor)
    : CallbackProxy("com.corbel.purchasing.IAcknowledgeCallback"), processor_(processor) {}

// Serves both consuming and acknowledging a purchase, as both requests take this callback; the
// result does not say which of them it answers.
JavaValue AcknowledgeCallback::Invoke(std::string_view method, const JavaArgs& args) {
  if (method == "onSucceed") {
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_]() mutable {
      processor.OnSucceed();
      tcs.Set(AcknowledgeResult());
    });
  } else if (method == "onFailed") {
    SyncContextUtil::ThreadMarshaling(
        [tcs = tcs_, &processor = processor_, code = Code(args, 0), message = Text(args, 1)]() mutable {
          processor.OnFailed(code, message);
          // This constructor also sets IsAcknowledged to false; the default one used on success
          // leaves it true with code None.
          AcknowledgeResult failed(ToErrorCode(code));
          failed.ErrorMessage = message;
          tcs.Set(failed);
        });
  }
  return {};
}

QueryPurchaseCallback::QueryPurchaseCallback(PurchasingAnalysisUtil* analysisUtil, IQueryPurchaseProcessor& processor)
    : CallbackProxy("com.corbel.purchasing.IQueryPurchaseCallback"),
      AnalysisUtil(analysisUtil),
      processor_(processor) {}

// Records come one by one through onDataLoad, and onSucceed or onFailed ends the query. The task
// carries only success or failure, so the purchases themselves reach the service through the
// processor alone.
JavaValue QueryPurchaseCallback::Invoke(std::string_view method, const JavaArgs& args) {
  if (method == "onSucceed") {
    SyncContextUtil::ThreadMarshaling(
        [tcs = tcs_, &processor = processor_, util = AnalysisUtil, kind = Text(args, 0)]() mutable {
          Send(util, "QueryPSuccess");
          processor.OnSucceed(kind);
          tcs.Set(QueryResult::Success);
          Send(util, "QueryPSuccess_try_set");
        });
  } else if (method == "onFailed") {
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_, util = AnalysisUtil, code = Code(args, 0),
                                       message = Text(args, 1)]() mutable {
      Send(util, "QueryPFailed");
      processor.OnFailed(code, message);
      tcs.Set(QueryResult::Failure);
      Send(util, "QueryP_try_set");
    });
  } else if (method == "onDataLoad") {
    // The wrapper is a temporary that ends with this call, so a processor that wants to keep the
    // purchase must copy it. The task stays open for the ending answer.
    processor_.OnDataLoad(GooglePurchase(Arg<std::shared_ptr<device::JavaObject>>(args, 0)));
  }
  return {};
}

QuerySkuDetailCallback::QuerySkuDetailCallback(PurchasingAnalysisUtil* analysisUtil,
                                               IQuerySkuDetailProcessor& processor)
    : CallbackProxy("com.corbel.purchasing.IQuerySkuDetailCallback"),
      AnalysisUtil(analysisUtil),
      processor_(processor) {}

// Works as the purchase query does: details go to the processor one product at a time, and the
// task reports only how the query ended.
JavaValue QuerySkuDetailCallback::Invoke(std::string_view method, const JavaArgs& args) {
  if (method == "onSucceed") {
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_, util = AnalysisUtil]() mutable {
      Send(util, "QuerySkSucceed");
      processor.OnSucceed();
      tcs.Set(QueryResult::Success);
      Send(util, "QuerySkSucceed_try_set");
    });
  } else if (method == "onFailed") {
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, &processor = processor_, util = AnalysisUtil, code = Code(args, 0),
                                       message = Text(args, 1)]() mutable {
      Send(util, "QuerySkFailed");
      processor.OnFailed(code, message);
      tcs.Set(QueryResult::Failure);
      Send(util, "QuerySkFailed_try_set");
    });
  } else if (method == "onLoadData") {
    // The details are read from Java in full before the processor is called, and the object lasts
    // only for this call.
    processor_.OnLoadData(SkuDetails(Arg<std::shared_ptr<device::JavaObject>>(args, 0)));
  }
  return {};
}

// PurchaseController::Call compares this interface name to choose the failure method, so the two
// strings must stay equal.
RestorePurchaseCallback::RestorePurchaseCallback() : CallbackProxy("com.corbel.purchasing.IRestoreCallback") {}

// The method names here begin with a capital letter, unlike those of the other callbacks. A name
// that matches no branch is ignored and completes nothing.
JavaValue RestorePurchaseCallback::Invoke(std::string_view method, const JavaArgs& args) {
  if (method == "OnSuccess") {
    // The list is copied when the answer arrives, not when the lambda runs, so later data would
    // not be in the result. With no data before it, success gives an empty list.
    SyncContextUtil::ThreadMarshaling([tcs = tcs_, transactions = transactions_]() mutable { tcs.Set(transactions); });
  } else if (method == "OnFailed") {
    SyncContextUtil::ThreadMarshaling([tcs = tcs_]() mutable {
      // A failure is one record marked Failed with empty identifiers, which keeps it apart from
      // the empty list of a restore that found nothing. Records gathered earlier are left out.
      tcs.Set(std::vector<RestoreTransaction>{{RestorePurchasesResult::Failed, "", "", ""}});
    });
  } else if (method == "OnLoadData") {
    const auto& ids = Arg<std::vector<std::string>>(args, 0);
    GooglePurchase purchase(Arg<std::shared_ptr<device::JavaObject>>(args, 1));
    // Both values are asked of the Java object, so they are read once per purchase instead of once
    // per product id.
    const std::string order = purchase.GetOrderId();
    const bool acknowledged = purchase.IsAcknowledged();
    // One purchase can cover several products: ids {"a", "b"} add two records with the same token,
    // order and acknowledged state. An empty id list adds none.
    for (const auto& id : ids)
      transactions_.push_back({RestorePurchasesResult::Success, id, purchase.Token, order, acknowledged});
  }
  return {};
}

// --- the controller ------------------------------------------------------------------------------------------------

PurchaseController::PurchaseController() {
  try {
    AndroidPlugin = device::As<std::shared_ptr<device::JavaObject>>(
        device::JavaBridge::Instance().GetStatic(ClassName, "Instance"));
  } catch (const device::JavaException& e) {
    engine::LogError("purchasing", "{}: {}", ClassName, e.what());
  }
}

// The callback is passed twice: inside args for Java to answer, and on its own so that a failed
// call can be answered from here.
JavaValue PurchaseController::Call(std::string_view method, JavaArgs args,
                                   const std::shared_ptr<device::JavaProxy>& callback) {
  try {
    // Thrown so that a missing controller takes the same path as a failing Java call: logged, then
    // reported to the callback.
    if (!AndroidPlugin) throw device::JavaException("no " + std::string(ClassName));
    return AndroidPlugin->Call(method, args);
  } catch (const device::JavaException& e) {
    // The request reached nobody: it ends as a failure of the billing service.
    engine::LogError("purchasing", "{}: {}", method, e.what());
    // Requests that return their answer directly pass no callback; their failure is only logged
    // and gives the empty value.
    if (callback) {
      const bool restore = callback->InterfaceName() == "com.corbel.purchasing.IRestoreCallback";
      // The name must match the proxy's own spelling, or Invoke would ignore it and the task would
      // never end. The arguments stand where Code(args, 0) and Text(args, 1) look for them, so the
      // result carries 1003 and the exception's text.
      callback->Invoke(restore ? "OnFailed" : "onFailed",
                       {int32_t(ErrorCode::ServiceUnavailable), std::string(e.what())});
    }
    return {};
  }
}

void PurchaseController::Init(std::shared_ptr<ConnectionCallback> callback) {
  Call(JavaCommand::Init, {callback}, callback);
}
void PurchaseController::QueryProductDetails(std::vector<std::string> inAppIds, std::vector<std::string> subsIds,
                                             std::shared_ptr<QuerySkuDetailCallback> callback) {
  // The lists may be moved, as nothing uses them afterwards. The callback must be copied, because
  // the same call also passes it as the last argument.
  Call(JavaCommand::QueryProductDetails, {std::move(inAppIds), std::move(subsIds), callback}, callback);
}
void PurchaseController::PurchaseProduct(const std::string& productId, std::shared_ptr<PurchaseCallback> callback) {
  Call(JavaCommand::PurchaseProduct, {productId, callback}, callback);
}
void PurchaseController::ConsumePurchase(const std::string& productId, const std::string& token,
                                         std::shared_ptr<AcknowledgeCallback> callback) {
  Call(JavaCommand::ConsumePurchase, {productId, token, callback}, callback);
}
void PurchaseController::AcknowledgePurchase(const std::string& productId, const std::string& token,
                                             std::shared_ptr<AcknowledgeCallback> callback) {
  Call(JavaCommand::AcknowledgePurchase, {productId, token, callback}, callback);
}
void PurchaseController::QueryPurchases(std::string_view skuType, std::shared_ptr<QueryPurchaseCallback> callback) {
  // The view is copied into a string, so the argument list owns its text.
  Call(JavaCommand::QueryPurchases, {std::string(skuType), callback}, callback);
}
bool PurchaseController::IsSubscriptionValid(const std::string& productId) {
  // The answer is the Java method's return value, so the caller waits for it and no task is
  // involved.
  return device::As<bool>(Call(JavaCommand::IsSubscriptionValid, {productId}, nullptr));
}
bool PurchaseController::IsConnected() { return device::As<bool>(Call(JavaCommand::IsConnected, {}, nullptr)); }
void PurchaseController::RestorePurchases(std::shared_ptr<RestorePurchaseCallback> callback) {
  Call(JavaCommand::RestorePurchases, {callback}, callback);
}

}  // namespace purchasing::playstore
