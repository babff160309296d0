// The test harness: a strict Application on a manual clock with its data folder in a fresh temporary directory.
// Any exception in a hook, routine or callback fails the frame that saw it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/application.h"

namespace tanglet::testing {

// The repository's asset folder, named when the harness was compiled: the same wherever and in whatever order the
// tests run.
std::filesystem::path RepositoryAssets();

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Starts a fresh run (a relaunch when one was running); the data folder stays.
  void Launch();
  void Shutdown();
  // Runs `count` frames of 1/60 s.
  void Frames(int count = 1);
  // Runs frames of 1/60 s until `seconds` of real time have passed.
  void RunFor(float seconds);

  engine::Application& App() { return *app_; }
  engine::ManualWallClock& Wall() { return *wall_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  std::filesystem::path dataDir_;
  std::shared_ptr<engine::ManualWallClock> wall_;
  uint64_t seed_ = 12345;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace tanglet::testing
