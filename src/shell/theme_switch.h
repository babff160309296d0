// ThemeSwitch: the background picture switcher that the game-wide state holds for the whole run. It loads a
// theme's big background ("Theme/Big/{0}") and, for themes that have one, its top overlay ("Theme/Top/{0}"), and
// announces them to the screens that show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/event.h"

namespace shell {

class ThemeSwitch {
 public:
  // The themes with a top overlay.
  static constexpr std::array<int32_t, 5> TopIndex{0, 1, 2, 3, 5};

  // LoadBig then LoadTop.
  void Load(int32_t index);
  // CheckBig then CheckTop.
  void Check(int32_t index);
  // Loads when nothing is held, else announces the held picture again.
  void CheckBig(int32_t index);
  void CheckTop(int32_t index);

  std::string BigReference;  // address of the big picture last loaded; empty for none
  std::string TopReference;
  // A picture address; empty for none.
  engine::Event<const std::string&> OnSwitchBig;
  engine::Event<const std::string&> OnSwitchTop;
};

}  // namespace shell
