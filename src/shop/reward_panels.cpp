// The reward list panel, the level chests and the milestone chests: their views, openings and claims. See
// shop_dialogs.h; the flights are reward_flights.h's.
#include <algorithm>
#include <memory>
#include <string>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/generic_item.h"
#include "dialogs/motion.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/ui_manager.h"
#include "shop/reward_flights.h"
#include "shop/reward_pools.h"
#include "shop/shop_dialogs.h"

namespace shop {

using dialogs::GenericItem;
using dialogs::ItemData;
using dialogs::ItemStack;
using dialogs::ItemType;

namespace {

void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
void Box() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayVictoryBox(2);
}

// Days 0 to 6 give 1 to 7 and day 7 starts again at 1; a count of -1 gives 0.
int32_t BonusDay() {
  const int32_t days = data::PlayerConfig::CurrentDays();
  return days % 7 + 1;  // the remainder keeps the sign of a negative count
}

}  // namespace

// Pops only when this very panel is on top. The claims call it when their last flight lands, and
// by then another panel may have opened above, which a plain Pop would close instead. The empty
// stack is tested first so that its top is not asked for.
bool PopSelf(shell::BasePanel& panel) {
  auto& panels = shell::UIManager::Instance();
  if (!panels.IsPanelStackNotEmpty() || panels.Panel(panels.GetPeekType()) != &panel) return false;
  return panels.Pop();
}

// ---- RewardPanel -----------------------------------------------------------------------------------------------

std::pair<float, float> RewardPanel::Scales(size_t count) const {
  // A single reward is drawn at the full maximum scales; any other count, 0 included, gives 1 for
  // both. With an ImageMaxScale of 1.5, one item gets 1.5 and three items get 1.
  const float t = count == 1 ? 1.f : 0.f;
  return {1 + (ImageMaxScale - 1) * t, 1 + (TextMaxScale - 1) * t};
}

// The span is writable, so the exchange of a leading Magic for Change also shows in the caller's
// own items. Only the first item is looked at.
void RewardPanel::Init(std::string_view scene, std::span<ItemData> items) {
  if (!items.empty() && experiments::Exp1Manager::Instance().IsExpB() && items[0].itemType == ItemType::Magic)
    items[0].itemType = ItemType::Change;
  Scene = std::string(scene);
  GenericItemList.clear();
  const auto [image, textScale] = Scales(items.size());
  // The items are copied into a vector because loading goes on over later frames, when the
  // caller's span may no longer be valid.
  Start(LoadViews({items.begin(), items.end()}, image, textScale, false));
  dialogs::motion::SetActive(LightingRing, true);
}

// Loads one view at a time, so the list keeps the order of the items. An item whose view cannot be
// made is left out of the list, and with it out of the claim.
engine::Task<> RewardPanel::LoadViews(std::vector<ItemData> items, float imageScale, float textScale, bool goldAtNine) {
  for (const ItemData& item : items) {
    engine::Ref<GenericItem> view = co_await flights::MakeView(itemParent);
    GenericItem* made = view.Alive();
    if (!made) continue;
    made->Init(item.Amount, item.itemType, true, 1, true);
    made->SetShowAmount(ShowAmount);
    if (auto* picture = made->ContentImageTransform()) {
      const float s = goldAtNine && item.itemType == ItemType::Gold ? 0.9f : imageScale;
      picture->scale = {s, s};
    }
    if (auto* words = made->AmountTextTransform()) words->scale = {textScale, textScale};
    GenericItemList.push_back(view);
  }
  // A second pass, so that the views appear together once the last has loaded and not one by one.
  for (const auto& view : GenericItemList)
    if (auto* made = view.Alive()) made->ShowWithScale(1);
}

void RewardPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  dialogs::motion::SetActive(AdButtonObject, false);
}

void RewardPanel::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  // A claim made while the panel was still entering has already hidden the button, and it must not
  // come back.
  if (!claimed_) dialogs::motion::SetActive(AdButtonObject, true);
}

void RewardPanel::OnExitEnd() {
  dialogs::motion::SetActive(LightingRing, false);
  BasePanel::OnExitEnd();
  // The callback is moved out before it is called, so it is not held by the panel while it runs.
  if (auto close = std::move(OnClose)) close();
}

// The one gate to a claim: the flag is set before OnClaim runs, so a callback that leads back here
// gets false and nothing is paid twice.
bool RewardPanel::TakeClaim() {
  if (claimed_) return false;
  claimed_ = true;
  if (auto claim = std::move(OnClaim)) claim();
  return true;
}

// The flag is tested before the event is sent, or a second click would report another daily claim
// although GetReward refuses it.
void RewardPanel::OnGetClick() {
  if (claimed_) return;
  services::AnalysisUtil::Instance().Send_daily_claim(BonusDay());
  GetReward(false);
}

void RewardPanel::OnAdGetClick() {
  if (claimed_) return;
  mediation::AdHelper::UploadRewardClid("outside");
  // The advertisement may outlast the panel, so the callback holds a reference and tests it. It
  // also tests claimed_ again, as the plain claim may have been taken meanwhile.
  engine::Ref<RewardPanel> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        RewardPanel* panel = self.Alive();
        if (!panel || panel->claimed_) return;
        panel->GetReward(true);
        services::AnalysisUtil::Instance().Send_daily_claimDouble(BonusDay());
      },
      Scene);
}

// The events go out before Fly because they work out the new count from the old one. With 100
// coins and a reward of 50, a doubled claim sends "signIn" with 150 and then "signInAd" with 200.
void RewardPanel::GetReward(bool adDouble) {
  if (!TakeClaim()) return;
  flights::SendRewardEvents(GenericItemList, "signIn", 1);
  if (adDouble) flights::SendRewardEvents(GenericItemList, "signInAd", 2);
  dialogs::motion::SetActive(AdButtonObject, false);
  Click();
  Fly(adDouble);
}

// The panel's own node is the target when no pop-up can be made. The panel closes itself when the
// last view has landed, and stays if it is no longer on top.
void RewardPanel::Fly(bool adDouble) {
  engine::Ref<RewardPanel> self(this);
  flights::Fly(
      GenericItemList, GetNode(), adDouble, flights::Mode::ManyCoins,
      [self] {
        if (RewardPanel* panel = self.Alive()) PopSelf(*panel);
      },
      data::PopupType::ItemAmout);
}

// ---- NoAdRewardPanel -------------------------------------------------------------------------------------------

void NoAdRewardPanel::Init(std::string_view scene, int32_t id, std::span<ItemData> items) {
  Scene = std::string(scene);
  GenericItemList.clear();
  const auto [image, textScale] = Scales(items.size());
  Start(LoadViews({items.begin(), items.end()}, image, textScale, false));
  _id = id;
}

void NoAdRewardPanel::OnEnterEnd() {
  RewardPanel::OnEnterEnd();
  // The base shows its own button under the same condition; this adds the claim button, which
  // GetReward hides again.
  if (!claimed_) dialogs::motion::SetActive(ClaimButton, true);
}

void NoAdRewardPanel::OnGetClick() { GetReward(false); }

// Goes through the same gate as the base but sends no reward events. Fly credits the amounts
// before it returns, so the channel's listeners find the counters already paid.
void NoAdRewardPanel::GetReward(bool adDouble) {
  if (!TakeClaim()) return;
  dialogs::motion::SetActive(ClaimButton, false);
  Click();
  Fly(adDouble);
  // Marked collected once the flights have counted what it pays.
  if (_mileStoneItemChannelSo) _mileStoneItemChannelSo->RaiseEvent(_id);
}

// ---- ChestPanel ------------------------------------------------------------------------------------------------

namespace {
// Turns a reward given by kind into the stack form the chest's views take, going through the
// action type that the pool's item table is looked up by. ToSingle comes first so that variants of
// a kind share one case.
ItemStack StackOf(const ItemData& data) {
  using dialogs::ItemActionType;
  ItemActionType kind = ItemActionType::Gold;
  switch (dialogs::ItemExtension::ToSingle(data.itemType)) {
    case ItemType::Change: kind = ItemActionType::Change; break;
    case ItemType::Magic: kind = ItemActionType::Magic; break;
    case ItemType::Shuffle: kind = ItemActionType::Shuffle; break;
    case ItemType::Find: kind = ItemActionType::Find; break;
    case ItemType::Gold: kind = ItemActionType::Gold; break;
    default: kind = ItemActionType::Star; break;  // shows as None
  }
  return ItemStack(RewardPoolDatas::ItemOf(kind), data.Amount);
}
}  // namespace

void ChestPanel::Init(std::function<void()> onClose, std::span<const ItemData> rewards) {
  std::vector<ItemStack> stacks;
  for (const auto& reward : rewards) stacks.push_back(StackOf(reward));
  // The local vector may be handed on as a span because the other overload copies it before it
  // returns.
  Init(std::move(onClose), stacks);
}

void ChestPanel::Init(std::function<void()> onClose, std::span<const ItemStack> rewards) {
  OnClose = std::move(onClose);
  GenericItemList.clear();
  // The four-slot layout needs variant A, exactly four rewards and slots to put them in; otherwise
  // the usual slots serve.
  useFour_ = !variantB && rewards.size() == 4 && !bottomTransformsFour.empty();
  // Kept from the start because the views arrive later, and a slot has to be chosen before their
  // final number is known.
  expected_ = rewards.size();
  Start(LoadViews({rewards.begin(), rewards.end()}));
}

const std::vector<engine::Ref<engine::Node>>& ChestPanel::Slots() const {
  return useFour_ ? bottomTransformsFour : bottomTransforms;
}

// In variant A a lone reward goes to slot 2; with three rewards the views take slots 0, 1 and 2 in
// order.
size_t ChestPanel::SlotOf(size_t i, size_t n) const { return !variantB && n == 1 ? 2 : i; }

engine::Task<> ChestPanel::LoadViews(std::vector<ItemStack> rewards) {
  for (const ItemStack& reward : rewards) {
    engine::Ref<GenericItem> view = co_await flights::MakeView(itemParent);
    GenericItem* made = view.Alive();
    if (!made) continue;  // a view without its component is neither shown nor granted
    made->Init(reward, variantB);
    made->SetShowAmount(true);
    GenericItemList.push_back(view);
    // Loading and opening run side by side: views loaded before the opening are popped up by
    // ShowOpenBox, later ones here.
    if (isOpened_) PopUpProps(GenericItemList.size() - 1);
  }
}

void ChestPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  dialogs::motion::SetActive(AdReceiveObject, false);
  dialogs::motion::SetActive(ReceiveObject, false);
  if (auto* skeleton = skeletonView.Alive()) {
    skeleton->GetNode().SetActive(true);
    engine::Ref<ChestPanel> self(this);
    // The listener is added before Play, so an event raised as the animation starts is not missed.
    // The first event opens the chest and removes the listener; isOpened_ turns away any that
    // still follows.
    opening_ = skeleton->OnEvent().Add(this, [self](const std::string&) {
      ChestPanel* panel = self.Alive();
      if (!panel || panel->isOpened_) return;
      if (auto* s = panel->skeletonView.Alive()) s->OnEvent().Remove(panel->opening_);
      panel->ShowOpenBox();
    });
    skeleton->Play(variantB ? "open" : "baoxiang");
  } else {
    // Without a skeleton no event would ever come, so the chest opens at once and the buttons
    // still appear.
    ShowOpenBox();
  }
}

void ChestPanel::ShowOpenBox() {
  isOpened_ = true;  // a view that loads after the opening pops up as it comes
  services::AnalysisUtil::Instance().send_game_treasurebox_pv(data::GameInstance::Instance().CurrentLevel());
  Box();
  if (auto* particle = openParticle.Alive()) {
    particle->GetNode().SetActive(true);
    particle->Play(true);
  }
  for (size_t i = 0; i < GenericItemList.size(); ++i) PopUpProps(i);
  // The buttons wait for the opening, and stay hidden if the reward has been claimed by then.
  dialogs::motion::SetActive(AdReceiveObject, !claimed_);
  dialogs::motion::SetActive(ReceiveObject, !claimed_);
}

void ChestPanel::PopUpProps(size_t i) {
  const auto& slots = Slots();
  if (i >= GenericItemList.size()) return;
  // The larger of the expected and the loaded count is used. When the first of three views arrives
  // alone, the loaded count of 1 would send it to slot 2; the expected 3 keeps it in slot 0.
  const size_t slot = SlotOf(i, std::max(expected_, GenericItemList.size()));
  if (slot >= slots.size() || !slots[slot]) return;  // beyond the slots: unseen, still granted at the claim
  if (auto* view = GenericItemList[i].Alive()) view->ShowWithCurve(slots[slot]->RootPosition());
}

void ChestPanel::OnGetClick() {
  if (claimed_) return;
  Click();
  GetReward(false);
}

void ChestPanel::OnAdGetClick() {
  if (claimed_) return;
  Click();
  if (!variantB) {
    // The level comes from the running game when there is one and from the saved game state
    // otherwise; level 12 is uploaded as "rid_12".
    const auto* controller = play::GameController::Instance();
    const int32_t level =
        controller ? controller->GetRealCurrentLevel() : data::GameInstance::Instance().CurrentLevel();
    mediation::AdHelper::UploadRewardClid("rid_" + std::to_string(level));
  }
  engine::Ref<ChestPanel> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        ChestPanel* panel = self.Alive();
        // Tested again after the advertisement, because the plain button may have claimed the
        // chest while it ran.
        if (!panel || panel->claimed_) return;
        mediation::AdHelper::SkipNextInterstitial();
        panel->GetReward(true);
      },
      "box_double");
}

// The flag is set before anything is sent or paid, so a second call has no effect. Variant B sends
// no reward events for the items, only the receipt of the chest. The events must precede Fly,
// which changes the counts they are worked out from.
void ChestPanel::GetReward(bool adDouble) {
  if (claimed_) return;
  claimed_ = true;
  if (auto claim = std::move(OnClaim)) claim();
  if (!variantB) {
    flights::SendRewardEvents(GenericItemList, "chest", 1);
    if (adDouble) flights::SendRewardEvents(GenericItemList, "chestAd", 2);
  }
  dialogs::motion::SetActive(AdReceiveObject, false);
  dialogs::motion::SetActive(ReceiveObject, false);
  Click();
  services::AnalysisUtil::Instance().send_game_treasurebox_receive(data::GameInstance::Instance().CurrentLevel());
  engine::Ref<ChestPanel> self(this);
  flights::Fly(
      GenericItemList, GetNode(), adDouble, flights::Mode::Plain,
      [self] {
        if (ChestPanel* panel = self.Alive()) PopSelf(*panel);
      },
      data::PopupType::ItemAmout);
}

void ChestPanel::OnExitEnd() {
  BasePanel::OnExitEnd();
  if (auto* skeleton = skeletonView.Alive()) skeleton->Stop();
  // Reset so that the chest can open again if the panel is entered once more; claimed_ is left as
  // it is.
  isOpened_ = false;
  if (auto close = std::move(OnClose)) close();
}

void ChestPanel::OnDestroy() {
  // Needed when the panel goes before the chest has opened, since the listener is otherwise
  // removed by the opening itself.
  if (auto* skeleton = skeletonView.Alive()) skeleton->OnEvent().Remove(opening_);
}

// ---- NoAdChestPanel --------------------------------------------------------------------------------------------

void NoAdChestPanel::Init(int32_t id, std::span<const ItemData> rewardItems) {
  _id = id;
  const size_t n = rewardItems.size();
  // Layouts start at two rewards: 2 picks layout 0 and 3 picks layout 1. The test for n >= 2 has
  // to come first, because n - 2 is unsigned and would wrap to a huge number for 0 or 1.
  if (n >= 2 && n - 2 < RewardTransforms.size()) {
    layout_ = n - 2;
    hasLayout_ = true;
  }
  GenericItemList.clear();
  Start(LoadViews({rewardItems.begin(), rewardItems.end()}));
}

engine::Task<> NoAdChestPanel::LoadViews(std::vector<ItemData> items) {
  const float t = items.size() == 1 ? 1.f : 0.f;
  const float imageScale = 1 + (ImageMaxScale - 1) * t;
  const float textScale = 1 + (TextMaxScale - 1) * t;
  // Four or more share a row of the card, 190 or 220 units a place: their pictures are drawn smaller to fit it, and
  // their amounts too, so that a long one ("X5000") keeps clear of the next.
  const float crowded = items.size() >= 4 ? 0.7f : 1.f;
  const float crowdedWords = items.size() >= 4 ? 0.8f : 1.f;
  for (const ItemData& item : items) {
    engine::Ref<GenericItem> view = co_await flights::MakeView(itemParent);
    GenericItem* made = view.Alive();
    if (!made) continue;
    made->Init(item.Amount, item.itemType, true, 1, true);
    made->SetShowAmount(true);
    if (auto* picture = made->ContentImageTransform()) {
      // Gold is drawn at 0.9 even when it is the only reward, in place of the larger single scale.
      // Among four or more it comes to 0.9 x 0.7 = 0.63, and the other kinds to 0.7.
      const float s = (item.itemType == ItemType::Gold ? 0.9f : imageScale) * crowded;
      picture->scale = {s, s};
    }
    if (auto* words = made->AmountTextTransform()) words->scale = {textScale * crowdedWords, textScale * crowdedWords};
    GenericItemList.push_back(view);
    // A cup's late views are left to CupPopUps, which would otherwise pop the same view a second
    // time.
    if (isOpened_ && !cup) PopUpProps(GenericItemList.size() - 1);
  }
}

void NoAdChestPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  dialogs::motion::SetActive(FinalReceiveObject, false);
  if (cup && mMastImage) dialogs::motion::FadeGraphic(*mMastImage, 0.7f, 0.5f).Unscaled();
  if (auto* skeleton = skeletonView.Alive()) {
    skeleton->GetNode().SetActive(true);
    engine::Ref<NoAdChestPanel> self(this);
    opening_ = skeleton->OnEvent().Add(this, [self](const std::string&) {
      NoAdChestPanel* panel = self.Alive();
      if (!panel || panel->isOpened_) return;
      if (auto* s = panel->skeletonView.Alive()) s->OnEvent().Remove(panel->opening_);
      panel->ShowOpenBox();
    });
    // Played after the listener is in place, for the same reason as in ChestPanel: the animation's
    // event is what opens the box.
    skeleton->Play(cup ? "SHOW" : "animation");
  } else {
    ShowOpenBox();
  }
}

void NoAdChestPanel::ShowOpenBox() {
  isOpened_ = true;
  Box();
  if (auto* particle = openParticle.Alive()) {
    particle->GetNode().SetActive(true);
    particle->Play(true);
  }
  if (cup) {
    mIndex = 0;
    // The cup's rewards come one after another, so a task paces them; the plain chest pops up what
    // it has at once.
    Start(CupPopUps());
  } else {
    dialogs::motion::SetActive(light, true);
    for (size_t i = 0; i < GenericItemList.size(); ++i) PopUpProps(i);
  }
  dialogs::motion::SetActive(FinalReceiveObject, !claimed_);
}

// Views appear at 0, 0.2 and 0.4 seconds and their glows 0.6 later, at 0.6, 0.8 and 1.0, in real
// time. The size is read again at each step, so views that load while the loop still runs are
// included.
engine::Task<> NoAdChestPanel::CupPopUps() {
  for (size_t i = 0; i < GenericItemList.size(); ++i) {
    if (i > 0) co_await engine::RealSeconds(0.2f);
    const size_t at = mIndex++;
    PopUpProps(at);
    if (at < lightList.size()) {
      engine::Ref<engine::Node> glow = lightList[at];
      // The node is passed as a parameter and not captured: the lambda is gone when this statement
      // ends, while its coroutine still waits, and only parameters are copied into the coroutine's
      // frame.
      Start([](engine::Ref<engine::Node> g) -> engine::Task<> {
        co_await engine::RealSeconds(0.6f);
        dialogs::motion::SetActive(g, true);
      }(glow));
    }
  }
}

void NoAdChestPanel::PopUpProps(size_t i) {
  // The layout is tested before it is used as an index. A view without a slot is not shown here,
  // but it stays in the list that the claim pays.
  if (!hasLayout_ || i >= GenericItemList.size()) return;
  const auto& slots = RewardTransforms[layout_];
  if (i >= slots.size() || !slots[i]) return;
  if (auto* view = GenericItemList[i].Alive()) view->ShowWithCurve(slots[i]->RootPosition());
}

void NoAdChestPanel::OnGetClick() {
  if (claimed_) return;
  Click();
  dialogs::motion::SetActive(FinalReceiveObject, false);
  GetReward(false);
}

// A cup sends no reward events. In Final mode boosters and coins fly, while the other kinds are
// shown without a flight and count as landed through the same callback.
void NoAdChestPanel::GetReward(bool adDouble) {
  if (claimed_) return;
  claimed_ = true;
  if (!cup) flights::SendRewardEvents(GenericItemList, "milestone", 1);
  engine::Ref<NoAdChestPanel> self(this);
  flights::Fly(
      GenericItemList, GetNode(), adDouble, flights::Mode::Final,
      [self] {
        if (NoAdChestPanel* panel = self.Alive()) PopSelf(*panel);
      },
      data::PopupType::ItemAmout);
  // Marked collected once the flights have counted what it pays.
  if (_mileStoneItemChannelSo) _mileStoneItemChannelSo->RaiseEvent(_id);
}

void NoAdChestPanel::OnExitEnd() {
  BasePanel::OnExitEnd();
  if (auto* skeleton = skeletonView.Alive()) skeleton->Stop();
  // Lets the next entry open the box again, since the listener ignores events while this is set.
  isOpened_ = false;
}

void NoAdChestPanel::OnDestroy() {
  if (auto* skeleton = skeletonView.Alive()) skeleton->OnEvent().Remove(opening_);
  // Ends the tweens owned by the mask image, so that a fade still running does not go on after the
  // panel is destroyed.
  if (mMastImage) engine::tween::Kill(engine::Owner(*mMastImage));
}

}  // namespace shop
