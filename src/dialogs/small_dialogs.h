// The smaller dialogs that other folders open or reach: the tool offer by advertisement or coins, the loading
// scene's consent menu, the advertisement wait window and the theme dialog.
#pragma once

#include <cstdint>
#include <functional>

#include "board/tiles_component.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"
#include "shell/theme_component.h"

namespace data {
enum class RewardType : int32_t;
}

namespace dialogs {

// PanelType::AdReward and AdRewardB.
class AdRewardDialog : public shell::BasePanel {
 public:
  // "x" + amount, the coin price of amount tools, the tool's picture and description, the watch button's state.
  void Init(data::RewardType type, int32_t amount);
};

// The loading scene's consent menu.
class MenuDialog : public engine::Component {
 public:
  // Unless shown or showing: in front, active, and after 1 s the trigger "Enter"; callback when shown.
  void Show(std::function<void()> callback);
  // Unless hiding: the trigger "Exit"; callback when hidden.
  void Hidden(std::function<void()> callback);
  bool IsShowed() const;
};

// The advertisement wait window of the current scene (may be absent).
class AdLoadDialog : public engine::Component {
 public:
  static AdLoadDialog* GetDlg();
  // Active, in front, loading.
  void ShowWindow();
  void ShowLoad();
  // Loading stops; the failure text and its OK button show.
  void ShowFaild();
  void CloseDlg();
  void OnOkClick();
  void KillAnimation();
};

// PanelType::Theme: the theme and picture-set lists behind a title toggle.
class ThemePanel : public shell::BasePanel {
 public:
  shell::ThemeComponent ThemeComponent;
  board::TilesComponent TilesComponent;
};

}  // namespace dialogs
