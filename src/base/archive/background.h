// File work of the archives: a job run once on a worker, then a continuation run once on the main thread. The main
// thread may also finish one early (an archive asked for while its load is under way, or the writers drained at
// close): it then runs the job itself when no worker has taken it yet, or waits for the worker, never the reverse.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace base::archive::detail {

class Background : public std::enable_shared_from_this<Background> {
 public:
  // Queues `work` on a worker; `then` runs on the main thread after it. Call on the main thread.
  static std::shared_ptr<Background> Run(std::function<void()> work, std::function<void()> then);

  // Main thread: the job is done when this returns (run here if no worker took it); `then` is not run.
  void WaitWork();
  // Main thread: the job and then the continuation, now, unless they already ran.
  void Finish();
  bool WorkDone();

  // Used by the worker and the frame loop.
  void Execute();
  void Continue();

 private:
  enum class State { Queued, Running, Done };
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Queued;
  std::function<void()> work_;
  std::function<void()> then_;
  bool continued_ = false;
};

}  // namespace base::archive::detail
