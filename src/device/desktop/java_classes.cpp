// DESKTOP STAND-IN of "com.gunwale.player.GameState", "com.game.util.DebugMode" and
// "com.example.getfontproject.GetFontScale".
#include "device/desktop/java_classes.h"

#include "device/java_bridge.h"

namespace device {

void RegisterDeviceClasses(bool debugMode) {
  auto& bridge = device::JavaBridge::Instance();
  // Log watching stays off: the desktop has no runtime helper that would switch it on.
  bridge.Register("com.gunwale.player.GameState").Constructor([](const device::JavaArgs&) {
    auto state = std::make_shared<device::JavaObject>("com.gunwale.player.GameState");
    state->Define("IsTurnOn", [](const device::JavaArgs&) { return device::JavaValue(false); });
    return state;
  });
  // The debug switch answers the launch option.
  bridge.Register("com.game.util.DebugMode").Static("IsDebugMode", [debugMode](const device::JavaArgs&) {
    return device::JavaValue(debugMode);
  });
  bridge.Register("com.example.getfontproject.GetFontScale").Static("GetFontScale", [](const device::JavaArgs&) {
    return device::JavaValue(1.0f);
  });
}

}  // namespace device
