// The home scene's developer panels: HomeDebugView moves the daily puzzle's date (a day or a month either way) and
// forces its progress; DebugMap, on the chapter map, passes map levels by itself and keeps a theme choice from
// starting a level (IgnoreToGame, read by the theme list). Both exist only in debug mode.
#pragma once

#include <cstdint>

#include "debug/debug_button.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace shell {
class HomeController;
}

namespace debug {

class HomeDebugView : public DebugPanelBase {
 public:
  engine::Ref<engine::Node> panelTransform;  // the column of date buttons
  engine::Ref<engine::Button> nextDay, lastDay, nextMonth, lastMonth, addProgress;

 protected:
  void Awake() override;
  engine::Node* Column() const override { return panelTransform.Get(); }
};

class DebugMap : public engine::Component {
 public:
  // Lasts for the run; while set, choosing a theme starts no level.
  static bool& IgnoreToGame();

  // Stops automatic passing when it runs, else starts it.
  void AutoUnlock();
  bool IsAutoPlaying() const { return isAutoPlaying; }
  // Also sets the auto button's label: "Stop" when on, "Auto" when off.
  void SetIsAutoPlaying(bool on);
  void ToggleIgnore();

  engine::Ref<shell::HomeController> homeController;
  engine::Ref<DebugButton> autoButton, ignoreButton;

 protected:
  void Awake() override;
  void OnDisable() override { SetIsAutoPlaying(false); }

 private:
  // One map step every 0.3 s while a game is playing.
  engine::Task<> AutoPass(uint32_t run);
  bool isAutoPlaying = false;
  uint32_t run_ = 0;
};

}  // namespace debug
