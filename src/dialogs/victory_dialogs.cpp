// The four victory dialogs' own sequences (victory_dialogs.h); what they share is victory_base.cpp's.
#include "dialogs/victory_dialogs.h"

#include <fmt/format.h>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/coin_move.h"
#include "dialogs/generic_item.h"
#include "dialogs/milestone_popups.h"
#include "dialogs/motion.h"
#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/game_controller.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shop/consumables.h"

namespace dialogs {

namespace tween = engine::tween;
using engine::Ease;
using engine::Vec2;

namespace {
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
// 3 world units up, in canvas units.
constexpr float kStarLift = 3 * motion::kCanvasUnitsPerWorldUnit;

// Without a game controller it is 3. The clamp turns 0 into 1 and 5 into 3, so the result can
// index the three-star arrays.
int32_t StarLevel() {
  auto* game = play::GameController::Instance();
  return std::clamp(game ? game->GetStarLevel() : 3, 1, 3);
}
int32_t CoinCount() { return data::PlayerConfig::Count(data::Counter::Gold).Count(); }

// The fly path of a star: 5 points of the curve from `from` through 3 units above it to `to`.
std::vector<Vec2> StarPath(engine::Node& star, Vec2 to) {
  const Vec2 from = star.RootPosition();
  const Vec2 control = from + Vec2{0, kStarLift};
  std::vector<Vec2> points;
  for (int i = 1; i <= 5; ++i) {
    // t runs 0.2, 0.4, 0.6, 0.8, 1. The start at t = 0 is left out because the star is already
    // there, and the last point is the target.
    const float t = float(i) / 5.f;
    // The curve is worked out in root coordinates; PositionFor turns each point into the position
    // the star's own tween needs.
    points.push_back(motion::PositionFor(star, GenericItem::Bezier2(from, control, to, t)));
  }
  return points;
}

void FadeStar(engine::Node& star, float to, float seconds, tween::Sequence& into, float at) {
  // A star without an image is passed over, and the rest of its animation still runs.
  if (auto* image = star.Get<engine::Image>()) into.Insert(at, motion::FadeGraphic(*image, to, seconds));
}
void SetStarAlpha(engine::Node& star, float alpha) {
  if (auto* image = star.Get<engine::Image>()) image->color.a = alpha;
}
void PlayBanner(const engine::Ref<engine::SkeletonView>& banner) {
  if (!banner) return;
  // The looping animation starts only if the first one ran to its end. The callback holds a
  // reference, as the banner may be gone by then.
  banner->Play("danru").OnDone(banner.Get(), [banner](const bool& ended) {
    if (ended && banner) banner->Play("xunhuan", true);
  });
}
}  // namespace

// --- VictoryDialogMileStoneUI ----------------------------------------------------------------------------------

void VictoryDialogMileStoneUI::Init(float progress, int32_t goldAmount, int32_t level) {
  level_ = level;
  // Fixed once here, so the label, the analytics and the payout use the same multiple.
  multiple_ = AdMultiple();
  InitCommon(progress, goldAmount, level);
  if (MultipleText) MultipleText->SetText(std::to_string(multiple_));
  // Both conditions are needed: level 6 in group B gets the reduced layout, level 7 does not.
  if (level <= 6 && experiments::Exp3Manager::Instance().IsExpB() && AdReceiveObject) {
    // The first levels show the plain claim alone.
    if (AdReceiveImage) AdReceiveImage->SetEnabled(false);
    if (engine::Node* layout = AdReceiveObject->Find("Layout")) layout->SetActive(false);
    if (engine::Node* get = AdReceiveObject->Find("Get_")) get->position.y = 0;
  }
  PlayBanner(SkeletonAnim);
}

void VictoryDialogMileStoneUI::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  // Looked up once and kept. The buttons start invisible and without input, and ShowAdButton
  // brings them back after the coins.
  if (!adgroup && AdReceiveObject) adgroup = AdReceiveObject->Get<engine::CanvasGroup>();
  if (adgroup) {
    adgroup->alpha = 0;
    adgroup->blocksRaycasts = false;
    adgroup->interactable = false;
  }
  if (LevelText) LevelText->GetNode().position = {0, 300};
  BindGoldText();
  tween::Sequence s(this);
  if (Container) {
    // Tweens of length 0 put the body into its starting pose: 200 units up, slightly narrow and
    // tall.
    s.Insert(0, tween::MoveY(Container, 200, 0));
    s.Insert(0, tween::Scale(Container, Vec2{0.92f, 1.1f}, 0));
  }
  if (MaskImg) s.Insert(0, motion::FadeGraphic(*MaskImg, 0.47f, 0.2f));
  if (canvasGroup) s.Insert(0.03f, motion::Fade(*canvasGroup, 1, 0.1f));
  if (Container) {
    // The drop lasts from 0.03 to 0.18 s and the stretch is gone at 0.2 s. The two punches start
    // at 0.17 s, just as the body lands, and swing until 0.52 s.
    s.Insert(0.03f, tween::MoveY(Container, 0, 0.15f));
    s.Insert(0.03f, tween::Scale(Container, Vec2{1, 1}, 0.17f));
    s.Insert(0.17f, tween::PunchScale(Container, {0.1f, -0.1f}, 0.35f, 10, 0.5f));
    s.Insert(0.17f, tween::PunchPosition(Container, {0, 50}, 0.35f, 10, 0.5f));
    // A tween of length 0 serves as a marker: the stars start at 0.3 s, while the body is still
    // swinging.
    s.Insert(0.3f, tween::Scale(Container, 1.f, 0).OnComplete(this, [this] { ShowVictoryStar(); }));
  } else {
    // Without a body the stars start at the same moment.
    s.InsertCallback(0.3f, this, [this] { ShowVictoryStar(); });
  }
  s.Unscaled()
      .OnStart(this,
               [this] {
                 LogEnterStart();
                 // The pop-up is requested as the entrance starts, so it exists when the stars
                 // have been shown and look for their target.
                 LoadMileStoneCollect();
               })
      .OnComplete(this, [this] {
        LogEnterFinish();
        OnEnterEnd();
      });
  OnEnterBegin();
}

void VictoryDialogMileStoneUI::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
}

void VictoryDialogMileStoneUI::LoadMileStoneCollect() {
  LoadMileStonePopUp(experiments::Exp23MileStoneUIOpt::Instance().GetMileStoneVictoryPrefAddress());
}

void VictoryDialogMileStoneUI::ShowVictoryStar() {
  // Read once here, because the flight below has to use the same number of stars.
  mStarLevel = StarLevel();
  tween::Sequence stars(this);
  for (int32_t i = 0; i < mStarLevel; ++i) {
    engine::Node* star = VictoryStars[size_t(i)].Alive();
    if (!star) continue;
    tween::Sequence one(star);
    // Within one star: fade in until 0.15 s, growth to 1.8 from 0.05 to 0.2 s, and a punch from
    // 0.15 to 0.35 s that overlaps the end of the growth.
    FadeStar(*star, 1, 0.15f, one, 0);
    one.Insert(0.05f, tween::Scale(*star, 1.8f, 0.15f));
    one.Insert(0.15f, tween::PunchScale(*star, {0.1f, 0.1f}, 0.2f, 4, 0.6f));
    one.OnStart(star, [star = engine::Ref<engine::Node>(star)] {
      // The star is activated by its own sequence, so it appears, with its sound, only when its
      // delay has passed.
      if (star) star->SetActive(true);
      if (auto* audio = motion::Audio()) audio->PlayVictoryStarShow();
    });
    // Each star's sequence is nested at its own delay, which lets the outer one complete only
    // after the last star.
    stars.Insert(ShowStarDelay[size_t(i)], one);
  }
  stars.AppendInterval(0).Unscaled().OnComplete(this, [this] {
    engine::Node* popUp = PopUpCache.Alive();
    if (!popUp) return;  // no pop-up: the stars stay where they are
    tween::Sequence fly(this);
    // The target is read now rather than when the dialog opens, so it is where the pop-up stands
    // at take-off.
    const Vec2 target = popUp->RootPosition();
    for (int32_t i = 0; i < mStarLevel; ++i) {
      engine::Node* star = VictoryStars[size_t(i)].Alive();
      engine::Node* mover = Victory_MoveStars[size_t(i)].Alive();
      // A slot needs both the shown star and its flying copy; if either is missing, that star is
      // left out and the others keep their times.
      if (!star || !mover) continue;
      tween::Sequence one(mover);
      one.Insert(0, tween::PunchScale(*star, {0.15f, -0.1f}, 0.15f, 3, 0.8f));
      // Path, turn and shrinking all take 0.6 s, so the copy arrives turned once and at scale 0.6.
      // The copy is visible only during its flight.
      one.Insert(0, tween::Path(*mover, StarPath(*mover, target), 0.6f).Ease(Ease::InQuad));
      one.Insert(0, tween::Rotate(*mover, -360, 0.6f));
      one.Insert(0, tween::Scale(*mover, 0.6f, 0.6f));
      one.OnStart(mover,
                  [mover = engine::Ref<engine::Node>(mover)] {
                    if (mover) mover->SetActive(true);
                  })
          .OnComplete(mover, [mover = engine::Ref<engine::Node>(mover)] {
            if (mover) mover->SetActive(false);
          });
      // Stars leave 0.2 s apart: three of them land at 0.6, 0.8 and 1 s.
      fly.Insert(float(i) * 0.2f, one);
    }
    fly.AppendInterval(0)
        .Unscaled()
        .OnStart(this,
                 [this] {
                   engine::LogInfo("Victory", "ShowStarFlyEffect start");
                   if (engine::Node* p = PopUpCache.Alive())
                     if (auto* popup = p->Get<MSVictoryPopUp>()) popup->ScalePrizeImgForCollectStars();
                 })
        .OnComplete(this, [this] {
          if (adgroup) {
            // Gives input back after the flight; it may already be on, as ShowGold runs on its own
            // timeline.
            adgroup->blocksRaycasts = true;
            adgroup->interactable = true;
          }
          engine::LogInfo("Victory", "ShowStarFlyEffect Complete");
          // Raised once the last star has landed, so whoever listens moves on only after the
          // flight.
          if (progressRaise) progressRaise->RaiseEvent();
        });
  });
  // Scheduled at once with a delay, not chained to the stars, so the coins appear 0.5 s after the
  // last star's delay whether or not there is a pop-up.
  ShowGold(ShowStarDelay.back() + 0.5f);
}

void VictoryDialogMileStoneUI::ShowGold(float delay) {
  ShowGoldSequence(delay, true, [this] {
    // The buttons come only after the coin sequence, so the amount is in view before it can be
    // claimed.
    ShowAdButton();
    if (StarsParticle) StarsParticle->Play();
  });
}

void VictoryDialogMileStoneUI::ShowAdButton() {
  if (!adgroup) return;
  adgroup->blocksRaycasts = true;
  adgroup->interactable = true;
  adgroup->alpha = 1;
}

void VictoryDialogMileStoneUI::SendNormalReward(int32_t value) {
  // The last argument is the balance after the reward: 200 coins owned and 50 won are sent as 50
  // and 250.
  Analysis().SendCoinGet(value, "win", value + CoinCount());
}

void VictoryDialogMileStoneUI::SendAdReward(int32_t value, int32_t multiplying) {
  // Only the extra part counts here, as the base win is reported by SendNormalReward. With 200
  // owned, 50 won and multiple 3 it sends 100 extra and a balance of 350.
  Analysis().SendCoinGet(value * (multiplying - 1), "winAd", CoinCount() + value * multiplying);
}

void VictoryDialogMileStoneUI::OnNextClick() {
  // The claim is taken before anything else, so a double tap cannot start a second coin flight.
  if (!BeginClaim()) return;
  SetOnScreenButton();
  if (cancelChannelSo) cancelChannelSo->RaiseEvent();
  Analysis().SendCrashlytics("OnNextClickStart");
  motion::SetActive(AdReceiveObject, false);
  // Read once, so the reported sum and the paid sum are the same.
  const int32_t value = GoldAmount.Value();
  SendNormalReward(value);
  // The next level starts only when the coins have been paid out.
  GetGold(value, [this] { ToNext(); });
}

void VictoryDialogMileStoneUI::OnAdNextClick() {
  // The claim is tested but not taken: until the advertisement pays, the plain claim stays open.
  if (Claimed()) return;
  const int32_t value = GoldAmount.Value();
  SendNormalReward(value);
  SendAdReward(value, multiple_);
  Analysis().Send_game_win_reward_btn_click(multiple_);
  auto* game = play::GameController::Instance();
  // Uses the controller's real level, or the level given to Init when there is no controller.
  mediation::AdHelper::UploadRewardClid(fmt::format("rid_{}", game ? game->GetRealCurrentLevel() : level_));
  engine::Ref<VictoryDialogMileStoneUI> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (self) self->OnAdReward();
      },
      "victory");
}

void VictoryDialogMileStoneUI::OnAdReward() {
  // A plain claim may have been made while the advertisement was loading; the late reward then
  // stops here.
  if (!BeginClaim()) return;
  motion::SetActive(AdReceiveObject, false);
  SetOnScreenButton();
  // The amount is read inside the callback, after CountUp has set the multiplied total. Reading it
  // earlier would pay only the base win.
  CountUp(multiple_, [this] { GetGold(GoldAmount.Value(), [this] { ToNext(); }); });
}

// --- VictoryDialog ---------------------------------------------------------------------------------------------

void VictoryDialog::Init(float progress, int32_t goldAmount, int32_t level) {
  InitCommon(progress, goldAmount, level);
  ResetStar();
  PlayBanner(SkeletonAnim);
}

// Scale 0 and alpha 0 are the starting values of the growth and fade in ShowStar, and the inactive
// node keeps a star hidden until its delay has passed.
void VictoryDialog::ResetStar() {
  for (auto& star : VictoryStars) {
    if (!star) continue;
    star->SetActive(false);
    star->scale = {0, 0};
    SetStarAlpha(*star, 0);
  }
}

void VictoryDialog::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  // Hides the claim buttons until ShowAdButton; the coin sequence that brings them back has a
  // delay, so it comes later.
  WakeClockAndHideAds("time scale was 0; set to 1");
  if (LevelText) LevelText->GetNode().position = {0, 300};
  if (Container) Container->position = {0, 200};
  tween::Sequence s(this);
  if (canvasGroup) s.Insert(0, motion::Fade(*canvasGroup, 1, enterSpeed));
  if (Container) s.Insert(0, tween::MoveY(Container, 0, enterSpeed));
  if (LevelText) {
    s.Append(tween::MoveY(LevelText->GetNode(), 286, 0.35f));
    // Moves to the height already reached, so it only holds the timeline. OnEnterEnd, which may
    // load the pop-up, comes 0.35 + 1.21 = 1.56 s after the fade and slide.
    s.Append(tween::MoveY(LevelText->GetNode(), 286, 1.21f));
  }
  s.AppendInterval(0).Unscaled().OnStart(this, [this] { LogEnterStart(); }).OnComplete(this, [this] {
    LogEnterFinish();
    OnEnterEnd();
  });
}

void VictoryDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  // The label is bound before the stars and coins are scheduled, so it follows the amount from the
  // start.
  BindGoldText();
  ShowVictoryStar();
}

void VictoryDialog::ShowVictoryStar() {
  mStarLevel = StarLevel();
  for (int32_t i = 0; i < std::min<int32_t>(3, mStarLevel); ++i)
    if (engine::Node* star = VictoryStars[size_t(i)].Alive()) ShowStar(*star, ShowStarDelay[size_t(i)]);
  // Runs on its own delay, as the stars here have separate tweens and no shared completion.
  ShowGold(ShowStarDelay.back() + 0.5f);
}

void VictoryDialog::ShowStar(engine::Node& star, float delay) {
  engine::Ref<engine::Node> ref(star);
  // OutBack goes a little past 1.8 and settles back. The start callback comes after the delay, so
  // the star and its sound appear together.
  tween::Scale(star, 1.8f, 0.4f).Ease(Ease::OutBack).Delay(delay).Unscaled().OnStart(&star, [ref] {
    if (ref) ref->SetActive(true);
    if (auto* audio = motion::Audio()) audio->PlayVictoryStarShow();
  });
  // The fade shares the delay but ends 0.1 s before the growth, so the star is fully opaque as it
  // settles.
  if (auto* image = star.Get<engine::Image>()) motion::FadeGraphic(*image, 1, 0.3f).Delay(delay).Unscaled();
}

void VictoryDialog::ShowGold(float delay) {
  ShowGoldSequence(delay, false, [this] {
    ShowAdButton(true);
    if (StarsParticle) StarsParticle->Play();
  });
}

void VictoryDialog::ShowAdButton(bool) {
  if (!adgroup) return;
  // Input is accepted at once, while the group still needs 0.4 s to fade in.
  adgroup->interactable = true;
  adgroup->blocksRaycasts = true;
  motion::Fade(*adgroup, 1, 0.4f).Unscaled();
}

void VictoryDialog::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  // Group A has no milestone pop-up and gets its buttons here. Otherwise the pop-up is loaded, and
  // the buttons come from the coin sequence or the float panel event.
  if (experiments::Exp20MileStone::Instance().IsExpA()) {
    ShowAdButton(true);
  } else {
    LoadMileStoneCollect();
  }
}

void VictoryDialog::LoadMileStoneCollect() {
  // Unlike LoadMileStonePopUp, this uses one fixed address and keeps no record of the final
  // milestone.
  if (!MileStoneDue() || !PopUpContainer) return;
  PopUpCache = engine::Assets::Instance().Instantiate("Popup/MileStonePopUp", PopUpContainer.Get());
}

void VictoryDialog::LoadFloatMilestonePanel(bool isShow) {
  VictoryBase::LoadFloatMilestonePanel(isShow);
  ShowAdButton(isShow);
}

void VictoryDialog::StarFly() {
  engine::Node* popUp = PopUpCache.Alive();
  // The pop-up is the target of the flight, so without it the event is ignored and no progress is
  // raised.
  if (!popUp) return;
  const Vec2 target = popUp->RootPosition();
  // Stars gained over the last total. With 3 stars now, a last total of 10 and a current one of
  // 12, 2 are new: movers 1 and 2 are shown and mover 0 stays hidden. Without a store all of them
  // fly.
  const int32_t earned = _starSo ? _starSo->CurrentAmount() - _starSo->LastAmount() : mStarLevel;
  for (int32_t j = 0; j < mStarLevel; ++j)
    if (engine::Node* mover = Victory_MoveStars[size_t(j)].Alive()) mover->SetActive(j >= mStarLevel - earned);
  tween::Sequence s(this);
  for (int32_t k = 0; k < std::min<int32_t>(3, mStarLevel); ++k) {
    engine::Node* mover = Victory_MoveStars[size_t(k)].Alive();
    if (!mover) continue;
    // All flights start at 0 and take 1 s, so the stars travel together rather than one after
    // another.
    s.Insert(0, tween::Path(*mover, StarPath(*mover, target), 1).Ease(Ease::InQuad));
    s.Insert(0, tween::Rotate(*mover, -360, 1));
    s.Insert(0, tween::Scale(*mover, 0.6f, 1));
  }
  s.AppendInterval(0).Unscaled().OnComplete(this, [this] {
    // The copies are hidden on arrival and only then is progress raised, so the two do not overlap
    // on screen.
    for (auto& mover : Victory_MoveStars) motion::SetActive(mover, false);
    if (progressRaise) progressRaise->RaiseEvent();
  });
}

void VictoryDialog::OnNextClick() {
  // Taken first, so a second tap, or a reward that arrives during the coin flight, changes
  // nothing.
  if (!BeginClaim()) return;
  if (cancelChannelSo) cancelChannelSo->RaiseEvent();
  Analysis().SendCrashlytics("OnNextClickStart");
  motion::SetActive(AdReceiveObject, false);
  GetGold(GoldAmount.Value(), [this] { ToNext(); });
}

void VictoryDialog::OnAdNextClick() {
  // Left open on purpose of the flow: OnAdReward takes the claim, so an advertisement without a
  // reward does not block the plain button.
  if (Claimed()) return;
  Analysis().Send_game_win_reward_btn_click(ClaimMultiple());
  engine::Ref<VictoryDialog> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (self) self->OnAdReward();
      },
      "victory");
}

void VictoryDialog::OnAdReward() {
  if (!BeginClaim()) return;
  motion::SetActive(AdReceiveObject, false);
  CountUp(ClaimMultiple(), [this] {
    // The pulse needs the label; without it the payout starts directly, so the claim still
    // finishes.
    if (!GoldText) {
      GetGold(GoldAmount.Value(), [this] { ToNext(); });
      return;
    }
    tween::Sequence pulse(this);
    // The label doubles in size and returns within 0.3 s, and the coins leave after that.
    pulse.Append(tween::Scale(GoldText->GetNode(), 2.f, 0.15f))
        .Append(tween::Scale(GoldText->GetNode(), 1.f, 0.15f))
        .Unscaled()
        .OnComplete(this, [this] { GetGold(GoldAmount.Value(), [this] { ToNext(); }); });
  });
}

// --- VictoryDialogB --------------------------------------------------------------------------------------------

void VictoryDialogB::OnStart() {
  // Subscribed before Start and ValidateAreas, so an area change raised by either already reaches
  // the button's label.
  Rewards.OnAreaChangeEvent.Add(this, &VictoryDialogB::OnAreaChange);
  Rewards.Start();
  Rewards.ValidateAreas();
  if (AdButton.AdButton) AdButton.AdButton->OnClick.Add(this, [this] { OnAdNextClick(); });
}

void VictoryDialogB::Update() {
  const auto& time = engine::Application::Current().Time();
  // With UnscaleTime set, the reward pointer keeps moving even when the time scale is 0.
  Rewards.Step(Rewards.UnscaleTime ? time.unscaledDeltaTime : time.deltaTime);
}

void VictoryDialogB::HideMultipleRewards() { motion::SetActive(MultipleRewardsObject, false); }

void VictoryDialogB::OnAreaChange(int32_t multiple) { AdButton.SetMultiple(multiple); }

void VictoryDialogB::OnEnterBegin() {
  VictoryDialog::OnEnterBegin();
  // The pointer is set going after the base step, which has activated the node by then.
  Rewards.RandomPlay();
  mediation::AdHelper::HideBanner();
}

void VictoryDialogB::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  engine::LogInfo("Victory", "victory enter");
  if (Container) Container->position = {0, 200};
  if (!adgroup && AdReceiveObject) adgroup = AdReceiveObject->Get<engine::CanvasGroup>();
  if (adgroup) {
    // Only input is switched off here; the group's alpha is left as it is until the fade at the
    // end of the entrance.
    adgroup->interactable = false;
    adgroup->blocksRaycasts = false;
  }
  engine::LogInfo("Victory", "time scale is {}", engine::Application::Current().Time().timeScale);
  tween::Sequence s(this);
  if (canvasGroup) s.Insert(0, motion::Fade(*canvasGroup, 1, 0.15f));
  if (Container) s.Insert(0, tween::MoveY(Container, 0, 0.15f));
  if (LevelText) s.Append(tween::MoveY(LevelText->GetNode(), 286, 0.25f));
  // With all parts present the buttons are due after 0.15 + 0.25 + 1.41 = 1.81 s.
  s.AppendInterval(1.41f).Unscaled().OnStart(this, [this] { LogEnterStart(); }).OnComplete(this, [this] {
    engine::LogInfo("Victory", "do ad group");
    if (adgroup) {
      adgroup->interactable = true;
      adgroup->blocksRaycasts = true;
      motion::Fade(*adgroup, 1, 0.34f).Unscaled();
    }
    LogEnterFinish();
    // The qualified call runs VictoryDialog's step directly, which decides between buttons and
    // pop-up.
    VictoryDialog::OnEnterEnd();
  });
}

void VictoryDialogB::Exit(Callback begin, Callback end) {
  engine::LogInfo("Victory", "victory exit");
  VictoryDialog::Exit(std::move(begin), std::move(end));
}

void VictoryDialogB::OnAdNextClick() {
  if (Claimed()) return;
  // The pointer is stopped before it is read, so the multiple the player tapped is the one that
  // gets paid.
  Rewards.Pause();
  // With no area under the pointer the multiple is 2. It is stored before the base step, which
  // reports the claim and asks for the advertisement.
  chosen_ = Rewards.Current() ? Rewards.Current()->Multiple : 2;
  VictoryDialog::OnAdNextClick();
}

// --- VictoryDialogC --------------------------------------------------------------------------------------------

void VictoryDialogC::Init(float progress, int32_t goldAmount, int32_t level) {
  InitCommon(progress, goldAmount, level);
  for (auto& star : VictoryStars) {
    // Empty slots are skipped. Stars keep their alpha here, unlike in VictoryDialog, as this
    // dialog shows them without a fade.
    if (!star) continue;
    star->SetActive(false);
    star->scale = {0, 0};
  }
}

void VictoryDialogC::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  WakeClockAndHideAds("时间缩放为0");
  // With no group to fade there is no completion to wait for, so the entrance ends at once and the
  // panel is not left half entered.
  if (!canvasGroup) {
    OnEnterEnd();
    return;
  }
  motion::Fade(*canvasGroup, 1, enterSpeed)
      .Unscaled()
      .OnStart(this, [this] { LogEnterStart(); })
      .OnComplete(this, [this] {
        LogEnterFinish();
        OnEnterEnd();
      });
}

void VictoryDialogC::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  BindGoldText();
  ShowVictoryStar();
}

void VictoryDialogC::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  // Group A gets no milestone pop-up, as in VictoryDialog; the buttons come from ShowGold in
  // either case.
  if (experiments::Exp20MileStone::Instance().IsExpA()) return;
  LoadMileStonePopUp(experiments::Exp23MileStoneUIOpt::Instance().GetMileStoneVictoryPrefAddress());
}

void VictoryDialogC::ShowVictoryStar() {
  mStarLevel = StarLevel();
  engine::LogInfo("Victory", "star level {}", mStarLevel);
  if (mBordAnimator) mBordAnimator->SetInt("stars", mStarLevel);
  std::vector<int32_t> shown;
  std::string state;
  // Two stars take the outer places 0 and 2, and a single star the middle place 1. Each case has
  // its matching board animation.
  if (mStarLevel >= 3) {
    shown = {0, 1, 2};
    state = "board";
  } else if (mStarLevel == 2) {
    shown = {0, 2};
    state = "board 1";
  } else {
    shown = {1};
    state = "board 2";
  }
  if (mBordAnimator) mBordAnimator->Play(state);
  for (int32_t i : shown) {
    engine::Node* star = VictoryStars[size_t(i)].Alive();
    if (!star) continue;
    // Init left the stars at scale 0, so they would stay invisible if only activated.
    star->scale = {0.8f, 0.8f};
    star->SetActive(true);
    // Only the sound waits; the star is already active. The delay is a parameter because a
    // captured one would die with the closure before the wait is over.
    Start([](float delay) -> engine::Task<> {
      co_await engine::Seconds(delay);
      if (auto* audio = motion::Audio()) audio->PlayVictoryStarShow();
    }(ShowStarDelay[size_t(i)]));
  }
  // The coins start 1.45 s after the stars, and the sequence ends about 0.5 s later, at 1.95 s.
  ShowGold(0.95f + 0.5f);
}

void VictoryDialogC::ShowGold(float delay) {
  ShowGoldSequence(delay, true, [this] {
    if (StarsParticle) StarsParticle->Play();
    // The particles play even when there is no button group to bring in.
    if (!adgroup) return;
    adgroup->interactable = true;
    adgroup->blocksRaycasts = true;
    motion::Fade(*adgroup, 1, 0.4f).Unscaled();
  });
}

void VictoryDialogC::StarFly() {
  engine::Node* popUp = PopUpCache.Alive();
  if (!popUp) return;
  const int32_t count = mStarLevel >= 3 ? 3 : 1;
  for (int32_t i = 0; i < count; ++i)
    if (engine::Node* mover = Victory_MoveStars[size_t(i)].Alive())
      mover->position = count == 3 ? kFlyStarsAt[size_t(i)] : kFlyStarsAt[1];
  const int32_t last = _starSo ? _starSo->LastAmount() : 0;
  const int32_t now = _starSo ? _starSo->CurrentAmount() : mStarLevel;
  // Shows only newly gained stars. With 3 stars, a last total of 10 and a current one of 12, the
  // limit is 10 + 3 - 12 = 1, so movers 1 and 2 are shown. Without a store the limit is 0 and all
  // are shown.
  for (int32_t i = 0; i < mStarLevel; ++i)
    motion::SetActive(Victory_MoveStars[size_t(i)], i >= last + mStarLevel - now);
  const Vec2 target = popUp->RootPosition();
  tween::Sequence s(this);
  const int32_t flying = mStarLevel >= 3 ? 3 : (mStarLevel == 2 ? 2 : 1);
  for (int32_t k = 0; k < flying; ++k) {
    engine::Node* mover = Victory_MoveStars[size_t(k)].Alive();
    if (!mover) continue;
    s.Insert(0, tween::Path(*mover, StarPath(*mover, target), 1).Ease(Ease::InQuad));
    s.Insert(0, tween::Rotate(*mover, -360, 1));
    s.Insert(0, tween::Scale(*mover, 0.6f, 1));
  }
  s.AppendInterval(0)
      .Unscaled()
      .OnStart(this,
               [this] {
                 // Looked up again when the flight starts, as the pop-up may have been destroyed
                 // since the sequence was built.
                 if (engine::Node* p = PopUpCache.Alive())
                   if (auto* popup = p->Get<MSVictoryPopUp>()) popup->ScalePrizeImgForCollectStars();
               })
      .OnComplete(this, [this] {
        for (auto& mover : Victory_MoveStars) motion::SetActive(mover, false);
        if (progressRaise) progressRaise->RaiseEvent();
      });
}

void VictoryDialogC::OnNextClick() {
  if (!BeginClaim()) return;
  if (cancelChannelSo) cancelChannelSo->RaiseEvent();
  Analysis().SendCrashlytics("OnNextClickStart");
  SetOnScreenButton();
  motion::SetActive(AdReceiveObject, false);
  // Kept by value for the callback, so the sum does not depend on what GoldAmount holds when the
  // shrinking ends.
  const int32_t value = GoldAmount.Value();
  if (!GoldImage) {
    AddCoin(value);
    return;
  }
  // The big coin shrinks away first and the payout follows, so the coins seem to come out of it.
  tween::Scale(GoldImage, 0.f, 0.3f).Unscaled().OnComplete(this, [this, value] { AddCoin(value); });
}

void VictoryDialogC::OnAdNextClick() {
  if (Claimed()) return;
  Analysis().Send_game_win_reward_btn_click(2);
  engine::Ref<VictoryDialogC> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (self) self->OnAdReward();
      },
      "victory");
}

void VictoryDialogC::OnAdReward() {
  if (!BeginClaim()) return;
  motion::SetActive(AdReceiveObject, false);
  SetOnScreenButton();
  // The multiple is fixed at 2 and matches the one reported on the click: 50 coins become 100.
  CountUp(2, [this] {
    const int32_t value = GoldAmount.Value();
    if (!GoldImage) {
      AddCoin(value);
      return;
    }
    tween::Scale(GoldImage, 0.f, 0.3f).Unscaled().OnComplete(this, [this, value] { AddCoin(value); });
  });
}

void VictoryDialogC::AddCoin(int32_t value) {
  CoinMove* coins = mCoinMove.Alive();
  // The special coin flight needs both its mover and the column's icon. If either is missing, the
  // shared GetGold pays, and both ways end in ToNext.
  if (!coins || !GoldColumn || !GoldColumn->ImageRectTransform()) {
    GetGold(value, [this] { ToNext(); });
    return;
  }
  GoldColumn->Enter({}, {});
  // The flight's end point is taken from the column's icon after the column has been told to
  // enter.
  const Vec2 end = GoldColumn->ImageRectTransform()->RootPosition();
  engine::Ref<VictoryDialogC> self(this);
  coins->DoAnimation(
      ItemType::Gold, GoldColumn.Get(), 10, value, 0, 0, end,
      [self] {
        // The dialog may be destroyed during the flight, so both callbacks test the reference
        // before using it.
        if (self) self->ToNext();
      },
      [self] {
        if (!self || !self->mGoldParticle || !self->GoldColumn) return;
        engine::Node* icon = self->GoldColumn->ImageRectTransform();
        if (!icon) return;
        // A new node copies the particle's size and sprite, so the original stays untouched and
        // several sparkles can exist at once.
        engine::Node& sparkle = icon->AddChild("sparkle");
        sparkle.size = self->mGoldParticle->size;
        if (auto* image = self->mGoldParticle->Get<engine::Image>()) {
          auto& copy = sparkle.Add<engine::Image>();
          copy.SetSprite(image->Sprite());
          // The sparkle is only decoration and must not catch taps meant for what lies under it.
          copy.raycastTarget = false;
        }
        engine::Ref<engine::Node> ref(sparkle);
        // The node is passed as a parameter so the coroutine keeps it across the wait. It may have
        // gone with the icon within those 2 seconds, hence the test.
        self->Start([](engine::Ref<engine::Node> node) -> engine::Task<> {
          co_await engine::Seconds(2);
          if (node) node->Destroy();
        }(ref));
      });
}

void VictoryDialogC::OnExitBegin() {
  // The per-board dialog plays no banner animation on leaving: the panel's own step, not VictoryBase's.
  BasePanel::OnExitBegin();  // NOLINT(bugprone-parent-virtual-call)
  Analysis().SendCrashlytics("VictoryDialog ExitBegin");
}

}  // namespace dialogs
