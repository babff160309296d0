// The looks of the in-game debug panels: "Debug/DebugView" (the play scene's), "Debug/HomeDebugView" (the home's),
// "Debug/DebugMap" (the chapter map's) and "Debug/DebugButton", the button that the play scene's panel copies.
#pragma once

#include <string_view>

namespace debug {

inline constexpr std::string_view kHomeDebugViewAddress = "Debug/HomeDebugView";
inline constexpr std::string_view kDebugMapAddress = "Debug/DebugMap";
inline constexpr std::string_view kDebugButtonAddress = "Debug/DebugButton";

void RegisterViews();

}  // namespace debug
