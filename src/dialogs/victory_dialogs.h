// The victory dialogs: the plain victory dialog and its star marks, the milestone victory dialog that the level
// controller pushes, and the level-complete dialogs (box and picture-set progress) that come first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "shell/base_panel.h"

namespace dialogs {

class VictoryDialog : public shell::BasePanel {
 public:
  // The three star marks of the progress bar.
  static constexpr std::array<float, 3> StarTarget{0.512f, 0.715f, 0.875f};
  static constexpr std::array<float, 3> ShowStarDelay{0.3f, 0.65f, 0.95f};

  void Init(float progress, int32_t goldAmount, int32_t level);
  void OnNextClick();
  virtual void OnAdNextClick();
};

// PanelType::VictoryDialog_MileStone_UI_Opt and _B.
class VictoryDialogMileStoneUI : public shell::BasePanel {
 public:
  static constexpr std::array<float, 3> ShowStarDelay{0.2f, 0.45f, 0.65f};

  // The board's progress, the level's coins and the level number; called from the level controller's begin
  // callback.
  void Init(float progress, int32_t goldAmount, int32_t level);
  void OnNextClick();
  virtual void OnAdNextClick();
};

// PanelType::LevelComplete; LevelCompleteDialogB is PanelType::LevelComplete_B.
class LevelCompleteDialog : public shell::BasePanel {
 public:
  static constexpr int32_t BoxCount = 7;  // levels per box

  // The completion; `onComplete` runs when the player goes on.
  void Init(float progress, std::function<void()> onComplete);
  // The level chest: pushes Chest or ChestB with the pools of the economy group.
  void ShowBox();
};

class LevelCompleteDialogB : public shell::BasePanel {
 public:
  static constexpr int32_t BoxCount = 7;

  void Init(float progress, std::function<void()> onComplete);
  void ShowBox();
};

}  // namespace dialogs
