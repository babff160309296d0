// The level-complete dialogs (level_complete.h): the box count and its one-time conversion from box points, the
// two bars, the chest, and the chain of follow-up dialogs to the continuation.
#include "dialogs/level_complete.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/handler.h"
#include "board/tile_factory.h"
#include "board/views/board_views.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "dialogs/ingame_dialogs.h"
#include "dialogs/motion.h"
#include "dialogs/victory_dialogs.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/global_connector.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/reward_pools.h"
#include "shop/shop_dialogs.h"

namespace dialogs {

namespace tween = engine::tween;
namespace settings = data::settings;

namespace {
// Sort orders for OtherCanvas: the lower one while another panel covers the dialog, the higher one
// when it is on top again.
constexpr int kSortCovered = 9;
constexpr int kSortShown = 12;

shell::UIManager& Panels() { return shell::UIManager::Instance(); }
// The running game's own level number comes first; the stored one serves when there is no game
// controller.
int32_t LevelNumber() {
  auto* game = play::GameController::Instance();
  return game ? game->GetRealCurrentLevel() : data::GameInstance::Instance().CurrentLevel();
}

}  // namespace

// --- the box count ---------------------------------------------------------------------------------------------

int32_t LevelCompleteBase::GetOpenBoxCount() {
  // A count below nothing (a damaged settings file) reads as none.
  if (settings::GetInt(MigrateBoxDataToTileLockFlgKey, -1) >= 0)
    return std::max(settings::GetInt(OpenBoxCountKey, 0), 0);
  // Reached once, while the flag is still unset. Points convert at three to a box level, rounded
  // up and capped at 6: 7 points give 3, 20 points give 6.
  const int32_t points = data::PlayerConfig::Count(data::Counter::FUN_BOX).Count();
  // Only the return value carries the converted count. Later calls read OpenBoxCountKey, so the
  // first caller has to store the result, as SaveOpenBoxCount does.
  settings::SetInt(MigrateBoxDataToTileLockFlgKey, 0);
  return std::min(int32_t(std::ceil(float(points) / 3.f)), 6);
}

// Every count past a full box means the same (the chest waits), so counting stops one past it.
void LevelCompleteBase::SaveOpenBoxCount() {
  // The inner call finishes before the write, so a first-time conversion is included: 7 old points
  // read as 3 and, if BoxCount is at least 3, are stored as 4.
  settings::SetInt(OpenBoxCountKey, std::min(GetOpenBoxCount(), BoxCount) + 1);
}
void LevelCompleteBase::ResetOpenBoxCount() { settings::SetInt(OpenBoxCountKey, 0); }

// The clamp keeps the bar at 1 or below for the stored value one past full; the cast avoids
// integer division.
float LevelCompleteBase::GetBoxLevelPercent() { return float(std::min(GetOpenBoxCount(), BoxCount)) / BoxCount; }

std::string LevelCompleteBase::GetBoxLevelText() {
  return std::to_string(std::min(GetOpenBoxCount(), BoxCount)) + "/" + std::to_string(BoxCount);
}

// Counts the finished level, then draws the box bar one step behind, so that the later animated
// fill shows the gain.
void LevelCompleteBase::InitCommon(float progress) {
  // Must come before the points are added below: a first-time conversion reads the same FUN_BOX
  // counter and would count this level twice.
  SaveOpenBoxCount();
  Progress = progress;
  ResetBoxProgress(false, 1.f / BoxCount);
  // Starts at zero size; ScaleInBars brings the group up later.
  if (BoxProgressTransform) BoxProgressTransform->scale = {0, 0};
  auto& box = data::PlayerConfig::Count(data::Counter::FUN_BOX);
  box.AddCount(3);
  // Three points for the level and one for each star mark strictly below `progress`; a progress
  // equal to a mark does not earn it.
  for (float mark : VictoryDialog::StarTarget)
    if (mark < progress) box.AddCount(1);
}

// --- the bars --------------------------------------------------------------------------------------------------

void LevelCompleteBase::ResetBoxProgress(bool anim, float offset) {
  // `offset` is a fraction of the bar: InitCommon passes 1/BoxCount to hold back one level, the
  // animated call passes 0. A count above 6 ignores it, so a waiting chest shows a full bar from
  // the start.
  const float target = GetOpenBoxCount() > 6 ? 1.f : GetBoxLevelPercent() - offset;
  if (!BoxProgressImage) return;
  if (!anim) {
    BoxProgressImage->fillAmount = target;
    if (BoxProgressText) BoxProgressText->SetText(GetBoxLevelText());
    return;
  }
  // CheckBoxAmount hangs on the end of this fill, and with it the opening of the chest; the
  // instant branch above never starts it.
  motion::FillTo(*BoxProgressImage, target, progressDuration)
      .Delay(progressDelay)
      .OnUpdate(this,
                [this] {
                  if (BoxProgressText) BoxProgressText->SetText(GetBoxLevelText());
                })
      .OnComplete(this, [this] { CheckBoxAmount(); });
}

// The picture-set bar follows the same two steps, but `offset` counts whole steps here: 1 when the
// dialog is set up, 0 for the animated fill.
void LevelCompleteBase::ResetTileUnlockBoxProgress(bool anim, int32_t offset) {
  auto& tiles = experiments::Exp9TileLockManager::Instance();
  const float target = tiles.GetTileUnlockProgress(offset);
  if (!TileUnlockBoxProgressImage) return;
  if (!anim) {
    TileUnlockBoxProgressImage->fillAmount = target;
    if (TileUnlockBoxProgressText) TileUnlockBoxProgressText->SetText(tiles.GetTileUnlockProgressText());
    return;
  }
  motion::FillTo(*TileUnlockBoxProgressImage, target, progressDuration)
      .Delay(progressDelay)
      .OnUpdate(this,
                [this] {
                  if (TileUnlockBoxProgressText)
                    TileUnlockBoxProgressText->SetText(
                        experiments::Exp9TileLockManager::Instance().GetTileUnlockProgressText());
                })
      .OnComplete(this, [this] { CheckTileAmount(); });
}

// Each beat is one growing and one shrinking tween of `step`, so the whole takes 2 * times * step.
// One beat at half of scaleDuration and two at a quarter both last scaleDuration, which is what
// the callers add to callbackDelay.
void LevelCompleteBase::Pulse(engine::Node& icon, int times, float step) {
  tween::Sequence sequence(this);
  for (int i = 0; i < times; ++i) {
    sequence.Append(tween::Scale(icon, scaleSize, step));
    sequence.Append(tween::Scale(icon, 1.f, step));
  }
  sequence.Delay(scaleDelay).Unscaled();
}

void LevelCompleteBase::CheckBoxAmount() {
  if (BoxProgressText) BoxProgressText->SetText(GetBoxLevelText());
  // An exact comparison works because a full target is either the literal 1 or BoxCount/BoxCount
  // with nothing subtracted. Anything less ends the box path here.
  if (!BoxProgressImage || BoxProgressImage->fillAmount != 1) return;
  if (BoxIcon) Pulse(*BoxIcon, 1, scaleDuration * 0.5f);
  // Added to what the delay already holds, so the chest waits for the pulse as well as for the
  // time reserved earlier for the picture-set bar.
  callbackDelay += scaleDelay + scaleDuration;
  if (auto* audio = motion::Audio()) audio->PlayVictoryBox(0);
  // The Ref is tested when the delay ends, since the dialog may have been destroyed in the
  // meantime.
  base::Handler::Delay(this, callbackDelay, [self = engine::Ref<LevelCompleteBase>(this)] {
    if (self) self->ShowBox();
  });
}

// Only refreshes the text and pulses the icon. The unlock dialog itself is started from the level
// chain or after the chest.
void LevelCompleteBase::CheckTileAmount() {
  if (TileUnlockBoxProgressText)
    TileUnlockBoxProgressText->SetText(experiments::Exp9TileLockManager::Instance().GetTileUnlockProgressText());
  if (TileUnlockBoxProgressImage && TileUnlockBoxProgressImage->fillAmount == 1 && TileIcon)
    Pulse(*TileIcon, 1, scaleDuration * 0.5f);
}

void LevelCompleteBase::HideBoxProgress() {
  for (const auto* group : {&TileUnlockBoxProgressTransform, &BoxProgressTransform})
    if (*group) tween::Scale(*group, 0.f, 0.3f).Unscaled();
}

// Fills up to two preview pictures. Without a game controller or tile factory, or with fewer
// pictures, the remaining slots are left as they are.
void LevelCompleteBase::LoadNextTiles() {
  auto* game = play::GameController::Instance();
  board::TileFactory* factory = game ? game->TileFactory() : nullptr;
  if (!factory) return;
  const auto pictures = factory->LoadImg(experiments::Exp9TileLockManager::Instance().GetNextWaitingUnlockTileId());
  // A picture is an art address or an emoji, shown as the board shows it.
  if (pictures.size() > 0 && NextTile1) board::views::ShowPicture(NextTile1->GetNode(), pictures[0]);
  if (pictures.size() > 1 && NextTile2) board::views::ShowPicture(NextTile2->GetNode(), pictures[1]);
}

// --- the chest -------------------------------------------------------------------------------------------------

void LevelCompleteBase::ShowBox() {
  const bool economyA = experiments::Exp5Manager::Instance().IsExpA();
  // Two draws either way: pool 5 twice in group A, pools 6 and 7 otherwise.
  const std::vector<int32_t> pools = economyA ? std::vector<int32_t>{5, 5} : std::vector<int32_t>{6, 7};
  auto& assets = engine::Assets::Instance();
  // Stands in when the asset is absent or loads as null. Being local is enough, because the drawn
  // rewards are returned as a vector before the function ends.
  shop::RewardPoolFactorySO fallback;
  shop::RewardPoolFactorySO* factory =
      assets.Has("Data/RewardPoolFactory") ? assets.Load<shop::RewardPoolFactorySO>("Data/RewardPoolFactory") : nullptr;
  // A table that cannot give distinct kinds is logged and drawn once a pool: the chest opens with what it can show.
  std::vector<ItemStack> rewards = (factory ? factory : &fallback)->GetChestRewards(pools);
  engine::Ref<LevelCompleteBase> self(this);
  // Closing the chest continues the chain: a picture-set unlock if one is due, then ResetStatus.
  auto onClose = [self] {
    if (self) self->ShowUnlockTileOrResetStatus();
  };
  const bool effectA = experiments::Exp25Effect::Instance().IsExpA();
  Panels().Push(effectA ? shell::PanelType::Chest : shell::PanelType::ChestB,
                [onClose, rewards = std::move(rewards), self](shell::BasePanel& panel) {
                  // The callback receives the base panel type, so the cast picks the matching
                  // chest. OnClaim is set before Init, so it is already in place when Init runs.
                  if (auto* chest = dynamic_cast<shop::ChestPanel*>(&panel)) {
                    chest->OnClaim = [self] {
                      if (self) self->OnChestClaim();
                    };
                    chest->Init(onClose, rewards);
                  } else if (auto* chestB = dynamic_cast<shop::ChestPanelB*>(&panel)) {
                    chestB->OnClaim = [self] {
                      if (self) self->OnChestClaim();
                    };
                    chestB->Init(onClose, rewards);
                  }
                });
}

// The count is zeroed at the claim rather than only at the close, so a claimed chest is not still
// counted as full if the close callback never runs. The later resets only repeat this.
void LevelCompleteBase::OnChestClaim() { ResetOpenBoxCount(); }

// Follows the chest. ResetStatus is reached on both branches, directly or when the unlock dialog
// calls back, because the continuation depends on it.
void LevelCompleteBase::ShowUnlockTileOrResetStatus() {
  ResetOpenBoxCount();
  auto& tiles = experiments::Exp9TileLockManager::Instance();
  if (tiles.IsNeedUnlockOneTile()) {
    tiles.ShowTileUnlockDialog([self = engine::Ref<LevelCompleteBase>(this)] {
      if (self) self->ResetStatus();
    });
  } else {
    ResetStatus();
  }
}

void LevelCompleteBase::ResetStatus() {
  ResetOpenBoxCount();
  // Empties the member before running the callback, so it runs at most once even if it leads back
  // here. On the path below a full box it is empty and nothing happens.
  if (auto done = std::exchange(OnBoxAnimationComplete, {})) done();
}

// Every branch leads on to `continuation`: handed to the interstitial wrapper, or called directly
// when no advertisement is to be shown.
void LevelCompleteBase::RunInterstitialThen(std::function<void()> continuation) {
  const int32_t symbol = data::PlayerConfig::Get(data::Symbol::AdPauseABTestSymbol).Value();
  auto show = [continuation] {
    // The reported id carries the level number: level 12 gives "rid_12".
    mediation::AdHelper::UploadInterClid("rid_" + std::to_string(LevelNumber()));
    mediation::AdHelper::InterstitialWrapper("level_complete", continuation, false);
  };
  // Values 0 and 1 show the interstitial after each level; with other values the connector
  // decides.
  if (symbol == 0 || symbol == 1) {
    show();
    return;
  }
  shell::GlobalConnector* connector = shell::GlobalConnector::Instance();
  if (connector && connector->CanPlayInterPauseAD()) {
    show();
    // Reset only when an interstitial was requested, so a skipped one leaves the connector's state
    // alone.
    connector->OnResetInterAD();
  } else if (continuation) {
    continuation();
  }
}

void LevelCompleteBase::OnPause() {
  if (OtherCanvas)
    if (auto* canvas = OtherCanvas->Get<engine::Canvas>()) canvas->sortOrder = kSortCovered;
  engine::LogInfo("Panel", "Level OnPause");
}

void LevelCompleteBase::OnResume() {
  if (OtherCanvas)
    if (auto* canvas = OtherCanvas->Get<engine::Canvas>()) canvas->sortOrder = kSortShown;
}

void LevelCompleteBase::OnDestroy() {
  // Tweens are killed by owner, and they have several: the dialog owns its sequences, the icons,
  // groups and bar images their own. One left running would go on updating objects that are being
  // torn down.
  tween::Kill(engine::Owner(this));
  for (const auto* node : {&BoxIcon, &TileIcon, &BoxProgressTransform, &TileUnlockBoxProgressTransform})
    if (*node) tween::Kill(engine::Owner(*node));
  if (BoxProgressImage) tween::Kill(engine::Owner(*BoxProgressImage));
  if (TileUnlockBoxProgressImage) tween::Kill(engine::Owner(*TileUnlockBoxProgressImage));
}

// Replaces a fade with an immediate change of alpha; enterSpeed only sets how long after
// OnEnterBegin the finish step runs. The callbacks are stored first, so that they are in place for
// both steps.
void LevelCompleteBase::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  if (canvasGroup) canvasGroup->alpha = 1;
  LogEnterStart();
  base::Handler::Delay(this, enterSpeed, [self = engine::Ref<LevelCompleteBase>(this)] {
    if (!self) return;
    self->LogEnterFinish();
    self->OnEnterEnd();
  });
  OnEnterBegin();
}

void LevelCompleteBase::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  if (auto* audio = motion::Audio()) audio->PlayLevelComplete();
}

// Mirrors Enter: the canvas group turns transparent at once, OnExitBegin runs straight away and
// OnExitEnd follows after exitSpeed.
void LevelCompleteBase::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  if (canvasGroup) canvasGroup->alpha = 0;
  LogExitStart();
  base::Handler::Delay(this, exitSpeed, [self = engine::Ref<LevelCompleteBase>(this)] {
    if (!self) return;
    self->LogExitFinish();
    self->OnExitEnd();
  });
  OnExitBegin();
}

// Both groups grow to 1.2 in 0.5 s and settle to 1 in another 0.1 s, side by side. `then`
// therefore runs about `delay` + 0.6 s after the call.
void LevelCompleteBase::ScaleInBars(float delay, std::function<void()> then) {
  tween::Sequence sequence(this);
  for (const auto* group : {&TileUnlockBoxProgressTransform, &BoxProgressTransform})
    if (*group) sequence.Insert(0, tween::Scale(*group, 1.2f, 0.5f));
  sequence.AppendInterval(0);
  for (const auto* group : {&TileUnlockBoxProgressTransform, &BoxProgressTransform})
    if (*group) sequence.Insert(0.5f, tween::Scale(*group, 1.f, 0.1f));
  sequence.Delay(delay).Unscaled().OnComplete(this, std::move(then));
}

// --- LevelCompleteDialog ---------------------------------------------------------------------------------------

void LevelCompleteDialog::Init(float progress, std::function<void()> onComplete) {
  onComplete_ = onComplete;
  showsTiles_ = experiments::Exp9TileLockManager::Instance().IsNeedShowUnlockProgress();
  if (showsTiles_) {
    OnCompleteAction = onComplete;
    motion::SetActive(TileObject, true);
    ResetTileUnlockBoxProgress(false, 1);
    if (TileUnlockBoxProgressTransform) TileUnlockBoxProgressTransform->scale = {0, 0};
    // The dialog is passed as a parameter, not captured: captures live in the temporary lambda
    // object, which is gone when the coroutine resumes, while parameters are kept in its frame.
    Start([](LevelCompleteDialog& self) -> engine::Task<> {
      co_await engine::NextFrame();
      self.LoadNextTiles();
    }(*this));
  } else {
    motion::SetActive(TileObject, false);
  }
  // Has to come before the GetOpenBoxCount test below, which must see the count with this level
  // included.
  InitCommon(progress);
  // Both banners start hidden; OnEnterBegin shows the one that Banner selects.
  for (auto* banner : {SkeletonAnim.Alive(), SkeletonAnimGroupB.Alive()})
    if (banner) banner->GetNode().SetActive(false);
  // Exactly one of the two callbacks is set, so the dialog has a single way on. Below a full box
  // the end of the banner leads there; with a full box it is the end of the chest chain, through
  // ResetStatus.
  if (GetOpenBoxCount() < BoxCount) {
    OnBoxAnimationComplete = {};
    OnLevelAnimationComplete = [this] { OnLevelComplete(); };
  } else {
    OnLevelAnimationComplete = {};
    OnBoxAnimationComplete = [this] { OnBoxComplete(); };
  }
}

// The choice follows the flag stored by Init, so entering and leaving use the same banner.
engine::SkeletonView* LevelCompleteDialog::Banner() const {
  return showsTiles_ ? SkeletonAnim.Alive() : SkeletonAnimGroupB.Alive();
}

void LevelCompleteDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  if (animator && animator->HasState("None")) animator->Play("None");
  // Leaves 0.15 s between activating the panel and starting the banner. The bars start from the
  // same point, so their fill begins about 0.15 + 0.4 + 0.6 = 1.15 s after entering.
  base::Handler::Delay(this, 0.15f, [self = engine::Ref<LevelCompleteDialog>(this)] {
    if (!self) return;
    if (engine::SkeletonView* banner = self->Banner()) {
      banner->GetNode().SetActive(true);
      engine::Ref<LevelCompleteDialog> again = self;
      banner->Play("shang").OnDone(self.Get(), [again](const bool&) {
        if (again) again->Complete("shang");
      });
    } else {
      // Without a banner there is no end event, so the level chain is continued by hand.
      self->Complete("shang");
    }
    self->ShowBoxProgress();
  });
}

void LevelCompleteDialog::ShowBoxProgress() {
  ScaleInBars(0.4f, [this] {
    // The picture-set bar starts tileDelay after the box bar; adding the same time to
    // callbackDelay holds the chest back to match.
    callbackDelay += tileDelay;
    ResetBoxProgress(true, 0);
    base::Handler::Delay(this, tileDelay, [self = engine::Ref<LevelCompleteDialog>(this)] {
      if (self) self->ResetTileUnlockBoxProgress(true, 0);
    });
  });
}

void LevelCompleteDialog::Complete(const std::string& animation) {
  if (animation != "shang") return;
  // Taken out before the call, so a repeated end event finds nothing to run. With a full box it is
  // empty from the start.
  if (auto done = std::exchange(OnLevelAnimationComplete, {})) done();
}

void LevelCompleteDialog::OnLevelComplete() {
  auto& tiles = experiments::Exp9TileLockManager::Instance();
  // An unlock comes first, and the rating prompt or interstitial waits for its callback, so the
  // dialogs follow one another.
  if (tiles.IsNeedUnlockOneTile()) {
    tiles.ShowTileUnlockDialog([self = engine::Ref<LevelCompleteDialog>(this)] {
      if (self) self->ShowGuideScoreOrBoxComplete();
    });
  } else {
    ShowGuideScoreOrBoxComplete();
  }
}

void LevelCompleteDialog::ShowGuideScoreOrBoxComplete() {
  if (!data::GameInstance::Instance().NeedScoreGuide()) {
    OnBoxComplete();
    return;
  }
  services::AnalysisUtil::Instance().Send_rate_popup_pv();
  // With the rating prompt, the continuation goes straight to that dialog and this path shows no
  // interstitial.
  Panels().Push(shell::PanelType::ScoreGuide, [next = onComplete_](shell::BasePanel& panel) {
    if (auto* rating = dynamic_cast<ScoreGuideDialog*>(&panel)) rating->Init(next);
  });
}

void LevelCompleteDialog::OnBoxComplete() { RunInterstitialThen(onComplete_); }

void LevelCompleteDialog::OnExitBegin() {
  BasePanel::OnExitBegin();
  if (engine::SkeletonView* banner = Banner()) banner->Play("danchu");
  HideBoxProgress();
}

void LevelCompleteDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  GetNode().SetActive(false);
}

// --- LevelCompleteDialogB --------------------------------------------------------------------------------------

void LevelCompleteDialogB::Init(float progress, std::function<void()> onComplete) {
  monComplete = std::move(onComplete);
  mIsScoreGuid = data::GameInstance::Instance().NeedScoreGuide();
  // Starts out as done when no prompt is due, so the later checks need no separate case for it.
  ratingDone_ = !mIsScoreGuid;
  showsTiles_ = experiments::Exp9TileLockManager::Instance().IsNeedShowUnlockProgress();
  if (showsTiles_) {
    OnCompleteAction = monComplete;
    motion::SetActive(TileObject, true);
    ResetTileUnlockBoxProgress(false, 1);
    if (TileUnlockBoxProgressTransform) TileUnlockBoxProgressTransform->scale = {0, 0};
  } else {
    motion::SetActive(TileObject, false);
  }
  InitCommon(progress);
  // As in the other dialog, the box count decides which callback carries the chain; here the flags
  // tested in OnBoxComplete also have to agree.
  if (GetOpenBoxCount() < BoxCount) {
    OnBoxAnimationComplete = {};
    OnLevelAnimationComplete = [this] { OnLevelComplete(); };
  } else {
    // The box path has no banner chain to wait for.
    levelChainDone_ = true;
    OnLevelAnimationComplete = {};
    OnBoxAnimationComplete = [this] { OnBoxComplete(); };
  }
}

void LevelCompleteDialogB::Enter(Callback begin, Callback end) {
  auto& app = engine::Application::Current();
  // A time scale still at zero is put back to 1 before the entrance schedules anything.
  if (app.Time().timeScale == 0) {
    engine::LogInfo("Panel", "时间缩放为0");
    app.SetTimeScale(1);
  }
  if (experiments::Exp9TileLockManager::Instance().IsNeedShowUnlockProgress()) LoadNextTiles();
  LevelCompleteBase::Enter(std::move(begin), std::move(end));
}

void LevelCompleteDialogB::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  if (animator && animator->HasState("None")) animator->Play("None");
  if (SkeletonAnimGroupB) {
    SkeletonAnimGroupB->GetNode().SetActive(true);
    engine::Ref<LevelCompleteDialogB> self(this);
    SkeletonAnimGroupB->Play("0.6_end").OnDone(this, [self](const bool&) {
      if (self) self->Complete();
    });
  } else {
    Complete();
  }
  ShowBoxProgress();
  // ScaleInBars calls back only later, so this zero is in place before checkprogress adds
  // tileDelay. It also drops what an earlier showing had accumulated.
  callbackDelay = 0;
}

void LevelCompleteDialogB::Complete() {
  if (auto done = std::exchange(OnLevelAnimationComplete, {})) done();
}

// When due, the rating prompt comes between the bars' appearance and their filling; checkprogress
// then runs from its callback instead of directly.
void LevelCompleteDialogB::ShowBoxProgress() {
  ScaleInBars(2, [this] {
    if (!mIsScoreGuid) {
      checkprogress();
      return;
    }
    services::AnalysisUtil::Instance().Send_rate_popup_pv();
    engine::Ref<LevelCompleteDialogB> self(this);
    Panels().Push(shell::PanelType::ScoreGuide, [self](shell::BasePanel& panel) {
      if (auto* rating = dynamic_cast<ScoreGuideDialog*>(&panel))
        rating->Init([self] {
          if (self) self->checkprogress();
        });
    });
  });
}

void LevelCompleteDialogB::checkprogress() {
  engine::LogInfo("Panel", "tileDelay {} callbackDelay {}", tileDelay, callbackDelay);
  callbackDelay += tileDelay;
  engine::LogInfo("Panel", "callbackDelay now {}", callbackDelay);
  ResetBoxProgress(true, 0);
  if (TileUnlockBoxProgressImage) ResetTileUnlockBoxProgress(true, 0);
  // The rating prompt has closed: the banner's chain may go on to a picture-set unlock.
  ratingDone_ = true;
  // If the banner ended while the prompt was open, OnLevelComplete returned early, so it is called
  // again here. With a full box bannerDone_ stays false and this does nothing.
  if (bannerDone_) OnLevelComplete();
}

void LevelCompleteDialogB::CheckBoxAmount() {
  // Set before the test for a full box, because OnBoxComplete refuses to go on without it on a
  // level with a rating prompt.
  boxFilled_ = true;
  if (BoxProgressText) BoxProgressText->SetText(GetBoxLevelText());
  if (!BoxProgressImage || BoxProgressImage->fillAmount < 1) {
    // Below a full box the rating level goes on from here: its bars fill only once the prompt has closed.
    if (mIsScoreGuid) OnBoxComplete();
    return;
  }
  if (BoxIcon) Pulse(*BoxIcon, 2, scaleDuration * 0.25f);
  engine::LogInfo("Panel", "scaleDelay {} scaleDuration {}", scaleDelay, scaleDuration);
  // After the reset in OnEnterBegin and the step in checkprogress, the chest's wait comes to
  // tileDelay + scaleDelay + scaleDuration, counted from the end of the fill.
  callbackDelay += scaleDelay + scaleDuration;
  engine::LogInfo("Panel", "callbackDelay {}", callbackDelay);
  base::Handler::Delay(this, callbackDelay, [self = engine::Ref<LevelCompleteDialogB>(this)] {
    if (self) self->ShowBox();
  });
}

void LevelCompleteDialogB::OnLevelComplete() {
  // The banner has ended; a picture-set unlock waits until the rating prompt (when due) has closed, so that only
  // one follow-up dialog stands on the stack at a time.
  bannerDone_ = true;
  // Called from both the banner's end and checkprogress, in either order. The first test waits for
  // the prompt, the second keeps the later call from opening the unlock dialog twice.
  if (!ratingDone_ || tileChainStarted_) return;
  tileChainStarted_ = true;
  auto& tiles = experiments::Exp9TileLockManager::Instance();
  if (tiles.IsNeedUnlockOneTile()) {
    tiles.ShowTileUnlockDialog([self = engine::Ref<LevelCompleteDialogB>(this)] {
      if (self) self->ShowGuideScoreOrBoxComplete();
    });
  } else {
    ShowGuideScoreOrBoxComplete();
  }
}

// Pushes no rating prompt here, since ShowBoxProgress has handled it. It marks the banner and
// unlock chain as finished and lets OnBoxComplete judge the rest.
void LevelCompleteDialogB::ShowGuideScoreOrBoxComplete() {
  levelChainDone_ = true;
  OnBoxComplete();
}

void LevelCompleteDialogB::OnBoxComplete() {
  // A meeting point for several callers: whichever comes last finds all conditions met. The wait
  // for the box fill applies only with a rating prompt and an existing bar image, as no fill would
  // end without the image.
  if (completed_ || !levelChainDone_ || !ratingDone_ || (mIsScoreGuid && BoxProgressImage && !boxFilled_)) return;
  // Set before the interstitial starts, so a further call cannot run the continuation a second
  // time.
  completed_ = true;
  RunInterstitialThen(monComplete);
}

void LevelCompleteDialogB::OnExitBegin() {
  BasePanel::OnExitBegin();
  HideBoxProgress();
}

void LevelCompleteDialogB::OnExitEnd() {
  // The panel base's step too, so that the stack finishes the pop (release, the panel below, the caller's end).
  BasePanel::OnExitEnd();
  KillTweens();
  GetNode().SetActive(false);
}

void LevelCompleteDialogB::KillTweens() {
  for (const auto* node : {&BoxIcon, &BoxProgressTransform, &TileUnlockBoxProgressTransform, &TileIcon})
    if (*node) tween::Kill(engine::Owner(*node));
  if (BoxProgressImage) tween::Kill(engine::Owner(*BoxProgressImage));
  if (TileUnlockBoxProgressImage) tween::Kill(engine::Owner(*TileUnlockBoxProgressImage));
  // The banner's node is included as well, which the shared OnDestroy does not cover.
  if (SkeletonAnimGroupB) tween::Kill(engine::Owner(SkeletonAnimGroupB->GetNode()));
}

}  // namespace dialogs
