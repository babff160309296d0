// The advertisement wait window, the older advertisement panels and the consent menu (small_dialogs.h).
#include "dialogs/small_dialogs.h"

#include "base/handler.h"
#include "dialogs/motion.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"

namespace dialogs {

namespace tween = engine::tween;

namespace {
// The one slot behind GetDlg: Awake fills it, and GetDlg reads it through Alive.
engine::Ref<AdLoadDialog>& Window() {
  static engine::RunLocal<engine::Ref<AdLoadDialog>> window;
  return *window;
}
}  // namespace

// --- AdLoadDialog --------------------------------------------------------------------------------------------

AdLoadDialog* AdLoadDialog::GetDlg() { return Window().Alive(); }

engine::Event<>& AdLoadDialog::OnFailureDismissed() {
  static engine::RunLocal<engine::Event<>> event;
  return *event;
}

void AdLoadDialog::Awake() {
  // Registers the window and then hides it, so that GetDlg can find it while it is inactive. A
  // window that awakes later takes the slot over.
  Window() = engine::Ref<AdLoadDialog>(this);
  GetNode().SetActive(false);
}

void AdLoadDialog::ShowWindow() {
  GetNode().SetActive(true);
  // The last sibling is drawn over the others, which puts the window in front.
  GetNode().SetAsLastSibling();
  ShowLoad();
}

void AdLoadDialog::ShowLoad() {
  failing_ = false;
  // The spin loops without end, so the old one is ended first; otherwise a repeated call would
  // leave two tweens turning the same icon.
  KillAnimation();
  if (LoadIcon) {
    LoadIcon->SetActive(true);
    LoadIcon->rotation = 0;
    // 1800 degrees are five whole turns, so each loop ends at the angle where the next begins and
    // no jump shows. Unscaled time keeps the icon turning while game time stands still.
    motion::Spin(*LoadIcon, -1800, 5).Ease(engine::Ease::Linear).Loops(-1).Unscaled();
  }
  motion::SetActive(mContent, false);
  motion::SetActive(mOkButton, false);
}

void AdLoadDialog::ShowFaild() {
  KillAnimation();
  // ShowingFailure reads this flag, and by it the revive offers decide whether to wait for the
  // dismissal.
  failing_ = true;
  motion::SetActive(LoadIcon, false);
  motion::SetActive(mContent, true);
  motion::SetActive(mOkButton, true);
}

void AdLoadDialog::CloseDlg() {
  KillAnimation();
  failing_ = false;
  GetNode().SetActive(false);
}

void AdLoadDialog::OnOkClick() {
  GetNode().SetActive(false);
  // The window is hidden and the flag cleared before the event is raised, so a handler already
  // finds no failure showing and may open the window again.
  const bool wasFailing = std::exchange(failing_, false);
  if (auto* audio = motion::Audio()) audio->PlayDialogPop();
  if (wasFailing) OnFailureDismissed().Raise();
}

bool AdLoadDialog::Showing() const { return GetNode().ActiveSelf(); }

void AdLoadDialog::KillAnimation() {
  if (LoadIcon) tween::Kill(engine::Owner(LoadIcon));
}

// The endless spin would not finish by itself, so it ends with the window.
void AdLoadDialog::OnDestroy() { KillAnimation(); }

// --- AdFailedDialog, ReEnterAdLoadDialog -----------------------------------------------------------------------

void AdFailedDialog::OnOkClick() {
  shell::UIManager::Instance().Pop();
  if (auto* audio = motion::Audio()) audio->PlayDialogPop();
}

void ReEnterAdLoadDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
}

void ReEnterAdLoadDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  GetNode().SetActive(false);
}

// --- MenuDialog ----------------------------------------------------------------------------------------------

void MenuDialog::OnStart() {
  group_ = GetNode().Get<engine::CanvasGroup>();
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  if (m_pasueContent) m_pasueContent->position = {0, 0};
  // Starts fully transparent, so that the menu doesn't show before its enter animation.
  if (group_) group_->alpha = 0;
}

void MenuDialog::Show(std::function<void()> callback) {
  // m_isShowed is not reset, so after the first Show later calls return here and their callbacks
  // are dropped.
  if (m_showing || m_isShowed) return;
  GetNode().SetAsLastSibling();
  GetNode().SetActive(true);
  m_showCallback = std::move(callback);
  base::Handler::Delay(this, 1, [self = engine::Ref<MenuDialog>(this)] {
    // The menu may be destroyed during the delay, hence the tested reference.
    if (self && self->Animator) self->Animator->SetTrigger("Enter");
  });
  m_showing = true;
  m_hidding = false;
  // Set at once, so IsShowed is already true during the delay and the enter animation.
  m_isShowed = true;
}

void MenuDialog::OnShowComplete() {
  m_showing = true;
  m_hidding = false;
  m_isShowed = true;
  // Runs a copy, so the callback may replace m_showCallback without destroying the function being
  // run.
  if (auto shown = m_showCallback) shown();
}

void MenuDialog::Hidden(std::function<void()> callback) {
  // m_hidding turns true only when the exit animation has ended. A second call before that
  // replaces the callback, and only the newest one runs.
  if (m_hidding) return;
  m_hiddenCallback = std::move(callback);
  if (Animator) Animator->SetTrigger("Exit");
}

void MenuDialog::OnHiddenComplete() {
  if (auto hidden = m_hiddenCallback) hidden();
  m_showing = false;
  m_hidding = true;
}

}  // namespace dialogs
