// BasePanel: the base of every dialog on the panel stack (ui_manager.h). The stack calls Enter and Exit with its
// begin and end callbacks; the panel's animation (or its own tween) ends them through OnEnterEnd and OnExitEnd.
// BaseView is the base of the home screen's swiping views.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace shell {

class BasePanel : public engine::Component {
 public:
  using Callback = std::function<void(BasePanel&)>;

  // Moves to the front of its siblings, stores the callbacks, OnEnterBegin, then the animator trigger "Enter".
  virtual void Enter(Callback begin, Callback end);
  // Stores the callbacks, OnExitBegin, then the trigger "Exit".
  virtual void Exit(Callback begin, Callback end);
  // Not interactive, then OnPause; Resume: interactive, then OnResume.
  void Pause();
  void Resume();
  void SetInteractable(bool interactable);

  // Panel log and the begin callback with the panel.
  virtual void OnEnterBegin();
  // Not interactive, panel log, begin callback.
  virtual void OnExitBegin();
  // Interactive, panel log, end callback.
  virtual void OnEnterEnd();
  // End callback, panel log, then NextAction.
  virtual void OnExitEnd();

  // Crash-report breadcrumbs "[panel]:" + name + " enter anim start" and the like.
  void LogEnterStart();
  void LogEnterFinish();
  void LogExitStart();
  void LogExitFinish();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  Callback BeginAction;
  Callback EndAction;
  std::function<void()> NextAction;  // runs after the exit has ended
  float enterSpeed = 0.4f;           // seconds
  float exitSpeed = 0.35f;

 protected:
  // Makes the canvas group fully transparent: a panel is invisible until it enters.
  void Awake() override;
  virtual void OnPause();
  virtual void OnResume();
};

class BaseView : public engine::Component {
 public:
  virtual void CustomEnterEffect();
  // The base runs `action` at once when given.
  virtual void CustomExitEffect(std::function<void()> action);
  virtual void OnEnter();
  virtual void OnExit();
  void LeftSlide();
  void RightSlide();
  void OnMoveEnd();

  int32_t ViewIndex() const { return viewIndex; }

  engine::Ref<engine::Animator> animator;
  int32_t viewIndex = 0;  // place in the swipe order
  bool defaultView = false;
  bool IsMoving = false;
};

}  // namespace shell
