// Helpers of the base library tests: an outside world that fails on request, a log recorder, waiting for
// finished operations, and a variant of the harness whose workers are real threads (for the thread sanitizer).
#pragma once

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/dispatch/pending.h"
#include "engine/io/env.h"
#include "support/app_fixture.h"

namespace base::testing {

// The real files, with failures switched on by the test: a failing whole-file write first leaves a torn file
// behind, as a crash or a full disk would.
class FaultyEnv final : public engine::Env {
 public:
  std::shared_ptr<engine::Env> real = engine::Env::Real();
  std::atomic<int> failWrites{0};
  std::atomic<int> failCopies{0};

  std::optional<std::string> Read(const engine::Path& p) override { return real->Read(p); }
  bool Exists(const engine::Path& p) override { return real->Exists(p); }
  std::optional<uint64_t> Size(const engine::Path& p) override { return real->Size(p); }
  engine::IoResult Write(const engine::Path& p, std::string_view data) override { return real->Write(p, data); }
  engine::IoResult WriteAtomic(const engine::Path& p, std::string_view data) override {
    if (Take(failWrites)) {
      real->WriteAtomic(p, "\x01torn");
      return engine::IoResult::Fail("disk full");
    }
    return real->WriteAtomic(p, data);
  }
  engine::IoResult Append(const engine::Path& p, std::string_view data) override { return real->Append(p, data); }
  engine::AppendOpening OpenAppend(const engine::Path& p) override { return real->OpenAppend(p); }
  engine::IoResult Remove(const engine::Path& p) override { return real->Remove(p); }
  engine::IoResult Rename(const engine::Path& a, const engine::Path& b) override { return real->Rename(a, b); }
  engine::IoResult Copy(const engine::Path& a, const engine::Path& b) override {
    if (Take(failCopies)) return engine::IoResult::Fail("disk full");
    return real->Copy(a, b);
  }
  engine::IoResult CreateDirectories(const engine::Path& p) override { return real->CreateDirectories(p); }
  std::vector<engine::Path> List(const engine::Path& d) override { return real->List(d); }
  std::unique_ptr<engine::FileLock> TryLock(const engine::Path& p, std::string* why) override {
    return real->TryLock(p, why);
  }
  std::unique_ptr<engine::FileLock> TryLockFolder(const engine::Path& p, std::string* why) override {
    return real->TryLockFolder(p, why);
  }

 private:
  static bool Take(std::atomic<int>& counter) {
    for (int n = counter.load(); n > 0;)
      if (counter.compare_exchange_weak(n, n - 1)) return true;
    return false;
  }
};

class BaseTest : public tanglet::testing::AppTest {
 protected:
  BaseTest() { Relaunch(); }

  // A new run on the same data folder, through the faulty outside world; `threads`: real worker threads.
  void Relaunch(bool threads = false) {
    threaded_ = threads;
    Shutdown();
    engine::AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = !threads;
    options.seed = seed_;
    options.dataDir = dataDir_;
    options.strict = true;
    options.env = env_;
    app_ = std::make_unique<engine::Application>(std::move(options));
    lines_.clear();
    App().AddLogSink(logOwner_, [this](const engine::LogLine& line) { lines_.push_back(line.text); });
  }

  // Frames until `done` holds: at most 600 frames, or with real worker threads at most 30 seconds of the real
  // clock (a loaded machine under the sanitizers can take seconds over work that is quick alone).
  template <class F>
  void FramesUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; !done(); ++i) {
      if (threaded_ ? std::chrono::steady_clock::now() > deadline : i >= 600) break;
      Frames(1);
      if (threaded_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done());
  }
  template <class T>
  decltype(auto) Await(const Pending<T>& p) {
    FramesUntil([&] { return p.Done(); });
    return p.Get();
  }

  std::string Read(const std::filesystem::path& p) { return env_->real->Read(p).value_or("<missing>"); }
  bool Exists(const std::filesystem::path& p) { return std::filesystem::exists(p); }
  void Write(const std::filesystem::path& p, std::string_view data) {
    std::filesystem::create_directories(p.parent_path());
    env_->real->WriteAtomic(p, data);
  }
  bool Logged(std::string_view part) const {
    for (const auto& l : lines_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<FaultyEnv> env_ = std::make_shared<FaultyEnv>();
  std::vector<std::string> lines_;
  engine::Lifetime logOwner_;
  bool threaded_ = false;
};

}  // namespace base::testing
