// The harness that the journey tests and the driver run the real game in: no window, a manual clock, a seeded
// generator, and input only through real pointer events and hit testing, as a player's taps arrive.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "engine/core/application.h"
#include "engine/core/math.h"

namespace engine {
class DataFolder;
}
namespace app {
class FrameLoop;
}

namespace harness {

struct HarnessOptions {
  std::filesystem::path dataDir;  // required: the saves live here across relaunches
  uint64_t seed = 1;
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::March / 15 / 2026} + std::chrono::hours(9);
  app::ScreenSize screen;
  bool debug = false;
  // The desktop's simulated ad networks fill nothing unless asked: a shown ad holds the game until it is closed,
  // which only tests of ads expect. A device.json already in the data folder is left as it is.
  bool adsFill = false;
  // The program's pace instead of the manual clock: real clocks, worker threads, and frames 1/60 s apart, for
  // timing what a player feels (Advance is then unavailable).
  bool realTime = false;
  // Every frame drawn by the software renderer into an offscreen target of the screen's size.
  bool draw = false;
  // Told when each frame of Frames started and how long it took (without the loop's sleep after it).
  std::function<void(std::chrono::steady_clock::time_point, std::chrono::steady_clock::duration)> onFrame;
};

// A visible label or node, with its rectangle in screen pixels (top-left origin).
struct Seen {
  std::string text;  // a label's text, or a node's name
  engine::Rect rect;
  bool label = false;
  const engine::Node* node = nullptr;
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options);
  ~GameHarness();

  // The application's life. Start after Quit is a relaunch on the same data folder.
  void Start();
  void Quit();
  bool Running() const { return app_ != nullptr; }
  void Pause();
  void Resume();

  // Frames of 1/60 s until `seconds` have passed; the wall clock moves with them. While paused (no focus, and no
  // shown ad holding it) no frame runs, as the program's loop sleeps then: only the wall clock moves.
  void Wait(float seconds);
  void Frames(int count);
  // Moves the wall clock (a day passing, a clock set back) without running frames.
  void Advance(double hours);

  // Stored settings; before Start they are written when it starts.
  void Set(const std::string& key, const std::string& value);
  std::string Get(const std::string& key) const;

  // Input, through the event system's pointer and hit testing.
  void TapAt(engine::Vec2 screen);
  void Drag(engine::Vec2 from, engine::Vec2 to, float seconds = 0.25f);
  void Back();
  // Taps the centre of the visible label or node of that text or name; false when none is visible. Of several
  // copies it takes the topmost that a tap would reach, then one whose centre is on the screen.
  bool Tap(const std::string& text);
  // The same, only when a tap there would reach it: the topmost thing under its centre is that label's button or
  // the node itself, not a dialog lying over it.
  bool TapReachable(const std::string& text);
  // Runs frames until a label or node of that text or name is visible; false after `seconds`.
  bool Until(const std::string& text, float seconds = 10);

  std::vector<Seen> Visible() const;
  std::vector<std::string> Texts() const;
  std::string Tree() const;
  bool Shot(const std::filesystem::path& png) const;

  engine::Application& App() const { return *app_; }
  const HarnessOptions& Options() const { return options_; }

 private:
  void Frame();  // one frame, paused or not
  std::optional<Seen> Find(const std::string& text) const;
  std::optional<Seen> FindTappable(const std::string& text) const;
  // Whether a tap at the centre of `seen` would press it: the topmost hit there is its button or one of its nodes.
  bool Reaches(const Seen& seen) const;
  HarnessOptions options_;
  std::shared_ptr<engine::ManualWallClock> wall_;
  std::unique_ptr<engine::DataFolder> folder_;  // locked while the game runs
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<app::FrameLoop> loop_;  // realTime only
  std::vector<std::pair<std::string, std::string>> pendingSettings_;
};

}  // namespace harness
