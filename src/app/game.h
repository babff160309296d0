// One run of the game, as the program, the driver and the journey tests start it: the load hooks in their order,
// every folder's views and scenes, and the first scene. The program adds the window and paces real frames; the
// driver and the tests step a manual clock without a window.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/launch_options.h"
#include "engine/core/application.h"

namespace app {

// The first scene of a run.
inline constexpr std::string_view kFirstScene = "Loading";
inline constexpr std::string_view kApplicationIdentifier = "com.gunwale.tanglet";
inline constexpr std::string_view kApplicationVersion = "2.0.0";

// Everything a run does before its first frame, in order: the screen, sound (the device only when asked), the
// load stages, the views and scenes of every folder, then the first scene when one is registered. Returns false with
// `error` set when the run cannot start.
bool StartRun(engine::Application& app, const LaunchOptions& options, std::string& error, bool openSound = true);

// Whether the program's loop sleeps between frames: the game has lost its focus (the phone's pause) and no shown
// ad holds it. An ad's page takes the focus while it is up, and it still needs frames to count down and hear its
// close button.
bool LoopMaySleep(const engine::Application& app);

// The program's pacing: real frames at 60 a second. While the loop may sleep (above) no frame runs: it hands the
// time to `wait`, which blocks until the window has something to say (handling it) or `most` has passed, until
// the sleep ends or the run is asked to quit. Without a `wait` it sleeps `most` each time.
class FrameLoop {
 public:
  using Wait = std::function<void(std::chrono::milliseconds most)>;
  // The longest a wait lasts: how soon a quit that comes without an event (a signal) is seen.
  static constexpr std::chrono::milliseconds kLongestWait{250};
  FrameLoop(engine::Application& app, Wait wait);
  // One frame, then the wait for the next; false once the run has been asked to quit. `busy`, when given, is the
  // time the frame itself took.
  bool Step(std::chrono::steady_clock::duration* busy = nullptr);

 private:
  engine::Application& app_;
  Wait wait_;
  std::chrono::steady_clock::time_point last_;
};

// Called after each frame of the program's loop, for a program that runs the game's own to time it (the bench);
// it may ask the run to quit.
using FrameWatch = std::function<void(engine::Application&)>;

// The program: parses the arguments, checks the assets, fonts, data folder and display, opens the window and
// runs frames until the player closes it. Returns the exit code.
int RunProgram(int argc, char** argv, const FrameWatch& watch = {});

}  // namespace app
