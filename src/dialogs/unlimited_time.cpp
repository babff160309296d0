// The time-limit removal (unlimited_time.h).
#include "dialogs/unlimited_time.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "dialogs/motion.h"
#include "engine/anim/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/home_controller.h"
#include "shell/ui_manager.h"

namespace dialogs {

namespace {
using Log = base::logging::LogUtils;
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
data::GameInstance& State() { return data::GameInstance::Instance(); }
}  // namespace

// --- UnlimitedEntry --------------------------------------------------------------------------------------------

void UnlimitedEntry::OnEnable() {
  // An animator that is already assigned is kept; the node is searched only when there is none.
  if (!animator) animator = GetNode().Get<engine::Animator>();
}

void UnlimitedEntry::SetShowing(bool showing) {
  // Show and Hide both change the flag through here, and ShowEntry relies on it to tell whether
  // the entry is already up.
  _showing = showing;
  Log::RemoveTimeLog(showing ? "Entry switch to show" : "Entry switch to hide");
}

void UnlimitedEntry::Show() {
  // Scale and state are put back first, since an earlier animation may have left the entry shrunk
  // or in another state.
  GetNode().scale = {1, 1};
  if (animator && animator->HasState("Idle")) animator->Play("Idle");
  GetNode().SetActive(true);
  SetShowing(true);
}

void UnlimitedEntry::Hide() {
  GetNode().SetActive(false);
  SetShowing(false);
}

void UnlimitedEntry::TriggerQuit() {
  // Only the trigger is set here: the node stays active and Showing() stays true until Hide or
  // SetShowing(false) is called.
  if (animator) animator->SetTrigger(Quit);
}

// --- UnlimitedButton -------------------------------------------------------------------------------------------

void UnlimitedButton::Awake() {
  progressBar.HostBehaviour = engine::Ref<engine::Component>(this);
  // Only the game screen's button listens for the removal check. At home the id stays 0, which
  // OnDestroy tests before it unsubscribes.
  if (inGame) showHandler_ = board::RemoveTimeHandler::OnShowRemove().Add(this, &UnlimitedButton::ShowEntry);
  // When the countdown runs out in a game, the entry leaves by its quit animation rather than at
  // once.
  progressBar.OnComplete.Add(this, [this] { HideEntry(false); });
  if (button)
    button->OnClick.Add(this, [this] {
      // The bar is paused before the offer opens, so the time left does not run down behind the
      // dialog. A tap after the bar has completed opens nothing.
      progressBar.IsPaused = true;
      if (!progressBar.IsCompleted) ToUnlimitedView();
    });
  // The bar follows the board clock: a paused level also holds the entry's countdown.
  pauseHandler_ = board::TimeController::OnPauseTimeChangeEvent().Add(
      this, [this](const void*, bool paused) { progressBar.IsPaused = paused; });
}

void UnlimitedButton::OnStart() {
  // Hide also clears the showing flag; were it still set, the ShowEntry below would return early.
  if (Entry) Entry->Hide();
  if (inGame || experiments::Exp43Manager::Instance().IsExpA()) return;
  // With a threshold of 3 a player whose highest level is 3 sees the entry; with 6, that player
  // sees nothing until level 6.
  const int32_t threshold = experiments::Exp37Manager::Instance().IsExpA() ? 3 : 6;
  if (State().NormalMaxLevel() >= threshold) ShowEntry(0, 0);
}

void UnlimitedButton::OnDestroy() {
  if (showHandler_) board::RemoveTimeHandler::OnShowRemove().Remove(showHandler_);
  board::TimeController::OnPauseTimeChangeEvent().Remove(pauseHandler_);
}

void UnlimitedButton::ShowEntry(int32_t progress, int32_t beyond) {
  // Stored before the early return, so an entry that is already up passes the newest numbers to
  // the offer while its countdown runs on undisturbed.
  _progress = progress;
  _beyond = beyond;
  if (Entry && Entry->Showing()) {
    Log::RemoveTimeLog("Entry still showing");
    return;
  }
  if (Entry) Entry->Show();
  // At home the entry has no countdown and sends no page view; it stays until it is hidden.
  if (inGame) {
    progressBar.Reset();
    progressBar.ToLoading(duration, true, false);
    Analysis().SendUnlimitedButtonPv(progress, State().CurrentLevel());
  }
  Log::RemoveTimeLog("Show Entry");
}

void UnlimitedButton::HideEntry(bool immediately) {
  if (!inGame || immediately) {
    if (Entry) Entry->Hide();
  } else if (Entry) {
    Entry->TriggerQuit();
  }
  Log::RemoveTimeLog(fmt::format("Hide Entry - immediately ? {}", immediately ? "True" : "False"));
}

void UnlimitedButton::ToUnlimitedView() {
  const bool game = inGame;
  // Copied to locals so that the callback below carries plain values and does not depend on the
  // button still being there.
  const int32_t progress = _progress, beyond = _beyond;
  // Closing the offer gives the entry back its remaining time.
  auto resume = [self = engine::Ref<UnlimitedButton>(this)] {
    // The button may be gone by the time the dialog closes, hence the test of self. A bar that has
    // completed is left alone.
    if (self && !self->progressBar.IsCompleted) self->progressBar.IsPaused = false;
  };
  shell::UIManager::Instance().Push(shell::PanelType::UnlimitedTime,
                                    [game, progress, beyond, resume](shell::BasePanel& p) {
                                      if (auto* dialog = dynamic_cast<UnlimitedTimeDialog*>(&p))
                                        dialog->Init(game, progress, beyond, resume, [] {});
                                    });
}

// --- UnlimitedTimeDialog ---------------------------------------------------------------------------------------

void UnlimitedTimeDialog::Init(bool inGame, int32_t progress, int32_t beyond, std::function<void()> cancel,
                               std::function<void()> toReward) {
  // OnStart reads these values for the label and the page view, so Init has to run before it.
  _inGame = inGame;
  _progress = progress;
  _beyond = beyond;
  cancelAction = std::move(cancel);
  toRewardAction = std::move(toReward);
}

void UnlimitedTimeDialog::OnStart() {
  StandardPanel::OnStart();
  // In a game this is the level being played, at home the highest normal level reached. The label,
  // the analytics and the reward id all use this one value.
  level_ = _inGame ? State().CurrentLevel() : State().NormalMaxLevel();
  if (UnlimitedTimeText)
    UnlimitedTimeText->SetText(data::MultilingualExtension::ToMultilingual("Level") + std::to_string(level_));
  if (UnlimitedTimeButton) UnlimitedTimeButton->OnClick.Add(this, &UnlimitedTimeDialog::OnAdClick);
  if (CloseButton) CloseButton->OnClick.Add(this, &UnlimitedTimeDialog::OnCloseClick);
  Analysis().SendUnlimitedDialogPv(From(), _progress, level_, _inGame ? _beyond : 0);
}

void UnlimitedTimeDialog::OnAdClick() {
  // done_ is only tested here, not set: if the advertisement gives no reward, the player can still
  // try again or close the offer.
  if (done_) return;
  if (toRewardAction) toRewardAction();
  mediation::AdHelper::UploadRewardClid("rid_" + std::to_string(level_));
  // The advertisement may finish after the dialog is gone, so the callback holds a reference and
  // tests it.
  engine::Ref<UnlimitedTimeDialog> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (self) self->OnUnlimitedClick();
      },
      _inGame ? "game_timeremove" : "home_timeremove");
  Analysis().SendUnlimitedClick(From(), _progress, level_, _inGame ? _beyond : 0);
}

void UnlimitedTimeDialog::OnCloseClick() {
  // Closing and being rewarded share done_, so whichever comes first wins and the other does
  // nothing.
  if (std::exchange(done_, true)) return;
  if (auto* audio = motion::Audio()) audio->PlayDialogClick();
  shell::UIManager::Instance().Pop();
  // Runs after the pop. For an offer opened by UnlimitedButton this is what lets the countdown go
  // on.
  if (cancelAction) cancelAction();
  Analysis().SendUnlimitedDialogClose(From(), level_);
}

void UnlimitedTimeDialog::OnUnlimitedClick() {
  // Guards against a second reward callback, and against a reward that arrives after the dialog
  // was closed.
  if (std::exchange(done_, true)) return;
  if (_inGame) {
    GameToUnlimited();
  } else {
    HomeToUnlimited();
  }
  Analysis().SendGetUnlimited(From(), level_);
}

void UnlimitedTimeDialog::GameToUnlimited() {
  Log::RemoveTimeLog("触发倒计时移除标记，并继续游戏");
  if (auto* game = play::GameController::Instance()) game->OnUnlimitedResumeClick();
}

void UnlimitedTimeDialog::HomeToUnlimited() {
  // The mark is set before the start click, so the level which that click starts already finds it.
  board::RemoveTimeHandler::ShouldRemoveTime() = true;
  Log::RemoveTimeLog("触发移除倒计时标记，并从主页进入游戏");
  if (auto* home = shell::HomeController::Instance()) home->OnHomeMenuStartClick();
}

// --- UnlimitedGameTime -----------------------------------------------------------------------------------------

void UnlimitedGameTime::OnEnable() {
  if (!_animator) _animator = GetNode().Get<engine::Animator>();
  // Shown again, it plays its entrance again: its minute, then the completion of this showing.
  if (_animator && _animator->HasState("Show")) _animator->Play("Show");
}

void UnlimitedGameTime::Init(int32_t seconds, std::function<void()> onComplete) {
  _time = seconds;
  _onComplete = std::move(onComplete);
  UpdateTime();
}

void UnlimitedGameTime::UpdateTime() {
  // 125 seconds show as "2:05". There is no hours part, so 3600 shows as "60:00".
  if (Text) Text->SetText(fmt::format("{}:{:02}", _time / 60, _time % 60));
}

void UnlimitedGameTime::DoTimeIncrease() {
  // The lambda captures nothing and takes the clock as a parameter: the coroutine keeps its
  // parameters across frames, while the closure itself is gone after this statement.
  Start([](UnlimitedGameTime& self) -> engine::Task<> {
    // One step a frame, whatever the frame rate: a clock at 1:00 reads 2:00 after 60 frames.
    for (int i = 0; i < 60; ++i) {
      ++self._time;
      self.UpdateTime();
      co_await engine::NextFrame();
    }
  }(*this));
}

void UnlimitedGameTime::DoComplete() {
  if (_onComplete) _onComplete();
}

}  // namespace dialogs
