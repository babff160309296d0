// The table rows of the core, analytics and remote-configuration packages.
#include "services/framework/packages.h"

#include "services/analysis/analysis_module.h"
#include "services/extensions/core_event.h"
#include "services/extensions/user_value.h"
#include "services/framework/container.h"
#include "services/notifications/notifications_module.h"
#include "services/remote_config/remote_config_module.h"

namespace services::framework {

void AddCorePackage(FrameworkTypes& types) { types.Setting<CoreSetting>(); }

void AddAnalysisPackage(FrameworkTypes& types) {
  using namespace analysis;
  types.Setting<AnalysisSetting>().Module<AnalysisModule, IAnalysis, IAttribution, ICrash, IPrivacy>();
}

void AddRemoteConfigPackage(FrameworkTypes& types) {
  using namespace remote_config;
  types.Setting<RemoteConfigSetting>().Module<RemoteConfigModule, IRemoteConfig>();
}

void AddExtensionsPackage(FrameworkTypes& types) {
  using namespace extensions;
  types.Setting<CoreEventSetting>()
      .Setting<UserValueEventSetting>()
      .Extension<CoreEventReporter>()
      .Extension<UserValueEventReporter>();
}

void AddNotificationsPackage(FrameworkTypes& types) {
  using namespace notifications;
  // None of the module's interfaces is a public one: it is made and started, never resolved.
  types.Setting<NotificationsSetting>().Module<NotificationsModule>();
}

}  // namespace services::framework
