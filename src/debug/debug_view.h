// DebugView: the play scene's developer panel (the template "Debug/DebugView", made by the level controller in debug
// mode). A column of buttons for level jumps, an instant win, tools, stars, automatic play at one or eight times
// speed, the experiment panel, the log mode and the time-limit dump, and a form that overrides the next level's
// size, time, rockets, bombs, move way and picture set once (DebugController::DebugLevel).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debug/debug_button.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {
class Dropdown;
class TextField;
}  // namespace engine
namespace progression {
class NormalStarSaveSystem;
}

namespace debug {

class DebugView : public DebugPanelBase {
 public:
  // 8 while accelerated, else 1: the game's time scale during automatic play.
  float TimeScale() const { return _isAccelerating ? 8.f : 1.f; }
  bool IsAutoPlaying() const { return _isAutoPlaying; }
  // Also sets the auto button's text: "Stop" when on, "Auto" when off.
  void SetIsAutoPlaying(bool on);
  bool IsAccelerating() const { return _isAccelerating; }

  // A copy of the button template under the column, with its text and action.
  DebugButton* AddNormalButton(const std::string& text, std::function<void()> action);
  void GetInput(const std::string& description, std::function<void(const std::string&)> action);

  // The buttons' actions.
  void OnAddProps();
  void OnLast();
  void OnNext();
  void OnAuto();
  void OnAcceleration();
  void OnGoto();
  void OnAddStar();
  void OnExpPanel();
  void OnLogMode();
  void OnTimeLimit();
  void ToGoto(const std::string& text);
  void AddStars(const std::string& text);
  // The level form: shows or hides it; the decision stores the override and restarts the level.
  void ToggleLevelForm();
  void OnDebugLevelDecision();

  // Set by the template.
  engine::Ref<engine::Node> buttonsParent;
  std::string buttonTemplate = "Debug/DebugButton";
  engine::Ref<DebugInputPanel> debugInputPanel;
  engine::Ref<engine::Button> debugLevelButton;
  engine::Ref<engine::Node> debugLevelPanel;
  std::array<engine::Ref<engine::TextField>, 5> debugLevelInput;  // columns, rows, time, rockets, bombs
  engine::Ref<engine::Dropdown> debugLevelMoveWay;                // indexes the known move ways
  engine::Ref<engine::Dropdown> debugLevelStyle;                  // the index is the picture set
  engine::Ref<engine::Button> debugLevelDecisionButton;

  // Made when the panel is created.
  engine::Ref<DebugButton> lastButton, victoryButton, gotoButton, addStarButton, autoPlay, accelerationButton,
      addPropsButton, expButton, logModeButton, GameTunerTimeButton;

 protected:
  void Awake() override;
  void OnDisable() override;
  engine::Node* Column() const override { return buttonsParent.Get(); }

 private:
  // Automatic play: one hinted pair a second of game time.
  engine::Task<> MatchHintPair(uint32_t run);
  // Ends automatic play's hold on the time scale: back to 1 unless the game is paused (time scale 0).
  static void ReleaseTimeScale();
  // What winning each level from `from` up to (not including) `to` would leave in the world-trip record.
  static void CatchUpWorldTrip(int32_t from, int32_t to);

  progression::NormalStarSaveSystem* _starSaveSystem = nullptr;
  bool _isAutoPlaying = false;
  bool _isAccelerating = false;
  uint32_t autoRun_ = 0;  // a new start ends the routine of an older one
};

}  // namespace debug
