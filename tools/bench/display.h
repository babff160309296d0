// The bench's own X server for the window part, and a watch from outside for the moment the window shows. Xlib
// stays in display.cpp: its macros clash with the engine's names.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

struct _XDisplay;

namespace bench {

// An Xvfb on a free display number, without a GPU as any Xvfb is: its screen of 600x1067 makes the window 540x960
// (the window opens at the largest size of the screen's shape in nine tenths of the desktop). Stopped when it goes.
class VirtualDisplay {
 public:
  // Nothing when no server can be started.
  static std::unique_ptr<VirtualDisplay> Start();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& Name() const { return name_; }  // ":N"

 private:
  explicit VirtualDisplay(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::string name_;
};

// Watches a display, from when it is made, for the first top-level window mapped (made visible).
class MapWatch {
 public:
  explicit MapWatch(const std::string& display);
  ~MapWatch();
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;
  // When the first window was mapped; the watch ends with this call.
  std::optional<std::chrono::steady_clock::time_point> Mapped();

 private:
  void Stop();
  _XDisplay* x_;
  std::atomic<bool> stop_ = false;
  std::optional<std::chrono::steady_clock::time_point> mapped_;
  std::thread thread_;
};

}  // namespace bench
