// The time-limit removal: the entry button (on the game screen and at home), the offer dialog, and the count-up
// clock shown once a level plays untimed.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/component.h"
#include "shell/base_panel.h"

namespace dialogs {

class UnlimitedButton : public engine::Component {
 public:
  // The game screen's handler of the countdown-removal check; (0, 0) at home.
  void ShowEntry(int32_t progress, int32_t beyond);
  // Outside a game at once; in a game at once when `immediately`, else by its quit animation.
  void HideEntry(bool immediately);
  void ShowView();
  void ToUnlimitedView();

  bool inGame = false;
  float duration = 12;  // seconds the entry stays offered in a game
};

// PanelType::UnlimitedTime.
class UnlimitedTimeDialog : public shell::BasePanel {
 public:
  void Init(bool inGame, int32_t progress, int32_t beyond, std::function<void()> cancel,
            std::function<void()> toReward);
  void OnUnlimitedClick();
  void GameToUnlimited();
  // Sets the pending countdown removal so that the next level in game mode "main" plays untimed.
  void HomeToUnlimited();
};

class UnlimitedGameTime : public engine::Component {
 public:
  // The clock's time, shown as "{0}:{1:00}" (minutes, seconds).
  void Init(int32_t seconds, std::function<void()> onComplete);
  void UpdateTime();
};

}  // namespace dialogs
