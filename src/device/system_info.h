// What the device tells about itself, for the developer tools: the system, the graphics, the display, and the
// memory in use; and the two display actions they offer. The desktop layer fills it in when it starts; without
// that, only what the engine knows (the logical screen) is given and the rest reads "unknown".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace device {

struct SystemFacts {
  std::string operatingSystem = "unknown";
  int64_t systemMemoryMb = 0;
  std::string processorType = "unknown";
  int32_t processorCount = 0;
  std::string graphicsDeviceName = "unknown";
  std::string graphicsDeviceType = "unknown";
  int64_t graphicsMemoryMb = 0;
  std::string graphicsDeviceId = "unknown";
  std::string graphicsVendor = "unknown";
  std::string graphicsVendorId = "unknown";
  std::string deviceModel = "unknown";
  std::string deviceName = "unknown";
  std::string deviceType = "unknown";
  std::string deviceUniqueIdentifier = "unknown";
  // The display mode the window is shown in.
  int32_t displayWidth = 0, displayHeight = 0, refreshRate = 0;
  bool fullScreen = false;
  // The process's heap: reserved, in use, reserved but free (bytes).
  uint64_t reservedBytes = 0, allocatedBytes = 0, freeReservedBytes = 0;
};

class SystemInfo {
 public:
  static SystemInfo& Instance();
  SystemFacts Read() const;

  std::function<void(SystemFacts&)> fill;               // the device's own answers
  std::function<void(int32_t, int32_t, bool)> setMode;  // width, height, full screen
};

}  // namespace device
