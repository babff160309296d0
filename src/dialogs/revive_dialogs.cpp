// The revive offers, the failed dialog and the older failure panels (revive_dialogs.h).
#include "dialogs/revive_dialogs.h"

#include <fmt/format.h>

#include <cmath>

#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/item_data.h"
#include "dialogs/motion.h"
#include "dialogs/small_dialogs.h"
#include "engine/anim/skeleton_view.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_dialogs.h"

namespace dialogs {

namespace {
// May be null, so callers test it before each use. Without a controller, the step that would go to
// the game is left out.
play::GameController* Game() { return play::GameController::Instance(); }
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
data::GameInstance& State() { return data::GameInstance::Instance(); }
// The controller's level comes first. The level held by GameInstance stands in only when there is
// no controller.
int32_t BoardLevel() { return Game() ? Game()->GetRealCurrentLevel() : State().CurrentLevel(); }
void Click() {
  if (auto* audio = motion::Audio()) audio->PlayDialogClick();
}
shop::Consumables& Coins() { return data::PlayerConfig::Count(data::Counter::Gold); }
// The number of a draining countdown: 5 when full, 0 when empty, halves to even.
int32_t CountdownNumber(float fill, int32_t top) {
  // With top 5, a fill of 0.75 gives 3.75 and shows 4, while 0.5 gives 2.5 and shows 2. The number
  // 5 covers only fills above 0.9, whereas each number between the ends spans about a fifth of the
  // bar.
  return int32_t(std::nearbyint(engine::Lerp(0.f, float(top), fill)));
}
// Runs `then` once the failure notice of the advertisement wait window has been dismissed, or at once when no
// notice is up (a scene without the window).
void AfterFailureNotice(engine::Owner owner, std::function<void()> then) {
  AdLoadDialog* window = AdLoadDialog::GetDlg();
  if (!window || !window->ShowingFailure()) {
    then();
    return;
  }
  // The handler must know its own subscription id to remove itself, but the id exists only once
  // Add has returned. The shared holder is captured first and filled afterwards.
  auto id = std::make_shared<engine::SubscriptionId>(0);
  *id = AdLoadDialog::OnFailureDismissed().Add(std::move(owner), [id, then = std::move(then)] {
    // Unsubscribing makes this a single run; otherwise every later dismissal would run the same
    // continuation again.
    AdLoadDialog::OnFailureDismissed().Remove(*id);
    then();
  });
}
}  // namespace

// Every type other than Bomb is sent as "TimeOver"; there is no neutral name as in
// FailDialog::GetFrom.
std::string_view FailTypeName(FailType type) { return type == FailType::Bomb ? "Bomb" : "TimeOver"; }

// --- the revive offers -----------------------------------------------------------------------------------------

void ReviveOffer::Awake() {
  BasePanel::Awake();
  progressBar.HostBehaviour = engine::Ref<engine::Component>(this);
  // The layout is chosen once, here. Later steps test countdown_ and don't ask for the group
  // again, so one of the two init methods must have run before OnStart or a click.
  if (experiments::Exp5Manager::Instance().IsExpC()) {
    Exp5BInit();
  } else {
    Exp5AInit();
  }
}

// Lays out the countdown form and hooks the bar's events. The bar itself starts later, when the
// Init of the derived dialog calls StartCountdown.
void ReviveOffer::Exp5AInit() {
  countdown_ = true;
  if (mBg) {
    mBg->position = {2.5f, 70};
    mBg->size = {720, 900};
  }
  if (reviveButton) reviveButton->GetNode().position = {0, -225};
  motion::SetActive(mGlobleObj, false);
  if (mAmountColumn) mAmountColumn->GetNode().SetActive(false);
  progressBar.OnComplete.Add(this, [this] {
    // The bar may still complete after a decision was taken. The flag keeps the game from being
    // told of a time-out on top of a revive.
    if (decided_) return;
    decided_ = true;
    if (auto* game = Game()) game->OnIncentiveTimeOver();
  });
  progressBar.OnUpdate.Add(this, [this](float fill) {
    LastIndex = CountdownNumber(fill, kNumberTop);
    if (numberText) numberText->SetText(std::to_string(LastIndex));
  });
  if (reviveButton) reviveButton->OnClick.Add(this, &ReviveOffer::OnReviveClick);
}

// Lays out the coin form. The derived Init methods call StartCountdown in this form too, but no
// handler is added to the bar here, so its running out declines nothing; the player leaves by the
// close button.
void ReviveOffer::Exp5BInit() {
  countdown_ = false;
  if (reviveButton) reviveButton->OnClick.Add(this, &ReviveOffer::OnReviveClick);
  if (mBg) {
    mBg->position = {2.5f, 82};
    mBg->size = {720, 876};
  }
  if (reviveButton) reviveButton->GetNode().position = {0, -482};
  motion::SetActive(Progress, false);
  motion::SetActive(mGlobleObj, true);
  if (mAmountColumn) {
    mAmountColumn->GetNode().SetActive(true);
    mAmountColumn->Init(ItemType::Gold);
  }
  if (mCloseButton) mCloseButton->OnClick.Add(this, &ReviveOffer::onClose);
  if (CoinButton) CoinButton->OnClick.Add(this, &ReviveOffer::OnBuyClick);
}

void ReviveOffer::OnStart() {
  StandardPanel::OnStart();
  // The coin column belongs to the coin layout only; Exp5AInit has switched it off in the other.
  if (!countdown_ && mAmountColumn) mAmountColumn->Show();
  SendPageView(BoardLevel());
}

// Resets the bar first, so that a repeated Init starts from a fresh countdown. The label is set to
// 5 directly and need not wait for the bar's first update.
void ReviveOffer::StartCountdown() {
  progressBar.Reset();
  progressBar.ToLoading(durationTime, true, true);
  if (numberText) numberText->SetText(std::to_string(kNumberTop));
}

void ReviveOffer::OnReviveClick() {
  // Ignores presses once the offer is decided or while an advertisement is under way, so that one
  // offer can't ask for two revives.
  if (decided_ || adPending_) return;
  if (countdown_) {
    // The bar is stopped before its state is read. If it has already completed, the time-out has
    // been handled by OnComplete and a revive would come too late.
    progressBar.IsPaused = true;
    if (progressBar.IsCompleted) return;
  }
  auto* game = Game();
  if (!game) return;
  // From here until the reward or the cancel, this flag blocks the coin revive and the decline,
  // and keeps OnResume from restarting the bar.
  adPending_ = true;
  // The callbacks can come after the panel is gone, so they hold a reference that they test
  // instead of a bare this.
  engine::Ref<ReviveOffer> self(this);
  // Without an advertisement the offer must not stay stopped: the countdown goes on once the failure notice has
  // been dismissed, and the revive button may try again.
  auto cancel = [self] {
    if (!self) return;
    AfterFailureNotice(self.Get(), [self] {
      // Tested again because the notice can stay up for a while: the offer may have been destroyed
      // or decided before it is dismissed.
      if (!self || self->decided_) return;
      self->adPending_ = false;
      // A panel opened over the offer meanwhile holds the countdown until it closes (OnResume); run on beneath
      // it, the countdown would end there and close that panel in place of the offer.
      if (self->countdown_ && !self->covered_) self->progressBar.IsPaused = false;
    });
  };
  game->OnResurrectionClick(
      std::string(SourceTag()),
      [self] {
        if (self) self->ReviveReward();
      },
      cancel);
}

// Common end of both revives. The coin path arrives with decided_ already set, while the
// advertisement path sets it here, so that neither the bar nor another button can act afterwards.
void ReviveOffer::ReviveReward() {
  decided_ = true;
  adPending_ = false;
  progressBar.IsPaused = true;
  Analysis().send_game_resurrection(BoardLevel(), "popup", FailTypeName(CurrentFailType));
}

void ReviveOffer::OnBuyClick() {
  if (decided_ || adPending_) return;
  Click();
  // Exactly 200 coins are enough and leave 0; with 199 the shop opens. That way out leaves
  // decided_ false, so the offer can still be taken after the shop closes.
  if (Coins().Count() < CoinPrice) {
    OnNoGold();
    return;
  }
  // Set before the coins are spent, so a second press returns at the top and can't charge again.
  decided_ = true;
  Coins().UseCount(CoinPrice);
  // The balance is read after the spending: starting from 250 coins, the report carries 200 spent
  // and 50 left.
  SendCoinUse(CoinPrice, CoinTarget(), Coins().Count());
  engine::Ref<ReviveOffer> self(this);
  if (auto* game = Game())
    game->OnCoinResurrectionClick([self] {
      if (self) self->ReviveReward();
    });
}

void ReviveOffer::OnNoGold() {
  Click();
  Exp5BCSHop();
}

void ReviveOffer::Exp5BCSHop() {
  Analysis().Send_shop_pv("outOfCoin", 1);
  // The free gold panel is pushed from the callback handed to the shop's push, not right after it.
  // Neither lambda captures the offer, so both can run without it.
  shell::UIManager::Instance().Push(shell::PanelType::ShopB, {}, [](shell::BasePanel&) {
    shell::UIManager::Instance().Push(shell::PanelType::FreeGoldB, [](shell::BasePanel& panel) {
      if (auto* free = dynamic_cast<shop::FreeGoldDialog*>(&panel)) free->mPvfrom = "props";
    });
  });
}

// A decline ends in the same game call as a countdown that runs out. It is ignored while an
// advertisement is pending, because the revive may still be granted.
void ReviveOffer::onClose() {
  if (decided_ || adPending_) return;
  decided_ = true;
  if (auto* game = Game()) game->OnIncentiveTimeOver();
}

void ReviveOffer::SendCoinUse(int32_t amount, std::string_view to, int32_t current) {
  Analysis().SendCoinCost(amount, to, current);
}

void ReviveOffer::OnPause() {
  // Remembered apart from the bar's pause, so that a cancelled advertisement can tell whether it
  // may restart the bar or must leave that to OnResume.
  covered_ = true;
  progressBar.IsPaused = true;
}

void ReviveOffer::OnResume() {
  covered_ = false;
  // While an advertisement is pending the bar stays stopped, and the cancel callback restarts it.
  // If that callback ran while the offer was covered, adPending_ is already false and the bar
  // restarts here.
  if (!decided_ && !adPending_) progressBar.IsPaused = false;
}

void TimeOutDialog::Init(int32_t seconds) {
  // The translated pattern is known only at run time, hence fmt::runtime. With the pattern
  // untranslated, 30 seconds shows "+30s". A translation must keep the {0} placeholder for the
  // number to appear.
  if (timeText)
    timeText->SetText(fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("+{0}s")), seconds));
  StartCountdown();
}

void TimeOutDialog::SendPageView(int32_t level) { Analysis().send_game_timesUp_pv(level); }

void BombTriggerDialog::Init() { StartCountdown(); }

void BombTriggerDialog::SendPageView(int32_t level) { Analysis().send_game_bombExp_pv(level); }

// --- FailedDialog_B --------------------------------------------------------------------------------------------

void FailedDialog_B::Awake() {
  StandardPanel::Awake();
  if (SkipLevelButton) SkipLevelButton->OnClick.Add(this, &FailedDialog_B::OnSkipClick);
  if (RetryButton) RetryButton->OnClick.Add(this, &FailedDialog_B::OnRetryClick);
  // The two extra buttons exclude each other: the "main" mode offers the removal of the time
  // limit, other modes offer the skip. Retry is there in both.
  if (State().GetGameMode() != "main") {
    if (RemoveTimeButton) RemoveTimeButton->GetNode().SetActive(false);
  } else {
    if (SkipLevelButton) SkipLevelButton->GetNode().SetActive(false);
    if (RemoveTimeButton) {
      RemoveTimeButton->GetNode().SetActive(true);
      RemoveTimeButton->OnClick.Add(this, &FailedDialog_B::OnRemoveTimeClick);
    }
  }
}

void FailedDialog_B::OnStart() {
  StandardPanel::OnStart();
  Analysis().send_game_failed_pv(BoardLevel());
}

void FailedDialog_B::OnSkipClick() {
  // Only tests leaving_ and doesn't set it, so asking for a skip leaves retry usable if the skip
  // doesn't come about.
  if (leaving_) return;
  if (auto* game = Game()) game->OnSkipLevelClick("game_skip", {});
  Analysis().send_game_skip(BoardLevel(), FailTypeName(CurrentFailType));
}

void FailedDialog_B::OnRetryClick() {
  // Tests and sets the flag in one step, so a double press restarts the level once.
  if (std::exchange(leaving_, true)) return;
  if (auto* game = Game()) game->OnFailRestartClick();
}

void FailedDialog_B::OnRemoveTimeClick() {
  // The flag is not set until the reward comes. An advertisement that gives none leaves the
  // dialog's buttons working.
  if (leaving_) return;
  engine::Ref<FailedDialog_B> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (self) self->RemoveTimeReward();
      },
      "fail_timeremove");
  Analysis().SendFailUnlimitedClick(FailTypeName(CurrentFailType), State().CurrentLevel());
}

void FailedDialog_B::RemoveTimeReward() {
  // The reward can arrive after retry was pressed; the level is then already restarting, and this
  // must not restart it again.
  if (std::exchange(leaving_, true)) return;
  // Must be set before OnRestartClick, because the flag is meant for the build of the level that
  // the restart brings.
  board::RemoveTimeHandler::ShouldRemoveTime() = true;
  State().SetHasFailedRetry(true);
  if (auto* game = Game()) game->OnRestartClick("restart");
}

// --- FailDialog, IncentiveDialog -------------------------------------------------------------------------------

std::string_view FailDialog::GetFrom(FailType type) {
  // The same two tags as the SourceTag of the revive offers; any other type gives "_".
  switch (type) {
    case FailType::TimeOver: return "time's out";
    case FailType::Bomb: return "bomb exploded";
    default: return "_";
  }
}

void FailDialog::Init(FailType type) {
  if (SkeletonAnim)
    SkeletonAnim->Play("1").OnDone(this, [skeleton = SkeletonAnim](const bool&) {
      // The opening animation plays once and hands over to the looping one. The captured reference
      // is tested, as the skeleton may be gone by then.
      if (skeleton) skeleton->Play("xunhuan", true);
    });
  // Stored before the early return below, so the type is known to the click handler even when no
  // picture or text belongs to it.
  CurrentFailType = type;
  const size_t picture = type == FailType::Bomb ? 1 : 0;
  if (type != FailType::Bomb && type != FailType::TimeOver) return;
  // Slot 0 holds the time-out picture and slot 1 the bomb. A shorter list leaves the image as it
  // is.
  if (ContentImage && picture < ContentImageSprites.size()) ContentImage->SetSprite(ContentImageSprites[picture]);
  if (ContentText)
    ContentText->SetText(
        data::MultilingualExtension::ToMultilingual(type == FailType::Bomb ? "The bomb exploded!" : "Time\u2019s up!"));
}

void FailDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  if (LevelText)
    LevelText->SetText(
        fmt::format("{} {}", data::MultilingualExtension::ToMultilingualUpper("Level"), State().CurrentLevel()));
}

void FailDialog::OnResurrectionClick() {
  // Copied so that the reward callback needs nothing from the panel and can report the right type
  // after it has closed.
  const FailType type = CurrentFailType;
  if (auto* game = Game())
    game->OnResurrectionClick(
        std::string(GetFrom(type)),
        [type] { Analysis().send_game_resurrection(State().CurrentLevel(), "page", FailTypeName(type)); }, {});
}

void FailDialog::OnRestartClick() {
  if (auto* game = Game()) game->OnFailRestartClick();
}

void IncentiveDialog::Awake() {
  StandardPanel::Awake();
  progressBar.HostBehaviour = engine::Ref<engine::Component>(this);
  progressBar.OnUpdate.Add(this, [this](float fill) {
    // Without pictures the top number would be -1, and the index could fall outside the list.
    if (numberSprites.empty()) return;
    const int32_t index = CountdownNumber(fill, int32_t(numberSprites.size()) - 1);
    // Updates that stay on the same number are dropped, so the tick sounds once per number.
    // LastIndex starts at -1, which lets the first update through.
    if (index == LastIndex) return;
    LastIndex = index;
    if (numberImage) numberImage->SetSprite(numberSprites[size_t(index)]);
    if (auto* audio = motion::Audio()) audio->PlayGameTime();
  });
  progressBar.OnComplete.Add(this, [] {
    if (auto* game = Game()) game->OnIncentiveTimeOver();
  });
  if (continueButton) continueButton->OnClick.Add(this, &IncentiveDialog::OnContinueClick);
}

void IncentiveDialog::Init(FailType type) {
  CurrentFailType = type;
  if (TitleText) TitleText->SetText(data::MultilingualExtension::ToMultilingual("Continue?"));
  if (ContentText)
    ContentText->SetText(
        data::MultilingualExtension::ToMultilingual(type == FailType::Bomb ? "The bomb exploded!" : "Time\u2019s up!"));
  progressBar.Reset();
  progressBar.ToLoading(durationTime, true, true);
}

void IncentiveDialog::OnContinueClick() {
  progressBar.IsPaused = true;
  if (progressBar.IsCompleted) return;
  // Sent on the press, before the outcome of the advertisement is known; ReviveOffer sends its
  // event only with the reward.
  Analysis().send_game_resurrection(State().CurrentLevel(), "popup", FailTypeName(CurrentFailType));
  engine::Ref<IncentiveDialog> self(this);
  if (auto* game = Game())
    game->OnResurrectionClick(std::string(FailDialog::GetFrom(CurrentFailType)),
                              [self] {
                                if (!self) return;
                                self->SetInteractable(true);
                                self->progressBar.IsPaused = false;
                              },
                              {});
}

void IncentiveDialog::OnPause() { progressBar.IsPaused = true; }
void IncentiveDialog::OnResume() { progressBar.IsPaused = false; }

}  // namespace dialogs
