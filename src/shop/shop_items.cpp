// The offer views, the purchase and advertisement buttons and the free-coins row; see shop_items.h.
#include "shop/shop_items.h"

#include <memory>
#include <string>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "data/text_multilingual.h"
#include "dialogs/amount_column.h"
#include "dialogs/generic_item.h"
#include "dialogs/motion.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "purchasing/iap_util.h"
#include "purchasing/product.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/reward_flights.h"
#include "shop/shop_catalogue.h"

namespace shop {

using data::PlayerConfig;
using dialogs::ItemData;
using dialogs::ItemExtension;
using dialogs::ItemType;

namespace {

void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
bool Exp35A() { return experiments::Exp35Manager::Instance().IsExpA(); }
shop::Consumables& Gold() { return PlayerConfig::Count(data::Counter::Gold); }
// These four types form the booster group: GoldShopItem sells them in threes, and they get a tools
// report to analysis where other non-coin items are only logged.
bool IsBooster(ItemType t) {
  return t == ItemType::Change || t == ItemType::Magic || t == ItemType::Shuffle || t == ItemType::Find;
}

}  // namespace

// ---- the busy flag ---------------------------------------------------------------------------------------------

void BusyFlag::Set(bool playing) {
  // Repeating the current state must not move the shared count. Two Set(true) calls in a row add 1
  // in total, so a single Set(false) brings the count back to where it was.
  if (playing == playing_) return;
  playing_ = playing;
  auto& count = data::GameInstance::Instance().Shop.IsPlayingCount;
  count.Set(count.Value() + (playing ? 1 : -1));
}

// Set(false) touches the game instance, so the release is skipped when that instance no longer
// exists.
BusyFlag::~BusyFlag() {
  // A view that goes while busy gives its share back, so the shop can always close again.
  if (playing_ && data::GameInstance::Exists()) Set(false);
}

void Untranslated(engine::Label& label) {
  if (auto* binding = label.GetNode().Get<data::TextMultilingual<engine::Label>>()) binding->Destroy();
}

// ---- the store purchase button ---------------------------------------------------------------------------------

void IAPButton::Init() {
  // The product id is swapped before the search, because the catalogue for the other groups is
  // searched under the new id.
  const bool groupA = experiments::Exp5Manager::Instance().IsExpA();
  if (ProductId == kNoviceBundle && !groupA) ProductId = std::string(kPackBeginner);
  auto rows = groupA ? ShopCatalogue::ShopItemDatas() : ShopCatalogue::ShopItemDatasB();
  for (auto& row : rows) {
    if (row.ProductId == ProductId) {
      Init(row);
      return;
    }
  }
  engine::LogWarning("IAP", "没有找到[{}]对应的数据", ProductId);
}

void IAPButton::Init(ShopItemData& row) {
  // Keeps the row's address, not a copy: the row has to outlive every later use of Data, such as
  // the price look-up and the product match when a purchase ends.
  Data = &row;
  ProductId = row.ProductId;
  if (auto* cost = CostText.Alive()) {
    Untranslated(*cost);
    ShowPrice();
  } else {
    engine::LogInfo("IAP", "ConstText is null");
  }
  engine::LogInfo("IAP", "IAP: ProductId: {}", ProductId);
  auto* button = BuyButton.Alive();
  if (!button) return;
  // The id is copied into the action, so a later change of ProductId does not alter what this
  // click buys. The scene flag is read at the moment of the click instead.
  button->OnClick.Add(button, [id = ProductId] {
    Click();
    services::AnalysisUtil::Instance().Send_store_item_click(id);
    purchasing::IAPUtil::Instance().BuyProductID(id, data::GameInstance::Instance().mPurchaseSceneFlag);
  });
}

// The result tells whether the store price is known, not whether a label was written. With no live
// label it still returns true once there is a price, so a wait on it can end.
bool IAPButton::ShowPrice() {
  const std::string price =
      Data && Data->ProductMetadata ? Data->ProductMetadata->LocalizedPriceString() : std::string();
  if (auto* cost = CostText.Alive()) {
    const std::string words = price.empty() ? data::MultilingualExtension::ToMultilingual("Loading") : price;
    if (cost->Text() != words) cost->SetText(words);
  }
  return !price.empty();
}

engine::Task<> IAPButton::ShowPriceOnceKnown() {
  // The condition does work of its own: each test also puts the current words on the label, and
  // the test that first finds a price has already shown it. It uses this button through `this`, so
  // the task must not outlive it.
  co_await engine::Until([this] { return ShowPrice(); });
}

// This Init() hides both base overloads and is not virtual: the row version needs its qualified
// name below, and a call through an IAPButton reference runs the base look-up instead. The product
// id is used as it stands, with no swap for other groups.
void IAPButtonB::Init() {
  for (auto& row : ShopCatalogue::ShopItemDatas()) {
    if (row.ProductId == ProductId) {
      IAPButton::Init(row);
      return;
    }
  }
  engine::LogWarning("IAP", "没有找到[{}]对应的数据", ProductId);
}

// ---- the advertisement button ----------------------------------------------------------------------------------

void WatchAdButton::Init(data::RewardType type) {
  // Set before Check(), which reads the remaining count and the maximum by this type.
  CurrentRewardType = type;
  // Both labels carry the count after the words: the template's bare words must not come back over them.
  for (auto* label : {AdtimesTextNormal.Alive(), AdtimesTextNothing.Alive()})
    if (label) Untranslated(*label);
  Check();
}

bool WatchAdButton::HasAdTimes() const { return PlayerConfig::HasAdTimes(CurrentRewardType); }
int32_t WatchAdButton::AdTimes() const { return PlayerConfig::GetAdTimes(CurrentRewardType); }
int32_t WatchAdButton::AdMax() const { return PlayerConfig::GetAdMax(CurrentRewardType); }

void WatchAdButton::Check() {
  // The reset comes before any count is read, so that the button choice and both texts rest on the
  // same, already reset figures.
  PlayerConfig::TryResetDays();
  const bool left = HasAdTimes();
  if (auto* watch = WatchButton.Alive()) watch->GetNode().SetActive(left);
  if (auto* nothing = NothingButton.Alive()) nothing->GetNode().SetActive(!left);
  const std::string words = data::MultilingualExtension::ToMultilingual(MultilingualString);
  // With AdTimes() 3, AdMax() 10 and the words "Watch Ads", the two labels read "Watch Ads (3/10)"
  // and "(Watch Ads 3/10)".
  const std::string counts = std::to_string(AdTimes()) + "/" + std::to_string(AdMax());
  if (auto* normal = AdtimesTextNormal.Alive()) normal->SetText(words + " (" + counts + ")");
  if (auto* none = AdtimesTextNothing.Alive()) none->SetText("(" + words + " " + counts + ")");
}

// Switching on goes through Check(), so only the button that fits the count appears; switching off
// hides both. A later Check() shows one of them again, so a caller that wants both hidden has to
// call this after it.
void WatchAdButton::SetActive(bool active) {
  if (active) {
    Check();
    return;
  }
  if (auto* watch = WatchButton.Alive()) watch->GetNode().SetActive(false);
  if (auto* nothing = NothingButton.Alive()) nothing->GetNode().SetActive(false);
}

// ---- single offers ---------------------------------------------------------------------------------------------

void SingleShopItem::Init(ShopItemData& row) {
  if (iapButton.BuyButton) iapButton.Init(row);
  // Set even when the offer has no purchase button and Init was skipped: ShowPrice() and
  // GiveItem() both work from Data.
  iapButton.Data = &row;
  iapButton.ProductId = row.ProductId;
  // ShowPrice() is tried at once, and the waiting task starts only when the store has no price
  // yet.
  if (iapButton.CostText && !iapButton.ShowPrice()) Start(iapButton.ShowPriceOnceKnown());
  if (auto* image = ShowImage.Alive()) {
    // In group A the picture depends on the row, so the image stays hidden until LoadPicture has
    // set it. Otherwise the image is shown with the picture it already has.
    if (Exp35A()) {
      image->SetEnabled(false);
      Start(LoadPicture("Shop/ShowImage/" + std::to_string(row.SpriteIndex)));
    } else {
      image->SetEnabled(true);
    }
  }
  if (auto* amount = AmountText.Alive(); amount && !row.Items.empty())
    amount->SetText(std::to_string(row.Items.front().Amount));
}

// The address is taken by value because the coroutine runs on after the caller's string is gone.
engine::Task<> SingleShopItem::LoadPicture(std::string address) {
  co_await engine::NextFrame();
  // Looked up after the wait, as the image may have been destroyed during that frame.
  engine::Image* image = ShowImage.Alive();
  if (!image) co_return;
  image->SetSprite(address);
  // Without a native size the image is left disabled, so a picture that did not resolve does not
  // show as an empty box.
  if (image->NativeSize()) {
    image->SetNativeSize();
    image->SetEnabled(true);
  }
}

void SingleShopItem::OnEnable() {
  // The id is kept for OnDisable. Each enable adds one listener and each disable removes it, so a
  // view that is switched on again does not answer one purchase twice.
  listening_ = purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Add(
      this, [this](const void*, const purchasing::PurchaseEndEventArgs& e) { GiveItem(e); });
}

void SingleShopItem::OnDisable() { purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Remove(listening_); }

void SingleShopItem::GiveItem(const purchasing::PurchaseEndEventArgs& e) {
  // All tests for this view come before TakeShowing(), which is called last: a view for another
  // product, or one with no picture to fly from, must not take the showing from the view that can
  // play it.
  if (!e.IsSucceed || !iapButton.Data || e.ProductId != iapButton.Data->ProductId || !ShowImage) return;
  if (!e.ShopItemData || e.ShopItemData->Items.empty() || !e.TakeShowing()) return;
  // The purchase is credited already (purchasing/iap_util.h): the headline item's flight only shows it, and the
  // row's further items have no view to fly from.
  const ItemData first = e.ShopItemData->Items.front();
  // The balance is sent as it stands because the coins are already in it. ShopFreeGold::AddGold
  // reports before its coins are credited and therefore adds the amount itself.
  if (ItemExtension::IsGold(first.itemType))
    services::AnalysisUtil::Instance().SendCoinGet(first.Amount, "iapCoin", Gold().Count());
  GetItem(first.Amount, first.itemType, ShowImage->GetNode(), dialogs::Credit::Already);
}

void SingleShopItem::GetItem(int32_t amount, ItemType itemType, engine::Node& itemParent, dialogs::Credit credit) {
  SetIsPlaying(true);
  // The end of the flight may come after the view is gone, so the callback holds a reference it
  // can test rather than `this`. A destroyed view has already given back its busy share through
  // BusyFlag.
  engine::Ref<SingleShopItem> self(this);
  auto done = [self] {
    if (SingleShopItem* item = self.Alive()) item->SetIsPlaying(false);
  };
  dialogs::AmountColumn* column = data::GameInstance::Instance().CurrentGoldColumn.Alive();
  // With no coin column there is nothing to fly to. An OnGrant amount is then added here at once,
  // while an Already amount is not, since it would count twice. The busy flag is cleared before
  // returning.
  if (!column) {
    if (auto* counter = ItemExtension::GetConsumables(itemType); counter && credit == dialogs::Credit::OnGrant)
      counter->AddCount(amount);
    done();
    return;
  }
  dialogs::GenericItem::MultipleAccept(amount, itemType, *column, itemParent, done, false, credit);
}

// ---- bundles ---------------------------------------------------------------------------------------------------

std::string PortfolioShopItem::PictureOf(const ShopItemData& row, bool groupA) {
  // Example for SpriteIndex 4 in a PortfolioShop row: group A gets "Shop/ShowImage/4", the others
  // "Shop/ShowImage/4BNoAd". With index 3 the others get "Shop/ShowImage/3B", as they do for any
  // index in another view kind.
  std::string base = "Shop/ShowImage/" + std::to_string(row.SpriteIndex);
  if (groupA) return base;
  if (row.CurrentViewKind != ViewKind::PortfolioShop) return base + "B";
  return row.SpriteIndex >= 4 ? base + "BNoAd" : base + "B";
}

void PortfolioShopItem::Init(ShopItemData& row) {
  row_ = &row;
  iapButton.Init(row);
  // IAPButton::Init has already written the price or "Loading" on the label. This second call
  // leaves matching words alone and serves to decide whether the waiting task is needed.
  if (iapButton.CostText && !iapButton.ShowPrice()) Start(iapButton.ShowPriceOnceKnown());
  const bool groupA = Exp35A();
  if (showImage) {
    showImage->SetEnabled(false);
    // Only group A resizes the image to the picture; the other groups keep the size the image has
    // in its layout.
    Start(LoadPicture(showImage, PictureOf(row, groupA), groupA));
  }
  if (auto* title = titleText.Alive()) {
    // A template's title follows the language through its own binding, which shows the template's words when the
    // row first starts: the row's title takes that binding over, or a subscription of the row's own where there is
    // none, so that the first frame already shows the row's name.
    if (auto* binding = title->GetNode().Get<data::TextMultilingual<engine::Label>>()) {
      binding->MultilingualString.Set(row.Name);
    } else {
      engine::Ref<engine::Label> label = titleText;
      data::MultilingualExtension::SubscribeToMultilingual(
          this,
          [label](const std::string& text) {
            if (auto* l = label.Alive()) l->SetText(text);
          },
          row.Name);
    }
  }
  dialogs::motion::SetActive(offImage, row.Discount);
  dialogs::motion::SetActive(mOffFrambg, row.Discount);
  // The text and image lists may each be shorter than the items, so each is bounds-checked on its
  // own. An item past the end of both changes nothing on screen here but is still part of the
  // purchase.
  for (size_t k = 0; k < row.Items.size(); ++k) {
    const auto [type, amount] = row.Items[k];
    if (k < itemTextList.size())
      if (auto* label = itemTextList[k].Alive()) label->SetText("x " + std::to_string(amount));
    if (k >= itemImageList.size() || !itemImageList[k]) continue;
    engine::Ref<engine::Image> slot = itemImageList[k];
    // Outside group A the rocket and coin slots keep the picture they already hold; the other
    // items load theirs under the address with a "B" added.
    if (!groupA && (type == ItemType::Rocket || type == ItemType::Gold)) {
      slot->SetEnabled(true);
      continue;
    }
    slot->SetEnabled(false);
    Start(LoadPicture(slot, data::GameAsset::GetPath(type) + (groupA ? "" : "B"), false));
  }
}

engine::Task<> PortfolioShopItem::LoadPicture(engine::Ref<engine::Image> image, std::string address, bool nativeSize) {
  co_await engine::NextFrame();
  engine::Image* shown = image.Alive();
  if (!shown) co_return;
  shown->SetSprite(address);
  // The image was disabled before this task started, so leaving here keeps it hidden.
  if (!shown->NativeSize()) co_return;
  if (nativeSize) shown->SetNativeSize();
  shown->SetEnabled(true);
}

void PortfolioShopItem::OnEnable() {
  listening_ = purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Add(
      this, [this](const void*, const purchasing::PurchaseEndEventArgs& e) { GiveItem(e); });
}

void PortfolioShopItem::OnDisable() { purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Remove(listening_); }

void PortfolioShopItem::GiveItem(const purchasing::PurchaseEndEventArgs& e) {
  if (!e.IsSucceed || !row_ || e.ProductId != row_->ProductId || !e.ShopItemData) return;
  // Called only once the product matches and there are items data to show, so that views of other
  // rows leave the showing alone.
  if (!e.TakeShowing()) return;
  GetItem(e.ShopItemData->Items);
}

void PortfolioShopItem::GetItem(const std::vector<ItemData>& items) {
  auto& game = data::GameInstance::Instance();
  dialogs::AmountColumn* coins = game.CurrentGoldColumn.Alive();
  dialogs::AmountColumn* tools = game.CurrentKnapsackColumn.Alive();
  // The purchase is credited already (purchasing/iap_util.h): the flights only show it. Busy until every item that
  // flies has landed, coins included; items beyond the slots show at once.
  struct Flights {
    size_t left = 0;
    std::function<void()> end;
    void Land() {
      // A landing reported after the count has reached zero is ignored, so `end` runs once only.
      if (left == 0) return;
      --left;
      if (left == 0 && end) end();
    }
  };
  auto flights = std::make_shared<Flights>();
  engine::Ref<PortfolioShopItem> self(this);
  engine::Ref<dialogs::AmountColumn> toolColumn = game.CurrentKnapsackColumn;
  // `end` captures the view and the column as references but not `flights` itself: a shared
  // pointer to its own owner would keep the structure alive for good.
  flights->end = [self, toolColumn] {
    if (auto* column = toolColumn.Alive()) column->Exit({}, {});
    if (PortfolioShopItem* item = self.Alive()) item->SetIsPlaying(false);
  };
  SetIsPlaying(true);
  if (tools) tools->Enter({}, {});
  // The full count is set before the loop, because items without a flight land inside it. With
  // three items of which the second has no slot, the count goes from 3 to 2 in the loop, and the
  // two flights bring it to 0. Counting up item by item could reach zero early and end the showing
  // too soon.
  flights->left = items.size();
  // Counts the non-coin items, to spread their flights: the last timing value below is 0.8 for the
  // first, 0.9 for the second, 1.0 for the third. Coins do not advance it.
  int32_t c = 0;
  auto& analysis = services::AnalysisUtil::Instance();
  for (size_t k = 0; k < items.size(); ++k) {
    const auto [type, amount] = items[k];
    engine::Image* slot = k < itemImageList.size() ? itemImageList[k].Alive() : nullptr;
    auto* counter = ItemExtension::GetConsumables(type);
    if (ItemExtension::IsGold(type)) {
      analysis.SendCoinGet(amount, "iapBundle", Gold().Count());
      // Without a slot or a coin column the item falls through to Land() at the end of the loop,
      // so it does not hold up the busy flag.
      if (slot && coins) {
        dialogs::GenericItem::MultipleAccept(
            amount, type, *coins, slot->GetNode(), [flights] { flights->Land(); }, false, dialogs::Credit::Already);
        continue;
      }
    } else {
      if (IsBooster(type)) {
        analysis.SendToolsGet(flights::KindName(type), amount, counter ? counter->Count() : 0, "iapBundle");
      } else {
        engine::LogInfo("Shop", "其他类型的东西{}", flights::KindName(type));
      }
      if (slot && tools) {
        dialogs::GenericItem::SingleAccept(
            type, slot->GetNode(), *tools, amount, [flights] { flights->Land(); }, 0.8f, 0.8f + 0.1f * float(c), true,
            dialogs::Credit::Already);
        ++c;
        continue;
      }
      ++c;
    }
    flights->Land();
  }
}

void PortfolioShopItemHide::OnStart() { dialogs::motion::SetActive(rocketShopItem, false); }

// ---- the coins tab ---------------------------------------------------------------------------------------------

bool GoldShopItem::IsProp(const ItemData& item) {
  if (IsBooster(item.itemType)) {
    engine::LogInfo("MultiProp", "当前购买类型为道具{}", flights::KindName(item.itemType));
    return true;
  }
  engine::LogInfo("MultiProp", "当前购买类型非道具");
  return false;
}

void GoldShopItem::Awake() {
  // Bound here and not in Init, so that Init can run again on the same view without adding a
  // second purchase per click.
  if (auto* button = BuyButton.Alive()) button->OnClick.Add(this, &GoldShopItem::OnBuyButtonClick);
}

void GoldShopItem::Init(const std::vector<ItemData>& items, int32_t price) {
  // Leaves everything as it was, including data_; until a first Init with items, a click finds no
  // data and does nothing.
  if (items.empty()) return;
  if (auto* image = ShowImage.Alive()) image->SetEnabled(false);
  const ItemData first = items.front();
  // A booster with Amount 1 at a price of 100 gets factor 3 and shows "x 3" for 300 coins; any
  // other item keeps its own amount and price. Only the first item counts.
  amountFactor_ = IsProp(first) ? 3 : 1;
  if (auto* amount = AmountText.Alive()) amount->SetText("x " + std::to_string(first.Amount * amountFactor_));
  if (auto* cost = CostText.Alive()) {
    Untranslated(*cost);
    cost->SetText(std::to_string(price * amountFactor_));
  }
  // Ends the subscription of an earlier Init, so that a previous item's counter can no longer
  // write to the same label.
  following_.EndAll();
  if (auto* counter = ItemExtension::GetConsumables(first.itemType)) {
    engine::Ref<engine::Label> remaining = RemainingText;
    counter->ShownObservable().Subscribe(following_, [remaining](const int32_t& v) {
      if (auto* label = remaining.Alive())
        label->SetText(data::MultilingualExtension::ToMultilingual("Remaining") + ": " + std::to_string(v));
    });
  }
  // The price is stored already multiplied but the items keep their single amounts.
  // OnBuyButtonClick therefore applies the factor to the amount only; applying it to the price as
  // well would charge nine times for a booster.
  data_ = data::GoldShopData{items, price * amountFactor_};
  if (ShowImage)
    Start(LoadPicture(data::GameAsset::GetPath(first.itemType) +
                      (experiments::Exp35Manager::Instance().IsExpB() ? "B" : "")));
}

engine::Task<> GoldShopItem::LoadPicture(std::string address) {
  co_await engine::NextFrame();
  engine::Image* image = ShowImage.Alive();
  if (!image) co_return;
  image->SetSprite(address);
  image->SetEnabled(image->NativeSize().has_value());
}

void GoldShopItem::OnBuyButtonClick() {
  if (!data_ || data_->Items.empty()) return;
  const ItemData first = data_->Items.front();
  const int32_t n = first.Amount * amountFactor_;
  const int32_t price = data_->Price;
  auto& analysis = services::AnalysisUtil::Instance();
  analysis.Send_shop_gold_item_click(flights::KindName(first.itemType));
  Click();
  auto& gold = Gold();
  // Tested before anything is spent, so a refusal leaves both counters untouched. A balance equal
  // to the price is enough: 300 coins buy a 300-coin offer and leave 0.
  if (gold.Count() < price) {
    shell::UIManager::Instance().ShowTextTip(false, "Not enough gold coins");
    if (data::GameInstance::Instance().HaveFreeGold()) OpenFreeGold("shop");
    return;
  }
  gold.UseCount(price);
  // Sent after UseCount so that the reported balance is what remains.
  analysis.SendCoinCost(price, "buyTiles", gold.Count());
  const std::string name(flights::KindName(first.itemType));
  if (IsProp(first)) {
    analysis.SendBuyProp(name, std::to_string(n), "shop");
    engine::LogInfo("MultiProp", "发送商店页购买道具埋点信息，类型为{}，数目为{}", name, n);
  }
  auto* counter = ItemExtension::GetConsumables(first.itemType);
  // The items go straight into the counter, with no flight. The tools report below relies on this
  // order to send the new total.
  if (counter) counter->AddCount(n);
  if (IsBooster(first.itemType)) {
    analysis.SendToolsGet(name, n, counter ? counter->Count() : n, "coinBuy");
    analysis.SendCoinCost(price, "buy" + name, gold.Count());
  } else {
    engine::LogInfo("Shop", "其他类型的东西{}", name);
  }
  shell::UIManager::Instance().ShowTextTip(true, "Successful");
}

// ---- the free-coins row ----------------------------------------------------------------------------------------

void ShopFreeGold::Init(ShopItemData& row) { SingleShopItem::Init(row); }

void ShopFreeGold::OnStart() {
  // Bound in every group, because AddGold itself decides between a claim and the dialog.
  if (auto* free = FreeButton.Alive()) free->OnClick.Add(this, &ShopFreeGold::AddGold);
  if (!experiments::Exp5Manager::Instance().IsExpA()) {
    watchAdButton.SetActive(false);
    return;
  }
  if (auto* watch = watchAdButton.WatchButton.Alive()) watch->OnClick.Add(this, &ShopFreeGold::OnWatchAdClick);
  watchAdButton.Init(data::RewardType::ShopFreeGold);
  // Sets GoldAmount to today's value before the label is filled and the subscription is made, so
  // the row opens on the right figure without a fade.
  Check();
  if (auto* label = GoldAmountText.Alive()) label->SetText("X" + std::to_string(GoldAmount.Value()));
  bool first = true;
  // The lambda is mutable because it keeps its own copy of `first`: its first call flips the copy
  // to false and returns, and each later call fades to the new amount.
  GoldAmount.Subscribe(this, [this, first](const int32_t& amount) mutable {
    if (std::exchange(first, false)) return;  // the value it starts with is already shown
    Start(FadeAmount(amount));
  });
}

engine::Task<> ShopFreeGold::FadeAmount(int32_t amount) {
  engine::Label* label = GoldAmountText.Alive();
  if (!label) co_return;
  // Stops a fade still running on the label, so that two of them do not pull its opacity in
  // different directions.
  engine::tween::Kill(engine::Owner(*label));
  co_await dialogs::motion::FadeGraphic(*label, 0, 0.5f).Unscaled();
  // The label may have been destroyed during the fade-out, so the reference is tested again before
  // the pointer is used.
  if (!GoldAmountText) co_return;
  label->SetText(std::to_string(amount));
  co_await dialogs::motion::FadeGraphic(*label, 1, 0.5f).Unscaled();
}

void ShopFreeGold::Check() {
  watchAdButton.Check();
  const bool free = data::GameInstance::Instance().FreeShopFreeGold();
  // A change of this value starts the fade through the subscription made in OnStart: after the
  // free claim it goes from 50 to 100.
  GoldAmount.Set(free ? 50 : 100);
  if (auto* button = FreeButton.Alive()) button->GetNode().SetActive(free);
  // Has to follow watchAdButton.Check(), which shows one of the two advertisement buttons whatever
  // `free` says. While the free claim is open this hides both.
  watchAdButton.SetActive(!free);
}

void ShopFreeGold::OnWatchAdClick() {
  if (IsPlaying()) return;
  mediation::AdHelper::UploadRewardClid("outside");
  // Set before the advertisement starts, because AddGold reads it from the reward callback to tell
  // the two sources apart.
  mIsAd = true;
  engine::Ref<ShopFreeGold> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (ShopFreeGold* row = self.Alive()) row->AddGold();
      },
      "shop_free_gold");
}

void ShopFreeGold::AddGold() {
  if (!experiments::Exp5Manager::Instance().IsExpA()) {
    OpenFreeGold("shop");
    return;
  }
  auto& game = data::GameInstance::Instance();
  // A claim needs one left: the free one of the day, or an advertisement's.
  if (!game.HaveShopFreeGold() || IsPlaying()) {
    // A refused claim clears the mark too, so that a later free tap is not reported as
    // "freeCoinAd".
    mIsAd = false;
    return;
  }
  // Read before the claim is recorded and Check() runs, since Check() sets GoldAmount to the next
  // claim's value: the first claim must pay 50, not 100.
  const int32_t amount = GoldAmount.Value();
  game.TriggerShopFreeGold(this);
  auto& analysis = services::AnalysisUtil::Instance();
  analysis.Send_store_item_click("free_gold");
  // The coins are credited further down, so the amount is added here by hand: with 200 coins and a
  // claim of 50, the reported balance is 250.
  analysis.SendCoinGet(amount, mIsAd ? "freeCoinAd" : "freeCoin", Gold().Count() + amount);
  if (ShowImage) {
    // Uses the default OnGrant credit, so the coins are added by the flight, or at once when no
    // coin column exists. With no picture to fly from, the other branch adds them directly.
    GetItem(amount, ItemType::Gold, ShowImage->GetNode());
  } else {
    Gold().AddCount(amount);
  }
  // Runs after the claim is recorded, so the row moves on to the next offer.
  Check();
  mIsAd = false;
}

}  // namespace shop
