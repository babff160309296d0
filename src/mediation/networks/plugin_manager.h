// The Android ad plugin as the mediation core calls it: its initialisation, the stored configuration the plugin
// shares (adaptive banner, banner margins, the application's resume time, the AppLovin placement ids) and the
// device and application values that the plugin's device mirror answers. Each Java object has a simulated twin
// with the same interface for runs without the Java side; the application uses the Java ones.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mediation/config.h"
#include "mediation/core.h"
#include "mediation/parameters.h"

namespace device {
class JavaObject;
}

namespace mediation {

// The plugin manager's initialisation callback; the plugin may call it on any thread.
class InitializedCallback {
 public:
  virtual ~InitializedCallback() = default;
  Action<bool>& InitializeEvent() { return event_; }
  void OnInitialized(bool succeed) { event_.Invoke(succeed); }

 private:
  Action<bool> event_;
};

class IPluginManager {
 public:
  virtual ~IPluginManager() = default;
  virtual void Initialize(bool testMode, bool debugMode, std::shared_ptr<InitializedCallback> initializedCallback) = 0;
  virtual void SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::string> GetExtraParameter(const std::string& groupId, const std::string& key) = 0;
  virtual int32_t GetAdaptiveBannerHeightInPx(const std::string& groupId, const std::string& key) = 0;
};

class IDeviceMirror {
 public:
  virtual ~IDeviceMirror() = default;
  virtual std::string GetDeviceBrand() = 0;
  virtual std::string GetDeviceModel() = 0;
  virtual std::string GetDeviceVName() = 0;
  virtual int32_t GetDeviceVCode() = 0;
  virtual int32_t GetAppVCode() = 0;
  virtual std::string GetDeviceID() = 0;
  virtual std::string GetAdID() = 0;
  virtual std::string GetFirebaseID() = 0;
  virtual std::string GetFirebaseDeviceID() = 0;
  virtual int64_t GetAppFirstInstallTime() = 0;
  virtual int64_t GetAppLastUpdateTime() = 0;
};

// Static calls on the Java class com.gunwale.ads.plugins.PluginManager.
class AndroidPluginManager final : public IPluginManager {
 public:
  static constexpr std::string_view ClassName = "com.gunwale.ads.plugins.PluginManager";
  static constexpr std::string_view CallbackInterface = "com.gunwale.ads.plugins.InitializedCallback";
  void Initialize(bool testMode, bool debugMode, std::shared_ptr<InitializedCallback> initializedCallback) override;
  void SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) override;
  std::optional<std::string> GetExtraParameter(const std::string& groupId, const std::string& key) override;
  // The group and key are not passed on: the Java side knows its one height.
  int32_t GetAdaptiveBannerHeightInPx(const std::string& groupId, const std::string& key) override;
};

// A Java com.gunwale.ads.plugins.AndroidDeviceMirror, made at construction.
class AndroidDeviceMirror final : public IDeviceMirror {
 public:
  static constexpr std::string_view ClassName = "com.gunwale.ads.plugins.AndroidDeviceMirror";
  AndroidDeviceMirror();
  std::string GetDeviceBrand() override;
  std::string GetDeviceModel() override;
  std::string GetDeviceVName() override;
  int32_t GetDeviceVCode() override;
  int32_t GetAppVCode() override;
  std::string GetDeviceID() override;
  std::string GetAdID() override;
  std::string GetFirebaseID() override;
  std::string GetFirebaseDeviceID() override;
  int64_t GetAppFirstInstallTime() override;
  int64_t GetAppLastUpdateTime() override;

 private:
  std::shared_ptr<device::JavaObject> device_;
};

namespace SimulatedClients {

// In memory; it answers its initialisation at once, on the caller's thread.
class PluginManager final : public IPluginManager {
 public:
  void Initialize(bool testMode, bool debugMode, std::shared_ptr<InitializedCallback> initializedCallback) override;
  void SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) override;
  std::optional<std::string> GetExtraParameter(const std::string& groupId, const std::string& key) override;
  int32_t GetAdaptiveBannerHeightInPx(const std::string& groupId, const std::string& key) override;

 private:
  std::map<std::string, std::map<std::string, std::string>> dictionary_;
};

// Fixed answers of a machine without a phone.
class DeviceMirror final : public IDeviceMirror {
 public:
  std::string GetDeviceBrand() override { return "Mac-os"; }
  std::string GetDeviceModel() override { return "Mac-os-Device-Model"; }
  std::string GetDeviceVName() override { return "editor-ver"; }
  int32_t GetDeviceVCode() override { return 2149; }
  int32_t GetAppVCode() override { return 0; }
  std::string GetDeviceID() override { return ""; }
  std::string GetAdID() override { return ""; }
  std::string GetFirebaseID() override { return ""; }
  std::string GetFirebaseDeviceID() override { return ""; }
  int64_t GetAppFirstInstallTime() override { return 0; }
  int64_t GetAppLastUpdateTime() override { return 0; }
};

}  // namespace SimulatedClients

struct PluginManagerHelper {
  static constexpr std::string_view GroupId4Configuration = "configuration";
  static constexpr std::string_view GroupId4BannerMargins = "banner_margins";
  static constexpr std::string_view GroupIdDeviceInfo = "group_id_device_info";
  static constexpr std::string_view KeyAdaptiveBanner = "adaptive_banner";
  static constexpr std::string_view KeyAdaptiveBannerHeightInPx = "adaptive_banner_height_in_px";
  static constexpr std::string_view KeyAppResumedTime = "app_resumed_time";
  static constexpr std::string_view KeyDeviceInfo = "key_device_info";
  static constexpr std::string_view KeyApplovinPlacementIds = "key_applovin_placement_ids";

  // The run's plugin manager: the Java one unless a test placed another.
  static IPluginManager& PluginManager();
  static void SetPluginManager(std::shared_ptr<IPluginManager> manager);

  static void Initialize(bool testMode, bool debugMode, std::shared_ptr<InitializedCallback> initializedCallback);
  static bool AdaptiveBanner();
  static void SetAdaptiveBanner(bool value);
  static int32_t GetAdaptiveBannerHeightInPx();
  static std::string BuildKey4BannerMargins(const ADSize& adSize);
  static void SetVerticalMargins(const ADSize& adSize, int32_t top, int32_t bottom);
  // (top, bottom); (0, 0) when none are stored. Throws when the stored text is malformed.
  static std::pair<int32_t, int32_t> GetVerticalMargins(const ADSize& adSize);
  static std::optional<std::string> GetDeviceInfo();
  // Seconds (the stored milliseconds divided by 1000) of the application's last start or resume; 0 when the
  // plugin has stored none or what it stored is not a whole number.
  static int64_t GetAppResumedTime();
  static void SetApplovinPlacementIds(const std::vector<MediationController>& controllers);
  static std::string GetApplovinPlatformInfo(const std::vector<MediationController>& controllers);
  static std::map<int32_t, std::vector<std::string>> GetAllPlacementIdsBy(
      const std::vector<MediationController>& controllers, Platform platform, const std::vector<ADStyle>& adStyles);
};

// Device and application values, cached from the plugin's device mirror.
struct AppInfo {
  // The run's mirror: the Java one unless a test placed another before the first read.
  static void SetDeviceMirror(std::shared_ptr<IDeviceMirror> mirror);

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
