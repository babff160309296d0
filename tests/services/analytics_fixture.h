// The analytics tests' start: the framework's table with the analytics and remote-configuration packages, the
// desktop stand-ins behind them, every log level on, and the analytics settings a test may vary.
#pragma once

#include "services/analysis/analysis_module.h"
#include "services/framework/container.h"
#include "services_fixture.h"

namespace services::testing {

using namespace services::framework;

inline constexpr const char* kAnalysisSetting = R"({"LogLevel": -1,
  "FirebaseSetting": {"LogLevel": -1}, "FacebookSetting": {"LogLevel": -1},
  "PrivacySetting": {"PrivacyType": 1, "PrivacyVersion": 1, "PrivacyWebPanel": "Framework/PrivacyWebPanel"},
  "AdjustSetting": {"AppToken": "token", "AdjustLogLevel": 3, "AdjustEnvironment": 0}})";

class AnalyticsTest : public ServicesTest {
 protected:
  // Installs the framework on a phone as `device` describes it, with `asset` as the analytics settings.
  analysis::AnalysisModule& Boot(std::optional<std::string> device = std::nullopt,
                                 std::string asset = kAnalysisSetting) {
    Setting("AnalysisSetting", std::move(asset));
    Setting("RemoteConfigSetting", remoteSetting);
    Device(std::move(device));
    AddCorePackage(K::Types());
    AddAnalysisPackage(K::Types());
    AddRemoteConfigPackage(K::Types());
    InstallUtil::Install();
    auto* module = dynamic_cast<analysis::AnalysisModule*>(K::Resolve<analysis::IAnalysis>());
    if (!module) throw std::logic_error("no analytics module");
    return *module;
  }
  // Boots and runs until the module and its services have started.
  analysis::AnalysisModule& Ready(std::optional<std::string> device = std::nullopt,
                                  std::string asset = kAnalysisSetting) {
    auto& module = Boot(std::move(device), std::move(asset));
    FramesUntil([&] { return module.InitSucceed(); });
    Frames(5);
    return module;
  }
  // The journal's analytics events of one service ("analytics" or "app_events"), by name.
  std::vector<nlohmann::ordered_json> Events(std::string_view service, std::string_view name) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& line : Sent(service, "event"))
      if (line["name"] == name) out.push_back(line);
    return out;
  }
  // The remote configuration's settings: no defaults unless a test gives some.
  std::string remoteSetting = "{}";

  static std::vector<std::string> Keys(const nlohmann::ordered_json& line) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : line["params"].items()) keys.push_back(key);
    return keys;
  }
};

}  // namespace services::testing
