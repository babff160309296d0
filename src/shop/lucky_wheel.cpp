// The lucky wheel's motions and dialog; see lucky_wheel.h.
#include "shop/lucky_wheel.h"

#include <cmath>
#include <memory>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/generic_item.h"
#include "dialogs/item_cells.h"
#include "dialogs/motion.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/reward_flights.h"
#include "shop/shop_dialogs.h"

namespace shop {

using dialogs::ItemData;
using dialogs::ItemType;

namespace {
// Runs a prize wheel from the spin click to the paid prize, with two wheel motions to choose from.
// The panel draws a weighted slot and notes the prize in owed_, then Update moves the wheel until
// it raises OnDrawEndEvent. That leads to the prize view, and the claim hands the view to
// flights::Fly, whose callback readies the panel for the next spin. spinning_ stays set over this
// whole path, which blocks a second spin and closing.
engine::Random& Rng() { return engine::Application::Current().Rng(); }
// fmod keeps the sign of its input, so a negative rest is lifted by one turn: -30 becomes 330, and
// 750 becomes 30.
float Angle(float degrees) {
  const float a = std::fmod(degrees, 360.f);
  return a < 0 ? a + 360.f : a;
}
shell::AudioController* Audio() { return dialogs::motion::Audio(); }
}  // namespace

std::string ToIntroduce(data::RewardType type) {
  using data::RewardType;
  switch (type) {
    case RewardType::Change: return "Replace with new image";
    case RewardType::Shuffle: return "Use to rearrange the tiles";
    case RewardType::Find: return "Show connectable pair";
    case RewardType::Rocket: return "Eliminate 2 pairs";
    case RewardType::Next: return "Start the next level";
    case RewardType::Magic: return "Magic";
    case RewardType::FreeDraw: return "FreeDraw";
    case RewardType::FreeGold: return "FreeGold";
    case RewardType::ShopFreeGold: return "ShopFreeGold";
  }
  return std::to_string(int32_t(type));
}

// Adds up weights until the sum passes r. With weights 10, 30, 60 and r = 35 the sums run 10, 40,
// so index 1 is chosen. r belongs between 0 and the total minus 1; from the total upwards the
// answer is -1.
int32_t GetRandomWithWeight(std::span<const int32_t> weights, int32_t r) {
  int32_t sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum > r) return int32_t(i);
  }
  return -1;
}

// ---- variant A -------------------------------------------------------------------------------------------------

void HappyDraw::Start() {
  IsPause = false;
  Drawed = false;
  CurrentSpeed = initSpeed;
}

void HappyDraw::Draw(int32_t result, float offsetFraction, int32_t pick) {
  CurrentSpeed = initSpeed * float(preTurns + 2);
  Result = result < 0 ? pick : std::min(result, total - 1);
  engine::LogInfo("HappyDraw", "Result:{}", Result);
  const float z = turntableTransform ? Angle(turntableTransform->rotation) : 0.f;
  // With 8 slots a sector is 45 and half is 22, in whole degrees. An offsetFraction of 0.1 gives
  // -22 + 4.4 = -17.6, so the wheel stops off centre but short of the sector's edge.
  const int32_t sector = 360 / std::max(total, 1);
  const int32_t half = sector / 2;
  const float offset = -float(half) + (2.f * float(half)) * offsetFraction;
  // From z = 90 to slot 3 of 8, with 4 extra turns and no offset: 135 - 90 + 1440 = 1485 degrees.
  // The wheel ends at 1575, which is four turns and 135.
  const float distance = float(sector * Result) - z + 360.f * float(preTurns) + offset;
  start_ = turntableTransform ? turntableTransform->rotation : 0.f;
  distance_ = distance;
  // Constant braking from speed v stops after v * v / (2 * a); solved for a, this brings the speed
  // to 0 at the planned distance.
  const float a = CurrentSpeed * CurrentSpeed / (2 * distance);
  deltaSpeed = -a;
  SourcePlaySpeed = playSpeed;
  // CurrentSpeed / a is the braking time at normal pace, so a 6 second spin with totalTime 3
  // doubles playSpeed. Step puts the saved value back, or the factor would build up from spin to
  // spin.
  if (totalTime > 0) playSpeed = playSpeed * (CurrentSpeed / a) / totalTime;
  IsPause = false;
  Drawed = true;
}

void HappyDraw::Step(float scaledDt, float unscaledDt) {
  if (IsPause) return;
  const float dt = playSpeed * (unscaleTime ? unscaledDt : scaledDt);
  if (auto* wheel = turntableTransform.Alive()) wheel->rotation += (reverse ? -1.f : 1.f) * CurrentSpeed * dt;
  if (!Drawed) return;
  CurrentSpeed += deltaSpeed * dt;
  if (CurrentSpeed <= 0) {
    // Frame steps add up to the distance only roughly, so the end angle is set outright. The event
    // comes last, once the flags and playSpeed are reset.
    if (auto* wheel = turntableTransform.Alive()) wheel->rotation = start_ + (reverse ? -distance_ : distance_);
    IsPause = true;
    Drawed = false;
    playSpeed = SourcePlaySpeed;
    OnDrawEndEvent.Raise(this, Result);
  }
}

// ---- variant B -------------------------------------------------------------------------------------------------

void HappyDrawB::Start() {
  IsPause = false;
  Drawed = false;
  state = 0;
}

// Slots lie 45 degrees apart here, whatever total is: slot 3 is at 135. animationDone_ has to be
// cleared, or the previous spin's mark would end this one before its own animation is done.
void HappyDrawB::Draw(int32_t result, int32_t pick) {
  Result = result < 0 ? pick : std::min(result, total - 1);
  engine::LogInfo("HappyDraw", "Result:{}", Result);
  targetAngle = float(Result) * 45.f;
  state = 1;
  IsPause = false;
  Drawed = true;
  animationDone_ = false;
}

void HappyDrawB::SetMove(float dt) {
  if (IsPause) return;
  engine::Node* wheel = turntableTransform.Alive();
  if (!wheel) return;
  if (!Drawed) {
    wheel->rotation = Angle(wheel->rotation - rotateNoneSpeed * dt);
    return;
  }
  if (state != 1) return;
  // From 30 degrees to a target of 135 the difference is -105, so 255 degrees are left to turn;
  // from 200 only 65 are.
  const float z = Angle(wheel->rotation);
  // Backwards, the angle still to turn down to the target; a frame's step never passes it.
  const float remaining = Angle(z - targetAngle);
  const float step = kSpinSpeed * dt;
  if (std::fabs(z - targetAngle) < kWindow || step >= remaining) {
    wheel->rotation = targetAngle;
    IsPause = true;
    state = 5;
    // The wheel and the spin animation may end in either order, and the later one calls Finish:
    // here, or in CompleteAnimation once state is 5.
    if (animationDone_) Finish();
    return;
  }
  wheel->rotation = Angle(z - step);
}

void HappyDrawB::CompleteAnimation() {
  animationDone_ = true;
  if (state == 5) Finish();
}

void HappyDrawB::Finish() {
  if (!Drawed) return;
  Drawed = false;  // the reward shows once a spin
  OnDrawEndEvent.Raise(this, Result);
}

// Clears the pause that a stopped wheel leaves behind, so that SetMove returns to its idle
// turning.
void HappyDrawB::ReSetIsPause() {
  IsPause = false;
  Drawed = false;
  state = 0;
}

void HappyDrawAnimationEvent::SpinComplete() {
  if (auto* panel = mHappyDrawPanelB.Alive()) panel->GetHappyDrawB().CompleteAnimation();
}

// ---- the dialog ------------------------------------------------------------------------------------------------

bool HappyDrawPanel::NeedAd() { return data::PlayerConfig::HasAdTimes(data::RewardType::FreeDraw); }

void HappyDrawPanel::Awake() {
  BasePanel::Awake();
  auto show = [this](const void*, int32_t slot) { ShowReward(slot); };
  happyDraw.OnDrawEndEvent.Add(this, show);
  mhappyDraw.OnDrawEndEvent.Add(this, show);
}

void HappyDrawPanel::OnStart() {
  if (variantB) {
    auto& app = engine::Application::Current();
    // SetMove is fed scaled time, so with a time scale near 0 the wheel would barely turn.
    if (app.Time().timeScale <= 0.2f) app.SetTimeScale(1);
    mhappyDraw.Start();
  } else {
    happyDraw.Start();
  }
  dialogs::motion::SetActive(adImage, NeedAd());
  DataList.clear();
  WeightList.clear();
  const auto rows = data::GameInstance::Instance().HappyDrawItemDatas();
  // The shorter list sets the number of slots. Data and weight are pushed together, so a slot
  // number fits both lists and itemList.
  for (size_t i = 0; i < rows.size() && i < itemList.size(); ++i) {
    const auto format = [](int32_t amount) { return std::to_string(amount); };
    if (auto* spin = itemList[i].spin.Alive(); spin && variantB) {
      spin->Init(rows[i].ItemData, format);
    } else {
      dialogs::ItemUI cell;
      cell.IconImage = itemList[i].icon;
      cell.CountLabel = itemList[i].count;
      cell.Init(rows[i].ItemData, format);
    }
    DataList.push_back(rows[i].ItemData);
    WeightList.push_back(rows[i].Weight);
  }
  HideSelect();
}

void HappyDrawPanel::OnEnterBegin() {
  data::PlayerConfig::TryResetDays();
  dialogs::motion::SetActive(adImage, NeedAd());
  BasePanel::OnEnterBegin();
}

void HappyDrawPanel::Update() {
  const auto& time = engine::Application::Current().Time();
  if (variantB) {
    mhappyDraw.SetMove(time.deltaTime);
  } else {
    happyDraw.Step(time.deltaTime, time.unscaledDeltaTime);
  }
}

void HappyDrawPanel::OnSpinClick() {
  if (spinning_ || claiming_) return;
  if (auto* audio = Audio()) audio->PlayDialogClick();
  if (variantB) HideSelect();
  if (NeedAd()) {
    IsAdSpin = true;
    mediation::AdHelper::UploadRewardClid("outside");
    engine::Ref<HappyDrawPanel> self(this);
    mediation::AdHelper::RewardWrapper(
        [self] {
          // spinning_ is set in Draw and not at the click, so it has to be tested again when the
          // advertisement returns.
          if (HappyDrawPanel* panel = self.Alive(); panel && !panel->spinning_) panel->Draw();
        },
        "freedraw");
    return;
  }
  IsAdSpin = false;
  Draw();
  dialogs::motion::SetActive(adImage, NeedAd());
}

void HappyDrawPanel::Draw() {
  spinning_ = true;
  if (variantB && mSpinAnimator) mSpinAnimator->SetInt("State", 1);
  if (auto* audio = Audio()) {
    audio->PauseBg();
    audio->PlayTurntableRotation();
  }
  dialogs::motion::SetActive(spinButton, false);
  dialogs::motion::SetActive(closeButton, false);
  data::GameInstance::Instance().TriggerFreeDraw(this);
  int32_t sum = 0;
  for (int32_t w : WeightList) sum += w;
  // Range stops at sum - 1, which keeps the roll within the weights. With a sum of 0 the pick is
  // -1, and the wheel uses the even draw passed along with it.
  const int32_t pick = sum > 0 ? GetRandomWithWeight(WeightList, Rng().Range(0, sum)) : -1;
  if (variantB) {
    mhappyDraw.Draw(pick, Rng().Range(0, mhappyDraw.total));
  } else {
    happyDraw.Draw(pick, Rng().Range(0.1f, 0.9f), Rng().Range(0, happyDraw.total));
  }
  // Read back from the wheel, which may have replaced or capped the pick.
  const int32_t slot = variantB ? mhappyDraw.Result : happyDraw.Result;
  if (slot >= 0 && size_t(slot) < DataList.size()) {
    owed_ = DataList[size_t(slot)];
    if (variantB && experiments::Exp1Manager::Instance().IsExpB() && owed_->itemType == ItemType::Magic)
      owed_->itemType = ItemType::Find;
  }
}

void HappyDrawPanel::ShowReward(int32_t slot) {
  if (slot < 0 || size_t(slot) >= DataList.size()) return;
  // A copy, so swapping Magic for Find leaves DataList alone. The swap has to match the one in
  // Draw, or the shown prize and the owed one would differ.
  ItemData item = DataList[size_t(slot)];
  if (variantB) {
    if (mSpinAnimator) mSpinAnimator->SetInt("State", 2);
    SetSelect(slot);
    if (experiments::Exp1Manager::Instance().IsExpB() && item.itemType == ItemType::Magic)
      item.itemType = ItemType::Find;
  }
  Start(MakeReward(item));
}

engine::Task<> HappyDrawPanel::MakeReward(ItemData item) {
  engine::Ref<dialogs::GenericItem> view = co_await flights::MakeView(itemParent);
  dialogs::GenericItem* made = view.Alive();
  if (!made) co_return;  // nothing to claim: the claim button stays hidden
  made->Init(item.Amount, item.itemType, false, 1, !variantB);
  made->SetShowAmount(false);
  made->ShowWithScale(1.75f);
  if (auto* audio = Audio()) audio->PlayGetRewards();
  // The music returns in a task of its own, so the claim button does not wait for it. The lambda
  // captures nothing: its closure is a temporary, gone before the task resumes, and captures would
  // go with it.
  Start([]() -> engine::Task<> {
    co_await engine::RealSeconds(0.7f);
    if (auto* audio = Audio()) audio->PlayBg();
  }());
  ShowLightRing();
  ResultItem = view;
  dialogs::motion::SetActive(claimButton, true);
  if (auto* amount = AmountText.Alive()) {
    amount->SetText("x " + std::to_string(item.Amount));
    amount->color.a = 0;
    dialogs::motion::FadeGraphic(*amount, 1, 0.2f).Unscaled();
  }
}

// Type and amount are read from the view, so a swapped prize is reported as the player saw it.
void HappyDrawPanel::SendRewardNOrmal() {
  const dialogs::GenericItem* view = ResultItem.Alive();
  if (!view) return;
  const ItemType type = view->CurrentItemType();
  const std::string_view from = IsAdSpin ? "rouletteAd" : "roulette";
  if (dialogs::ItemExtension::IsGold(type) || type == ItemType::Change || type == ItemType::Magic ||
      type == ItemType::Shuffle || type == ItemType::Find) {
    flights::SendRewardEvent(type, view->Amount(), from, 1);
  } else {
    engine::LogInfo("HappyDraw", "其他类型的东西{}", flights::KindName(type));
  }
}

void HappyDrawPanel::OnClaimClick() {
  if (claiming_ || !ResultItem) return;
  claiming_ = true;
  owed_.reset();  // from here the flight's own account pays it, also if the game closes
  if (auto* audio = Audio()) audio->PlayDialogClick();
  dialogs::motion::SetActive(claimButton, false);
  if (auto* amount = AmountText.Alive()) dialogs::motion::FadeGraphic(*amount, 0, 0.8f).Unscaled();
  if (variantB) SendRewardNOrmal();
  engine::Ref<HappyDrawPanel> self(this);
  std::vector<engine::Ref<dialogs::GenericItem>> views{ResultItem};
  flights::Fly(
      std::move(views), GetNode(), false, flights::Mode::ManyCoins,
      [self] {
        HappyDrawPanel* panel = self.Alive();
        if (!panel) return;
        panel->HideLightRing();
        dialogs::motion::SetActive(panel->spinButton, true);
        dialogs::motion::SetActive(panel->closeButton, true);
        dialogs::motion::SetActive(panel->adImage, NeedAd());
        panel->ResultItem = {};
        panel->spinning_ = false;
        panel->claiming_ = false;
        if (panel->variantB) {
          panel->HideSelect();
          panel->mhappyDraw.ReSetIsPause();
          if (panel->mSpinAnimator) panel->mSpinAnimator->SetInt("State", 0);
        }
      },
      data::PopupType::ItemAmout);
}

void HappyDrawPanel::OnCloseClick() {
  if (spinning_) return;
  if (auto* audio = Audio()) audio->PlayDialogPop();
  PopSelf(*this);
}

// The mark is moved under the slot's anchor, so a zero position is enough to place it.
void HappyDrawPanel::SetSelect(int32_t slot) {
  engine::Node* mark = mSelect.Alive();
  if (!mark || slot < 0 || size_t(slot) >= itemList.size()) return;
  if (engine::Node* anchor = itemList[size_t(slot)].selectAnchor.Alive()) mark->SetParent(anchor);
  mark->position = {};
  mark->rotation = 0;
  mark->SetActive(true);
  if (auto* group = mark->Get<engine::CanvasGroup>()) {
    group->alpha = 0;
    dialogs::motion::Fade(*group, 1, 0.25f).Unscaled();
  }
}

void HappyDrawPanel::HideSelect() {
  if (engine::Node* mark = mSelect.Alive()) mark->SetActive(false);
}

void HappyDrawPanel::ShowLightRing() {
  dialogs::motion::SetActive(mask, true);
  dialogs::motion::SetActive(lightRing, true);
  if (engine::Node* ring = lightRing.Alive()) {
    // A spin with Loops(-1) does not end by itself, so an earlier one is killed before the next
    // begins.
    engine::tween::Kill(engine::Owner(*ring));
    dialogs::motion::Spin(*ring, -360.f, 5.f).Ease(engine::Ease::Linear).Loops(-1).Unscaled();
  }
}

void HappyDrawPanel::HideLightRing() {
  dialogs::motion::SetActive(mask, false);
  if (engine::Node* ring = lightRing.Alive()) {
    engine::tween::Kill(engine::Owner(*ring));
    ring->SetActive(false);
  }
}

void HappyDrawPanel::OnDestroy() {
  // Pays a prize that was drawn but not claimed: with 3 Find owed, its counter gains 3.
  // OnClaimClick empties owed_ first, so a claimed prize is not added again here, and a kind
  // without a counter is skipped.
  if (owed_)
    if (auto* counter = dialogs::ItemExtension::GetConsumables(owed_->itemType)) counter->AddCount(owed_->Amount);
  owed_.reset();
  for (auto* node : {mSelect.Alive(), mask.Alive(), lightRing.Alive()})
    if (node) engine::tween::Kill(engine::Owner(*node));
  if (auto* amount = AmountText.Alive()) engine::tween::Kill(engine::Owner(*amount));
}

}  // namespace shop
