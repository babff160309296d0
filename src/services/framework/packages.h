// The rows that the framework's own packages add to the container's table; the application adds them, with the
// other packages' rows, in package order before the framework installs (see container.h). At start:
//
//   device::InstallOutsideServices(app);                     // the desktop's stand-ins (device/desktop)
//   AddCorePackage(K::Types()); AddAnalysisPackage(K::Types()); AddRemoteConfigPackage(K::Types());
//   ... the purchasing package's rows; AddExtensionsPackage, AddNotificationsPackage ...
//   services::RegisterViews();
//   InstallUtil::Install();                                  // the load hook before the first scene
#pragma once

namespace services::framework {

class FrameworkTypes;

void AddCorePackage(FrameworkTypes& types);           // CoreSetting
void AddAnalysisPackage(FrameworkTypes& types);       // AnalysisSetting, the analytics module
void AddRemoteConfigPackage(FrameworkTypes& types);   // RemoteConfigSetting, the remote-configuration module
void AddExtensionsPackage(FrameworkTypes& types);     // the core-event and user-value extensions and their settings
void AddNotificationsPackage(FrameworkTypes& types);  // NotificationsSetting, the notifications module

}  // namespace services::framework
