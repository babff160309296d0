// What the victory dialogs share (victory_dialogs.h): channels and star totals by address, the coin label, the
// one claim a panel, the count-up of an advertisement claim, the coin flight and the milestone assets.
#include <fmt/format.h>

#include "base/addressed_resource.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/generic_item.h"
#include "dialogs/milestone_popups.h"
#include "dialogs/motion.h"
#include "dialogs/victory_dialogs.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shop/consumables.h"

namespace dialogs {

namespace tween = engine::tween;

namespace channels {
// Only missing addresses are registered, so a repeated call keeps the existing channels and their
// listeners.
void Register() {
  auto& assets = engine::Assets::Instance();
  for (auto address : {kStarFly, kProgress, kCancel})
    if (!assets.Has(address))
      assets.RegisterData<shell::VoidEventChannelSO>(std::string(address),
                                                     [] { return std::make_unique<shell::VoidEventChannelSO>(); });
  // The float panel has a channel of its own type because its event carries a show or hide flag;
  // the three above carry nothing.
  if (!assets.Has(kFloatPanel))
    assets.RegisterData<shell::BoolEventChannelSO>(std::string(kFloatPanel),
                                                   [] { return std::make_unique<shell::BoolEventChannelSO>(); });
}
}  // namespace channels

namespace {
// An unregistered address gives nullptr instead of a load attempt. The members filled from here
// are therefore tested before use.
template <class T>
T* LoadIfThere(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<T>(address) : nullptr;
}

}  // namespace

void VictoryBase::Awake() {
  BasePanel::Awake();
  // The channels are loaded here because OnEnable subscribes to them; one that is absent just
  // leaves its feature silent.
  starFlyListen = LoadIfThere<shell::VoidEventChannelSO>(channels::kStarFly);
  floatPanelListen = LoadIfThere<shell::BoolEventChannelSO>(channels::kFloatPanel);
  progressRaise = LoadIfThere<shell::VoidEventChannelSO>(channels::kProgress);
  cancelChannelSo = LoadIfThere<shell::VoidEventChannelSO>(channels::kCancel);
  _starSo = LoadIfThere<progression::NormalStarSO>(channels::kNormalStars);
  // Stays hidden until a claim calls SetOnScreenButton.
  motion::SetActive(mScreenButton, false);
}

void VictoryBase::OnEnable() {
  if (floatPanelListen)
    floatListening_ = floatPanelListen->OnEventRaised.Add(this, &VictoryBase::LoadFloatMilestonePanel);
  // A dialog that flies its stars by its own sequence can answer false to ListensToStarFly and so
  // stay off this channel.
  if (ListensToStarFly() && starFlyListen)
    starListening_ = starFlyListen->OnEventRaised.Add(this, [this] { StarFly(); });
}

void VictoryBase::OnDisable() {
  // Each id is set back to 0 as it is handed over, so a second disable cannot remove the same
  // subscription again.
  if (floatPanelListen) floatPanelListen->OnEventRaised.Remove(std::exchange(floatListening_, 0));
  if (starFlyListen) starFlyListen->OnEventRaised.Remove(std::exchange(starListening_, 0));
}

void VictoryBase::OnDestroy() {
  ReleaseCaches();
  KillTweens();
  if (goldBinding_) GoldAmount.Unsubscribe(goldBinding_);
}

void VictoryBase::OnPause() {
  if (StarsParticle) StarsParticle->Stop(true, true);
}

void VictoryBase::OnResume() {
  if (StarsParticle) StarsParticle->Play();
}

void VictoryBase::BindGoldText() {
  // Dialogs call this each time they enter; the guard keeps a single subscription on the label.
  if (goldBinding_) return;
  goldBinding_ = GoldAmount.Subscribe(this, [this](const int32_t& value) {
    if (GoldText) GoldText->SetText(fmt::format("+ {}", value));
  });
}

// Puts the shared parts into their state before the entrance: amount set, ad area active,
// particles stopped.
void VictoryBase::InitCommon(float progress, int32_t goldAmount, int32_t level) {
  if (LevelText)
    LevelText->SetText(fmt::format("{} {}", data::MultilingualExtension::ToMultilingualUpper("Level"), level));
  motion::SetActive(AdReceiveObject, true);
  GoldAmount.Set(goldAmount);
  Progress = progress;
  if (GoldColumn) GoldColumn->Init(ItemType::Gold);
  // Coin, ring and text start at scale 0 because ShowGoldSequence grows them to 1.
  for (const auto* part : {&LightRingImage, &GoldImage})
    if (*part) (*part)->scale = {0, 0};
  if (GoldText) GoldText->GetNode().scale = {0, 0};
  if (StarsParticle) StarsParticle->Stop(true, true);
}

// A win of 50 coins pays 100 through the advertisement in group A and 150 otherwise.
int32_t VictoryBase::AdMultiple() { return experiments::Exp5Manager::Instance().IsExpA() ? 2 : 3; }

// CurrentLevel() has to be 13 or more, since 13 - 1 = 12. Without a star store the last total
// counts as 0 and passes; without a game controller nothing is due.
bool VictoryBase::MileStoneDue() const {
  auto* game = play::GameController::Instance();
  const int32_t last = _starSo ? _starSo->LastAmount() : 0;
  return data::GameInstance::Instance().CurrentLevel() - 1 >= 12 && last <= kFinalStars && game &&
         game->BSaveMileStone() > 0;
}

// The plain claim and the rewarded one both pass through here. The first caller gets true and
// later ones false, so a late advertisement callback cannot pay a second time.
bool VictoryBase::BeginClaim() {
  if (claimed_) return false;
  claimed_ = true;
  return true;
}

void VictoryBase::SetOnScreenButton() { motion::SetActive(mScreenButton, true); }

// Coin and text grow together from 0 to 0.3 s and the ring follows until 0.5 s; `done` runs then.
// The whole timeline is shifted by `delay`, so a delay of 1 finishes at 1.5 s. A missing part is
// left out of the timeline.
void VictoryBase::ShowGoldSequence(float delay, bool extraText, std::function<void()> done) {
  tween::Sequence s(this);
  if (GoldImage)
    s.Insert(0, tween::Scale(GoldImage, 1.f, 0.3f)
                    .OnStart(this,
                             [this, extraText] {
                               if (auto* audio = motion::Audio()) audio->PlayLevelGold();
                               if (extraText && ExtraVictoryDialog) ExtraVictoryDialog->PlayTextShow();
                             })
                    .OnComplete(this, [this] {
                      if (auto* audio = motion::Audio()) audio->PlayBg();
                      ShowLightRing();
                    }));
  if (GoldText) s.Insert(0, tween::Scale(GoldText->GetNode(), 1.f, 0.3f));
  if (LightRingImage) s.Append(tween::Scale(LightRingImage, 1.f, 0.2f));
  s.AppendInterval(0).Delay(delay).Unscaled().OnComplete(this, std::move(done));
}

void VictoryBase::ShowLightRing() {
  if (!LightRingImage) return;
  // Each loop adds another 360 degrees in 5 seconds, and the linear ease keeps the speed even
  // where one turn meets the next.
  motion::Spin(*LightRingImage, 360, 5).Ease(engine::Ease::Linear).Loops(-1, tween::LoopType::Incremental).Unscaled();
}

// Raises the shown amount from its present value to value times multiple, then calls `then`. With
// 50 coins and multiple 3 the label waits 0.3 s and runs from 50 to 150 in another 0.3 s.
void VictoryBase::CountUp(int32_t multiple, std::function<void()> then) {
  const int32_t from = GoldAmount.Value();
  // The getter and setter outlive this call and share one running value, so it lives on the heap.
  // It is a float because whole coins would lose the fractions between frames.
  auto value = std::make_shared<float>(float(from));
  tween::To(
      this, [value] { return *value; },
      [this, value](float v) {
        *value = v;
        GoldAmount.Set(int32_t(v));  // the label counts in whole coins, truncated
      },
      float(from) * float(multiple), 0.3f)
      .Delay(0.3f)
      .Ease(engine::Ease::OutQuad)
      .Unscaled()
      .OnStart(this,
               [] {
                 if (auto* audio = motion::Audio()) audio->PlayDigitalScrolling();
               })
      .OnComplete(this, [this, from, multiple, then = std::move(then)] {
        // Sets the exact product, since `then` may read GoldAmount as the sum to pay and a
        // truncated float could be short by one.
        GoldAmount.Set(from * multiple);
        if (then) then();
      });
}

void VictoryBase::GetGold(int32_t amount, std::function<void()> onComplete) {
  if (!GoldColumn || !ItemParent) {
    // Nowhere to fly: the coins are credited at once.
    if (auto* counter = ItemExtension::GetConsumables(ItemType::Gold); counter && amount > 0) counter->AddCount(amount);
    // Called even when the amount is 0, so the flow still goes on to the next level.
    if (onComplete) onComplete();
    return;
  }
  // The column is brought in before the coins set off, as it is what they fly to.
  GoldColumn->Enter({}, {});
  GenericItem::MultipleAccept(amount, ItemType::Gold, *GoldColumn, *ItemParent, std::move(onComplete), false);
}

void VictoryBase::ToNext() {
  if (auto* game = play::GameController::Instance()) game->OnNextGameClick();
}

void VictoryBase::LoadFloatMilestonePanel(bool isShow) {
  // Only a show event creates the panel; it is kept in FloatCache so that ReleaseCaches can give
  // it back.
  if (!isShow || !Container) return;
  FloatCache = engine::Assets::Instance().Instantiate(FloatPanelAddress(), Container.Get());
}

void VictoryBase::LoadMileStonePopUp(std::string_view address) {
  if (!MileStoneDue() || !PopUpContainer) return;
  // Below the final total the pop-up appears on any win that is due. At or above it, it appears
  // only the first time, and that is recorded before the pop-up is created.
  if (_starSo && _starSo->CurrentAmount() >= kFinalStars) {
    auto& saves = progression::MileStoneSaveManager::Instance();
    if (!saves.IsFirstAchieveFinal()) return;
    saves.SetFirstAchieveFinal();
  }
  PopUpCache = engine::Assets::Instance().Instantiate(address, PopUpContainer.Get());
}

void VictoryBase::WakeClockAndHideAds(std::string_view log) {
  auto& app = engine::Application::Current();
  // A time scale of 0 would freeze whatever runs on scaled time, such as an Exit for which
  // ExitUnscaled() is false.
  if (app.Time().timeScale == 0) {
    engine::LogInfo("Victory", "{}", log);
    app.SetTimeScale(1);
  }
  if (!adgroup && AdReceiveObject) adgroup = AdReceiveObject->Get<engine::CanvasGroup>();
  if (!adgroup) return;
  // Alpha alone would leave invisible buttons that still take taps, so input is switched off as
  // well. The dialogs turn all three back on when the buttons are due.
  adgroup->alpha = 0;
  adgroup->interactable = false;
  adgroup->blocksRaycasts = false;
}

void VictoryBase::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  // Runs before the sequence is built, so the leaving banner starts along with the fade and slide.
  OnExitBegin();
  tween::Sequence s(this);
  if (Container) s.Insert(0, tween::MoveY(Container, 200, 0.15f));
  if (canvasGroup) s.Insert(0, motion::Fade(*canvasGroup, 0, 0.15f));
  // The derived dialog picks the clock through ExitUnscaled(); on scaled time a paused game also
  // holds the exit.
  s.AppendInterval(0).Unscaled(ExitUnscaled()).OnStart(this, [this] { LogExitStart(); }).OnComplete(this, [this] {
    LogExitFinish();
    OnExitEnd();
  });
}

void VictoryBase::OnExitBegin() {
  BasePanel::OnExitBegin();
  services::AnalysisUtil::Instance().SendCrashlytics("VictoryDialog ExitBegin");
  if (SkeletonAnim) SkeletonAnim->Play("danchu");
}

void VictoryBase::OnExitEnd() {
  BasePanel::OnExitEnd();
  services::AnalysisUtil::Instance().SendCrashlytics("VictoryDialog ExitEnd");
  // Comes last, after the base step has finished the exit.
  GetNode().SetActive(false);
}

void VictoryBase::ReleaseCaches() {
  // Alive() gives nothing for an instance destroyed in the meantime, so only living ones are
  // released.
  if (engine::Node* popUp = PopUpCache.Alive()) base::ComponentExtension::Release(*popUp);
  if (engine::Node* floating = FloatCache.Alive()) base::ComponentExtension::Release(*floating);
  // Emptied so that a second call has nothing left to release.
  PopUpCache = {};
  FloatCache = {};
}

void VictoryBase::KillTweens() {
  // Killing the dialog's own tweens does not reach those owned by its nodes, so each animated part
  // is killed by its own owner below.
  tween::Kill(engine::Owner(this));
  if (canvasGroup) tween::Kill(engine::Owner(*canvasGroup));
  for (const auto* node : {&Container, &LightRingImage, &GoldImage, &PopUpContainer})
    if (*node) tween::Kill(engine::Owner(*node));
  if (GoldText) tween::Kill(engine::Owner(GoldText->GetNode()));
  for (size_t i = 0; i < 3; ++i) {
    if (VictoryStars[i]) tween::Kill(engine::Owner(VictoryStars[i]));
    if (Victory_MoveStars[i]) tween::Kill(engine::Owner(Victory_MoveStars[i]));
  }
  if (adgroup) tween::Kill(engine::Owner(*adgroup));
}

}  // namespace dialogs
