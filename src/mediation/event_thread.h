// Two small runtime services: a named background worker that runs queued actions a batch at a time (the one
// "EventSendThread" of EventSendHandler, with its event ids), and the exception hook that turns exceptions the
// engine reports into one event on the main thread, without consecutive repeats.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mediation/core.h"

namespace mediation {

class SingleThread {
 public:
  explicit SingleThread(bool needAttachCurrentThread);
  ~SingleThread();  // stops the worker after the batch it runs
  SingleThread(const SingleThread&) = delete;
  SingleThread& operator=(const SingleThread&) = delete;

  void Start();
  // From any thread.
  void QueueTask(std::function<void()> action);
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Loop();
  std::mutex queueLock_;
  std::vector<std::function<void()>> queue_;
  std::atomic<bool> queueEmpty_{true};
  std::mutex wakeLock_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool needAttach_;
  std::string name_;
  std::thread thread_;
};

struct EventSendHandler {
  // The process's one worker, made and started by the first call from any thread.
  static SingleThread& Thread();
  static void QueueTask(std::function<void()> action);
  struct IdGenerator {
    static int32_t IncreaseAndGetId();  // 0 first
  };
};

enum class ExceptionType : int32_t { Observed = 0, Unobserved = 1 };

struct ExceptionHandler {
  // Once a run: hears the exceptions that the engine reports (an escaped routine's is Unobserved).
  static void Install();
  static bool Installed();
  static Action<ExceptionType, std::string, std::string>& ExceptionEvent();
  static void DispatchException(ExceptionType type, std::string condition, std::string stackTrace);
};

}  // namespace mediation
