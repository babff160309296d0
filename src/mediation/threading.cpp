// The main thread of the running Application, as the mediation layer checks, posts to and waits for it.
#include "mediation/threading.h"

#include <stdexcept>

#include "engine/core/application.h"

namespace mediation {

bool IsMainThread() { return engine::Application::Exists() && engine::Application::Current().IsMainThread(); }

void CheckMainThread() {
  if (!IsMainThread()) throw std::logic_error("Current Execute Not On Gunwale Thread!");
}

void PostToMainThread(std::function<void()> action) { engine::Application::Current().Post(std::move(action)); }

engine::Task<> WaitForMainThread() {
  if (IsMainThread()) co_return;
  engine::Completion<> resumed;
  engine::Application::Current().PostNextFrame([resumed]() mutable { resumed.Set(); });
  co_await resumed;
}

}  // namespace mediation
