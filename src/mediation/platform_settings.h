// The build's own configuration resource "halyard_mediation_config": the mediation application id and the ad
// networks the build contains, in the order they start; the parser of its id pairs; and the layer's two small
// remote-configuration pieces (the debug source switch and the dynamic-bid rates).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "mediation/types.h"

namespace mediation {

struct MetaKey {
  std::string android;
  std::string iOS;
  std::string extraArguments;
};

struct PlatformInfo {
  int32_t platformId = 0;
  std::string androidVersionName;
  std::string iosVersionName;
  MetaKey metaKeys;

  mediation::Platform GetPlatform() const { return static_cast<mediation::Platform>(platformId); }
  void SetPlatform(mediation::Platform platform) { platformId = Number(platform); }
  bool IsRuntimeValid() const { return !androidVersionName.empty(); }
  // The server list's application id of the network when it has one, else the built-in Android key.
  std::string GetAppKey() const;
};

struct UserTrackingUsageDescription {
  enum class Key : int32_t { En = 0, ZhHans = 1, ZhHant = 2, De = 3, Es = 4, Fr = 5, Ja = 6, Ko = 7 };
  Key Name = Key::En;
  std::string localizationName;
  std::string DisplayName;
  std::string content;
};

struct PlatformSettings {
  static constexpr std::string_view ConfigFileName = "halyard_mediation_config";

  std::string appId;
  std::string appStoreUrl;
  bool localizeUserTrackingUsageDescriptionSetting = true;
  std::vector<UserTrackingUsageDescription> userTrackingUsageDescriptions = DefaultDescriptions();
  std::optional<std::vector<PlatformInfo>> platforms;

  static std::vector<UserTrackingUsageDescription> DefaultDescriptions();
  // Missing keys keep their defaults; text that parses to nothing yields none; `error` tells a parse failure.
  static std::optional<PlatformSettings> Parse(std::string_view text, std::string* error = nullptr);
  // The resource now: a missing or empty one throws with `throwExceptionOnNullOrEmpty`, else gives a new record.
  static PlatformSettings RetrieveSync(bool throwExceptionOnNullOrEmpty);

  // The entries of a real network with an Android version, in file order.
  std::vector<PlatformInfo> SupportedRuntimePlatforms() const;
  // The first entry of the platform, or an all-empty one.
  PlatformInfo SearchPlatform(mediation::Platform platform) const;
};

// Ids of the form "a-123~i-456~:-789": one id a platform prefix, ":" the default.
struct AppIdParser {
  static constexpr std::string_view PrefixAndroid = "a";
  static constexpr std::string_view PrefixIOS = "i";
  static constexpr std::string_view PrefixWindows = "w";
  static constexpr std::string_view PrefixMacOs = "m";
  static constexpr std::string_view PrefixDefaults = ":";
  static constexpr std::string_view PrefixEditor = "e";

  // The Android id; throws "Not found matched appId!origin id =..." when there is none.
  static std::string GetAppId(const std::string& originId);
  static std::optional<std::string> GetAppId(const std::string& originId, std::string_view prefix);
  static std::optional<std::string> FindPlatformAppId(const std::vector<std::string>& parts, std::string_view prefix);
  // The same, of the resource's "appId".
  static std::string GetAppId();
  static std::optional<std::string> GetRuntimeAppId(std::string_view prefix);
};

struct MediationSettings {
  static void EnableRemoteConfigDebugMode(bool enabled);
  static bool IsRemoteConfigDebugModeEnabled();
};

enum class RemoteSource : int32_t { Debug = 0, Firebase = 1 };

struct MediationRemoteConfig {
  static constexpr std::string_view KEY_MAX_DYNAMIC_BIDS_RATE_4_Banner = "max_dynamic_bids_rate_banner";
  static constexpr std::string_view KEY_MAX_DYNAMIC_BIDS_RATE_4_INTERSTITIAL = "max_dynamic_bids_rate_interstitial";
  static constexpr std::string_view KEY_MAX_DYNAMIC_BIDS_RATE_4_REWARD = "max_dynamic_bids_rate_reward";

  static RemoteSource GetRemoteSource();
  // The value's text, none when the service has none.
  static std::optional<std::string> GetValue(std::string_view key);
  static engine::Task<std::optional<std::string>> GetValueAsync(std::string key);
};

// Loads a built-in text resource (assets/settings/<name>.json) on a worker; none when it is missing.
engine::Task<std::optional<std::string>> LoadTextResource(std::string name);
std::optional<std::string> LoadTextResourceSync(std::string_view name);

}  // namespace mediation
