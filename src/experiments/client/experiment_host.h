// ExperimentHost: everything the experiment library reaches outside itself, in one replaceable object: the
// analytics and remote-configuration modules of the framework, the analytics profile's new-install answer, the
// application's version and the built-in settings text. The run's host resolves them through the framework;
// tests install one of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace services::analysis {
class ICondition;
}
namespace services::remote_config {
class IRemoteConfig;
}

namespace experiments {

class ExperimentHost {
 public:
  virtual ~ExperimentHost() = default;

  // The analytics module, or nullptr while the framework offers none.
  virtual services::analysis::ICondition* Analysis();
  // The remote-configuration module, or nullptr while the framework offers none.
  virtual services::remote_config::IRemoteConfig* RemoteConfig();
  // The analytics profile: this installation counts as new.
  virtual bool IsNewInstallUser();
  virtual std::string AppVersion();
  // The built-in resource "ExperimentSettings"; none when it is missing.
  virtual std::optional<std::string> SettingsText();

  // The host of the current run (the framework's unless one was installed).
  static ExperimentHost& Current();
  static void Install(std::unique_ptr<ExperimentHost> host);

 private:
  services::analysis::ICondition* analysis_ = nullptr;
  services::remote_config::IRemoteConfig* remote_ = nullptr;
};

}  // namespace experiments
