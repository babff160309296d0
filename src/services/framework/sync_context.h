// The main thread for the framework's libraries: SDK callbacks that arrive on other threads are handed to it, and
// asynchronous code awaits it to come back.
#pragma once

#include <functional>

#include "base/dispatch/main_thread.h"

namespace services::framework {

struct SyncContextUtil {
  // The main thread's context captured by the base libraries.
  static engine::Application* MainThreadSyncContext();
  // At once on the main thread, else posted to it.
  static void ThreadMarshaling(std::function<void()> action);
};

struct AsyncExtension {
  // Awaiting the answer continues at once on that context, else posts the continuation to it.
  static base::dispatch::MainThreadSyncContext::Awaiter GetAwaiter(engine::Application* context);
};

}  // namespace services::framework
