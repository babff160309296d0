// The harness of the framework's tests: a strict run that records the engine log, with settings assets given as
// JSON texts instead of the asset folder's files.
#pragma once

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "base/archive/archives.h"
#include "base/dispatch/main_thread.h"
#include "device/desktop/outside_services.h"
#include "engine/core/application.h"
#include "engine/io/env.h"
#include "services/framework/packages.h"
#include "services/framework/settings.h"
#include "support/app_fixture.h"

namespace services::testing {

class ServicesTest : public tanglet::testing::AppTest {
 protected:
  ServicesTest() { Capture(); }

  // Relaunches, once the archives' writes in flight are done, and records the new run's log.
  void Relaunch() {
    base::archive::Archives::DrainAll();
    Launch();
    Capture();
  }
  // Relaunches with `assets` as the asset folder (the shipped one when empty).
  void RelaunchWithAssets(std::filesystem::path assets = {}) {
    base::archive::Archives::DrainAll();
    Shutdown();
    if (assets.empty()) {
      std::string error;
      if (auto found = app::FindAssets(error)) assets = *found;
    }
    engine::AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = true;
    options.seed = seed_;
    options.dataDir = dataDir_;
    options.assetDir = assets;
    options.strict = true;
    app_ = std::make_unique<engine::Application>(std::move(options));
    Capture();
  }
  // The core logger writes every level unless a test says otherwise.
  void Capture() {
    App().AddLogSink(life_, [this](const engine::LogLine& line) {
      lines.push_back(std::string(engine::LogLevelName(line.level)) + "|" + line.text);
    });
    Setting("CoreSetting", R"({"LogLevel": -1})");
    base::dispatch::MainThreadSyncContext::Install();
  }

  // The phone as device.json describes it (none: its defaults), with the desktop stand-ins provided.
  void Device(std::optional<std::string> deviceJson = std::nullopt, device::DesktopPackage package = {}) {
    const auto path = DataDir() / "device.json";
    if (deviceJson)
      App().Environment().WriteAtomic(path, *deviceJson);
    else
      App().Environment().Remove(path);
    device::InstallOutsideServices(App(), package);
  }

  // Frames until `done` holds, at most `limit`; whether it held.
  template <class F>
  bool FramesUntil(F&& done, int limit = 120) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

  // The journal's lines so far.
  std::vector<nlohmann::ordered_json> Journal() const {
    std::vector<nlohmann::ordered_json> out;
    auto text = app_->Environment().Read(DataDir() / "journal.jsonl");
    if (!text) return out;
    size_t at = 0;
    while (at < text->size()) {
      size_t end = text->find('\n', at);
      if (end == std::string::npos) end = text->size();
      if (end > at) out.push_back(nlohmann::ordered_json::parse(text->substr(at, end - at)));
      at = end + 1;
    }
    return out;
  }
  // The journal lines of one service and kind.
  std::vector<nlohmann::ordered_json> Sent(std::string_view service, std::string_view kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& line : Journal())
      if (line["service"] == service && line["kind"] == kind) out.push_back(line);
    return out;
  }
  void Setting(std::string name, std::string json) { BuiltInSettings::Instance().Override(std::move(name), json); }
  void NoSetting(std::string name) { BuiltInSettings::Instance().Override(std::move(name), std::nullopt); }

  // The lines logged so far, as "level|text".
  std::vector<std::string> lines;
  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  engine::Lifetime life_;
};

}  // namespace services::testing
