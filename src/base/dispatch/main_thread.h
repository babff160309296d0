// The main thread for code that runs elsewhere (workers, the Java side): post work to it, check that code runs on
// it, wait for it, and operations that a callback completes whose completion is carried back to the main thread.
// The "synchronization context" of this engine is the running Application's posted-work queue, current on its main
// thread only. Routines that wait for the frame loop's means are in frame_awaiter.h.
#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/application.h"

namespace base::dispatch {

class MainThreadSyncContext {
 public:
  // Captures the main thread's context; run once at start by the run-on-load registry (run_on_load.h).
  static void Install();
  // The captured context, or none before Install.
  static engine::Application* Context();
  // The context of the calling thread: the Application on its main thread, none elsewhere.
  static engine::Application* Current();
  static bool IsMainThread();
  // On the main thread the action runs before this returns; elsewhere it runs there during a later frame.
  static void Post(std::function<void()> action);
  // Throws "Current Execute Not On Gunwale Thread!" off the main thread.
  static void CheckMainThreadContext();

  // co_await MainThreadSyncContext::WaitForMainThread(): continues at once on the main thread, else there.
  struct Awaiter {
    engine::Application* context;
    bool IsCompleted() const { return context && Current() == context; }
    // Always posts `continuation` to the context.
    void OnCompleted(std::function<void()> continuation) const;
    void GetResult() const {}
    bool await_ready() const { return IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
      engine::Completion<> resume;
      resume.await_suspend(h);
      OnCompleted([resume]() mutable { resume.Set(); });
    }
    void await_resume() const {}
  };
  static Awaiter WaitForMainThread() { return Awaiter{Context()}; }
};

// An operation that a callback completes, once; its continuations run in the order they were added. With
// `syncContext`, a completion from another thread is carried to the context the operation was made on. An
// operation completed from another thread must be owned by a shared_ptr.
class SyncContextAwaiter : public std::enable_shared_from_this<SyncContextAwaiter> {
 public:
  explicit SyncContextAwaiter(bool syncContext = true);
  virtual ~SyncContextAwaiter() = default;

  // Throws when the operation is already complete.
  virtual void OnCompleted(std::function<void()> continuation);
  // Runs the continuation at once when complete, else adds it.
  void Listen(std::function<void()> continuation);
  virtual bool IsCompleted() const { return completed_; }
  // Throws before completion; rethrows the stored failure.
  virtual void GetResult() const;
  virtual void NotifyCompleted(std::exception_ptr error = nullptr);

  bool await_ready() const { return IsCompleted(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    engine::Completion<> resume;
    resume.await_suspend(h);
    Listen([resume]() mutable { resume.Set(); });
  }
  void await_resume() const { GetResult(); }

 protected:
  virtual void SetCompleted(bool completed) { completed_ = completed; }

 private:
  void Complete(std::exception_ptr error);
  mutable std::mutex lock_;  // continuations may be added from another thread than the one completing
  std::vector<std::function<void()>> actions_;
  std::exception_ptr error_;
  engine::Application* context_;
  bool syncContext_;
  std::atomic<bool> completed_{false};
};

class CallbackOperation final : public SyncContextAwaiter {
 public:
  using SyncContextAwaiter::SyncContextAwaiter;
  void Callback() { NotifyCompleted(); }
};

// Complete after `initCount` signals, from any number of threads when `requireThreadSafe`.
class CountOperation final : public SyncContextAwaiter {
 public:
  CountOperation(int32_t initCount, bool requireThreadSafe = true, bool syncContext = true)
      : SyncContextAwaiter(syncContext), initCount_(initCount), requireThreadSafe_(requireThreadSafe) {}
  void Sync();
  bool IsCompleted() const override { return syncCount_.load() >= initCount_; }

 protected:
  void SetCompleted(bool) override {}

 private:
  int32_t initCount_;
  bool requireThreadSafe_;
  std::atomic<int32_t> syncCount_{0};
};

// An operation with a result.
template <class T>
class CallbackOperationOf : public std::enable_shared_from_this<CallbackOperationOf<T>> {
 public:
  explicit CallbackOperationOf(bool syncContext = true)
      : context_(MainThreadSyncContext::Current()), syncContext_(syncContext) {}
  virtual ~CallbackOperationOf() = default;

  virtual void OnCompleted(std::function<void()> continuation) {
    std::lock_guard guard(lock_);
    if (completed_) ThrowCompleted();
    actions_.push_back(std::move(continuation));
  }
  virtual bool IsCompleted() const { return completed_; }
  virtual const T& GetResult() const {
    if (!completed_) ThrowNotCompleted();
    if (error_) std::rethrow_exception(error_);
    return *result_;
  }
  virtual void NotifyCompleted(T result, std::exception_ptr error = nullptr) {
    if (syncContext_ && context_ && MainThreadSyncContext::Current() != context_) {
      auto self = this->weak_from_this().lock();
      if (!self) ThrowNotShared();
      context_->Post([self, result = std::move(result), error]() mutable { self->Complete(std::move(result), error); });
      return;
    }
    Complete(std::move(result), error);
  }

  bool await_ready() const { return IsCompleted(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    engine::Completion<> resume;
    resume.await_suspend(h);
    OnCompleted([resume]() mutable { resume.Set(); });
  }
  const T& await_resume() const { return GetResult(); }

  [[noreturn]] static void ThrowCompleted();
  [[noreturn]] static void ThrowNotCompleted();
  [[noreturn]] static void ThrowNotShared();

 private:
  void Complete(T result, std::exception_ptr error) {
    std::vector<std::function<void()>> actions;
    {
      std::lock_guard guard(lock_);
      result_ = std::move(result);
      error_ = error;
      completed_ = true;
      actions.swap(actions_);
    }
    for (auto& a : actions)
      if (a) a();
  }
  mutable std::mutex lock_;
  std::vector<std::function<void()>> actions_;
  std::optional<T> result_;
  std::exception_ptr error_;
  engine::Application* context_;
  bool syncContext_;
  std::atomic<bool> completed_{false};
};

namespace detail {
[[noreturn]] void ThrowCompleted();
[[noreturn]] void ThrowNotCompleted();
[[noreturn]] void ThrowNotShared();
}  // namespace detail

template <class T>
void CallbackOperationOf<T>::ThrowCompleted() {
  detail::ThrowCompleted();
}
template <class T>
void CallbackOperationOf<T>::ThrowNotCompleted() {
  detail::ThrowNotCompleted();
}
template <class T>
void CallbackOperationOf<T>::ThrowNotShared() {
  detail::ThrowNotShared();
}

}  // namespace base::dispatch
