// The table rows of the core, analytics and remote-configuration packages.
#include "services/framework/packages.h"

#include "services/analytics/analysis_module.h"
#include "services/remoteconfig/remote_config_module.h"

namespace services {

void AddCorePackage(FrameworkTypes& types) { types.Setting<CoreSetting>(); }

void AddAnalysisPackage(FrameworkTypes& types) {
  using namespace analytics;
  types.Setting<AnalysisSetting>().Module<AnalysisModule, IAnalysis, IAttribution, ICrash, IPrivacy>();
}

void AddRemoteConfigPackage(FrameworkTypes& types) {
  types.Setting<remoteconfig::RemoteConfigSetting>().Module<remoteconfig::RemoteConfigModule, IRemoteConfig>();
}

}  // namespace services
