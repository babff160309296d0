// DebugController: the one debug switch, answered once by the phone's Java side ("com.game.util.DebugMode"), and
// the developer's pending level override that the level builders apply.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace board {
class Item;
struct LevelData;
}  // namespace board

namespace debug {

// The play scene's developer view, instantiated under the level controller's debug container.
inline constexpr std::string_view kDebugViewAddress = "Debug/DebugView";

struct DebugController {
  // Asks the Java side on the first call and keeps the answer.
  static bool isDebugMode();
  // In debug mode, outside the tutorial level, with an override pending: applies it to the built level and clears
  // it. Logs whether debug mode is on every time.
  static void Update(board::LevelData& level);
  // Called for every tile the board creates; only asks isDebugMode.
  static void Update(int32_t x, int32_t y, board::Item& item);
  // The pending override, or none.
  static std::optional<board::LevelData>& DebugLevel();
};

}  // namespace debug
