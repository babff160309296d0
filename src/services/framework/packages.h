// The rows that the framework's own packages add to the container's table; the application adds them, with the
// other packages' rows, in package order before the framework installs (see container.h).
#pragma once

#include "services/framework/container.h"

namespace services {

void AddCorePackage(FrameworkTypes& types);          // CoreSetting
void AddAnalysisPackage(FrameworkTypes& types);      // AnalysisSetting, the analytics module
void AddRemoteConfigPackage(FrameworkTypes& types);  // RemoteConfigSetting, the remote-configuration module

}  // namespace services
