// ThemeSwitch: the background picture switcher that the game-wide state holds for the whole run. It loads a
// theme's big background ("Theme/Big/{0}") and, for themes that have one, its top overlay ("Theme/Top/{0}"), and
// announces them to the screens that show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/owner.h"

namespace shell {

struct ThemeSprite;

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
  // Loads on the next frame, then announces the picture, releases the one held and holds the new one.
  void LoadBig(int32_t index);
  // A theme without a top overlay announces none at once and holds none.
  void LoadTop(int32_t index);

  std::string BigReference;  // art of the big picture last loaded; empty for none
  std::string TopReference;
  // A picture's art; empty for none.
  engine::Event<const std::string&> OnSwitchBig;
  engine::Event<const std::string&> OnSwitchTop;

 private:
  void Take(const std::string& address, const ThemeSprite* sprite, std::string& held, std::string& heldAddress,
            engine::Event<const std::string&>& announce);

  std::string bigAddress_;  // the addresses held, released when replaced
  std::string topAddress_;
  engine::Lifetime lifetime_;
};

}  // namespace shell
