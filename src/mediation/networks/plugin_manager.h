// The Android ad plugin as the mediation core calls it: its initialisation, the stored configuration the plugin
// shares (adaptive banner, banner margins, the application's resume time, the AppLovin placement ids) and the
// device and application values that the plugin's device mirror answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mediation/config.h"
#include "mediation/core.h"
#include "mediation/parameters.h"

namespace mediation {

// The plugin manager's initialisation callback; the plugin may call it on any thread.
class InitializedCallback {
 public:
  Action<bool>& InitializeEvent() { return event_; }
  void OnInitialized(bool succeed) { event_.Invoke(succeed); }

 private:
  Action<bool> event_;
};

struct PluginManagerHelper {
  static void Initialize(bool testMode, bool debugMode, std::shared_ptr<InitializedCallback> initializedCallback);
  static bool AdaptiveBanner();
  static void SetAdaptiveBanner(bool value);
  static int32_t GetAdaptiveBannerHeightInPx();
  static void SetVerticalMargins(const ADSize& adSize, int32_t top, int32_t bottom);
  // Seconds (the stored milliseconds divided by 1000) of the application's last start or resume.
  static int64_t GetAppResumedTime();
  static void SetApplovinPlacementIds(const std::vector<MediationController>& controllers);
};

// Device and application values, cached from the plugin's device mirror.
struct AppInfo {
  static std::string GetDeviceVersionName();
  static int32_t GetDeviceVersionCode();
  static int32_t GetAppVersionCode();
  static std::string GetDeviceBrand();
  static std::string GetDeviceModel();
  static std::string GetDeviceId();
  static std::string GetAdID();
  static std::string GetFirebaseID();
  static std::string GetFirebaseDeviceID();
  static int64_t GetAppFirstInstallTime();
  static int64_t GetAppLastUpdateTime();
};

}  // namespace mediation
