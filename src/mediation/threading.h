// The main thread as the mediation layer needs it (over the base libraries' main-thread context): the check that
// throws off it, posting to it, waiting for it; and Detached, a job on a thread of its own that nobody joins, so
// that quitting never waits for it (the configuration request). A routine awaiting it tests its end once a frame.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "engine/core/application.h"
#include "engine/core/task.h"

namespace mediation {

bool IsMainThread();
// Throws "Current Execute Not On Gunwale Thread!" off the main thread.
void CheckMainThread();
// Runs `action` now on the main thread, else during a later frame there.
void PostToMainThread(std::function<void()> action);
// co_await WaitForMainThread(): continues at once on the main thread; from elsewhere, there on a later frame.
engine::Task<> WaitForMainThread();

// Keeps a started object alive until it has reported its outcome (ReleaseRunning), or until the run ends: an
// object that never hears back from its network is freed with the run instead of holding itself for ever.
void HoldWhileRunning(std::shared_ptr<void> object);
// Returns the hold, so that the caller can keep the object for the rest of its call.
std::shared_ptr<void> ReleaseRunning(const void* object);

namespace detail {
template <class R>
struct DetachedState {
  std::mutex lock;
  std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
  std::exception_ptr error;
  std::atomic<bool> done{false};
  std::condition_variable finished;  // told under `lock` when `done` is set
};
}  // namespace detail

// Runs `job` on a new detached thread; the job must capture only plain data (no engine objects). Awaited in a
// routine, it yields the job's result or rethrows its failure. When the run ends first, the result is dropped.
template <class F>
auto Detached(F job) -> engine::Task<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  auto state = std::make_shared<detail::DetachedState<R>>();
  std::thread([state, job = std::move(job)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        job();
        std::lock_guard guard(state->lock);
        state->value.emplace(true);
      } else {
        auto result = job();
        std::lock_guard guard(state->lock);
        state->value.emplace(std::move(result));
      }
    } catch (...) {
      std::lock_guard guard(state->lock);
      state->error = std::current_exception();
    }
    {
      std::lock_guard guard(state->lock);
      state->done.store(true, std::memory_order_release);
    }
    state->finished.notify_all();
  }).detach();
  if (engine::Application::Current().Options().manualFrames) {
    // Where frames are stepped by hand (the harness and the driver), a job that ends within a while is waited
    // for here, so that its result comes in the next frame whatever the machine's load, and the same seed plays
    // the same game. A job that hangs (a server that never answers) is left to finish in its own time.
    std::unique_lock guard(state->lock);
    state->finished.wait_for(guard, std::chrono::seconds(2),
                             [&] { return state->done.load(std::memory_order_acquire); });
  }
  co_await engine::Until([state] { return state->done.load(std::memory_order_acquire); });
  std::lock_guard guard(state->lock);
  if (state->error) std::rethrow_exception(state->error);
  if constexpr (!std::is_void_v<R>) co_return std::move(*state->value);
}

}  // namespace mediation
