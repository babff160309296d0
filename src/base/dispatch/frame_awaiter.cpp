// Wrapper routines over the frame loop's waiting means.
#include "base/dispatch/frame_awaiter.h"

#include "base/dispatch/main_thread_context.h"

namespace base::dispatch {

// Lets code on any thread wait for a frame-loop condition or a task without a result. GetAwaiter
// creates a shared awaiter and passes StartOnMainThread a factory, so the wrapper coroutine is
// both created and started on the main thread. The wrapper co-awaits its source, then notifies the
// awaiter.
engine::Task<> Instructions::FromWaitInstruction(std::shared_ptr<FrameRoutineAwaiter<>> awaiter,
                                                 std::function<bool()> condition) {
  co_await engine::Until(std::move(condition));
  awaiter->NotifyCompleted(nullptr);
}

namespace {
engine::Task<> RunVoid(std::shared_ptr<FrameRoutineAwaiter<std::optional<bool>>> awaiter, engine::Task<> task) {
  co_await task;
  // Fills the awaiter's stored result with an empty optional, so GetResult has a value to return.
  awaiter->NotifyCompleted(nullptr, std::nullopt);
}
}  // namespace

void StartOnMainThread(std::function<engine::Task<>()> makeWrapper) {
  if (MainThreadSyncContext::IsMainThread()) {
    MainThreadContext::Instance().StartRoutine(makeWrapper());
    return;
  }
  MainThreadSyncContext::Post([makeWrapper] { MainThreadContext::Instance().StartRoutine(makeWrapper()); });
}

std::shared_ptr<FrameRoutineAwaiter<>> FrameRoutineExtensions::GetAwaiter(std::function<bool()> waitUntil) {
  auto awaiter = std::make_shared<FrameRoutineAwaiter<>>();
  StartOnMainThread([awaiter, waitUntil] { return Instructions::FromWaitInstruction(awaiter, waitUntil); });
  return awaiter;
}

std::shared_ptr<FrameRoutineAwaiter<std::optional<bool>>> FrameRoutineExtensions::GetAwaiter(engine::Task<> task) {
  auto awaiter = std::make_shared<FrameRoutineAwaiter<std::optional<bool>>>();
  // std::function needs a copyable callable, so its copies share one task; the factory moves it
  // out and must run only once.
  auto shared = std::make_shared<engine::Task<>>(std::move(task));
  StartOnMainThread([awaiter, shared] { return RunVoid(awaiter, std::move(*shared)); });
  return awaiter;
}

}  // namespace base::dispatch
