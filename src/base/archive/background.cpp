// Background jobs of the archives over the engine's workers: with a manual clock they run between frames.
#include "base/archive/background.h"

#include "engine/core/run_local.h"
#include "engine/core/task.h"

namespace base::archive::detail {

namespace {
engine::RunLocal<engine::Lifetime> jobs;  // owns the routines that carry the jobs; ends with the run

engine::Task<> Drive(std::shared_ptr<Background> job) {
  co_await engine::Worker([job] { job->Execute(); });
  job->Continue();
}
}  // namespace

std::shared_ptr<Background> Background::Run(std::function<void()> work, std::function<void()> then) {
  auto job = std::make_shared<Background>();
  job->work_ = std::move(work);
  job->then_ = std::move(then);
  engine::Start(*jobs, Drive(job));
  return job;
}

void Background::Execute() {
  std::function<void()> work;
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Queued) return;
    state_ = State::Running;
    work = std::move(work_);
  }
  if (work) work();
  {
    std::lock_guard lock(mutex_);
    state_ = State::Done;
  }
  done_.notify_all();
}

void Background::WaitWork() {
  Execute();  // does nothing when a worker has it
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return state_ == State::Done; });
}

bool Background::WorkDone() {
  std::lock_guard lock(mutex_);
  return state_ == State::Done;
}

void Background::Continue() {
  if (continued_) return;
  continued_ = true;
  auto then = std::move(then_);
  if (then) then();
}

void Background::Finish() {
  WaitWork();
  Continue();
}

}  // namespace base::archive::detail
