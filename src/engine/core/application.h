// Application: one run of the game. It owns everything: the object table, every RunLocal single instance, the
// scheduler of routines, posted work and workers, the clocks, the random generator and the outside world, all
// handed in at construction. There is no other mutable static, so a test can quit and relaunch in one process.
//
// A frame runs, in order: input; posted work and finished loads; start hooks; update; routines; start hooks of
// anything newer; tweens, animators, particles; layout; drawing; end-of-frame waits; destruction.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_local.h"
#include "engine/core/task.h"

namespace engine {

class Node;
class Component;
class Env;

// Where the frame's systems plug in; each phase runs its steps in the order they were added.
enum class Phase { Input, Posted, Update, Animate, Layout, Draw, COUNT };

struct AppOptions {
  std::shared_ptr<WallClock> wallClock;  // default: the system clock
  bool manualFrames = false;  // frames are stepped by the caller with given lengths; workers run between frames
  uint64_t seed = 0;          // 0: seeded from the wall clock
  std::shared_ptr<Env> env;   // the outside world: files, the data folder; default: the real one
  std::filesystem::path dataDir;
  std::filesystem::path assetDir;
  bool strict = false;  // an exception in a hook, routine or callback fails the run (tests and the driver)
};

class RunFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Application {
 public:
  explicit Application(AppOptions options);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  // The run in progress on this process (there is at most one); throws when there is none.
  static Application& Current();
  static bool Exists();

  // One frame of `seconds` real time (scaled by the time scale for game time).
  void Frame(float seconds);

  const FrameTime& Time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  WallClock& Wall() const { return *options_.wallClock; }
  WallTime Now() const { return options_.wallClock->Now(); }
  Random& Rng() { return random_; }
  Env& Environment() const { return *options_.env; }
  const AppOptions& Options() const { return options_; }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Runs `work` on the main thread: at once when called there, else during the next frame's posted phase.
  void Post(std::function<void()> work);
  // Queues `work` for the next frame's posted phase even when called on the main thread.
  void PostNextFrame(std::function<void()> work);

  // Frame systems (tweens, layout, drawing...) plug in here for the lifetime of `owner`.
  void AddStep(Phase phase, Owner owner, std::function<void()> step);

  // Raised by the device layer: focus is the phone's pause and resume; quitting is its close.
  Event<bool> OnFocusChanged;  // true: focus gained (resume)
  Event<> OnQuitting;
  void SetFocus(bool focused);
  bool HasFocus() const { return focused_; }
  void Quit();  // asks the run to end; the loop stops after the current frame
  bool QuitRequested() const { return quitRequested_; }

  // Exceptions thrown by hooks, routines and callbacks. In strict mode the frame that saw one, or the first frame
  // after one reported between frames, throws RunFailed.
  void Report(std::exception_ptr error, const char* where);
  const std::vector<std::string>& Failures() const { return failures_; }

  // The log's sinks; without one, lines go to standard error. A listener (a developer console) sees every line
  // but does not count as a sink: standard error still gets them while no other sink exists.
  void AddLogSink(Owner owner, LogSink sink);
  void AddLogListener(Owner owner, LogSink sink);
  void Write(const LogLine& line);

  // Typed services handed in by the layers above (the device, the audio mixer, the renderer...).
  template <class T>
  void Provide(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::move(service);
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // --- used by the engine itself -------------------------------------------------------------------------------
  struct Internals;
  Internals& In() { return *in_; }

 private:
  void RunPhase(Phase phase);
  void RunPosted();
  void RunStarts();
  void Sweep();

  AppOptions options_;
  std::unique_ptr<Internals> in_;
  FrameTime time_;
  Random random_;
  std::thread::id mainThread_;
  bool focused_ = false;
  bool quitRequested_ = false;
  std::vector<std::string> failures_;
  size_t failuresFailed_ = 0;  // failures up to here have already failed a strict frame
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
