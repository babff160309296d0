// A run for the game data tests: the harness's manual clock and fresh data folder, the repository's assets, the
// log lines the run wrote and, for a test that asks, the events and user properties that analytics sent.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/dispatch/main_thread.h"
#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/java_classes.h"
#include "device/desktop/outside_services.h"
#include "engine/core/log.h"
#include "engine/core/owner.h"
#include "engine/io/memory_env.h"
#include "services/analysis/analysis_module.h"
#include "services/framework/modules.h"
#include "services/framework/packages.h"
#include "services/framework/service_locator.h"
#include "support/app_fixture.h"

namespace data::testing {

class DataTest : public tanglet::testing::AppTest {
 protected:
  DataTest() { Relaunch(); }

  static std::filesystem::path AssetDir() { return tanglet::testing::RepositoryAssets(); }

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
    device::RegisterDeviceClasses();         // the desktop's answers to the small Java calls (the debug switch: off)
    device::RegisterAdPluginClasses(*app_);  // and the ad plug-in's, which the ad layer reads from the start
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
  bool Logged(engine::LogLevel level, std::string_view category, std::string_view text) const {
    for (const auto& line : log_)
      if (line.level == level && line.category == category && line.text.find(text) != std::string::npos) return true;
    return false;
  }
  void ClearLog() {
    log_.clear();
    heard_.clear();
  }

  // Installs the framework's analytics over the desktop stand-ins and, once it has started, hears every event it
  // sends as "name key=value ..." and every user property as "property key=value". Call it before the first send.
  void ListenToAnalytics() {
    using namespace services::framework;
    base::dispatch::MainThreadSyncContext::Install();
    BuiltInSettings::Instance().Override("CoreSetting", R"({"LogLevel": -1})");
    BuiltInSettings::Instance().Override("AnalysisSetting", R"({"LogLevel": -1,
      "FirebaseSetting": {"LogLevel": -1}, "FacebookSetting": {"LogLevel": -1},
      "PrivacySetting": {"PrivacyType": 1, "PrivacyVersion": 1, "PrivacyWebPanel": "Framework/PrivacyWebPanel"},
      "AdjustSetting": {"AppToken": "token", "AdjustLogLevel": 3, "AdjustEnvironment": 0}})");
    BuiltInSettings::Instance().Override("RemoteConfigSetting", "{}");
    device::InstallOutsideServices(*app_);
    AddCorePackage(K::Types());
    AddAnalysisPackage(K::Types());
    AddRemoteConfigPackage(K::Types());
    InstallUtil::Install();
    auto* module = dynamic_cast<services::analysis::AnalysisModule*>(K::Resolve<services::analysis::IAnalysis>());
    ASSERT_NE(module, nullptr);
    for (int i = 0; i < 120 && !module->InitSucceed(); ++i) Frames(1);
    ASSERT_TRUE(module->InitSucceed());
    Frames(5);
    module->OnSendEvent().Add(lifetime_, [this](const void*, const services::analysis::EventInfo& info) {
      std::string line = info.EventName;
      for (const auto& p : info.Parameters)
        if (!p.Key.starts_with("lib_")) line += " " + p.Key + "=" + services::analysis::ValueText(p.Value);
      heard_.push_back(std::move(line));
    });
    module->OnSetUserProperty().Add(lifetime_, [this](const void*, const services::analysis::PropertyInfo& info) {
      heard_.push_back("property " + info.Key + "=" + info.Value);
    });
  }
  // Whether analytics sent a line that contains `text`.
  bool Heard(std::string_view text) const {
    for (const auto& line : heard_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<engine::MemoryEnv> disk;
  std::filesystem::path assets = AssetDir();  // where the next Relaunch finds its assets

 private:
  std::vector<engine::LogLine> log_;
  std::vector<std::string> heard_;
  engine::Lifetime lifetime_;
};

}  // namespace data::testing
