// The time-limit removal: the entry button (on the game screen and at home) with its countdown bar, the offer
// dialog, and the count-up clock that the top bar shows once a level plays untimed.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/standard_panel.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/progress_bar.h"

namespace engine {
class Animator;
class Button;
class Label;
}  // namespace engine

namespace dialogs {

class UnlimitedEntry : public engine::Component {
 public:
  static constexpr std::string_view Quit = "quit";
  void Show();
  void Hide();
  void TriggerQuit();
  bool Showing() const { return _showing; }
  void SetShowing(bool showing);

  engine::Ref<engine::Animator> animator;

 protected:
  void OnEnable() override;

 private:
  bool _showing = false;
};

class UnlimitedButton : public engine::Component {
 public:
  // The game screen's handler of the removal check; (0, 0) at home.
  void ShowEntry(int32_t progress, int32_t beyond);
  // At home at once; in a game at once when `immediately`, else by the entry's quit animation.
  void HideEntry(bool immediately);
  void ShowView() { ShowEntry(0, 0); }
  void ToUnlimitedView();

  engine::Ref<UnlimitedEntry> Entry;
  shell::ProgressBar progressBar;
  engine::Ref<engine::Button> button;
  bool inGame = false;
  float duration = 12;  // seconds the entry stays offered in a game
  int32_t _progress = 0;
  int32_t _beyond = 0;

 protected:
  void Awake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::SubscriptionId showHandler_ = 0;
  engine::SubscriptionId pauseHandler_ = 0;
};

// PanelType::UnlimitedTime.
class UnlimitedTimeDialog : public StandardPanel {
 public:
  void Init(bool inGame, int32_t progress, int32_t beyond, std::function<void()> cancel,
            std::function<void()> toReward);
  void OnUnlimitedClick();
  void GameToUnlimited();
  // Sets the pending removal so that the next level in game mode "main" plays untimed, and plays from home.
  void HomeToUnlimited();
  void OnAdClick();
  void OnCloseClick();

  engine::Ref<engine::Button> UnlimitedTimeButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Label> UnlimitedTimeText;
  bool _inGame = false;
  int32_t _progress = 0;
  int32_t _beyond = 0;
  std::function<void()> cancelAction;
  std::function<void()> toRewardAction;

 protected:
  void OnStart() override;

 private:
  std::string_view From() const { return _inGame ? "game" : "home"; }
  int32_t level_ = 0;
  bool done_ = false;
};

class UnlimitedGameTime : public engine::Component {
 public:
  // The clock's time, shown as "{0}:{1:00}" (minutes, seconds).
  void Init(int32_t seconds, std::function<void()> onComplete);
  void UpdateTime();
  // Adds a second a frame for 60 frames: one minute more.
  void DoTimeIncrease();
  void DoComplete();
  int32_t Seconds() const { return _time; }

  engine::Ref<engine::Label> Text;
  engine::Ref<engine::Animator> _animator;

 protected:
  void OnEnable() override;

 private:
  int32_t _time = 0;
  std::function<void()> _onComplete;
};

}  // namespace dialogs
