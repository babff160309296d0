// The desktop's stand-ins for the phone's outside analytics, crash reports, attribution, app events, push
// messaging, remote configuration and address opener, and its Java-side network monitor, package, version,
// device-identifier and install-referrer classes. They contact nobody: what they would have sent goes to the
// journal (standin_journal.h), and device.json (device_settings.h) decides what they answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Application;
}

namespace device {

// The simulated install's state in the data folder: its install time and version, its device identifier and the
// permissions the player granted it.
inline constexpr std::string_view kDeviceStateFile = "device_state.json";

// The package the desktop pretends is installed.
struct DesktopPackage {
  int32_t versionCode = 20000;
};

// Provides every stand-in above to `app` and registers the Java classes on its bridge.
void InstallOutsideServices(engine::Application& app, const DesktopPackage& package = {});

// What the desktop opener was asked to open this run, in order (under test it opens nothing).
const std::vector<std::string>& OpenedUrls();

}  // namespace device
