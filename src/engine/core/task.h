// Task<T>: the coroutine type of routines and asynchronous operations. A task is lazy: it starts when it is awaited
// or when Start hands it to the run as a routine with an owner, and then runs to its first wait inside that call.
// A routine ends silently when its owner goes or it is stopped; an exception that leaves it is reported.
//
//   Task<> RewardPanel::Reveal() {                       // Start(Reveal()) from the panel; ends with the panel
//     co_await RealSeconds(0.3f);
//     co_await tween::Scale(chest, 1.f, 0.2f).Ease(Ease::OutBack).Unscaled();
//   }
//
// Waits: NextFrame, Seconds (scaled; 0 is still a frame), RealSeconds, Until (a condition), EndOfFrame, another
// Task, a Routine, a Completion, and Worker (a function run off the main thread; with a manual clock, between frames).
// Never make a coroutine of a capturing lambda: its captures die with the lambda object, before the routine ends.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/owner.h"

namespace engine {

namespace detail {

// What a started routine shares with its waits: its owner, whether it was stopped, and who waits for its end.
struct RoutineState {
  Owner owner;
  std::coroutine_handle<> root;  // the frame of the routine's runner; owned here
  bool stopped = false;
  bool done = false;
  std::vector<std::pair<std::shared_ptr<RoutineState>, std::coroutine_handle<>>> waiters;

  explicit RoutineState(Owner o) : owner(std::move(o)) {}
  RoutineState(const RoutineState&) = delete;
  ~RoutineState();
  bool Runnable() const { return !stopped && !done && owner.Alive(); }
};

using RoutinePtr = std::shared_ptr<RoutineState>;

// Resumes `handle` of `routine` unless the routine was stopped or its owner is gone.
void ResumeIfRunnable(const RoutinePtr& routine, std::coroutine_handle<> handle);

enum class WaitKind { Frame, ScaledSeconds, RealSeconds, Condition, EndOfFrame };
void RegisterWait(const RoutinePtr& routine, std::coroutine_handle<> handle, WaitKind kind, double seconds,
                  std::function<bool()> condition);
void RegisterWorker(const RoutinePtr& routine, std::coroutine_handle<> handle, std::function<void()> job,
                    std::function<void()> onMainThread);
RoutinePtr StartRoutine(Owner owner, std::coroutine_handle<> runner, const RoutinePtr& state);

struct PromiseBase {
  std::coroutine_handle<> continuation;
  RoutinePtr routine;
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto next = h.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return bool(handle_); }

  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().routine = parent.promise().routine;
    return handle_;
  }
  T await_resume() {
    if (!handle_) throw std::logic_error("awaited an empty task");
    auto& p = handle_.promise();
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return std::move(*p.value);
  }

 private:
  Handle handle_;
};

namespace detail {

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() { return Task<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() { return Task<void>(std::coroutine_handle<Promise>::from_promise(*this)); }
  void return_void() {}
};

}  // namespace detail

// A started routine. Awaiting it waits for its end (also when it is stopped or its owner goes).
class Routine {
 public:
  Routine() = default;
  explicit Routine(detail::RoutinePtr s) : state_(std::move(s)) {}

  bool Done() const { return !state_ || state_->done || !state_->Runnable(); }
  // Stops the routine; it never resumes, and its frame is freed after the current step.
  void Stop();

  bool await_ready() const noexcept { return Done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    state_->waiters.emplace_back(h.promise().routine, h);
  }
  void await_resume() const noexcept {}

 private:
  detail::RoutinePtr state_;
};

// Starts `task` as a routine of `owner`; it runs to its first wait before this returns.
Routine Start(Owner owner, Task<> task);

// --- waits -------------------------------------------------------------------------------------------------------

namespace detail {
struct TimedWait {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RegisterWait(h.promise().routine, h, kind, seconds, {});
  }
  void await_resume() const noexcept {}
};
struct ConditionWait {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RegisterWait(h.promise().routine, h, WaitKind::Condition, 0, std::move(condition));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::TimedWait NextFrame() { return {detail::WaitKind::Frame, 0}; }
inline detail::TimedWait Seconds(float s) { return {detail::WaitKind::ScaledSeconds, s}; }
inline detail::TimedWait RealSeconds(float s) { return {detail::WaitKind::RealSeconds, s}; }
inline detail::TimedWait EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0}; }
inline detail::ConditionWait Until(std::function<bool()> condition) { return {std::move(condition)}; }

namespace detail {
template <class F>
struct WorkerAwait {
  using R = std::invoke_result_t<F&>;
  using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;
  F job;
  std::shared_ptr<std::optional<Stored>> result = std::make_shared<std::optional<Stored>>();
  std::shared_ptr<std::exception_ptr> error = std::make_shared<std::exception_ptr>();
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RegisterWorker(h.promise().routine, h,
                   [job = std::move(job), result = result, error = error]() mutable {
                     try {
                       if constexpr (std::is_void_v<R>) {
                         job();
                         result->emplace(true);
                       } else {
                         result->emplace(job());
                       }
                     } catch (...) {
                       *error = std::current_exception();
                     }
                   },
                   {});
  }
  R await_resume() {
    if (*error) std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<R>) return std::move(**result);
  }
};
}  // namespace detail

// Runs `job` off the main thread and resumes with its result on the main thread. The job must not touch nodes.
template <class F>
detail::WorkerAwait<F> Worker(F job) {
  return {std::move(job)};
}

// A completion source: keeps its first result and resumes its waiters in the order they came. Copies share one
// state. Handlers added after completion run at once.
template <class T = void>
class Completion {
  using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
  struct Shared {
    std::optional<Value> value;
    std::vector<std::pair<detail::RoutinePtr, std::coroutine_handle<>>> waiters;
    std::vector<std::pair<Owner, std::function<void(const Value&)>>> handlers;
  };

 public:
  Completion() : s_(std::make_shared<Shared>()) {}

  bool Done() const { return s_->value.has_value(); }
  const Value& Result() const { return *s_->value; }

  // The first call wins; it returns false for later ones.
  template <class... U>
  bool Set(U&&... v) {
    if (s_->value) return false;
    if constexpr (std::is_void_v<T>) {
      s_->value.emplace(true);
    } else {
      s_->value.emplace(std::forward<U>(v)...);
    }
    auto keep = s_;  // a waiter may drop the last other copy
    auto waiters = std::move(keep->waiters);
    auto handlers = std::move(keep->handlers);
    for (auto& [owner, fn] : handlers)
      if (owner.Alive()) Call(fn, *keep->value);
    for (auto& [routine, h] : waiters) detail::ResumeIfRunnable(routine, h);
    return true;
  }

  template <class F>
  void OnDone(Owner owner, F&& fn) {
    std::function<void(const Value&)> f;
    if constexpr (std::is_invocable_v<F&, const Value&>) {
      f = std::forward<F>(fn);
    } else {
      f = [g = std::forward<F>(fn)](const Value&) mutable { g(); };
    }
    if (s_->value) {
      if (owner.Alive()) Call(f, *s_->value);
      return;
    }
    s_->handlers.emplace_back(std::move(owner), std::move(f));
  }

  bool await_ready() const noexcept { return Done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    s_->waiters.emplace_back(h.promise().routine, h);
  }
  decltype(auto) await_resume() const {
    if constexpr (!std::is_void_v<T>) return static_cast<const Value&>(*s_->value);
  }

 private:
  static void Call(std::function<void(const Value&)>& f, const Value& v);
  std::shared_ptr<Shared> s_;
};

void ReportException(std::exception_ptr error, const char* where);

template <class T>
void Completion<T>::Call(std::function<void(const Value&)>& f, const Value& v) {
  try {
    f(v);
  } catch (...) {
    ReportException(std::current_exception(), "completion handler");
  }
}

}  // namespace engine
