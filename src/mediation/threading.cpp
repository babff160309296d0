// The main thread as the base libraries' main-thread context gives it.
#include "mediation/threading.h"

#include <unordered_map>

#include "base/dispatch/main_thread.h"
#include "engine/core/run_local.h"

namespace mediation {

using base::dispatch::MainThreadSyncContext;

// Forwards thread checks, posting and waiting to MainThreadSyncContext, and keeps a run-local
// table of shared pointers keyed by raw address. HoldWhileRunning puts an object in that table,
// and ReleaseRunning hands the pointer back.
bool IsMainThread() { return MainThreadSyncContext::IsMainThread(); }

void CheckMainThread() { MainThreadSyncContext::CheckMainThreadContext(); }

void PostToMainThread(std::function<void()> action) { MainThreadSyncContext::Post(std::move(action)); }

engine::Task<> WaitForMainThread() { co_await MainThreadSyncContext::WaitForMainThread(); }

namespace {
engine::RunLocal<std::unordered_map<const void*, std::shared_ptr<void>>> running;
}  // namespace

void HoldWhileRunning(std::shared_ptr<void> object) {
  // Read before the move, which leaves object empty. Holding the same address again replaces its
  // entry.
  const void* key = object.get();
  (*running)[key] = std::move(object);
}

std::shared_ptr<void> ReleaseRunning(const void* object) {
  if (!running.Exists()) return nullptr;
  auto it = running->find(object);
  if (it == running->end()) return nullptr;
  // Moved out before the erase, so ownership passes to the caller.
  auto held = std::move(it->second);
  running->erase(it);
  return held;
}

}  // namespace mediation
