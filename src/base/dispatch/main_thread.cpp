// The main thread's context and the callback-completed operations.
#include "base/dispatch/main_thread.h"

#include "base/errors.h"
#include "engine/core/run_local.h"

namespace base::dispatch {

namespace {
// Ties work from other threads to the Application's main thread and completes callback-driven
// operations there. Current yields the Application on its main thread and null elsewhere, and
// comparing it with a captured context decides whether to run now or post to the next frame.
// SyncContextAwaiter collects continuations under its lock, and Complete takes them out and runs
// them.
struct Captured {
  engine::Application* context = nullptr;
};
engine::RunLocal<Captured> captured;  // read on the main thread only; other threads compare with Current()
}  // namespace

namespace detail {
void ThrowCompleted() {
  throw InvalidOperation("Method [OnCompleted] Called after completed in class FrameRoutineAwaiter.");
}
void ThrowNotCompleted() { throw InvalidOperation("Can not call [GetResult] method before completed."); }
void ThrowNotShared() {
  throw InvalidOperation("an operation completed from another thread must be owned by a shared_ptr");
}
}  // namespace detail

void MainThreadSyncContext::Install() { captured->context = &engine::Application::Current(); }

engine::Application* MainThreadSyncContext::Context() {
  // Off the main thread the single instances may not be touched; the run itself is the context there.
  if (!IsMainThread()) return engine::Application::Exists() ? &engine::Application::Current() : nullptr;
  return captured->context;
}

engine::Application* MainThreadSyncContext::Current() {
  if (!engine::Application::Exists()) return nullptr;
  auto& app = engine::Application::Current();
  return app.IsMainThread() ? &app : nullptr;
}

bool MainThreadSyncContext::IsMainThread() {
  return engine::Application::Exists() && engine::Application::Current().IsMainThread();
}

// Runs inline on the main thread, so the action finishes before the caller's next statement;
// elsewhere it is queued, or dropped when no Application exists.
void MainThreadSyncContext::Post(std::function<void()> action) {
  if (IsMainThread()) {
    if (action) action();
    return;
  }
  if (engine::Application::Exists()) engine::Application::Current().PostNextFrame(std::move(action));
}

void MainThreadSyncContext::CheckMainThreadContext() {
  if (!IsMainThread()) throw InvalidOperation("Current Execute Not On Gunwale Thread!");
}

void MainThreadSyncContext::Awaiter::OnCompleted(std::function<void()> continuation) const {
  if (context) context->PostNextFrame(std::move(continuation));
}

// The context is that of the constructing thread. An operation made off the main thread has none
// and completes on whichever thread notifies it.
SyncContextAwaiter::SyncContextAwaiter(bool syncContext)
    : context_(MainThreadSyncContext::Current()), syncContext_(syncContext) {}

void SyncContextAwaiter::OnCompleted(std::function<void()> continuation) {
  if (IsCompleted()) detail::ThrowCompleted();
  Listen(std::move(continuation));
}

void SyncContextAwaiter::Listen(std::function<void()> continuation) {
  {
    // Checking and adding under one lock means a continuation is either in the list Complete takes
    // or sees the completion and runs here, after the lock is released.
    std::lock_guard guard(lock_);
    if (!IsCompleted()) {
      actions_.push_back(std::move(continuation));
      return;
    }
  }
  if (continuation) continuation();
}

void SyncContextAwaiter::GetResult() const {
  if (!IsCompleted()) detail::ThrowNotCompleted();
  std::lock_guard guard(lock_);
  if (error_) std::rethrow_exception(error_);
}

void SyncContextAwaiter::NotifyCompleted(std::exception_ptr error) {
  if (syncContext_ && context_ && MainThreadSyncContext::Current() != context_) {
    // The posted closure owns a reference, keeping the operation alive until the main thread
    // completes it.
    auto self = weak_from_this().lock();
    if (!self) detail::ThrowNotShared();
    context_->PostNextFrame([self, error] { self->Complete(error); });
    return;
  }
  Complete(error);
}

void SyncContextAwaiter::Complete(std::exception_ptr error) {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard guard(lock_);
    error_ = error;
    SetCompleted(true);
    if (!IsCompleted()) return;  // a counting operation still waits for signals
    // Taking the list out lets continuations run unlocked, so they can call GetResult or Listen
    // without deadlock, and a repeated completion doesn't run them again.
    actions.swap(actions_);
  }
  for (auto& a : actions)
    if (a) a();
}

// With initCount_ 3, signals 1 and 2 return early and signal 3 completes. Without
// requireThreadSafe_ the load and store are separate steps, so signals must not overlap.
void CountOperation::Sync() {
  const int32_t count =
      requireThreadSafe_ ? ++syncCount_ : (syncCount_.store(syncCount_.load() + 1), syncCount_.load());
  if (count < initCount_) return;
  NotifyCompleted();
}

}  // namespace base::dispatch
