// The named event worker and the exception hook.
#include "mediation/event_thread.h"

#include <pthread.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "mediation/threading.h"

namespace mediation {

SingleThread::SingleThread(bool needAttachCurrentThread) : needAttach_(needAttachCurrentThread) {}

SingleThread::~SingleThread() {
  {
    std::lock_guard guard(wakeLock_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SingleThread::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Loop(); });
}

void SingleThread::QueueTask(std::function<void()> action) {
  {
    std::lock_guard guard(queueLock_);
    queue_.push_back(std::move(action));
    queueEmpty_.store(false);
  }
  {
    std::lock_guard guard(wakeLock_);
  }
  wake_.notify_all();
}

void SingleThread::Loop() {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  // The Java side of this build is in process: there is no virtual machine to attach the thread to.
  (void)needAttach_;
  for (;;) {
    {
      // The empty flag is tested under the wake lock, which QueueTask takes before it notifies: no lost wake-up.
      std::unique_lock lock(wakeLock_);
      wake_.wait(lock, [this] { return stop_ || !queueEmpty_.load(); });
      if (stop_ && queueEmpty_.load()) return;
    }
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard guard(queueLock_);
      batch.swap(queue_);
      queueEmpty_.store(true);
    }
    // Every action runs, whatever it is bound to; one that throws is logged and the batch goes on.
    for (auto& action : batch) {
      if (!action) continue;
      try {
        action();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] EventSendThread: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "[error] EventSendThread: unknown failure\n");
      }
    }
  }
}

// The worker and the ids belong to the process, not to one run: QueueTask may come from any thread, where no run's
// values may be looked up. The worker is a background thread that nothing joins, so it never holds the process.
SingleThread& EventSendHandler::Thread() {
  static SingleThread* const thread = [] {
    auto* made = new SingleThread(true);
    made->SetName("EventSendThread");
    made->Start();
    return made;
  }();
  return *thread;
}

void EventSendHandler::QueueTask(std::function<void()> action) { Thread().QueueTask(std::move(action)); }

int32_t EventSendHandler::IdGenerator::IncreaseAndGetId() {
  static std::atomic<int32_t> nextGeneratedId{-1};
  return nextGeneratedId.fetch_add(1) + 1;
}

// --- the exception hook ---------------------------------------------------------------------------------------

namespace {
struct Hook {
  bool installed = false;
  std::string lastKey;
  Action<ExceptionType, std::string, std::string> event;
  engine::Lifetime lifetime;
};
engine::RunLocal<Hook> hook;

constexpr std::string_view kReported = "exception in ";
}  // namespace

void ExceptionHandler::Install() {
  auto& h = *hook;
  if (h.installed) return;
  h.installed = true;
  // The engine reports every exception that escapes a hook, routine or callback as an error line; one that left
  // a routine (a task nobody awaited) is the unobserved kind.
  engine::Application::Current().AddLogSink(engine::Owner(h.lifetime), [](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Error || line.category != "engine") return;
    if (!line.text.starts_with(kReported)) return;
    const bool routine = line.text.starts_with("exception in routine");
    DispatchException(routine ? ExceptionType::Unobserved : ExceptionType::Observed, line.text, "");
  });
}

bool ExceptionHandler::Installed() { return hook->installed; }

Action<ExceptionType, std::string, std::string>& ExceptionHandler::ExceptionEvent() { return hook->event; }

void ExceptionHandler::DispatchException(ExceptionType type, std::string condition, std::string stackTrace) {
  auto run = [type, condition = std::move(condition), stackTrace = std::move(stackTrace)] {
    auto& h = *hook;
    std::string key = condition + stackTrace;
    if (key == h.lastKey) return;
    h.lastKey = std::move(key);
    h.event.Invoke(type, condition, stackTrace);
  };
  if (IsMainThread()) {
    run();
  } else {
    PostToMainThread(std::move(run));
  }
}

}  // namespace mediation
