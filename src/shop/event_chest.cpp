// The event chest track and its chest dialog; see event_chest.h.
#include "shop/event_chest.h"

#include <memory>
#include <string>

#include "data/game_asset.h"
#include "data/holds.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "dialogs/generic_item.h"
#include "dialogs/motion.h"
#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "mediation/game/ad_helper.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/reward_flights.h"
#include "shop/shop_dialogs.h"

namespace shop {

using data::Counter;
using data::PlayerConfig;
using dialogs::ItemData;
using dialogs::ItemType;

namespace {
// Takes a stage of the event from a click on its slot to the paid reward. The slot works out its
// state from the box counter and the recorded stages, and when claimable pushes the dialog with an
// item list and a closing callback. The dialog builds the item views in a coroutine; a claim marks
// the stage and sends the views to flights::Fly, whose end pops the dialog. OnExitEnd then runs
// the callback, which settles the box counters and refreshes the slot.
shop::Consumables& Count(Counter c) { return PlayerConfig::Count(c); }
void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
}  // namespace

// ---- the stage slot --------------------------------------------------------------------------------------------

void RewardItem::Init(const ActivityRewardData& data) {
  // Init may run again on the same slot, and wired_ keeps it from adding the click handler twice.
  // ID has to be set beforehand, as the state depends on it and Init does not take it from the
  // data.
  Data = data;
  if (!wired_) {
    if (auto* b = button.Alive()) b->OnClick.Add(this, &RewardItem::OnClick);
    wired_ = true;
  }
  UpdateCollectState();
  SetRewardState();
}

// The lock is tested first: at 250 boxes stage 2 (200) is open, while stage 3 (300) is locked even
// if it is recorded as collected. The button reacts in the claimable state alone.
void RewardItem::UpdateCollectState() {
  const int32_t boxes = Count(Counter::ALL_ACTIVITYBOX).Count();
  const bool open = boxes >= ID * kBoxesPerStage;
  const bool collected = PlayerConfig::HaveRewardStage(ID);
  _rewardState = !open ? RewardState::Lock : (collected ? RewardState::UnLock_Collect : RewardState::UnLock_unCollect);
  if (auto* b = button.Alive()) b->SetInteractable(_rewardState == RewardState::UnLock_unCollect);
  SetRewardState();
}

// Turns the state into a picture index: locked 0, claimable 1, collected 2. None has to return
// early, since 0 - 1 as size_t would index far outside the array.
void RewardItem::SetRewardState() {
  if (_rewardState == RewardState::None) return;
  const size_t picture = size_t(_rewardState) - 1;
  if (auto* image = stateImage.Alive()) {
    image->SetSprite(std::string(stateSprites[picture]));
    image->SetNativeSize();
  }
  // maskSprites has two entries, so index 2 must not reach it: the collected state hides the mask
  // and skips the lookup below.
  const bool masked = _rewardState != RewardState::UnLock_Collect;
  dialogs::motion::SetActive(mask, masked);
  if (engine::Node* node = mask.Alive(); node && masked)
    if (auto* image = node->Get<engine::Image>()) image->SetSprite(std::string(maskSprites[picture]));
}

std::vector<ItemData> RewardItem::GetItemData() const {
  if (Data.RewardCount == 3)
    return {{ItemType(Data.Item1Type), Data.Item1Num}, {ItemType(Data.Item2Type), Data.Item2Num}};
  if (Data.RewardCount == 2) return {{ItemType::Gold, Data.CoinCount}, {ItemType(Data.Item1Type), Data.Item1Num}};
  return {};
}

// Each call rolls anew. The upper bound of Range is exclusive: tools come from 1 to 5, coins from
// 100 to 160, and tool amounts are 2 or 3. The order of the list matters, as FinalCollect pairs
// entry i with Reward5Transforms[i].
std::vector<ItemData> RewardItem::GetFinalItem() {
  auto& rng = engine::Application::Current().Rng();
  const int32_t t1 = rng.Range(1, 6);
  int32_t t2 = rng.Range(1, 6);
  while (t2 == t1) t2 = rng.Range(1, 6);
  return {{ItemType::Gold, rng.Range(100, 161)},
          {ItemType(t1), rng.Range(2, 4)},
          {ItemType(t2), rng.Range(2, 4)},
          {ItemType::finalReward0, 1},
          {ItemType::finalReward1, 2}};
}

void RewardItem::OnClick() {
  if (_rewardState != RewardState::UnLock_unCollect) return;
  // The callback runs long after this call, so it holds a Ref and does nothing if the slot is gone
  // by then. Items and stage are captured by value.
  engine::Ref<RewardItem> self(this);
  const bool final = ID == kFinalStage;
  auto items = final ? GetFinalItem() : GetItemData();
  const int32_t stage = ID;
  shell::UIManager::Instance().Push(shell::PanelType::ActivityChest_B,
                                    [self, final, items, stage](shell::BasePanel& p) {
                                      if (auto* dialog = dynamic_cast<ActivityChestPanel_B*>(&p))
                                        dialog->Init(
                                            [self] {
                                              if (RewardItem* slot = self.Alive()) slot->OnClickCallback();
                                            },
                                            !final, stage, items);
                                    });
}

// Each box counter pays 100 if it holds that much, then FUN_ACTIVITYBOX takes over the value of
// its copy: 130 and 120 become 30 and 20, and both end at 20. The refresh comes last because it
// reads the stage recorded just before it.
void RewardItem::OnClickCallback() {
  Count(Counter::ACTIVITYREWARD_STAGE).AddCount(1);
  if (Count(Counter::FUN_ACTIVITYBOX).Count() >= kBoxesPerStage)
    Count(Counter::FUN_ACTIVITYBOX).UseCount(kBoxesPerStage);
  if (Count(Counter::FUN_ACTIVITYBOXCOPY).Count() >= kBoxesPerStage)
    Count(Counter::FUN_ACTIVITYBOXCOPY).UseCount(kBoxesPerStage);
  Count(Counter::FUN_ACTIVITYBOX).SetCount(Count(Counter::FUN_ACTIVITYBOXCOPY).Count());
  PlayerConfig::AddRewardStage(ID);
  UpdateCollectState();
}

// ---- the chest dialog ------------------------------------------------------------------------------------------

bool ActivityChestPanel_B::IsFinalReward() const {
  return PlayerConfig::HasGetFinalReward_B() && !PlayerConfig::Get(data::Flag::FinalRewardFlag);
}

// Has to run before OnEnterBegin, where isNormal_ decides whether the double claim hidden here is
// shown again. The items are copied because the span only views the caller's storage, while the
// coroutine goes on after this call returns.
void ActivityChestPanel_B::Init(std::function<void()> onClose, bool isNormal, int32_t stageID,
                                std::span<const ItemData> rewardItems) {
  ID = stageID;
  OnClose = std::move(onClose);
  GenericItemList.clear();
  isNormal_ = isNormal;
  std::vector<ItemData> items(rewardItems.begin(), rewardItems.end());
  if (isNormal) {
    dialogs::motion::SetActive(AdReceiveObject, true);
    dialogs::motion::SetActive(claimDouble, false);
    dialogs::motion::SetActive(normalContainer, true);
    dialogs::motion::SetActive(finalContainer, false);
    Start(NormalCollect(std::move(items)));
  } else {
    dialogs::motion::SetActive(AdReceiveObject, false);
    dialogs::motion::SetActive(FinalReceiveObject, true);
    dialogs::motion::SetActive(finalContainer, true);
    dialogs::motion::SetActive(normalContainer, false);
    Start(FinalCollect(std::move(items)));
  }
}

// Views are built one after another, then shown together in a second pass. t is 1 for a lone item
// and 0 otherwise, so with ImageMaxScale 1.5 one item gets 1 + 0.5 * 1 = 1.5 and two items get 1.
engine::Task<> ActivityChestPanel_B::NormalCollect(std::vector<ItemData> items) {
  const float t = items.size() == 1 ? 1.f : 0.f;
  const float imageScale = 1 + (ImageMaxScale - 1) * t;
  const float textScale = 1 + (TextMaxScale - 1) * t;
  // The stage counter goes up in OnClickCallback, after the dialog has closed, so the chest now
  // open is one ahead of it: with a count of 3 this sends 4.
  services::AnalysisUtil::Instance().Send_event_bonus_active(Count(Counter::ACTIVITYREWARD_STAGE).Count() + 1);
  for (const ItemData& item : items) {
    engine::Ref<dialogs::GenericItem> view = co_await flights::MakeView(itemParent);
    dialogs::GenericItem* made = view.Alive();
    if (!made) continue;
    made->Init(item.Amount, item.itemType, true, 1, true);
    made->SetShowAmount(ShowAmount);
    if (auto* picture = made->ContentImageTransform()) {
      const float s = item.itemType == ItemType::Gold ? 1.f : imageScale;
      picture->scale = {s, s};
    }
    if (auto* words = made->AmountTextTransform()) words->scale = {textScale, textScale};
    GenericItemList.push_back(view);
  }
  for (const auto& view : GenericItemList)
    if (auto* made = view.Alive()) made->ShowWithScale(1);
}

engine::Task<> ActivityChestPanel_B::FinalCollect(std::vector<ItemData> items) {
  services::AnalysisUtil::Instance().Send_event_finalchest_active();
  for (size_t i = 0; i < items.size(); ++i) {
    engine::Ref<dialogs::GenericItem> view = co_await flights::MakeView(FinalItemParent);
    dialogs::GenericItem* made = view.Alive();
    if (!made) continue;
    made->Init(items[i].Amount, items[i].itemType, true, 1, true);
    made->SetShowAmount(true);
    GenericItemList.push_back(view);
    // The chest is open from the start here: each item goes to its point as it comes.
    if (i < Reward5Transforms.size() && Reward5Transforms[i]) made->ShowWithCurve(Reward5Transforms[i]->RootPosition());
  }
}

void ActivityChestPanel_B::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  if (IsFinalReward()) PlayerConfig::Set(data::Flag::FinalRewardFlag, true);
  IsOpened = true;
  if (auto* audio = dialogs::motion::Audio()) audio->PlayVictoryBox(2);
  dialogs::motion::SetActive(light, true);
  if (isNormal_) dialogs::motion::SetActive(claimDouble, true);
}

void ActivityChestPanel_B::MarkStage() { PlayerConfig::AddRewardStage(ID); }

void ActivityChestPanel_B::OnGetClick() {
  if (claimed_) return;
  if (!isNormal_) {
    OnGetFinalClick();  // the final chest has one claim, whichever button
    return;
  }
  Click();
  Count(Counter::ACTIVITYBOX_OPENTIMES).AddCount(1);
  GetReward(false);
}

// claimed_ is not set at the click, so the plain claim stays possible until the advertisement pays
// out. The callback therefore tests it again, or the chest could be paid twice.
void ActivityChestPanel_B::OnAdGetClick() {
  if (claimed_) return;
  engine::Ref<ActivityChestPanel_B> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        ActivityChestPanel_B* panel = self.Alive();
        if (!panel || panel->claimed_) return;
        mediation::AdHelper::SkipNextInterstitial();
        panel->GetReward(true);
      },
      "stage_double");
}

// claimed_ goes up before anything else, so another click or a late advertisement callback returns
// at the guard while the flight is still running.
void ActivityChestPanel_B::GetReward(bool adDouble) {
  if (claimed_) return;
  claimed_ = true;
  MarkStage();  // with the reward, never before its advertisement
  dialogs::motion::SetActive(claimDouble, false);
  dialogs::motion::SetActive(FinalReceiveObject, false);
  Click();
  engine::Ref<ActivityChestPanel_B> self(this);
  flights::Fly(
      GenericItemList, GetNode(), adDouble, flights::Mode::ManyCoins,
      [self] {
        if (auto* panel = self.Alive()) PopSelf(*panel);
      },
      data::PopupType::ItemAmout);
}

void ActivityChestPanel_B::OnGetFinalClick() {
  if (claimed_) return;
  Click();
  // The new-item highlights of what the final chest gives are marked as shown.
  if (auto* holds = data::LocalStorageUtil::Current()) {
    for (int32_t theme : {15, 16})
      if (auto it = holds->ThemeInfos().find(theme); it != holds->ThemeInfos().end()) it->second.FlashShowed = 0;
    if (auto it = holds->TileInfos().find(33); it != holds->TileInfos().end()) it->second.FlashShowed = 0;
  }
  Count(Counter::ACTIVITYBOX_OPENTIMES).AddCount(1);
  auto& analysis = services::AnalysisUtil::Instance();
  analysis.Send_event_finalchest_claim();
  analysis.Send_things_unlock_success("theme", 9);
  analysis.Send_things_unlock_success("theme", 10);
  analysis.Send_things_unlock_success("tile", 8);
  GetFinalReward();
}

// The tile and both backgrounds are added directly, ahead of the flight, so they do not depend on
// its end callback.
void ActivityChestPanel_B::GetFinalReward() {
  if (claimed_) return;
  claimed_ = true;
  MarkStage();
  dialogs::motion::SetActive(AdReceiveObject, false);
  dialogs::motion::SetActive(FinalReceiveObject, false);
  Click();
  PlayerConfig::Set(data::Flag::HaveCheckedThemeRedPoint, false);
  PlayerConfig::AddTile(33);
  PlayerConfig::AddBackground(15);
  PlayerConfig::AddBackground(16);
  engine::Ref<ActivityChestPanel_B> self(this);
  flights::Fly(
      GenericItemList, GetNode(), false, flights::Mode::Final,
      [self] {
        if (auto* panel = self.Alive()) PopSelf(*panel);
      },
      data::PopupType::ChristmasItemAmount);
}

// Hands control back to the slot. The callback is moved into a local and runs from there, not from
// the panel's member; an empty one is skipped.
void ActivityChestPanel_B::OnExitEnd() {
  BasePanel::OnExitEnd();
  IsOpened = false;
  if (auto close = std::move(OnClose)) close();
}

}  // namespace shop
