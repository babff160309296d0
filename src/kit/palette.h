// The look's colours, type sizes and touch sizes: every screen takes them from here, never from a literal.
#pragma once

#include "engine/core/math.h"

namespace kit {

using engine::Color;

// A slab's colour pair: the face, and the darker lip below it.
struct Tone {
  Color face;
  Color lip;
  constexpr bool operator==(const Tone&) const = default;
};

inline constexpr Color Ink = Color::Hex(0x24324F);
inline constexpr Color Cream = Color::Hex(0xFFF8EA);
inline constexpr Color CreamLip = Color::Hex(0xE2BE8B);
inline constexpr Color White = Color::Hex(0xFFFFFF);
inline constexpr Color Shadow = Color::Hex(0x000000, 0.22f);
inline constexpr Color Backdrop = Color::Hex(0x101828, 0.62f);  // behind an open dialog
inline constexpr Color NightBlue = Color::Hex(0x1F3556);        // dark pills behind counters

inline constexpr Tone Leaf{Color::Hex(0x5CC848), Color::Hex(0x35962B)};   // go on: the one green action a dialog
inline constexpr Tone Teal{Color::Hex(0x19A7A0), Color::Hex(0x0E7773)};   // tools, navigation
inline constexpr Tone Sky{Color::Hex(0x3FA9F5), Color::Hex(0x2379C4)};    // offers
inline constexpr Tone Coral{Color::Hex(0xFF6B5B), Color::Hex(0xCF4437)};  // titles, alerts
inline constexpr Tone Sun{Color::Hex(0xFFC83D), Color::Hex(0xE0941A)};    // rewards
inline constexpr Tone Paper{Cream, CreamLip};                             // cards
inline constexpr Tone Slate{Color::Hex(0x8A94A6), Color::Hex(0x5F6878)};  // a button that cannot be used now

// Type sizes in canvas units; nothing a player reads is smaller than Small.
namespace type {
inline constexpr float Hero = 96;   // "LEVEL 25" on the play button
inline constexpr float Title = 72;  // dialog ribbons
inline constexpr float Heading = 56;
inline constexpr float Button = 52;
inline constexpr float Body = 40;
inline constexpr float Small = 32;
}  // namespace type

// Touch targets are at least this tall and wide, canvas units.
inline constexpr float MinTouch = 110;
// Corner radius of slabs and cards as a share of their shorter side (capped by the builders).
inline constexpr float Roundness = 0.28f;

}  // namespace kit
