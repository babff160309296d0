// NewThemesPanel: the announcement of a newly granted background on the home screen and in the world-trip dialog.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/adaptation.h"

namespace engine {
class Animator;
}

namespace shell {

class NewThemesPanel : public engine::Component {
 public:
  // The theme to show.
  void Init(int32_t index);
  // Forbids going back to the map, adds the chapter-reward game status and triggers "enter".
  void Show();
  // Click, back to the map allowed, the chapter-reward status removed, "exit".
  void Hide();
  // Applies the theme, then as the other two.
  void OnUse();
  // Hide, then the level starts (from the map), unless the developer map keeps it from starting levels.
  void OnThanks();
  void OnClose();

  // Raised by Hide, before a button's level starts: the world-trip map takes its cover off and notes where the
  // level was started from.
  engine::Event<> OnHidden;

  engine::Ref<engine::Animator> Animator;
  StateImage backgroundImage;  // sprites by theme index
  int32_t CurrentShowBackgroundIndex = 0;

 protected:
  void Awake() override;

 private:
  void StartLevel();
};

}  // namespace shell
