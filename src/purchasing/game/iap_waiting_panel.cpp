// The purchase waiting dialog: its shared state, the look of each state, the spinning, the 1.5 s results, the
// network check and the close countdown.
#include "purchasing/iap_waiting_panel.h"

#include "data/game_instance.h"
#include "data/localisation.h"
#include "device/network.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"

namespace purchasing {

namespace {
// Drives the dialog from one shared observable state, which the restore in iap_util.cpp sets.
// OnStart subscribes to it, and each value goes through ChangeUIState, which picks the picture,
// text, buttons and spinning. A result state also goes through EndWaitingLook, which schedules a
// single delayed ClickClose to pop the panel. Beside this, Update counts down to offering the
// close button, so the player is not held by a store that doesn't answer.
std::string_view StateName(IAPUIStateEnum state) {
  switch (state) {
    case IAPUIStateEnum::Waiting: return "Waiting";
    case IAPUIStateEnum::Success: return "Success";
    case IAPUIStateEnum::Fail: return "Fail";
    case IAPUIStateEnum::NetWorkError: return "NetWorkError";
    case IAPUIStateEnum::Start: return "Start";
  }
  return "?";
}
bool IsResult(IAPUIStateEnum state) {
  return state == IAPUIStateEnum::Success || state == IAPUIStateEnum::Fail || state == IAPUIStateEnum::NetWorkError;
}
}  // namespace

// The state belongs to no panel: it can be set before a dialog subscribes, and it keeps its last
// value after one closes. A new restore therefore begins by setting Waiting.
engine::Observable<int32_t>& IAPWaitingStateWrapper::IAPState() {
  static engine::RunLocal<engine::Observable<int32_t>> state;
  return *state;
}

// Call it before the first state is shown: the kind picks the result texts and decides whether
// NetWorkError changes the look at all.
void IAPWaitingPanel::InitPanel(IAPPanelType kind) { PanelType = kind; }

void IAPWaitingPanel::Awake() {
  shell::BasePanel::Awake();
  if (closeBtn) closeBtn->OnClick.Add(this, &IAPWaitingPanel::ClickClose);
  if (refreshBtn) refreshBtn->OnClick.Add(this, &IAPWaitingPanel::ClickRefresh);
}

// There is no entry animation: begin, log and end run within this one call, and Exit works the
// same way.
void IAPWaitingPanel::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  LogEnterFinish();
  OnEnterEnd();
}

void IAPWaitingPanel::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnExitBegin();
  LogExitFinish();
  OnExitEnd();
}

void IAPWaitingPanel::OnStart() {
  IAPWaitingStateWrapper::IAPState().Subscribe(engine::Owner(this), [this](const int32_t& value) {
    currentState_ = IAPUIStateEnum(value);
    ChangeUIState();
    engine::LogInfo("IAP", "IAP Panel CurrentState = {}", StateName(currentState_));
  });
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    // The fade runs from 1 to 1 and changes nothing visible; it serves as a timer that checks the
    // network once after ResultSeconds. Without a canvas group that check does not run.
    engine::tween::To(
        engine::Owner(this), [group] { return group ? group->alpha : 1.f; },
        [group](const float& a) {
          if (group) group->alpha = a;
        },
        1.f, ResultSeconds)
        .OnComplete(engine::Owner(this), [this] {
          // Only a dialog still waiting learns of a missing network: a result already shown stands.
          if (!device::IsReachable() && !IsResult(currentState_))
            IAPWaitingStateWrapper::IAPState().Set(int32_t(IAPUIStateEnum::NetWorkError));
        });
  }
}

// Changes this panel only; the shared state keeps its value and other subscribers hear nothing.
void IAPWaitingPanel::SetCurrentState(IAPUIStateEnum state) {
  currentState_ = state;
  ChangeUIState();
}

void IAPWaitingPanel::ShowButton(engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->GetNode().SetActive(shown);
}

void IAPWaitingPanel::SetText(std::string_view text) {
  // The state texts are the table's English keys: shown in the player's language.
  if (stateText) stateText->SetText(data::MultilingualExtension::ToMultilingual(text));
}

void IAPWaitingPanel::AsyncLoadStateSprite(std::string_view address) {
  if (!stateImg) return;
  stateImg->GetNode().SetActive(true);
  stateImg->SetSprite(std::string(address));
  // Comes after SetSprite, since the size is taken from the sprite just set.
  stateImg->SetNativeSize();
}

void IAPWaitingPanel::StartSpinning() {
  if (!stateImg) return;
  // Start followed by Waiting comes here twice; killing the earlier turn by its id keeps two
  // rotations from running on one picture.
  engine::tween::KillById(StateImgTweenId);
  engine::Ref<engine::Node> picture(&stateImg->GetNode());
  // One full turn a second without end, in unscaled time, so it goes on turning while the game's
  // time is slowed or stopped.
  engine::tween::Rotate(picture, -360, 1, engine::tween::RotateMode::Full)
      .Ease(engine::Ease::Linear)
      .Loops(-1)
      .Unscaled()
      .Id(std::string(StateImgTweenId))
      .OnKill(picture, [picture] {
        // A kill can come in mid-turn; the reset keeps the result picture from standing tilted.
        // The node may be gone by then, hence the check.
        if (picture) picture->rotation = 0;
        engine::LogInfo("IAP", "stateImg OnKill");
      });
}

// Stops the spinning and hides both buttons on every call, but schedules the close only on the
// first. If Fail arrives at 0 s and Success at 1 s, the picture and text change, yet the dialog
// still closes at 1.5 s. Without a picture no automatic close is scheduled.
void IAPWaitingPanel::EndWaitingLook() {
  engine::tween::KillById(StateImgTweenId);
  ShowButton(refreshBtn, false);
  ShowButton(closeBtn, false);
  if (!stateImg || closing_) return;
  // One close for however many results: the first result schedules it.
  closing_ = true;
  engine::Ref<engine::Image> picture = stateImg;
  // Used as a delay: a picture already at full alpha stays as it is until ClickClose runs.
  engine::tween::To(
      engine::Owner(this), [picture] { return picture ? picture->color.a : 1.f; },
      [picture](const float& a) {
        if (picture) picture->color.a = a;
      },
      1.f, ResultSeconds)
      .OnComplete(engine::Owner(this), [this] { ClickClose(); });
}

void IAPWaitingPanel::ChangeUIState() {
  const bool restore = PanelType == IAPPanelType::Restore;
  switch (currentState_) {
    case IAPUIStateEnum::Success:
      EndWaitingLook();
      AsyncLoadStateSprite(RestoreSuccessSpritePath);
      SetText(restore ? RestoreSuccessText : IAPSuccessText);
      return;
    case IAPUIStateEnum::Start:
      AsyncLoadStateSprite(WaitingSpritePath);
      ShowButton(refreshBtn, false);
      ShowButton(closeBtn, false);
      SetText(WaitingTextForStart);
      StartSpinning();
      // Arms the timeout event that Update sends when the countdown next ends; Waiting does not
      // arm it.
      countDownCount_ = 1;
      return;
    case IAPUIStateEnum::NetWorkError:
      // A purchase dialog ignores a missing network and keeps its present look; only a restore
      // reports it and closes.
      if (!restore) return;
      EndWaitingLook();
      AsyncLoadStateSprite(NetWorkErrorSpritePath);
      SetText(NetWorkErrorText);
      return;
    case IAPUIStateEnum::Fail:
      AsyncLoadStateSprite(RestoreFailSpritePath);
      SetText(restore ? RestoreFailText : IAPFailText);
      EndWaitingLook();
      return;
    case IAPUIStateEnum::Waiting:
    // A number outside the enum is shown as waiting too. The countdown is not restarted here, so
    // the hidden close button returns when the current one ends.
    default:
      AsyncLoadStateSprite(WaitingSpritePath);
      ShowButton(closeBtn, false);
      SetText(WaitingTextForStart);
      StartSpinning();
      return;
  }
}

void IAPWaitingPanel::Update() {
  closeCountDownSec_ -= engine::Application::Current().Time().deltaTime;
  if (closeCountDownSec_ > 0) return;
  // Sent once for each arming: the count drops to 0, and later countdowns only show the button
  // again.
  if (countDownCount_ == 1) {
    services::AnalysisUtil::Instance().SendEvent("restore_purchase_timeout");
    countDownCount_ = 0;
  }
  closeCountDownSec_ = CloseCountDownSec;
  ShowButton(closeBtn, true);
}

void IAPWaitingPanel::ClickClose() {
  // Both the close button and the result timer lead here; the flag lets only the first of them pop
  // a panel.
  if (closed_) return;
  closed_ = true;
  if (data::GameInstance::Exists())
    if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlayDialogPop();
  // The callback holds the picture's reference instead of `this`, so it does not depend on the
  // panel still being there when the pop calls it.
  engine::Ref<engine::Image> picture = stateImg;
  shell::UIManager::Instance().Pop({}, [picture](shell::BasePanel&) {
    engine::tween::KillById(StateImgTweenId);
    if (picture) picture->SetSprite({});
  });
}

void IAPWaitingPanel::ClickRefresh() {}

// Steps the shared state through Waiting, Success, Fail, NetWorkError, Start and back to Waiting,
// so the change reaches the panel through its subscription like a real one. Any other value is
// left unchanged.
void IAPWaitingPanel::ClickTestButton() {
  auto& state = IAPWaitingStateWrapper::IAPState();
  switch (IAPUIStateEnum(state.Value())) {
    case IAPUIStateEnum::Waiting: state.Set(int32_t(IAPUIStateEnum::Success)); return;
    case IAPUIStateEnum::Success: state.Set(int32_t(IAPUIStateEnum::Fail)); return;
    case IAPUIStateEnum::Fail: state.Set(int32_t(IAPUIStateEnum::NetWorkError)); return;
    case IAPUIStateEnum::NetWorkError: state.Set(int32_t(IAPUIStateEnum::Start)); return;
    case IAPUIStateEnum::Start: state.Set(int32_t(IAPUIStateEnum::Waiting)); return;
  }
}

}  // namespace purchasing
