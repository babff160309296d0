// The panel protocol of base_panel.h: enter and exit through the animator's triggers, callbacks kept until the
// animation's end events, interactivity through the canvas group; and the small template parts beside it.
#include "shell/base_panel.h"

#include "base/addressed_resource.h"
#include "base/logging/log_utils.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "shell/breadcrumb.h"

namespace shell {

// --- BasePanel -----------------------------------------------------------------------------------------------------

void BasePanel::Awake() {
  if (!animator) animator = GetNode().Get<engine::Animator>();
  if (!canvasGroup) canvasGroup = GetNode().Get<engine::CanvasGroup>();
  if (canvasGroup) canvasGroup->alpha = 0;
}

void BasePanel::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  if (animator) {
    animator->ResetTrigger(ExitTrigger());
    animator->SetTrigger(EnterTrigger());
  }
}

void BasePanel::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnExitBegin();
  Breadcrumb("BasePanel_Enter_AnimatorStart");
  if (animator) animator->ResetTrigger(EnterTrigger());
  Breadcrumb("BasePanel_Enter_AnimatorEnd");
  Breadcrumb("BasePanel_Exit_AnimatorStart");
  if (animator) animator->SetTrigger(ExitTrigger());
  Breadcrumb("BasePanel_Exit_AnimatorEnd");
}

void BasePanel::Pause() {
  paused_ = true;
  SetInteractable(false);
  ShowUncovered();
  OnPause();
}

void BasePanel::Resume() {
  paused_ = false;
  SetInteractable(true);
  ShowUncovered();
  OnResume();
}

// A panel under another one is out of sight until the top one has gone: the backdrop alone lies between the game
// and the top panel, and no ribbon end, card edge or trophy of the panel below shows around a smaller one. A page
// is the screen the dialog belongs to and stays. One that is leaving keeps the look its exit gives it.
void BasePanel::ShowUncovered() {
  if (canvasGroup && !exiting_) canvasGroup->alpha = paused_ && !page ? 0.f : 1.f;
}

void BasePanel::SetInteractable(bool interactable) {
  if (!canvasGroup) return;
  canvasGroup->interactable = interactable;
  canvasGroup->blocksRaycasts = interactable;
}

void BasePanel::OnEnterBegin() {
  paused_ = exiting_ = false;
  PanelLog(" on enter begin");
  // A copy: the callback may push or pop, and so store new callbacks in this very panel.
  if (auto begin = BeginAction) begin(*this);
}

void BasePanel::OnExitBegin() {
  exiting_ = true;
  SetInteractable(false);
  PanelLog(" on exit begin");
  if (auto begin = BeginAction) begin(*this);
}

void BasePanel::OnEnterEnd() {
  // An entrance that ends after the exit began (closed while it came in) changes nothing: the exit's end reports.
  if (exiting_) return;
  SetInteractable(!paused_);
  if (paused_) ShowUncovered();  // covered while it came in: its entrance ended visible
  PanelLog(" on enter end");
  if (auto end = EndAction) end(*this);
}

void BasePanel::OnExitEnd() {
  if (auto end = EndAction) end(*this);
  PanelLog(" on exit end");
  if (auto next = NextAction) next();
}

void BasePanel::OnPause() {}
void BasePanel::OnResume() {}

void BasePanel::LogEnterStart() { PanelBreadcrumb(" enter anim start"); }
void BasePanel::LogEnterFinish() { PanelBreadcrumb(" enter anim end"); }
void BasePanel::LogExitStart() { PanelBreadcrumb(" exit anim start"); }
void BasePanel::LogExitFinish() { PanelBreadcrumb(" exit anim end"); }

void BasePanel::PanelLog(std::string_view what) const {
  base::logging::LogUtils::PanelLog(GetNode().Name() + std::string(what));
}

void BasePanel::PanelBreadcrumb(std::string_view what) const {
  shell::Breadcrumb("[panel]:" + GetNode().Name() + std::string(what));
}

// --- BaseView ------------------------------------------------------------------------------------------------------

void BaseView::Awake() {
  if (!animator) animator = GetNode().Get<engine::Animator>();
  if (defaultView && animator) animator->SetTrigger("Default");
}

void BaseView::CustomEnterEffect() {}

void BaseView::CustomExitEffect(std::function<void()> action) {
  if (action) action();
}

void BaseView::OnEnter() {}
void BaseView::OnExit() {}

void BaseView::LeftSlide() {
  IsMoving = true;
  if (animator) animator->SetTrigger("Left");
}

void BaseView::RightSlide() {
  IsMoving = true;
  if (animator) animator->SetTrigger("Right");
}

void BaseView::OnMoveEnd() { IsMoving = false; }

// --- AutoRelease ---------------------------------------------------------------------------------------------------

engine::Task<> ReleaseAfter(AutoRelease& self, float seconds) {
  co_await engine::RealSeconds(seconds);
  self.Release();
}

void AutoRelease::OnStart() { Start(ReleaseAfter(*this, Lifetime)); }

void AutoRelease::Release() { base::ComponentExtension::Release(GetNode()); }

// --- PanelStateMachineBehavior -------------------------------------------------------------------------------------

void PanelStateMachineBehavior::Awake() {
  if (!animator) animator = GetNode().Get<engine::Animator>();
  if (!animator) return;
  animator->OnStateEnter.Add(this, [this](const std::string& state) {
    if (const Watched* w = Find(state)) Breadcrumb("enter_ani_" + w->clip);
  });
  animator->OnStateExit.Add(this, [this](const std::string& state) {
    if (const Watched* w = Find(state)) Breadcrumb("exit_ani_" + w->clip);
  });
}

const PanelStateMachineBehavior::Watched* PanelStateMachineBehavior::Find(const std::string& state) const {
  for (const auto& w : states)
    if (w.state == state) return &w;
  return nullptr;
}

}  // namespace shell
