// The base of the framework's own screens (the consent strip, the debug store panel): shown and hidden through
// its node's canvas group, guarding its changes with four states. It stands apart from the game's panel stack.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
}

namespace services {

enum class PanelState : uint8_t { None = 0, Enter = 1, Exit = 2, Pause = 4, Resume = 8 };

class BasePanel : public engine::Component {
 public:
  // Each answers whether the change was made; a refused one changes nothing. Enter and Resume bring the panel in
  // front of its siblings. A handler that throws leaves the state as it was and raises nothing.
  bool Enter();
  bool Exit();
  bool Pause();
  bool Resume();
  bool CanEnter() const;
  bool CanExit() const;
  bool CanPause() const;
  bool CanResume() const;
  PanelState CurrentPanelState() const { return state_; }

  engine::Event<> OnEnterEvent;
  engine::Event<> OnExitEvent;
  engine::Event<> OnPauseEvent;
  engine::Event<> OnResumeEvent;

 protected:
  // The node's canvas group, added when the template has none; hidden from the start.
  void Awake() override;
  virtual void OnEnter();
  virtual void OnExit();
  virtual void OnPause();
  virtual void OnResume();
  engine::CanvasGroup& Group();

 private:
  bool StateWrapper(void (BasePanel::*handler)(), bool allowed, PanelState target, engine::Event<>& event);
  PanelState state_ = PanelState::None;
  engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace services
