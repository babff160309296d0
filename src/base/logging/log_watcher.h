// Log capture for testers: when the Java side switches log watching on, every engine log line and logger-library
// line that matches one of a set of expressions is written with a timestamp to a file in the data folder, and
// lines that match a library's own expressions to that library's file. One writer thread a start of watching.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/owner.h"
#include "engine/scene/component.h"

namespace engine {
class WallClock;
}

namespace base::logging {

class LogHandler;

struct LogMessage {
  std::string key;  // a library file name, or empty for the main capture file
  std::string message;
};

class LoggerWatcher {
 public:
  // The load hook: reads the filter, asks the Java side whether to watch, and starts watching when it says so.
  static void Initialize();
  static void StartWatch();
  static void StopWatch();
  static bool Started();
  // Built-in expressions, always first.
  static const std::vector<std::string>& DefaultRegexes();
  static std::string MainFileName();

  // What the handlers do with one line; public for the tests.
  static void OnLibraryLine(int32_t priority, const std::string& tag, const std::string& message);
  static void OnEngineLine(int level, const std::string& message, const std::string& stacktrace);

  struct State;
};

// The status window of debug packages: whether watching is on, with a restart and a close button.
class LogStateScript final : public engine::Component {
 public:
  std::string Title() const;
  bool ShowsRestartHint() const;
  // Scale and offset of the window content for a screen, against the reference 480 x 320.
  struct Placement {
    float scale;
    float offsetX;
    float offsetY;
  };
  static Placement Place(float screenWidth, float screenHeight);
  void PressRestart();  // quits the application
  void PressClose();    // destroys the window

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Draw();
};

// The package test of the capture, which knows "sample" too (unlike AppRuntime's).
bool IsCaptureDebugPackage(std::string_view identifier);

}  // namespace base::logging
