// The framework's own panel base (the privacy agreement panel and the purchasing sample screen derive from it): a
// canvas-group panel with four states and the allowed changes between them.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
}

namespace services::framework {

enum class PanelState : int32_t { None = 0, Enter = 1, Exit = 2, Pause = 4, Resume = 8 };

class BasePanel : public engine::Component {
 public:
  // Each answers false, changing nothing, when the current state does not allow the change.
  bool Enter();   // from None or Exit; moves to the front
  bool Exit();    // from None, Enter or Resume
  bool Pause();   // from None, Enter or Resume
  bool Resume();  // from None or Pause; moves to the front
  bool CanEnter() const;
  bool CanExit() const;
  bool CanPause() const;
  bool CanResume() const;
  PanelState CurrentPanelState() const;

  engine::Ref<engine::CanvasGroup> PanelGroup;
  engine::Event<> OnEnterEvent;
  engine::Event<> OnExitEvent;
  engine::Event<> OnPauseEvent;
  engine::Event<> OnResumeEvent;

 protected:
  // The defaults: shown and blocking input; hidden and letting input through; not blocking; blocking again.
  virtual void OnEnter();
  virtual void OnExit();
  virtual void OnPause();
  virtual void OnResume();
};

}  // namespace services::framework
