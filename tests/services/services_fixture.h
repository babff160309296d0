// The harness of the framework's tests: a strict run that records the engine log, with settings assets given as
// JSON texts instead of the asset folder's files.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "services/framework/settings.h"
#include "support/app_fixture.h"

namespace services::testing {

class ServicesTest : public tanglet::testing::AppTest {
 protected:
  ServicesTest() { Capture(); }

  // Relaunches and records the new run's log.
  void Relaunch() {
    Launch();
    Capture();
  }
  // The core logger writes every level unless a test says otherwise.
  void Capture() {
    App().AddLogSink(life_, [this](const engine::LogLine& line) {
      lines.push_back(std::string(engine::LogLevelName(line.level)) + "|" + line.text);
    });
    Setting("CoreSetting", R"({"LogLevel": -1})");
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
