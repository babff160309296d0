// BasePanel: the base of every dialog on the panel stack (ui_manager.h). The stack calls Enter and Exit with its
// begin and end callbacks; the panel's animation (or its own tween) ends them through OnEnterEnd and OnExitEnd,
// which is also how the kit's dialog frame (kit/dialog.h) reports to its host. BaseView is the base of the home
// screen's swiping views; AutoRelease and PanelStateMachineBehavior are small parts of templates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "kit/dialog.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace shell {

class BasePanel : public engine::Component, public kit::DialogHost {
 public:
  using Callback = std::function<void(BasePanel&)>;

  // Moves to the front of its siblings, stores the callbacks, OnEnterBegin, then the animator trigger EnterTrigger
  // (after resetting ExitTrigger).
  virtual void Enter(Callback begin, Callback end);
  // Stores the callbacks, OnExitBegin, then the trigger ExitTrigger (after resetting EnterTrigger).
  virtual void Exit(Callback begin, Callback end);
  // Not interactive and out of sight (a page stays in sight), then OnPause; Resume: interactive and visible, then
  // OnResume.
  void Pause();
  void Resume();
  // The canvas group's interactable and blocks-input flags.
  void SetInteractable(bool interactable);

  // Panel log and the begin callback with the panel.
  virtual void OnEnterBegin();
  // Not interactive, panel log, begin callback.
  virtual void OnExitBegin();
  // Interactive (unless a panel was pushed over it meanwhile), panel log, end callback. Ignored once the exit has
  // begun: the callbacks are the exit's by then, and its own end reports.
  void OnEnterEnd() override;
  // End callback, panel log, then NextAction.
  void OnExitEnd() override;

  // Crash-report breadcrumbs "[panel]:" + name + " enter anim start" and the like, for animation events.
  void LogEnterStart();
  void LogEnterFinish();
  void LogExitStart();
  void LogExitFinish();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  Callback BeginAction;
  Callback EndAction;
  std::function<void()> NextAction;  // runs after the exit has ended
  // A page fills the screen with its own scenery (the daily puzzle, the milestone dialogs' ladder): the dialogs it
  // opens lie over it as over the home, and it stays in sight under them, or the home would show in its place.
  bool page = false;
  float enterSpeed = 0.4f;  // seconds, for subclasses that tween their own enter
  float exitSpeed = 0.35f;

 protected:
  // Fills the animator and canvas group from its own node when the template left them unset, and makes the canvas
  // group fully transparent: a panel is invisible until it enters.
  void Awake() override;
  // The animator's triggers of the entrance and the exit: "Enter" and "Exit" unless a panel's clips are named
  // otherwise.
  virtual std::string_view EnterTrigger() const { return "Enter"; }
  virtual std::string_view ExitTrigger() const { return "Exit"; }
  virtual void OnPause();
  virtual void OnResume();

 private:
  void ShowUncovered();
  void PanelLog(std::string_view what) const;
  void PanelBreadcrumb(std::string_view what) const;

  bool paused_ = false;   // between Pause and Resume: covered by another panel
  bool exiting_ = false;  // from OnExitBegin until the next entrance
};

class BaseView : public engine::Component {
 public:
  virtual void CustomEnterEffect();
  // The base runs `action` at once when given.
  virtual void CustomExitEffect(std::function<void()> action);
  virtual void OnEnter();
  virtual void OnExit();
  // Animator triggers "Left" and "Right"; IsMoving until the slide's end event calls OnMoveEnd.
  void LeftSlide();
  void RightSlide();
  void OnMoveEnd();

  int32_t ViewIndex() const { return viewIndex; }

  engine::Ref<engine::Animator> animator;
  int32_t viewIndex = 0;  // place in the swipe order
  bool defaultView = false;
  bool IsMoving = false;

 protected:
  // The trigger "Default" on the view shown first.
  void Awake() override;
};

// Removes its node Lifetime seconds (real time, so that a tip over a paused game still goes) after it starts: an
// addressed instance is released, any other node destroyed.
class AutoRelease : public engine::Component {
 public:
  float Lifetime = 3;
  void Release();

 protected:
  void OnStart() override;
};

// Leaves the breadcrumbs "enter_ani_" + clip and "exit_ani_" + clip as the panel's animator enters and leaves the
// states it watches.
class PanelStateMachineBehavior : public engine::Component {
 public:
  struct Watched {
    std::string state;
    std::string clip;  // the clip that state plays
  };
  engine::Ref<engine::Animator> animator;  // its own node's when unset
  std::vector<Watched> states;

 protected:
  void Awake() override;

 private:
  const Watched* Find(const std::string& state) const;
};

}  // namespace shell
