// A run for the game data tests: the harness's manual clock and fresh data folder, the repository's assets, and the
// log lines the run wrote (the analytics stand-ins write there too).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "device/desktop/java_classes.h"
#include "engine/core/log.h"
#include "engine/core/owner.h"
#include "engine/io/memory_env.h"
#include "support/app_fixture.h"

namespace data::testing {

class DataTest : public tanglet::testing::AppTest {
 protected:
  DataTest() { Relaunch(); }

  static std::filesystem::path AssetDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
  }

  // A fresh run on the same data folder: the save files and the settings store stay.
  void Relaunch() {
    Shutdown();
    log_.clear();
    engine::AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = true;
    options.seed = seed_;
    options.env = disk;
    options.dataDir = disk ? engine::Path("/data") : dataDir_;
    options.assetDir = assets;
    options.strict = true;
    app_ = std::make_unique<engine::Application>(std::move(options));
    app_->AddLogSink(lifetime_, [this](const engine::LogLine& line) { log_.push_back(line); });
    device::RegisterDeviceClasses();  // the desktop's answers to the small Java calls (the debug switch: off)
  }

  // From now on the run's outside world is a disk in memory that can fail (the assets are then out of reach).
  void UseMemoryDisk() {
    disk = std::make_shared<engine::MemoryEnv>();
    disk->CreateDirectories("/data");
    Relaunch();
  }
  engine::Path DataFile(std::string_view name) const {
    return (disk ? engine::Path("/data") : dataDir_) / std::string(name);
  }

  // Local (the manual clock's zone is UTC) day at `hours` o'clock.
  void SetDay(int year, unsigned month, unsigned day, int hours = 9) {
    using namespace std::chrono;
    Wall().Set(sys_days{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)} + hours * 1h);
  }
  void NextDay(int days = 1) { Wall().Advance(std::chrono::hours(24 * days)); }

  std::vector<std::string> Lines(std::string_view category) const {
    std::vector<std::string> out;
    for (const auto& line : log_)
      if (line.category == category) out.push_back(line.text);
    return out;
  }
  bool Logged(std::string_view category, std::string_view text) const {
    for (const auto& line : log_)
      if (line.category == category && line.text.find(text) != std::string::npos) return true;
    return false;
  }
  void ClearLog() { log_.clear(); }

  std::shared_ptr<engine::MemoryEnv> disk;
  std::filesystem::path assets = AssetDir();  // where the next Relaunch finds its assets

 private:
  std::vector<engine::LogLine> log_;
  engine::Lifetime lifetime_;
};

}  // namespace data::testing
