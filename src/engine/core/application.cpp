// The run: object table, single instances, the frame loop, routines, posted work and workers.
#include "engine/core/application.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "engine/core/internals.h"
#include "engine/io/env.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
Application* current = nullptr;       // the run in progress; the one process-wide mutable pointer
std::atomic<uint64_t> nextSerial{1};  // object serials are unique across runs, so stale Refs never resolve
std::atomic<size_t> nextRunLocalKey{0};

Application::Internals* CurrentInternals() { return current ? &current->In() : nullptr; }
}  // namespace

// --- object table ---------------------------------------------------------------------------------------------

namespace detail {

ObjectId RegisterObject(Object* object) {
  auto* in = CurrentInternals();
  if (!in) throw std::logic_error("objects can only be made while an Application runs");
  uint32_t index;
  if (!in->freeSlots.empty()) {
    index = in->freeSlots.back();
    in->freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(in->slots.size());
    in->slots.emplace_back();
  }
  auto& slot = in->slots[index];
  slot.object = object;
  slot.serial = nextSerial++;
  slot.alive = true;
  return {index, slot.serial};
}

Object* ResolveObject(ObjectId id, bool requireAlive) {
  auto* in = CurrentInternals();
  if (!in || id.serial == 0 || id.index >= in->slots.size()) return nullptr;
  const auto& slot = in->slots[id.index];
  if (slot.serial != id.serial) return nullptr;
  if (requireAlive && !slot.alive) return nullptr;
  return slot.object;
}

void MarkDestroyed(ObjectId id) {
  auto* in = CurrentInternals();
  if (!in || id.index >= in->slots.size() || in->slots[id.index].serial != id.serial) return;
  in->slots[id.index].alive = false;
}

void FreeObject(ObjectId id) {
  auto* in = CurrentInternals();
  if (!in || id.index >= in->slots.size() || in->slots[id.index].serial != id.serial) return;
  in->slots[id.index] = {};
  in->freeSlots.push_back(id.index);
}

size_t NewRunLocalKey() { return nextRunLocalKey++; }

void* FindRunLocal(size_t key) {
  auto* in = CurrentInternals();
  if (!in) throw std::logic_error("a single instance was asked for while no Application runs");
  return key < in->runLocalValues.size() ? in->runLocalValues[key] : nullptr;
}

void* StoreRunLocal(size_t key, std::unique_ptr<RunLocalSlot> slot, void* value) {
  auto* in = CurrentInternals();
  if (key >= in->runLocalValues.size()) in->runLocalValues.resize(key + 1, nullptr);
  // A constructor may have asked for the same instance; the first one stored wins.
  if (in->runLocalValues[key]) return in->runLocalValues[key];
  in->runLocalValues[key] = value;
  in->runLocalOrder.push_back(std::move(slot));
  return value;
}

// --- routines -------------------------------------------------------------------------------------------------

RoutineState::~RoutineState() {
  if (root) std::exchange(root, {}).destroy();
}

void ResumeIfRunnable(const RoutinePtr& routine, std::coroutine_handle<> handle) {
  if (!routine || !routine->Runnable() || !handle) return;
  handle.resume();
}

void RegisterWait(const RoutinePtr& routine, std::coroutine_handle<> handle, WaitKind kind, double seconds,
                  std::function<bool()> condition) {
  auto& app = Application::Current();
  auto& in = app.In();
  Application::Internals::Wait w{routine, handle, kind, 0, app.Time().frameCount, std::move(condition)};
  if (kind == WaitKind::ScaledSeconds) w.deadline = app.Time().time + seconds;
  if (kind == WaitKind::RealSeconds) w.deadline = app.Time().realtime + seconds;
  (kind == WaitKind::EndOfFrame ? in.endOfFrameWaits : in.waits).push_back(std::move(w));
}

void RegisterWorker(const RoutinePtr& routine, std::coroutine_handle<> handle, std::function<void()> job,
                    std::function<void()> /*onMainThread*/) {
  auto& app = Application::Current();
  auto& in = app.In();
  auto finish = [routine, handle] { ResumeIfRunnable(routine, handle); };
  if (app.Options().manualFrames) {
    in.manualJobs.push_back([job = std::move(job), finish]() mutable {
      job();
      finish();
    });
    return;
  }
  Application* target = &app;
  {
    std::lock_guard lock(in.jobsMutex);
    ++in.pendingJobs;
    in.jobs.push_back([job = std::move(job), finish, target]() mutable {
      job();
      target->PostNextFrame(finish);
    });
  }
  in.jobsReady.notify_one();
}

namespace {
// The coroutine that carries a started routine: it awaits the task, reports what escapes it and wakes waiters.
struct Runner {
  struct promise_type : PromiseBase {
    Runner get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    void return_void() {}
    struct Finish {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        RoutinePtr state = h.promise().routine;
        state->done = true;
        auto waiters = std::move(state->waiters);
        for (auto& [routine, handle] : waiters) ResumeIfRunnable(routine, handle);
      }
      void await_resume() noexcept {}
    };
    Finish final_suspend() noexcept { return {}; }
  };
  std::coroutine_handle<promise_type> handle;
};

Runner RunRoutine(Task<> task) {
  try {
    co_await task;
  } catch (...) {
    ReportException(std::current_exception(), "routine");
  }
}
}  // namespace

}  // namespace detail

Routine Start(Owner owner, Task<> task) {
  auto& in = Application::Current().In();
  auto state = std::make_shared<detail::RoutineState>(std::move(owner));
  if (!task.Valid() || !state->owner.Alive()) {
    state->done = true;
    return Routine(state);
  }
  auto runner = detail::RunRoutine(std::move(task));
  runner.handle.promise().routine = state;
  state->root = runner.handle;
  in.routines.push_back(state);
  runner.handle.resume();
  return Routine(state);
}

void Routine::Stop() {
  if (!state_ || state_->done) return;
  state_->stopped = true;
  auto waiters = std::move(state_->waiters);
  for (auto& [routine, handle] : waiters) detail::ResumeIfRunnable(routine, handle);
}

void ReportException(std::exception_ptr error, const char* where) {
  if (current) {
    current->Report(error, where);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "exception in %s: %s\n", where, e.what());
  } catch (...) {
    std::fprintf(stderr, "exception in %s\n", where);
  }
}

// --- log ------------------------------------------------------------------------------------------------------

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace {
// "[level] category: text", put together first and written in one call: the stream is unbuffered, and a print
// through a format would take printf's machinery on every line.
void WriteToStandardError(LogLevel level, std::string_view category, std::string_view text) {
  const std::string_view name = LogLevelName(level);
  std::string out;
  out.reserve(name.size() + category.size() + text.size() + 6);
  out.append("[").append(name).append("] ").append(category).append(": ").append(text).append("\n");
  std::fwrite(out.data(), 1, out.size(), stderr);
}
}  // namespace

void Log(LogLevel level, std::string_view category, std::string_view text) {
  if (current) {
    current->Write({level, std::string(category), std::string(text)});
    return;
  }
  WriteToStandardError(level, category, text);
}

void Application::AddLogSink(Owner owner, LogSink sink) { in_->sinks.push_back({std::move(owner), std::move(sink)}); }

void Application::AddLogListener(Owner owner, LogSink sink) {
  in_->sinks.push_back({std::move(owner), std::move(sink), true});
}

void Application::Write(const LogLine& line) {
  std::erase_if(in_->sinks, [](const auto& s) { return !s.owner.Alive(); });
  const bool anySink = std::any_of(in_->sinks.begin(), in_->sinks.end(), [](const auto& s) { return !s.listener; });
  if (!anySink || in_->inSink) {
    WriteToStandardError(line.level, line.category, line.text);
  }
  if (in_->inSink) return;
  in_->inSink = true;  // a sink that logs writes to standard error instead of looping
  auto sinks = in_->sinks;
  for (auto& s : sinks) s.fn(line);
  in_->inSink = false;
}

// --- the run --------------------------------------------------------------------------------------------------

Application::Application(AppOptions options) : options_(std::move(options)), in_(std::make_unique<Internals>()) {
  if (current) throw std::logic_error("an Application is already running in this process");
  current = this;
  mainThread_ = std::this_thread::get_id();
  // Pictures come and go in blocks of many kilobytes: a fixed threshold keeps each of them in a mapping of its own
  // that goes back to the system when freed, where the adaptive one would move them into a heap that never shrinks.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  if (!options_.wallClock) options_.wallClock = std::make_shared<SystemWallClock>();
  if (!options_.env) options_.env = Env::Real();
  if (options_.seed == 0)
    options_.seed = static_cast<uint64_t>(options_.wallClock->Now().time_since_epoch().count()) | 1;
  random_.Seed(options_.seed);
  if (!options_.manualFrames) {
    for (int i = 0; i < 2; ++i) {
      in_->workers.emplace_back([in = in_.get()] {
        for (;;) {
          std::function<void()> job;
          {
            std::unique_lock lock(in->jobsMutex);
            in->jobsReady.wait(lock, [in] { return in->stopWorkers || !in->jobs.empty(); });
            if (in->jobs.empty()) return;
            job = std::move(in->jobs.front());
            in->jobs.pop_front();
          }
          job();
          std::lock_guard lock(in->jobsMutex);
          --in->pendingJobs;
        }
      });
    }
  }
  in_->persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

Application::~Application() {
  {
    std::lock_guard lock(in_->jobsMutex);
    in_->stopWorkers = true;
  }
  in_->jobsReady.notify_all();
  for (auto& t : in_->workers) t.join();
  // Scenes first (their hooks may still use single instances), then routines, then single instances.
  failures_.clear();
  options_.strict = false;
  if (in_->activeScene) in_->activeScene->DestroyAll();
  in_->persistent->DestroyAll();
  Sweep();
  in_->activeScene.reset();
  in_->persistent.reset();
  for (auto& r : in_->routines)
    if (r->root) std::exchange(r->root, {}).destroy();
  in_->routines.clear();
  in_->waits.clear();
  in_->endOfFrameWaits.clear();
  while (!in_->runLocalOrder.empty()) in_->runLocalOrder.pop_back();
  in_->runLocalValues.clear();
  current = nullptr;
}

Application& Application::Current() {
  if (!current) throw std::logic_error("no Application is running");
  return *current;
}

bool Application::Exists() { return current != nullptr; }

void Application::Post(std::function<void()> work) {
  if (IsMainThread()) {
    if (work) work();
    return;
  }
  PostNextFrame(std::move(work));
}

void Application::PostNextFrame(std::function<void()> work) {
  std::lock_guard lock(in_->postedMutex);
  in_->posted.push_back(std::move(work));
}

void Application::AddStep(Phase phase, Owner owner, std::function<void()> step) {
  in_->steps[static_cast<int>(phase)].push_back({std::move(owner), std::move(step)});
}

void Application::Report(std::exception_ptr error, const char* where) {
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = fmt::format("exception in {}: {}", where, e.what());
  } catch (...) {
    text = fmt::format("exception in {}", where);
  }
  failures_.push_back(text);
  Log(LogLevel::Error, "engine", text);
}

void Application::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  OnFocusChanged.Raise(focused);
  for (auto* c : std::vector<Component*>(in_->components))
    if (c && c->IsActiveAndEnabled()) {
      try {
        c->OnApplicationFocus(focused);
      } catch (...) {
        Report(std::current_exception(), "focus hook");
      }
    }
}

void Application::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  OnQuitting.Raise();
  for (auto* c : std::vector<Component*>(in_->components))
    if (c && c->IsActiveAndEnabled()) {
      try {
        c->OnApplicationQuit();
      } catch (...) {
        Report(std::current_exception(), "quit hook");
      }
    }
}

void Application::RunPhase(Phase phase) {
  auto& steps = in_->steps[static_cast<int>(phase)];
  std::erase_if(steps, [](const auto& s) { return !s.owner.Alive(); });
  auto snapshot = steps;
  for (auto& s : snapshot) {
    if (!s.owner.Alive()) continue;
    try {
      s.fn();
    } catch (...) {
      Report(std::current_exception(), "frame step");
    }
  }
}

void Application::RunPosted() {
  while (!in_->manualJobs.empty()) {
    auto job = std::move(in_->manualJobs.front());
    in_->manualJobs.pop_front();
    try {
      job();
    } catch (...) {
      Report(std::current_exception(), "worker");
    }
  }
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(in_->postedMutex);
    posted.swap(in_->posted);
  }
  for (auto& work : posted) {
    try {
      if (work) work();
    } catch (...) {
      Report(std::current_exception(), "posted work");
    }
  }
}

void Application::RunStarts() {
  auto& in = *in_;
  while (!in.startQueue.empty()) {
    auto queue = std::move(in.startQueue);
    in.startQueue.clear();
    for (auto& ref : queue) {
      Component* c = ref.Alive();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->IsActiveAndEnabled()) continue;  // queued again when enabled
      c->started_ = true;
      CallHook(*c, [](Component& x) { x.OnStart(); }, "start hook");
    }
  }
}

void Application::Frame(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  time_.unscaledDeltaTime = seconds;
  time_.deltaTime = seconds * time_.timeScale;
  time_.realtime += seconds;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunPhase(Phase::Input);
  RunPhase(Phase::Posted);
  RunPosted();
  RunStarts();

  // Only the components that may update; those added meanwhile wait for the next frame.
  const size_t count = in_->updaters.size();
  for (size_t i = 0; i < count && i < in_->updaters.size(); ++i) {
    Component* c = in_->updaters[i];
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    CallHook(*c, [](Component& x) { x.Update(); }, "update");
    // A hook that freed it at once (a scene replaced) emptied its slot: then it is not read again.
    if (in_->updaters[i] == c && c->baseUpdate_) {
      in_->idleTypes.insert(&typeid(*c));
      in_->idleLearned = true;
    }
  }
  RunPhase(Phase::Update);

  // Routines, in the order their waits were registered.
  {
    // The waits of this step move to the spare list, where those that go on waiting close up in order; the waits
    // registered meanwhile (in the emptied main list) follow them, and the lists change places.
    std::vector<Internals::Wait>& waits = in_->spareWaits;
    waits.clear();
    waits.swap(in_->waits);
    size_t kept = 0;
    for (auto& w : waits) {
      if (!w.routine->Runnable()) continue;
      bool ready = false;
      switch (w.kind) {
        case detail::WaitKind::Frame: ready = w.frame < time_.frameCount; break;
        case detail::WaitKind::ScaledSeconds: ready = w.frame < time_.frameCount && time_.time >= w.deadline; break;
        case detail::WaitKind::RealSeconds: ready = w.frame < time_.frameCount && time_.realtime >= w.deadline; break;
        case detail::WaitKind::Condition: try { ready = w.condition();
          } catch (...) {
            Report(std::current_exception(), "routine condition");
            w.routine->stopped = true;
            continue;
          }
          break;
        case detail::WaitKind::EndOfFrame: break;
      }
      if (ready) {
        w.handle.resume();
      } else {
        if (&w != &waits[kept]) waits[kept] = std::move(w);
        ++kept;
      }
    }
    waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(kept), waits.end());
    waits.insert(waits.end(), std::make_move_iterator(in_->waits.begin()), std::make_move_iterator(in_->waits.end()));
    in_->waits.clear();
    in_->waits.swap(waits);
  }
  RunStarts();

  RunPhase(Phase::Animate);
  RunPhase(Phase::Layout);
  RunPhase(Phase::Draw);

  {
    auto waits = std::move(in_->endOfFrameWaits);
    in_->endOfFrameWaits.clear();
    for (auto& w : waits)
      if (w.routine->Runnable()) w.handle.resume();
  }
  Sweep();

  // Also what was reported between frames (focus hooks, input, building a scene): the first one not yet failed.
  if (options_.strict && failures_.size() > failuresFailed_) {
    const size_t first = std::exchange(failuresFailed_, failures_.size());
    throw RunFailed(failures_[first]);
  }
}

void Application::Sweep() {
  // Destroyed objects: their hooks may destroy more, so run until none is left.
  while (!in_->destroyQueue.empty()) {
    auto queue = std::move(in_->destroyQueue);
    in_->destroyQueue.clear();
    for (ObjectId id : queue) FinishDestroy(id);
  }
  // Each component knows its place in a list (it was last when added); only a removal moves the ones after it,
  // so the sweep starts at the first slot emptied (a level's many tiles stay put under the stars that come and go).
  const auto compact = [](std::vector<Component*>& list, size_t& gap, size_t Component::* place) {
    const size_t from = std::exchange(gap, SIZE_MAX);
    if (from >= list.size()) return;
    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), nullptr), list.end());
    for (size_t i = from; i < list.size(); ++i) list[i]->*place = i;
  };
  compact(in_->components, in_->componentGap, &Component::registryIndex_);
  // Components of a type found this frame to have no Update of its own leave the update list with the gone ones.
  if (in_->idleLearned)
    for (size_t i = 0; i < in_->updaters.size(); ++i)
      if (Component*& c = in_->updaters[i]; c && in_->idleTypes.contains(&typeid(*c))) {
        c->updaterIndex_ = SIZE_MAX;
        c = nullptr;
        in_->updaterGap = std::min(in_->updaterGap, i);
      }
  in_->idleLearned = false;
  compact(in_->updaters, in_->updaterGap, &Component::updaterIndex_);
  // Routines that ended, were stopped or lost their owner give up their frames.
  std::erase_if(in_->routines, [](const detail::RoutinePtr& r) {
    if (!r->done && r->Runnable()) return false;
    if (!r->done) {
      r->stopped = true;
      auto waiters = std::move(r->waiters);
      for (auto& [routine, handle] : waiters) detail::ResumeIfRunnable(routine, handle);
    }
    if (r->root) std::exchange(r->root, {}).destroy();
    return true;
  });
}

}  // namespace engine
