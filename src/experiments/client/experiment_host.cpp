// The run's host: the framework's modules through the service locator, the settings text from the asset folder.
#include "experiments/client/experiment_host.h"

#include "base/dispatch/main_thread_context.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "services/analysis/analysis.h"
#include "services/analysis/user_profile.h"
#include "services/framework/service_locator.h"
#include "services/remote_config/remote_config.h"

namespace experiments {
namespace {

engine::RunLocal<std::unique_ptr<ExperimentHost>>& Slot() {
  static engine::RunLocal<std::unique_ptr<ExperimentHost>> slot;
  return slot;
}

}  // namespace

// Resolved once found; asked again while the framework has none, so that a late start of the framework is seen.
services::analysis::ICondition* ExperimentHost::Analysis() {
  if (!analysis_) analysis_ = services::framework::K::Resolve<services::analysis::IAnalysis>();
  return analysis_;
}

services::remote_config::IRemoteConfig* ExperimentHost::RemoteConfig() {
  if (!remote_) remote_ = services::framework::K::Resolve<services::remote_config::IRemoteConfig>();
  return remote_;
}

bool ExperimentHost::IsNewInstallUser() { return services::analysis::UserProfile::IsNewInstallUser(); }

std::string ExperimentHost::AppVersion() { return base::dispatch::AppRuntime::ApplicationVersion(); }

std::optional<std::string> ExperimentHost::SettingsText() {
  auto& app = engine::Application::Current();
  return app.Environment().Read(app.Options().assetDir / "settings" / "ExperimentSettings.json");
}

ExperimentHost& ExperimentHost::Current() {
  auto& slot = *Slot();
  if (!slot) slot = std::make_unique<ExperimentHost>();
  return *slot;
}

void ExperimentHost::Install(std::unique_ptr<ExperimentHost> host) { *Slot() = std::move(host); }

}  // namespace experiments
