/*
 * Keeps one record per run with the cached answer about debug mode and at most one pending level
 * override. The override enters through the reference that DebugLevel returns, and the first
 * eligible Update copies it into the level and uses it up.
 */
#include "debug/debug_controller.h"

#include <algorithm>

#include "board/level_data.h"
#include "board/level_manager.h"
#include "device/java_bridge.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace debug {

namespace {
struct SwitchState {
  bool isInit = false;
  bool isDebug = false;
  std::optional<board::LevelData> level;
};
engine::RunLocal<SwitchState> state;
}  // namespace

bool DebugController::isDebugMode() {
  SwitchState& s = *state;
  if (!s.isInit) {
    // A failure of the bridge is not caught: a missing class is a broken build.
    s.isDebug = device::As<bool>(device::JavaBridge::Instance().CallStatic("com.game.util.DebugMode", "IsDebugMode"));
    // Set after the bridge call returns, so a call that fails by throwing leaves the question open
    // and the next caller asks again.
    s.isInit = true;
  }
  return s.isDebug;
}

void DebugController::Update(board::LevelData& level) {
  const bool debug = isDebugMode();
  engine::LogInfo("debug", "GUNWALE_DEBUG_MODE : {}", debug ? "True" : "False");
  auto& pending = DebugLevel();
  if (!debug || level.IsGuide() || !pending) return;
  const board::LevelData& o = *pending;
  // An entry of 0 columns, 5 rows and time 0 becomes 2, 5 and 1.
  level.Column = std::max(o.Column, 2);
  level.Row = std::max(o.Row, 2);
  level.Time = std::max(o.Time, 1);
  level.Rocket = std::max(o.Rocket, 0);
  level.LandmineCount = std::max(o.LandmineCount, 0);
  level.Style = o.Style;
  const auto& ways = board::LevelManager::AllMoveWay;
  level.MoveWay = std::find(ways.begin(), ways.end(), o.MoveWay) != ways.end() ? o.MoveWay : -1;
  // `o` refers into `pending`, so the reset must follow the last read.
  pending.reset();
}

void DebugController::Update(int32_t, int32_t, board::Item&) { (void)isDebugMode(); }

std::optional<board::LevelData>& DebugController::DebugLevel() { return state->level; }

}  // namespace debug
