// The main thread as the base libraries' main-thread context gives it.
#include "mediation/threading.h"

#include "base/dispatch/main_thread.h"

namespace mediation {

using base::dispatch::MainThreadSyncContext;

bool IsMainThread() { return MainThreadSyncContext::IsMainThread(); }

void CheckMainThread() { MainThreadSyncContext::CheckMainThreadContext(); }

void PostToMainThread(std::function<void()> action) { MainThreadSyncContext::Post(std::move(action)); }

engine::Task<> WaitForMainThread() { co_await MainThreadSyncContext::WaitForMainThread(); }

}  // namespace mediation
