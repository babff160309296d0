// The shop's tabs, their rebuilds, the dialog and home-view hosts, and the bundle and ad-removal dialogs; see
// shop_screen.h.
#include "shop/shop_screen.h"

#include <string>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/motion.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "experiments/experiment_switches.h"
#include "play/tool_pictures.h"
#include "purchasing/iap_util.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/home_controller.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_catalogue.h"
#include "shop/shop_dialogs.h"

namespace shop {

namespace {

// Runs the shop's two tabs and the separate offer dialogs. ShopPanel and ShopView bind the
// catalogue rows and coin rows, then drive the same ShopScreen logic: a refresh checks the store,
// and if it is reachable and idle, a coroutine replaces the store tab's views. ShopNeedRefresh
// carries the need for a rebuild from a purchase to the next refresh, and the loading flags keep
// builds from overlapping. The shared IsPlayingCount blocks closing the dialog or switching home
// views while it is above zero. IAPDialog stands apart, with its own purchase subscription, and
// closes itself after a successful purchase.
void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
void Pop() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogPop();
}
bool Exp5A() { return experiments::Exp5Manager::Instance().IsExpA(); }
bool Exp35A() { return experiments::Exp35Manager::Instance().IsExpA(); }

void SetBottomInset(const engine::Ref<engine::Node>& parent, float bottom) {
  if (auto* node = parent.Alive())
    if (auto* column = node->Get<engine::ColumnLayout>()) column->padding.bottom = bottom;
}

// References whose component is gone, and components that are not an IShopItem, count as idle, so
// a leftover entry cannot hold up a rebuild.
bool AnyBusy(const std::vector<engine::Ref<engine::Component>>& items) {
  for (const auto& ref : items)
    if (auto* item = dynamic_cast<IShopItem*>(ref.Alive()); item && item->IsPlaying()) return true;
  return false;
}

}  // namespace

// ---- the store tab ---------------------------------------------------------------------------------------------

void ShopComponent::Bind(std::span<ShopItemData> rows) {
  ShopItemDatas = rows;
  if (auto* retry = RetryButton.Alive()) retry->OnClick.Add(retry, [this] { Retry(); });
}

// Only starts the store's initialisation again; the rebuild comes from ShopScreen::OnRetryClick,
// which Wire adds to the same button.
void ShopComponent::Retry() { purchasing::IAPUtil::Instance().Init(); }

bool ShopComponent::Check() {
  if (!purchasing::IAPUtil::Instance().IsInitialized()) {
    dialogs::motion::SetActive(NoWifi, true);
    dialogs::motion::SetActive(ScrollView, false);
    return false;
  }
  dialogs::motion::SetActive(NoWifi, false);
  dialogs::motion::SetActive(ScrollView, true);
  // False here means a view is still playing, with the list left visible. Callers see the same
  // false as for an unreachable store, and in both cases must not replace the views.
  return !AnyBusy(ShopItemList);
}

void ShopComponent::SetActive(bool active) {
  if (active) {
    // Called for its side effect: it picks the notice or the list, so the result is not needed.
    // The inactive branch below must hide both, since either may be showing.
    Check();
    return;
  }
  dialogs::motion::SetActive(NoWifi, false);
  dialogs::motion::SetActive(ScrollView, false);
}

// Hides the built offer views without releasing them, so the home view can leave and return with
// no rebuild. The comparison skips a switch to the state the node already has.
void ShopComponent::SetContentActive(bool active) {
  if (auto* parent = ShopItemParent.Alive(); parent && parent->ActiveSelf() != active) parent->SetActive(active);
}

// Shrinks the list from its current height, so each call takes off another `bottom`; ShopPanel
// calls it once, behind IsInitialized. With a height of 1000 centred on 0 and bottom 90, the
// centre moves to 45 and the height becomes 910: the upper edge stays at 500 and the lower one
// rises from -500 to -410.
void ShopComponent::SetSize(float /*top*/, float bottom) {
  if (auto* scroll = ScrollView.Alive()) {
    // The rectangle's lower edge sits `bottom` units above its anchors, the left one on them.
    const float height = scroll->size.y;
    scroll->position.y = bottom / 2;
    scroll->size.y = height - bottom;
  }
}

// The address is a folder, the kind's number and a group suffix. For bundles exp35A wins over
// exp5A; outside both groups, kind 1 takes "C" and the other takes "B", so 1 gives
// "Shop/PortfolioShop/1C". Single offers depend on exp35A alone. An empty result tells Rebuild to
// show nothing for the row.
std::string ShopComponent::TemplateOf(const ShopItemData& row, bool exp35A, bool exp5A) {
  const int32_t n = int32_t(row.CurrentViewKind);
  const std::string number = std::to_string(n);
  switch (row.CurrentViewKind) {
    case ViewKind::PortfolioShop:
    case ViewKind::PortfolioShopWithAd:
      if (exp35A) return "Shop/PortfolioShop/" + number;
      if (exp5A) return "Shop/PortfolioShop/" + number + "B";
      return "Shop/PortfolioShop/" + number + (n == 1 ? "C" : "B");
    case ViewKind::SingleShop:
    case ViewKind::AdRemove:
    case ViewKind::FreeGold: return "Shop/SingleShop/" + number + (exp35A ? "" : "B");
    case ViewKind::None:
    case ViewKind::Hide: return {};
  }
  return {};
}

void ShopComponent::UpdateShopItem(engine::Component& host) {
  if (!Check() || loading_) return;
  // Set before the task is started, so a second call is refused however soon the coroutine gets to
  // run.
  loading_ = true;
  host.Start(Rebuild());
}

engine::Task<> ShopComponent::Rebuild() {
  // Set again because Rebuild is public and can be started without UpdateShopItem.
  loading_ = true;
  auto& assets = engine::Assets::Instance();
  ShopItemList.clear();  // the views of the last build go with their nodes below
  if (engine::Node* parent = ShopItemParent.Alive()) {
    // Backwards, so that removing a child does not shift the indices still to be visited. A child
    // the asset system does not take back as its own instance is destroyed directly.
    for (size_t i = parent->ChildCount(); i-- > 0;) {
      engine::Node& child = parent->Child(i);
      if (!assets.ReleaseInstance(child)) child.Destroy();
    }
  }
  // Read once before the first wait, so every row of a build uses the same experiment groups.
  const bool exp35A = Exp35A();
  const bool exp5A = Exp5A();
  // The rows are references into a span this component does not own, and they are held across the
  // waits below; their storage must stay in place until the rebuild ends.
  for (ShopItemData& row : ShopItemDatas) {
    // Must come before TemplateOf, which picks the template by the row's CurrentViewKind.
    row.Check();
    engine::LogInfo("Shop", " item.Check(); {} : {}", row.ProductId, ViewKindName(row.CurrentViewKind));
    const std::string address = TemplateOf(row, exp35A, exp5A);
    if (address.empty() || !ShopItemParent) continue;
    if (!assets.Has(address)) {
      engine::LogError("Shop", "no template {} for {}", address, row.ProductId);
      continue;  // a row without its template is left out, and the rebuild goes on
    }
    const engine::Ref<engine::Node> made = co_await assets.InstantiateAsync(address, ShopItemParent.Alive());
    // The node is looked up again after the wait; if it did not come or is already gone, the row
    // is skipped and the others still follow.
    engine::Node* node = made.Alive();
    if (!node) continue;
    if (auto* single = node->Get<SingleShopItem>()) {
      single->Init(row);
      ShopItemList.emplace_back(single);
    } else if (auto* bundle = node->Get<PortfolioShopItem>()) {
      bundle->Init(row);
      ShopItemList.emplace_back(bundle);
    }
  }
  SetBottomInset(ShopItemParent, 250);
  loading_ = false;
}

// ---- the coins tab ---------------------------------------------------------------------------------------------

void GoldShopComponent::Init(engine::Component& host) {
  if (loading_) return;
  loading_ = true;
  host.Start(Build());
}

engine::Task<> GoldShopComponent::Build() {
  const bool noMagic = experiments::Exp1Manager::Instance().IsExpB();
  // The highest index, not a count: the loop stops once i exceeds it, so 3 lets i run 0 to 3 for
  // four rows, and 2 gives three.
  const int32_t limit = noMagic ? 2 : 3;
  const std::string address = experiments::Exp35Manager::Instance().IsExpB() ? "Shop/Gold/1B" : "Shop/Gold/1";
  auto& assets = engine::Assets::Instance();
  int32_t i = 0;
  for (const data::GoldShopData& row : GoldShopDatas) {
    if (i > limit) break;
    if (row.Items.empty()) continue;
    // Skipped rows do not advance i, so leaving out Magic does not use up one of the three places.
    if (noMagic && row.Items.front().itemType == dialogs::ItemType::Magic) continue;
    // Every row uses the same address, so a missing template ends the loop instead of skipping one
    // row.
    if (!ShopItemParent || !assets.Has(address)) break;
    const engine::Ref<engine::Node> made = co_await assets.InstantiateAsync(address, ShopItemParent.Alive());
    if (engine::Node* node = made.Alive())
      if (auto* item = node->Get<GoldShopItem>()) item->Init(row.Items, row.Price);
    ++i;
  }
  SetBottomInset(ShopItemParent, 150);
}

// ---- what the two hosts share ----------------------------------------------------------------------------------

void ShopScreen::Refresh(engine::Component& host) {
  // When Check fails, the flag stays set, and the next entry, retry or switch to the store tab
  // tries again.
  if (ShopNeedRefresh && shopComponent.Check()) {
    shopComponent.UpdateShopItem(host);
    ShopNeedRefresh = false;
  }
}

// Only records the need; the views are replaced at a later Refresh. A failed purchase leaves the
// flag as it was.
void ShopScreen::MarkRefresh(const purchasing::PurchaseEndEventArgs& e) {
  if (e.IsSucceed) ShopNeedRefresh = true;
}

void ShopScreen::OnRetryClick(engine::Component& host) {
  Click();
  // Forces a rebuild even if the last one had already cleared the flag.
  ShopNeedRefresh = true;
  Refresh(host);
}

// Changes what is visible and nothing else: hosts call it on entry to match the toggle's state,
// while the page event and the loading of a tab belong to OnTitleChangeAnalysisEvent.
void ShopScreen::OnTitleChange(bool on) {
  if (auto* animator = TitleAnimator.Alive()) animator->SetTrigger(Exp5A() ? (on ? "Left" : "Right") : "None");
  shopComponent.SetActive(on);
  dialogs::motion::SetActive(ShopObject, on);
  dialogs::motion::SetActive(GoldObject, !on);
}

void ShopScreen::OnTitleChangeAnalysisEvent(engine::Component& host, bool on) {
  services::AnalysisUtil::Instance().Send_shop_pv(data::GameInstance::Instance().mPurchaseSceneFlag, on ? 1 : 2);
  if (on) {
    Refresh(host);
  } else {
    goldShopComponent.Init(host);
  }
}

// The handlers capture this screen and its host by reference, so both must outlive them. The
// purchase event belongs to the IAPUtil singleton, which is why its id is kept for Unwire.
void ShopScreen::Wire(engine::Component& host) {
  if (auto* retry = shopComponent.RetryButton.Alive()) retry->OnClick.Add(&host, [this, &host] { OnRetryClick(host); });
  if (auto* toggle = TitleToggle.Alive()) {
    toggle->OnValueChanged.Add(&host, [this, &host](bool on) {
      OnTitleChange(on);
      OnTitleChangeAnalysisEvent(host, on);
    });
  }
  purchaseEnd_ = purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Add(
      &host, [this](const void*, const purchasing::PurchaseEndEventArgs& e) { MarkRefresh(e); });
}

void ShopScreen::Unwire() { purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Remove(purchaseEnd_); }

// ---- the dialog ------------------------------------------------------------------------------------------------

void ShopPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  // Sizing and binding happen on the first entry only: a repeat would shrink the list again and
  // add another retry handler.
  if (!IsInitialized) {
    IsInitialized = true;
    shopComponent.SetSize(320, 90);
    shopComponent.Bind(ShopCatalogue::Current());
    if (const auto* asset = data::GameInstance::Instance().GameAsset)
      goldShopComponent.Bind(asset->GoldShopDatas().Datas());
  }
  auto& game = data::GameInstance::Instance();
  // Set on every entry, since other panels, such as the tool offer, put their own column here.
  game.CurrentGoldColumn = GoldColumn;
  game.CurrentKnapsackColumn = KnapsackColumn;
  if (auto* column = GoldColumn.Alive()) column->Show();
  Refresh(*this);
  // Without a toggle the store tab is shown.
  OnTitleChange(TitleToggle ? TitleToggle->IsOn() : true);
}

void ShopPanel::OnStart() {
  Wire(*this);
  if (auto* column = GoldColumn.Alive()) column->Init(dialogs::ItemType::Gold);
  if (auto* column = KnapsackColumn.Alive()) column->Init(dialogs::ItemType::Change);
  // The handler gets its own copy of the reference, so it does not reach through the panel.
  engine::Ref<engine::Node> close = CloseButton;
  data::GameInstance::Instance().Shop.IsPlayingCount.Subscribe(
      following_, [close](const int32_t& busy) { dialogs::motion::SetActive(close, busy <= 0); });
}

void ShopPanel::OnCloseClick() {
  // Repeats the rule that hides the button, for a call that arrives some other way while an offer
  // is playing.
  if (data::GameInstance::Instance().Shop.IsPlayingCount.Value() > 0) return;
  Pop();
  PopSelf(*this);
}

void ShopPanel::OnDestroy() {
  Unwire();
  following_.EndAll();
}

// ---- the home view ---------------------------------------------------------------------------------------------

void ShopView::Awake() {
  BaseView::Awake();
  shopComponent.Bind(ShopCatalogue::Current());
  if (const auto* asset = data::GameInstance::Instance().GameAsset)
    goldShopComponent.Bind(asset->GoldShopDatas().Datas());
  if (auto* image = mask.Alive()) image->GetNode().SetAsFirstSibling();
}

void ShopView::OnStart() {
  Wire(*this);
  data::GameInstance::Instance().Shop.IsPlayingCount.Subscribe(following_, [](const int32_t& busy) {
    if (auto* home = shell::HomeController::Instance()) home->SetViewSwitchable(busy <= 0);
  });
}

void ShopView::OnEnter() {
  BaseView::OnEnter();
  // Undoes OnExit before the refresh, so the views are active again whether or not a rebuild
  // follows.
  shopComponent.SetContentActive(true);
  Refresh(*this);
  OnTitleChange(TitleToggle ? TitleToggle->IsOn() : true);
  auto& game = data::GameInstance::Instance();
  if (game.ThemeSwitch) game.ThemeSwitch->Check(game.CurrentBackground());
  UseLayout();
}

void ShopView::OnExit() {
  BaseView::OnExit();
  shopComponent.SetContentActive(false);
}

void ShopView::UseLayout() {
  const bool noTop = data::GameInstance::Instance().IsNoTopBackground();
  const bool groupA = Exp35A();
  dialogs::motion::SetActive(ShopTopObject, !noTop);
  if (auto* toggle = TitleToggle.Alive()) toggle->GetNode().position = {0, groupA ? (noTop ? -140.f : -180.f) : 0.f};
  const float top = groupA ? (noTop ? -200.f : -240.f) : -340.f;
  for (const auto& list : {ShopScrollTransform, GoldShopScrollTransform}) {
    if (engine::Node* node = list.Alive()) {
      // The top edge `top` units below the stretched anchors' top, the bottom edge kept.
      const float bottom = node->position.y - node->size.y / 2;
      node->size.y = top - bottom;
      node->position.y = (top + bottom) / 2;
    }
  }
}

void ShopView::OnDestroy() {
  Unwire();
  following_.EndAll();
}

// ---- the bundle and ad-removal dialogs -------------------------------------------------------------------------

void IAPDialog::OnStart() {
  auto& iap = purchasing::IAPUtil::Instance();
  iap.Init();
  purchaseEnd_ = iap.OnPurchaseEndEvent.Add(
      this, [this](const void*, const purchasing::PurchaseEndEventArgs& e) { OnPurchaseEnd(e); });
  if (!variantB) engine::LogInfo("IAP", "{}", GetNode().Name());
  iapButton.Init();
  // ShowPrice returns false while there is no price to show; the task then fills it in later.
  if (iapButton.Data && !iapButton.ShowPrice()) Start(iapButton.ShowPriceOnceKnown());
  dialogs::motion::SetActive(LoadingImage, false);
  if (variantB && iapButton.Data) {
    // Every item of the bundle has its cell in the dialog, the last one included.
    const auto& items = iapButton.Data->Items;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string text = "X" + std::to_string(items[i].Amount);
      // Item 0 goes to the gold label and item i to tool cell i - 1, so item 3 uses toolscount[2].
      // Items beyond the wired cells are passed over.
      engine::Label* label =
          i == 0 ? GoldCount.Alive() : (i - 1 < toolscount.size() ? toolscount[i - 1].Alive() : nullptr);
      if (label) label->SetText(text);
      if (i > 0 && i - 1 < toolsicon.size())
        if (engine::Label* icon = toolsicon[i - 1].Alive())
          icon->SetText(std::string(play::ToolPicture(items[i].itemType)));
    }
    if (!Exp5A()) dialogs::motion::SetActive(Goldfavorable, false);
  }
  // Opaque, its body raised: entering slides the body down.
  StandardPanel::OnStart();
}

// Any successful purchase closes the dialog, whichever product it was. TakeShowing is called only
// when the product is a starter bundle and also the one on this button, so an ad-removal purchase
// closes it without that call.
void IAPDialog::OnPurchaseEnd(const purchasing::PurchaseEndEventArgs& e) {
  if (!e.IsSucceed || closing_) return;
  // Either starter product: the bundle of the player's catalogue is the one this dialog offers.
  const bool bundle = e.ProductId == kNoviceBundle || e.ProductId == kPackBeginner;
  const bool mine = iapButton.Data && e.ProductId == iapButton.Data->ProductId;
  // The purchase glue has credited the bundle and its ownership; this dialog only closes on it.
  if (bundle && mine) e.TakeShowing();
  OnCloseClick();
}

void IAPDialog::OnCloseClick() {
  if (closing_) return;
  // Set before the pop, so a purchase end or second click that arrives during it returns at once.
  closing_ = true;
  Pop();
  if (!PopSelf(*this)) closing_ = false;  // not on top: it stays open and closable
}

void IAPDialog::OnDestroy() {
  // The handler captures this dialog, so it must leave the singleton's event before the dialog is
  // gone.
  purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Remove(purchaseEnd_);
  StandardPanel::OnDestroy();
}

}  // namespace shop
