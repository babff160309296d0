// The level's tool offer; see tool_offer.h. dialogs::AdRewardDialog::Init, declared with the dialogs, is defined
// here: it hands the offer to this folder's component on the panel's node.
#include "shop/tool_offer.h"

#include <string>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/motion.h"
#include "dialogs/small_dialogs.h"
#include "engine/anim/particles.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/lucky_wheel.h"
#include "shop/shop_dialogs.h"

// Offers the player a tool during a level, for an advert or for gold. The dialog's Init, OnPause
// and OnResume pass through to an AdRewardOffer on the same node, and do nothing more if there is
// none. Init stores the tool type in the watch button and the amount in amount_; both click
// handlers read them back, so it must run before a click. Buying takes the gold here and leaves
// the rest to the GameController, while a shortage leads to free gold, the draw or the shop.
void dialogs::AdRewardDialog::Init(data::RewardType type, int32_t amount) {
  if (auto* offer = GetNode().Get<shop::AdRewardOffer>()) offer->Init(type, amount);
}

void dialogs::AdRewardDialog::OnPause() {
  BasePanel::OnPause();
  if (auto* offer = GetNode().Get<shop::AdRewardOffer>()) offer->Pause();
}

void dialogs::AdRewardDialog::OnResume() {
  BasePanel::OnResume();
  if (auto* offer = GetNode().Get<shop::AdRewardOffer>()) offer->Resume();
}

namespace shop {

using data::RewardType;

namespace {
void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
// The name used in analytics and logs; a type without one is written as its number, so these calls
// still carry something distinct.
std::string Name(RewardType type) {
  switch (type) {
    case RewardType::Change: return "Change";
    case RewardType::Magic: return "Magic";
    case RewardType::Shuffle: return "Shuffle";
    case RewardType::Find: return "Find";
    case RewardType::Rocket: return "Rocket";
    case RewardType::Next: return "Next";
    default: return std::to_string(int32_t(type));
  }
}
void PushShop() {
  using shell::PanelType;
  // 1 is the store tab, the same value ShopScreen sends when its toggle is on.
  services::AnalysisUtil::Instance().Send_shop_pv("outOfCoin", 1);
  shell::UIManager::Instance().Push(experiments::Exp35Manager::Instance().IsExpA() ? PanelType::Shop
                                                                                   : PanelType::ShopB);
}
}  // namespace

// The price of one unit; callers multiply by the amount. The type's number is used directly as the
// row index in the coin table, so the table's order must follow the enum. A type outside Change to
// Next, a missing asset or a short table gives 999, so an amount of 3 would then cost 2997.
int32_t AdRewardOffer::BuyCost(RewardType type) {
  const auto i = int32_t(type);
  const auto* asset = data::GameInstance::Instance().GameAsset;
  if (i < int32_t(RewardType::Change) || i > int32_t(RewardType::Next) || !asset) return 999;
  const auto rows = asset->GoldShopDatas().Datas();
  return size_t(i) < rows.size() ? rows[size_t(i)].Price : 999;
}

// The source tag passed on with a watched advert. It differs from Name for the same type, for
// example "replace" against "Change", so the two are not interchangeable. The views point at
// literals and stay valid.
std::string_view AdRewardOffer::GetFrom(RewardType type) {
  switch (type) {
    case RewardType::Change: return "replace";
    case RewardType::Magic: return "magic";
    case RewardType::Shuffle: return "rearrange";
    case RewardType::Find: return "show";
    case RewardType::Rocket: return "rocket";
    case RewardType::Next: return "next";
    default: return "_";
  }
}

void AdRewardOffer::Awake() {
  if (auto* buy = BuyButton.Alive()) buy->OnClick.Add(this, &AdRewardOffer::OnBuyClick);
  if (auto* watch = watchAdButton.WatchButton.Alive()) watch->OnClick.Add(this, &AdRewardOffer::OnWatchClick);
}

void AdRewardOffer::OnStart() {
  if (auto* column = GoldColumn.Alive()) {
    column->Init(dialogs::ItemType::Gold);
    column->Show();
    // Registers this panel's column as the current one; Resume has to do it again.
    data::GameInstance::Instance().CurrentGoldColumn = GoldColumn;
    if (auto* add = column->GetButton()) add->OnClick.Add(this, &AdRewardOffer::OnAddGoldClick);
  }
  dialogs::motion::SetActive(LightRing, true);
  if (auto* ring = LightRingParticle.Alive()) ring->Play(true);
}

void AdRewardOffer::Pause() {
  if (auto* ring = LightRingParticle.Alive()) ring->Stop(true, true);
}

void AdRewardOffer::Resume() {
  // A shop opened over this panel puts its own column here, so it is claimed back on return. The
  // test keeps an unset column from replacing a valid one.
  if (GoldColumn) data::GameInstance::Instance().CurrentGoldColumn = GoldColumn;
  if (auto* ring = LightRingParticle.Alive()) ring->Play(true);
}

void AdRewardOffer::Init(RewardType type, int32_t amount) {
  // Comes first because the button holds CurrentRewardType, which the click handlers use to know
  // what is on offer.
  watchAdButton.Init(type);
  amount_ = amount;
  if (auto* label = AmountText.Alive()) label->SetText("x" + std::to_string(amount));
  if (auto* label = BuyCostText.Alive()) {
    Untranslated(*label);
    // The same product OnBuyClick charges, so the label and the cost agree: a price of 100 with an
    // amount of 3 shows 300.
    label->SetText(data::MultilingualExtension::ToMultilingual("buy") + " " + std::to_string(BuyCost(type) * amount));
  }
  engine::LogInfo("MultiProp", "初始化奖励面板，当前道具类型为{}，数量为{}", Name(type), amount);
  // The type's number picks the picture. A negative value would turn into a very large index and
  // fail the range test, leaving the picture unchanged.
  const auto i = size_t(type);
  if (i < contentImageSprites.size())
    Start(LoadPicture(contentImageSprites[i] + (experiments::Exp35Manager::Instance().IsExpB() ? "B" : "")));
  if (auto* label = ContentText.Alive()) label->SetText(data::MultilingualExtension::ToMultilingual(ToIntroduce(type)));
  watchAdButton.Check();
}

// The address is taken by value because the coroutine outlives the temporary string Init builds
// for it.
engine::Task<> AdRewardOffer::LoadPicture(std::string address) {
  co_await engine::NextFrame();
  if (auto* image = contentImage.Alive()) {
    image->SetSprite(address);
    // An image with no native size after the change is switched off, so no empty picture is drawn.
    image->SetEnabled(image->NativeSize().has_value());
  }
}

void AdRewardOffer::Check() { watchAdButton.Check(); }

void AdRewardOffer::OnWatchClick() {
  // Copied before the controller is called, so both the type and the tag derived from it describe
  // the same offer.
  const RewardType type = watchAdButton.CurrentRewardType;
  if (auto* controller = play::GameController::Instance())
    controller->OnAdRewardContinueClick(type, "tools", std::string(GetFrom(type)), amount_);
  Check();
}

void AdRewardOffer::OnBuyClick() {
  Click();
  const RewardType type = watchAdButton.CurrentRewardType;
  const int32_t cost = BuyCost(type) * amount_;
  auto& gold = data::PlayerConfig::Count(data::Counter::Gold);
  // An exact balance is enough: 300 gold buys an offer costing 300.
  if (gold.Count() < cost) {
    OnNoGold();
    return;
  }
  // Spent before the events are sent, so the count they carry is what remains: 500 gold and a cost
  // of 300 report 300 and 200.
  gold.UseCount(cost);
  auto& analysis = services::AnalysisUtil::Instance();
  analysis.SendCoinCost(cost, "buy" + Name(type), gold.Count());
  analysis.SendBuyProp(Name(type), std::to_string(amount_), "game");
  engine::LogInfo("MultiProp", "发送游戏页购买道具埋点信息，类型为{}，数目为{}", Name(type), amount_);
  if (auto* controller = play::GameController::Instance()) controller->OnAdRewardBuyClick(type, amount_, false);
}

// Outside Exp5's group A the player goes straight to ShopB, with a callback that opens the free
// gold. In group A the order matters: free gold comes before the free draw, and the shop is the
// last resort, so a player with both gets the gold offer.
void AdRewardOffer::OnNoGold() {
  Click();
  using shell::PanelType;
  auto& panels = shell::UIManager::Instance();
  auto& game = data::GameInstance::Instance();
  const bool homeA = experiments::Exp35Manager::Instance().IsExpA();
  if (!experiments::Exp5Manager::Instance().IsExpA()) {
    services::AnalysisUtil::Instance().Send_shop_pv("outOfCoin", 1);
    panels.Push(PanelType::ShopB, {}, [](shell::BasePanel&) { OpenFreeGold("props", true); });
    return;
  }
  if (game.HaveFreeGold()) {
    OpenFreeGold("props");
    return;
  }
  if (game.HaveFreeDraw()) {
    services::AnalysisUtil::Instance().Send_bonus_pv("props");
    panels.Push(homeA ? PanelType::HappyDraw : PanelType::HappyDrawB);
    return;
  }
  PushShop();
}

void AdRewardOffer::OnAddGoldClick() {
  Click();
  PushShop();
}

// The panel does not pop itself; the controller decides how the offer ends, and without a
// controller the click has no effect.
void AdRewardOffer::OnCloseClick() {
  if (auto* controller = play::GameController::Instance()) controller->OnAdRewardClose();
}

}  // namespace shop
