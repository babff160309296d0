// The game's purchase glue: the module's start and product query, purchases with their grant and end event, the
// restore of ad removal.
#include "purchasing/iap_util.h"

#include <fmt/format.h>

#include "data/game_asset.h"
#include "data/player_config.h"
#include "debug/debug_controller.h"
#include "device/network.h"
#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "engine/scene/assets.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing/purchasing.h"
#include "services/analysis_util.h"
#include "services/framework/service_locator.h"
#include "shop/shop_catalogue.h"

namespace purchasing {

using services::framework::InitResult;
using services::framework::K;

namespace {

// The game's log lines of purchasing.
template <class... A>
void Log(fmt::format_string<A...> f, A&&... args) {
  engine::LogInfo("IAP", f, std::forward<A>(args)...);
}

std::span<shop::ShopItemData> Catalogue(std::string_view address) {
  auto* table =
      engine::Assets::Instance().Has(address) ? engine::Assets::Instance().Load<shop::ShopDatas>(address) : nullptr;
  return table ? std::span<shop::ShopItemData>(table->DataList) : std::span<shop::ShopItemData>();
}

shop::ShopItemData* FindEntry(std::span<shop::ShopItemData> rows, std::string_view productId) {
  for (auto& row : rows)
    if (row.ProductId == productId) return &row;
  return nullptr;
}

// Rows share the store's product object as their metadata, so its price shows wherever the row does.
void Join(std::span<shop::ShopItemData> rows, const std::vector<std::shared_ptr<IProduct>>& products) {
  for (const auto& product : products)
    for (auto& row : rows)
      if (row.ProductId == product->Id()) row.ProductMetadata = product;
}

// The transaction whose goods were last given for each product. A product is owned at most once at a time, so this
// is enough to tell a purchase that the store still holds but the game never granted (it was closed between the
// payment and the grant) from one granted whose confirmation did not reach the store.
constexpr std::string_view kGrantedPrefix = "iap_granted_";
std::string GrantedKey(const IProduct& product) { return std::string(kGrantedPrefix) + product.Id(); }
bool WasGranted(const IProduct& product) {
  const std::string transaction = product.TransactionID();
  return !transaction.empty() && engine::SettingsStore::Instance().GetString(GrantedKey(product)) == transaction;
}
// Kept in the settings store with the counters that the grant raised, so both reach the disk in one write.
void MarkGranted(const IProduct& product) {
  if (!product.TransactionID().empty())
    engine::SettingsStore::Instance().SetString(GrantedKey(product), product.TransactionID());
}

// The store is told to confirm a purchase (for a consumable: to take it back) only once the saves on disk hold what
// it gave; false when they could not be written, and the confirmation waits for a later start.
bool SaveGrant(std::string_view productId) {
  if (engine::SettingsStore::Instance().Flush()) return true;
  engine::LogError("IAP", "the grant of {} is not saved yet; its confirmation waits", productId);
  return false;
}

}  // namespace

IAPUtil& IAPUtil::Instance() {
  static engine::RunLocal<IAPUtil> instance;
  return *instance;
}

std::span<shop::ShopItemData> IAPUtil::ShopItemDatas() const { return Catalogue(data::GameAsset::kShopDatasB); }
std::span<shop::ShopItemData> IAPUtil::ShopItemDatasB() const { return Catalogue(data::GameAsset::kShopDatasBNEw); }

std::span<shop::ShopItemData> IAPUtil::PlayerRows() const {
  return experiments::Exp5Manager::Instance().IsExpA() ? ShopItemDatas() : ShopItemDatasB();
}

std::vector<std::pair<std::string, ProductType>> IAPUtil::ProductData() const {
  std::vector<std::pair<std::string, ProductType>> out;
  for (const auto& row : ShopItemDatas())
    if (row.SourceViewKind != shop::ViewKind::FreeGold) out.emplace_back(row.ProductId, row.ProductType);
  return out;
}

std::vector<std::string> IAPUtil::ExportProductId() {
  std::vector<std::string> out;
  for (auto& [id, type] : Instance().ProductData()) out.push_back(id);
  return out;
}

bool IAPUtil::IsInitialized() const { return purchasing_ && !purchasing_->AvailableProducts().empty(); }

bool IAPUtil::CheckNetWork() { return debug::DebugController::isDebugMode() && device::IsReachable(); }

void IAPUtil::Init() { engine::Start(lifetime_, InitAsync()); }

engine::Task<> IAPUtil::InitAsync() {
  if (purchasing_) {
    QueryProducts();
    co_return;
  }
  purchasing_ = K::Resolve<IPurchasing>();
  if (!purchasing_) {
    engine::LogError("IAP", "IPurchasing is not registered");
    co_return;
  }
  const InitResult result = co_await purchasing_->InitTask();
  if (result == InitResult::Success) QueryProducts();
  Log("Init Result : {}", result == InitResult::Success ? "Success" : "Failure");
  if (result == InitResult::Success) co_await GrantUnfinishedAsync();
}

engine::Task<> IAPUtil::GrantUnfinishedAsync() {
  const std::shared_ptr<IRestoreProcessor> processor = co_await purchasing_->RestorePurchases();
  processor->ProcessEachPurchase([&](const std::shared_ptr<IProduct>& product, RestorePurchasesResult result) {
    // Only a purchase that the store still holds unconfirmed can be one the game never granted; a confirmed one
    // was granted on some install, and comes back only through the player's restore.
    if (result != RestorePurchasesResult::Success || !product || product->StoreConfirmed())
      return RestoreProcessResult::Pending;
    if (WasGranted(*product)) {
      // Granted, but the store still holds it: its confirmation is asked for again, and nothing is counted twice.
      purchasing_->ConfirmPendingPurchase(product);
      return RestoreProcessResult::Pending;
    }
    return GrantUnfinished(*product) == Grant::Saved ? RestoreProcessResult::Complete : RestoreProcessResult::Pending;
  });
}

IAPUtil::Grant IAPUtil::GrantUnfinished(const IProduct& product) {
  if (WasGranted(product) || product.StoreConfirmed()) return Grant::None;
  const shop::ShopItemData* entry = FindEntry(PlayerRows(), product.Id());
  if (!entry) return Grant::None;
  Log("Unfinished purchase of {} granted", product.Id());
  Credit(*entry);
  MarkGranted(product);
  const bool saved = SaveGrant(product.Id());
  EndPurchase(true, entry->ProductId, entry);
  return saved ? Grant::Saved : Grant::Unsaved;
}

void IAPUtil::QueryProducts() {
  if (isQuerying_ || !purchasing_) return;
  engine::Start(lifetime_, QueryProductsAsync());
}

engine::Task<> IAPUtil::QueryProductsAsync() {
  isQuerying_ = true;
  const ProductFetchResult result = co_await purchasing_->FetchProductsAsync();
  Log("FetchProductsAsync Result : {}", Name(result));
  // A failed fetch still joins what is available.
  const auto available = purchasing_->AvailableProducts();
  Join(ShopItemDatas(), available);
  Join(ShopItemDatasB(), available);
  isQuerying_ = false;
}

// --- purchases -----------------------------------------------------------------------------------------------------

void IAPUtil::BuyProductID(std::string_view productId, std::string_view scene) {
  engine::Start(lifetime_, BuyAsync(std::string(productId), std::string(scene)));
}

void IAPUtil::EndPurchase(bool succeeded, std::string_view productId, const shop::ShopItemData* item) {
  PurchaseEndEventArgs args{.IsSucceed = succeeded, .ProductId = std::string(productId), .ShopItemData = item};
  if (item) args.ProductId = item->ProductId;
  OnPurchaseEndEvent.Raise(this, args);
}

engine::Task<> IAPUtil::BuyAsync(std::string productId, std::string scene) {
  data::PlayerConfig::Run().CanNotShowReEnterPurchase = true;
  if (!purchasing_) {
    // The shop offers purchases only once it has products; a call before the module is known ends as a failure.
    Log("Purchase Failed => {}", productId);
    EndPurchase(false, productId, nullptr);
    co_return;
  }
  const std::shared_ptr<IPurchaseProcessor> processor = co_await purchasing_->InitiatePurchaseAsync(productId, scene);
  const shop::ShopItemData* entry = FindEntry(PlayerRows(), productId);
  if (processor->InitiatePurchaseResult() != InitiatePurchaseResult::Paid) {
    Log("Purchase Failed => {}", productId);
    EndPurchase(false, productId, entry);
    processor->ProcessPurchase(PurchaseProcessingResult::Failed);
    co_return;
  }
  auto* product = dynamic_cast<Product*>(processor->Product().get());
  Log("Purchase Success => {}", product ? product->ToString() : productId);
  if (!entry) {
    // Paid but unknown to this group's catalogue: nothing is granted, and the screens still hear how it ended.
    engine::LogError("IAP", "No Select Id product");
    EndPurchase(false, productId, nullptr);
    processor->ProcessPurchase(PurchaseProcessingResult::Failed);
    co_return;
  }
  Credit(*entry);
  if (const auto paid = processor->Product()) MarkGranted(*paid);
  const bool saved = SaveGrant(productId);
  // The screens that sold it only show the grant: it is in the saves already.
  EndPurchase(true, entry->ProductId, entry);
  processor->ProcessPurchase(saved ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Pending);
}

void IAPUtil::Credit(const shop::ShopItemData& item) {
  if (item.IsIncludeRemoveAds()) {
    data::PlayerConfig::SetAdRemoved(true);
    mediation::AdHelper::HideBanner();
  }
  shop::GrantItems(item.Items);
  if (item.ProductId == shop::kNoviceBundle || item.ProductId == shop::kPackBeginner)
    data::PlayerConfig::Set(data::Flag::StarterBundleBought, true);
}

void IAPUtil::GiveShop(const shop::ShopItemData& item) {
  Credit(item);
  EndPurchase(true, item.ProductId, &item);
}

void IAPUtil::ConsumeItem(std::string_view productId) {
  if (!purchasing_) return;
  if (auto product = purchasing_->GetProduct(std::string(productId))) purchasing_->ConfirmPendingPurchase(product);
}

// --- restore -------------------------------------------------------------------------------------------------------

void IAPUtil::RestorePurchase() { engine::Start(lifetime_, RestoreAsync()); }

bool IAPUtil::SoldWithAdRemoval(std::string_view productId) const {
  for (auto rows : {ShopItemDatas(), ShopItemDatasB()})
    if (const shop::ShopItemData* row = FindEntry(rows, productId);
        row &&
        (row->SourceViewKind == shop::ViewKind::AdRemove || row->SourceViewKind == shop::ViewKind::PortfolioShopWithAd))
      return true;
  return false;
}

// What a restored purchase keeps for good: the ad removal, and a starter bundle's being bought (it is sold once).
void IAPUtil::RestoreOwnership(const IProduct& product) {
  data::PlayerConfig::SetAdRemoved(true);
  mediation::AdHelper::HideBanner();
  if (product.Id() == shop::kNoviceBundle || product.Id() == shop::kPackBeginner)
    data::PlayerConfig::Set(data::Flag::StarterBundleBought, true);
  MarkGranted(product);
}

engine::Task<> IAPUtil::RestoreAsync() {
  auto& state = IAPWaitingStateWrapper::IAPState();
  state.Set(int32_t(IAPUIStateEnum::Waiting));
  if (!purchasing_) {
    state.Set(int32_t(IAPUIStateEnum::Fail));
    co_return;
  }
  const std::shared_ptr<IRestoreProcessor> processor = co_await purchasing_->RestorePurchases();
  // Within one restore a found ad removal is not overwritten by the failure of another product.
  bool restored = false;
  bool answered = false;
  processor->ProcessEachPurchase([&](const std::shared_ptr<IProduct>& product, RestorePurchasesResult result) {
    answered = true;
    auto& analysis = services::AnalysisUtil::Instance();
    if (result == RestorePurchasesResult::Success && product) {
      const bool adRemoval = product->Id() == kRemoveAds;
      const bool removesAds =
          adRemoval ? FindEntry(ShopItemDatas(), kRemoveAds) != nullptr : SoldWithAdRemoval(product->Id());
      // A purchase whose goods were never given here (the game was closed before the grant, and the store could not
      // be reached at the next start) is granted now, whole: the store's confirmation that follows would otherwise
      // take it away unused.
      const Grant grant = GrantUnfinished(*product);
      // One granted before keeps what it gave for good: the ad removal, and a starter bundle's being bought (also
      // for a bundle sold with the ad removal); its coins and boosters were given once and are not given again.
      if (grant == Grant::None && removesAds) {
        Log("IAP Restore product {} from result->{}", product->Id(), Name(result));
        RestoreOwnership(*product);
      }
      if (grant != Grant::None || removesAds) {
        restored = true;
        state.Set(int32_t(IAPUIStateEnum::Success));
      } else if (!restored) {
        state.Set(int32_t(IAPUIStateEnum::Fail));
      }
      if (adRemoval && removesAds) {
        const services::EventParameter parameters[] = {{"order_id", product->OrderId()}, {"product_id", product->Id()}};
        analysis.SendEvent("restore_purchase_success", parameters);
      } else {
        analysis.SendEvent("restore_purchase_return");
      }
      return grant == Grant::Unsaved ? RestoreProcessResult::Pending : RestoreProcessResult::Complete;
    }
    analysis.SendEvent("restore_purchase_fail");
    Log("IAP Restore product fail");
    // Without a network the waiting dialog tells the player so itself.
    if (!restored && device::IsReachable()) state.Set(int32_t(IAPUIStateEnum::Fail));
    return RestoreProcessResult::Failed;
  });
  // A restore that found nothing offers no entry: with a network it ends as nothing to restore; without one the
  // waiting dialog shows its own network message.
  if (!answered && !restored && device::IsReachable()) state.Set(int32_t(IAPUIStateEnum::Fail));
}

}  // namespace purchasing
