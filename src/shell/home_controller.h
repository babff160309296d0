// The home screen: HomeController (its five views, the chapter map overlay, the daily check, the play button and the
// way to the world trip; one instance while the home scene lives) and the home and theme views.
#pragma once

#include <cstdint>

#include "board/tiles_component.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"
#include "shell/daily_end_callback.h"
#include "shell/theme_component.h"

namespace engine {
class Button;
}

namespace shell {

class HomeController : public engine::Component, public IDailyEndCallback {
 public:
  static HomeController* Instance();
  // Set by the how-to-play action; the level controller reads and clears it.
  static bool& LoadByGuide();

  // Unless a game runs: normal mode, the highest level, analytics, and on to the play scene.
  void OnHomeMenuStartClick();
  void OnContactUs();
  void OnHowToPlay();
  void ToThemeView();
  void ToEventViewForDialog();
  void DailyCheck();
  bool CheckGameToWorldTrip();
  void EndToHome() override;
  // The level's best stars, 0 without a star store.
  int32_t GetStarCountByLevel(int32_t level);
  int32_t GetCurrentStar();
  bool ViewSwitchable() const;
  void SetViewSwitchable(bool switchable);
  // Developer step: the last island gains 3 progress and the next level becomes current.
  void AddMapProgress();

  engine::Ref<engine::Button> Entrance;  // the world-trip entrance
};

// The home view of the home screen: the play button, the chapter-map entry and the side buttons.
class HomeView : public BaseView {
 public:
  void OnEnter() override;
  void OnExit() override;
  // Click sound, "bonus_pv" from "home", then the lucky draw (HappyDraw or HappyDrawB).
  void OnHappyDrawButtonClick();
};

// The theme view of the home screen: the theme and picture-set lists behind a title toggle.
class ThemeView : public BaseView {
 public:
  void OnEnter() override;
  void OnTitleChange(bool isTiles);

  shell::ThemeComponent ThemeComponent;
  board::TilesComponent TilesComponent;
};

}  // namespace shell
