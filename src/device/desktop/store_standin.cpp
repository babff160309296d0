// DESKTOP STAND-IN of "com.corbel.purchasing.PurchaseController": the simulated store, its sheet and its ledger.
#include "device/desktop/store_standin.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "device/desktop/device_settings.h"
#include "device/desktop/standin_journal.h"
#include "device/desktop/standin_words.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace device {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kClass = "com.corbel.purchasing.PurchaseController";

// The store's answers, as the Java side numbers them.
constexpr int32_t kUnknown = -1, kTimeout = 1000, kDisconnected = 1002, kBillingUnavailable = 3003,
                  kItemUnavailable = 3004, kItemAlreadyOwned = 3005, kItemNotOwned = 3006;

struct StoreProduct {
  std::string id, type, title, description, currency;
  int64_t micros = 0;
  std::string Formatted() const {
    const std::string amount = fmt::format("{}.{:02}", micros / 1000000, (micros % 1000000) / 10000);
    return currency == "USD" ? "$" + amount : amount + " " + currency;
  }
};

struct LedgerEntry {
  std::string token, orderId, productId, type;
  bool consumed = false, acknowledged = false;
};

class Store {
 public:
  Store() : app_(engine::Application::Current()) { LoadProducts(); }

  // Connected while the store is available and the network reachable.
  bool Connected() const {
    const auto& s = DeviceSettings::Current();
    return s.store.available && !s.Fails("store") && s.reachable;
  }
  int32_t WhyNotConnected() const {
    const auto& s = DeviceSettings::Current();
    return s.store.available && !s.Fails("store") ? kDisconnected : kBillingUnavailable;
  }
  const StoreProduct* Find(std::string_view id) const {
    for (const auto& p : products_)
      if (p.id == id) return &p;
    return nullptr;
  }

  // The ledger, read at every use so that it is the file's truth. A damaged one is set aside, and the store goes on
  // from the last good copy that every write leaves beside it, so that what was bought can still be restored.
  std::vector<LedgerEntry> Ledger() const {
    auto text = app_.Environment().Read(LedgerPath());
    if (!text) return {};
    if (auto entries = Entries(*text)) return *entries;
    // Kept aside, not overwritten by the next purchase: it is a record of what was bought.
    engine::Path aside;
    if (auto moved = engine::SetAside(app_.Environment(), LedgerPath(), &aside); moved)
      engine::LogWarning("device", "{} is damaged; set aside as {}", std::string(kStoreLedgerFile),
                         aside.filename().string());
    else
      engine::LogWarning("device", "{} is damaged and could not be set aside ({})", std::string(kStoreLedgerFile),
                         moved.error);
    if (auto backup = app_.Environment().Read(BackupPath()))
      if (auto entries = Entries(*backup)) {
        engine::LogWarning("device", "the store goes on from its last good copy, {}", BackupPath().filename().string());
        Write(*entries);
        return *entries;
      }
    engine::LogWarning("device", "the store has no good copy of its ledger and knows no purchase");
    return {};
  }
  // What a ledger's text holds; nothing when it is no ledger.
  static std::optional<std::vector<LedgerEntry>> Entries(const std::string& text) {
    const Json json = engine::ParseOutsideJson<Json>(text);
    if (!json.is_object() || !json.contains("purchases") || !json["purchases"].is_array()) return std::nullopt;
    std::vector<LedgerEntry> out;
    try {
      for (const auto& e : json["purchases"]) {
        if (!e.is_object()) continue;
        out.push_back({e.value("token", ""), e.value("order_id", ""), e.value("product_id", ""), e.value("type", ""),
                       e.value("consumed", false), e.value("acknowledged", false)});
      }
    } catch (const nlohmann::json::type_error&) {
      return std::nullopt;  // a field of the wrong kind: damaged like any text that is no ledger
    }
    return out;
  }
  bool Write(const std::vector<LedgerEntry>& entries) const {
    Json list = Json::array();
    for (const auto& e : entries)
      list.push_back({{"token", e.token},
                      {"order_id", e.orderId},
                      {"product_id", e.productId},
                      {"type", e.type},
                      {"consumed", e.consumed},
                      {"acknowledged", e.acknowledged}});
    Json json = {{"about", "the desktop store's own ledger of purchases; not a save of the game"}, {"purchases", list}};
    const std::string text = json.dump(2);
    auto written = app_.Environment().WriteAtomic(LedgerPath(), text);
    if (!written) {
      engine::LogWarning("device", "store ledger not written: {}", written.error);
      return false;
    }
    if (auto copied = app_.Environment().WriteAtomic(BackupPath(), text); !copied)
      engine::LogWarning("device", "the store ledger's last good copy not written: {}", copied.error);
    return true;
  }
  // Owned: bought and not consumed.
  std::optional<LedgerEntry> Owned(std::string_view productId) const {
    for (const auto& e : Ledger())
      if (e.productId == productId && !e.consumed) return e;
    return std::nullopt;
  }
  // A purchase's token and order number name it alone in the ledger: the game's random numbers start again from
  // the same seed in a replayed run, and a token met twice would confirm the older purchase in place of the new one.
  std::string NewToken(const std::vector<LedgerEntry>& ledger) {
    return Unused(ledger, &LedgerEntry::token,
                  [this] { return fmt::format("simulated-token-{:016x}", app_.Rng().NextU64()); });
  }
  std::string NewOrder(const std::vector<LedgerEntry>& ledger) {
    return Unused(ledger, &LedgerEntry::orderId, [this] {
      return fmt::format("SIM.{:04}-{:04}-{:04}", app_.Rng().Range(0, 10000), app_.Rng().Range(0, 10000),
                         app_.Rng().Range(0, 10000));
    });
  }

  std::shared_ptr<JavaObject> Details(const StoreProduct& p) const {
    auto o = std::make_shared<JavaObject>("com.android.billingclient.api.ProductDetails");
    o->Define("getProductId", [p](const JavaArgs&) { return JavaValue(p.id); });
    o->Define("getTitle", [p](const JavaArgs&) { return JavaValue(p.title); });
    o->Define("getDescription", [p](const JavaArgs&) { return JavaValue(p.description); });
    o->Define("getFormattedPrice", [p](const JavaArgs&) { return JavaValue(p.Formatted()); });
    o->Define("getPriceCurrencyCode", [p](const JavaArgs&) { return JavaValue(p.currency); });
    o->Define("getPriceAmountMicros", [p](const JavaArgs&) { return JavaValue(p.micros); });
    return o;
  }
  static std::shared_ptr<JavaObject> Purchase(const LedgerEntry& e) {
    auto o = std::make_shared<JavaObject>("com.android.billingclient.api.Purchase");
    o->Define("getPurchaseToken", [e](const JavaArgs&) { return JavaValue(e.token); });
    o->Define("getOrderId", [e](const JavaArgs&) { return JavaValue(e.orderId); });
    o->Define("isAcknowledged", [e](const JavaArgs&) { return JavaValue(e.acknowledged); });
    return o;
  }

 private:
  template <class Make>
  static std::string Unused(const std::vector<LedgerEntry>& ledger, std::string LedgerEntry::* field, Make make) {
    for (;;) {
      std::string name = make();
      if (std::none_of(ledger.begin(), ledger.end(), [&](const LedgerEntry& e) { return e.*field == name; }))
        return name;
    }
  }
  engine::Path LedgerPath() const { return app_.Options().dataDir / kStoreLedgerFile; }
  engine::Path BackupPath() const { return app_.Options().dataDir / (std::string(kStoreLedgerFile) + ".bak"); }
  void LoadProducts() {
    auto text = app_.Environment().Read(app_.Options().assetDir / kStoreProductsFile);
    const Json json = text ? engine::ParseOutsideJson<Json>(*text) : Json();
    if (!json.is_object() || !json.contains("products")) {
      engine::LogWarning("device", "{} is missing or unreadable: the store sells nothing", kStoreProductsFile);
      return;
    }
    for (const auto& p : json["products"])
      products_.push_back({p.value("id", ""), p.value("type", "inapp"), p.value("title", ""),
                           p.value("description", ""), p.value("currency", "USD"),
                           p.value("price_micros", int64_t(0))});
  }

  engine::Application& app_;
  std::vector<StoreProduct> products_;
};

void Fail(const std::shared_ptr<JavaProxy>& callback, int32_t code, std::string why, bool restore = false) {
  AnswerLater([callback, code, why = std::move(why), restore] {
    callback->Invoke(restore ? "OnFailed" : "onFailed", {code, why + " (simulated store)"});
  });
}

void Note(std::string_view name, JournalParams params = {}) { NoteSent("store", "request", name, params); }

void Sell(const std::shared_ptr<Store>& store, const StoreProduct& product,
          const std::shared_ptr<JavaProxy>& callback) {
  auto* node = engine::Assets::Instance().Has(kStoreSheetAddress)
                   ? engine::Assets::Instance().Instantiate(kStoreSheetAddress)
                   : nullptr;
  auto* sheet = node ? node->Get<StoreSheet>() : nullptr;
  if (!sheet) {
    Fail(callback, kUnknown, "the purchase sheet is missing");
    return;
  }
  node->MakePersistent();  // a scene switch must not take an open sheet with it
  sheet->Show(
      product.title, product.description, product.Formatted(), [store, product, callback](StoreSheet::Choice choice) {
        switch (choice) {
          case StoreSheet::Choice::Close:
            Note("purchase_closed", {{"product_id", product.id}});
            AnswerLater([callback] { callback->Invoke("onCanceled", {}); });
            return;
          case StoreSheet::Choice::Decline:
            Note("purchase_declined", {{"product_id", product.id}});
            Fail(callback, kUnknown, "the test card was declined");
            return;
          case StoreSheet::Choice::Pay: break;
        }
        auto ledger = store->Ledger();
        LedgerEntry entry{store->NewToken(ledger), store->NewOrder(ledger), product.id, product.type, false, false};
        ledger.push_back(entry);
        // The ledger is the store's truth: no success is reported that it does not hold.
        if (!store->Write(ledger)) {
          Fail(callback, kUnknown, "the store could not record the purchase");
          return;
        }
        Note("purchase_paid", {{"product_id", product.id}, {"order_id", entry.orderId}});
        AnswerLater([callback, entry] { callback->Invoke("onSucceed", {entry.token, entry.orderId}); });
      });
}

// Marks the purchase of `token` consumed or acknowledged.
void Settle(const std::shared_ptr<Store>& store, const JavaArgs& args, bool consume) {
  const auto& productId = Arg<std::string>(args, 0);
  const auto& token = Arg<std::string>(args, 1);
  auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 2);
  if (!store->Connected()) return Fail(callback, store->WhyNotConnected(), "the store is not connected");
  auto ledger = store->Ledger();
  // The purchase still held under that token (a ledger written before tokens were kept apart may hold one twice).
  auto it = std::find_if(ledger.begin(), ledger.end(), [&](const LedgerEntry& e) {
    return e.token == token && e.productId == productId && !e.consumed;
  });
  if (it == ledger.end()) return Fail(callback, kItemNotOwned, "no such purchase");
  (consume ? it->consumed : it->acknowledged) = true;
  if (!store->Write(ledger)) return Fail(callback, kUnknown, "the store could not record the confirmation");
  Note(consume ? "consumed" : "acknowledged", {{"product_id", productId}});
  AnswerLater([callback] { callback->Invoke("onSucceed", {}); });
}

}  // namespace

// --- the sheet -----------------------------------------------------------------------------------------------------

void StoreSheet::Awake() {
  if (pay) pay->OnClick.Add(engine::Owner(this), [this] { Choose(Choice::Pay); });
  if (decline) decline->OnClick.Add(engine::Owner(this), [this] { Choose(Choice::Decline); });
  if (close) close->OnClick.Add(engine::Owner(this), [this] { Choose(Choice::Close); });
}

void StoreSheet::Show(std::string_view productTitle, std::string_view productDescription, std::string_view priceText,
                      std::function<void(Choice)> answer) {
  // A store lists its products in the device's language.
  if (title) title->SetText(Words(productTitle));
  if (description) description->SetText(Words(productDescription));
  if (price) price->SetText(std::string(priceText));
  answer_ = std::move(answer);
}

void StoreSheet::Choose(Choice choice) {
  auto answer = std::exchange(answer_, nullptr);
  GetNode().Destroy();
  if (answer) answer(choice);
}

void StoreSheet::OnDestroy() {
  // Gone without a choice: the player closed it.
  if (auto answer = std::exchange(answer_, nullptr)) answer(Choice::Close);
}

// --- the controller ------------------------------------------------------------------------------------------------

void RegisterStoreClasses(engine::Application&) {
  auto store = std::make_shared<Store>();
  auto controller = std::make_shared<JavaObject>(std::string(kClass));
  controller->Define("init", [store](const JavaArgs& args) {
    auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 0);
    if (!store->Connected()) {
      Fail(callback, store->WhyNotConnected(), "billing is unavailable");
    } else {
      AnswerLater([callback] { callback->Invoke("onSucceed", {}); });
    }
    return JavaValue{};
  });
  controller->Define("isConnected", [store](const JavaArgs&) { return JavaValue(store->Connected()); });
  controller->Define("queryProductDetails", [store](const JavaArgs& args) {
    const auto inApp = Arg<std::vector<std::string>>(args, 0);
    const auto subs = Arg<std::vector<std::string>>(args, 1);
    auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 2);
    if (!store->Connected()) {
      Fail(callback, store->WhyNotConnected(), "the store is not connected");
      return JavaValue{};
    }
    std::vector<std::shared_ptr<JavaObject>> found;
    for (const auto* ids : {&inApp, &subs})
      for (const auto& id : *ids)
        if (const StoreProduct* p = store->Find(id); p && (p->type == "subs") == (ids == &subs))
          found.push_back(store->Details(*p));
    AnswerLater([callback, found] {
      for (const auto& details : found) callback->Invoke("onLoadData", {details});
      callback->Invoke("onSucceed", {});
    });
    return JavaValue{};
  });
  controller->Define("purchaseProduct", [store](const JavaArgs& args) {
    const auto& productId = Arg<std::string>(args, 0);
    auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 1);
    Note("purchase", {{"product_id", productId}});
    const StoreProduct* product = store->Find(productId);
    if (!store->Connected())
      Fail(callback, store->WhyNotConnected(), "the store is not connected");
    else if (!product)
      Fail(callback, kItemUnavailable, "the store does not sell " + productId);
    else if (store->Owned(productId))
      Fail(callback, kItemAlreadyOwned, productId + " is owned already");
    else if (DeviceSettings::Current().store.silent)
      Fail(callback, kTimeout, "the store showed no purchase sheet");
    else
      AnswerLater([store, product = *product, callback] { Sell(store, product, callback); });
    return JavaValue{};
  });
  controller->Define("consumePurchase", [store](const JavaArgs& args) {
    Settle(store, args, true);
    return JavaValue{};
  });
  controller->Define("acknowledgePurchase", [store](const JavaArgs& args) {
    Settle(store, args, false);
    return JavaValue{};
  });
  controller->Define("queryPurchases", [store](const JavaArgs& args) {
    const auto kind = Arg<std::string>(args, 0);
    auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 1);
    if (!store->Connected()) {
      Fail(callback, store->WhyNotConnected(), "the store is not connected");
      return JavaValue{};
    }
    std::vector<LedgerEntry> owned;
    for (const auto& e : store->Ledger())
      if (!e.consumed && e.type == kind) owned.push_back(e);
    AnswerLater([callback, owned, kind] {
      for (const auto& e : owned) callback->Invoke("onDataLoad", {Store::Purchase(e)});
      callback->Invoke("onSucceed", {kind});
    });
    return JavaValue{};
  });
  controller->Define("isSubscriptionValid", [store](const JavaArgs& args) {
    const auto owned = store->Owned(Arg<std::string>(args, 0));
    return JavaValue(owned.has_value() && owned->type == "subs");
  });
  controller->Define("restorePurchases", [store](const JavaArgs& args) {
    auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 0);
    Note("restore");
    if (!store->Connected()) {
      Fail(callback, store->WhyNotConnected(), "the store is not connected", true);
      return JavaValue{};
    }
    std::vector<LedgerEntry> owned;
    for (const auto& e : store->Ledger())
      if (!e.consumed) owned.push_back(e);
    AnswerLater([callback, owned] {
      for (const auto& e : owned)
        callback->Invoke("OnLoadData", {std::vector<std::string>{e.productId}, Store::Purchase(e)});
      callback->Invoke("OnSuccess", {});
    });
    return JavaValue{};
  });
  JavaBridge::Instance().Register(std::string(kClass)).StaticField("Instance", controller);
}

}  // namespace device
