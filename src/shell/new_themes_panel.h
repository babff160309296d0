// NewThemesPanel: the announcement of a newly granted background on the home screen and in the world-trip dialog.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace shell {

class NewThemesPanel : public engine::Component {
 public:
  // The theme to show.
  void Init(int32_t index);
  // Forbids going back to the map, adds the chapter-reward game status and triggers "enter".
  void Show();
  void Hide();
  void OnUse();
  void OnThanks();
  void OnClose();

  int32_t CurrentShowBackgroundIndex = 0;
};

}  // namespace shell
