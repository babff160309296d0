// GuideType: the booster that a tool tutorial shows, with its (translated) description.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace shell {

enum class GuideType : int32_t { Find = 0, Magic = 1, Shuffle = 2, Rocket = 3 };

inline constexpr std::array<std::string_view, 4> kGuideTypeDescriptions{
    "Tap to reveal a connectable pair.", "Tap to clear a pair of bomb tiles.", "Tap to rearrange the tiles.",
    "Tap to eliminate 2 pairs."};

}  // namespace shell
