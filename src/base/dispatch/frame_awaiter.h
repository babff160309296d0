// Awaiting what the frame loop drives (a condition, an asset load, a routine) from task-style code on any thread:
// a wrapper routine runs on the main thread's host (main_thread_context.h) and completes the awaiter, whose one
// continuation then runs on the main thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "base/dispatch/main_thread.h"
#include "engine/scene/assets.h"

namespace base::dispatch {

template <class T = void>
class FrameRoutineAwaiter {
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

 public:
  // Throws when complete; a second continuation replaces the first.
  void OnCompleted(std::function<void()> continuation) {
    std::lock_guard guard(lock_);
    if (completed_) detail::ThrowCompleted();
    action_ = std::move(continuation);
  }
  bool IsCompleted() const {
    std::lock_guard guard(lock_);
    return completed_;
  }
  decltype(auto) GetResult() const {
    std::lock_guard guard(lock_);
    if (!completed_) detail::ThrowNotCompleted();
    if (error_) std::rethrow_exception(error_);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*result_);
  }
  template <class... U>
  void NotifyCompleted(std::exception_ptr error, U&&... result) {
    std::function<void()> action;
    {
      std::lock_guard guard(lock_);
      action = std::move(action_);
      action_ = nullptr;
      completed_ = true;
      error_ = error;
      if constexpr (!std::is_void_v<T>) result_.emplace(std::forward<U>(result)...);
    }
    if (action) MainThreadSyncContext::Post(std::move(action));
  }

  bool await_ready() const { return IsCompleted(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    engine::Completion<> resume;
    resume.await_suspend(h);
    OnCompleted([resume]() mutable { resume.Set(); });
  }
  decltype(auto) await_resume() const { return GetResult(); }

 private:
  mutable std::mutex lock_;
  std::function<void()> action_;
  std::exception_ptr error_;
  std::optional<Stored> result_;
  bool completed_ = false;
};

// The wrapper routines; each holds its source until it is done, then completes the awaiter.
struct Instructions {
  static engine::Task<> FromWaitInstruction(std::shared_ptr<FrameRoutineAwaiter<>> awaiter,
                                            std::function<bool()> condition);
  template <class A>
  static engine::Task<> FromRequest(std::shared_ptr<FrameRoutineAwaiter<A*>> awaiter, engine::AssetLoad<A*> request) {
    A* asset = co_await request;
    awaiter->NotifyCompleted(nullptr, asset);
  }
  // The routine's result is the awaiter's (none for a routine without one).
  template <class R>
  static engine::Task<> FromTask(std::shared_ptr<FrameRoutineAwaiter<std::optional<R>>> awaiter, engine::Task<R> task) {
    if constexpr (std::is_void_v<R>) {
      co_await task;
      awaiter->NotifyCompleted(nullptr, std::nullopt);
    } else {
      R value = co_await task;
      awaiter->NotifyCompleted(nullptr, std::move(value));
    }
  }
};

// Starts the wrapper on the main thread's host: now when called there, else through a post.
void StartOnMainThread(std::function<engine::Task<>()> makeWrapper);

struct FrameRoutineExtensions {
  static std::shared_ptr<FrameRoutineAwaiter<>> GetAwaiter(std::function<bool()> waitUntil);
  template <class A>
  static std::shared_ptr<FrameRoutineAwaiter<A*>> GetAwaiter(engine::AssetLoad<A*> request) {
    auto awaiter = std::make_shared<FrameRoutineAwaiter<A*>>();
    StartOnMainThread([awaiter, request] { return Instructions::FromRequest<A>(awaiter, request); });
    return awaiter;
  }
  template <class R>
  static std::shared_ptr<FrameRoutineAwaiter<std::optional<R>>> GetAwaiter(engine::Task<R> task)
    requires(!std::is_void_v<R>)
  {
    auto awaiter = std::make_shared<FrameRoutineAwaiter<std::optional<R>>>();
    auto shared = std::make_shared<engine::Task<R>>(std::move(task));
    StartOnMainThread([awaiter, shared] { return Instructions::FromTask<R>(awaiter, std::move(*shared)); });
    return awaiter;
  }
  static std::shared_ptr<FrameRoutineAwaiter<std::optional<bool>>> GetAwaiter(engine::Task<> task);
};

}  // namespace base::dispatch
