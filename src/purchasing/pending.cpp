// Temporary bodies until purchasing's own are written.
#include "engine/core/run_local.h"
#include "purchasing/iap_util.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing/purchase_data.h"
#include "purchasing/purchasing.h"

namespace purchasing {

// IAPUtil
IAPUtil& IAPUtil::Instance() {
  // A function static: the holder is built on the first call, not at program start, and each later
  // call goes through that same holder.
  static engine::RunLocal<IAPUtil> instance;
  return *instance;
}
void IAPUtil::Init() {}
void IAPUtil::QueryProducts() {}
void IAPUtil::BuyProductID(std::string_view, std::string_view) {}
void IAPUtil::RestorePurchase() {}
void IAPUtil::GiveShop(const shop::ShopItemData&) {}
// A constant answer, as in CheckNetWork below: code that asks either one first takes its "not
// ready" branch.
bool IAPUtil::IsInitialized() const { return false; }
bool IAPUtil::CheckNetWork() { return false; }

// PurchaseDatas
PurchaseData PurchaseDatas::Parse(const data::Cells&) { return {}; }

// IAPWaitingStateWrapper, IAPWaitingPanel
engine::Observable<int32_t>& IAPWaitingStateWrapper::IAPState() {
  // Handed out by reference, so that those who watch the state and those who set it meet at the
  // same observable; a copy would separate them.
  static engine::RunLocal<engine::Observable<int32_t>> state;
  return *state;
}
void IAPWaitingPanel::InitPanel(IAPPanelType) {}
void IAPWaitingPanel::Enter(Callback, Callback) {}
void IAPWaitingPanel::Exit(Callback, Callback) {}
// Does not depend on SetCurrentState, which keeps nothing.
IAPUIStateEnum IAPWaitingPanel::CurrentState() const { return IAPUIStateEnum::Waiting; }
void IAPWaitingPanel::SetCurrentState(IAPUIStateEnum) {}
void IAPWaitingPanel::ClickClose() {}
void IAPWaitingPanel::ClickRefresh() {}

}  // namespace purchasing
