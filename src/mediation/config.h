// The mediation configuration list: what the server answers, what the cache file and the built-in default hold.
// One controller a placement names its network units and the strategy that runs them; the global record carries
// the preset unit values, the AppLovin-to-APS unit mapping and the ADX switch. Read by config_manager and the API.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mediation/types.h"

namespace mediation {

// Extras of one network unit; all but the eCPM feed the simulated networks of the monitor mode.
struct MediumExtras {
  float ecpm = 0;
  float biddingLoadTime = 0;
  bool biddingMonitorSuccess = false;
  float loadTime = 0;
  bool monitorSuccess = false;
  float returnECpm = 0;
  bool showSuccess = false;

  bool operator==(const MediumExtras&) const = default;
  std::string ToString() const;
};

// One network unit of a placement. Index is not in the file: the unit's position in its controller's "ad" list,
// set whenever a list becomes active.
struct PlatformMedium {
  int32_t platform_id = 0;
  std::string placement_app_id;
  std::string placement_id;
  MediumExtras extra_data;
  int32_t Index = 0;

  bool operator==(const PlatformMedium&) const = default;

  Platform GetPlatform() const { return static_cast<Platform>(platform_id); }
  const std::string& SdkAppID() const { return placement_app_id; }
  const std::string& SdkUnitId() const { return placement_id; }
  const MediumExtras& ExtraData() const { return extra_data; }
  void SetPlatform(Platform platform) { platform_id = Number(platform); }
  void SetPlacementId(std::string id) { placement_id = std::move(id); }
  void SetPlacementAppId(std::string id) { placement_app_id = std::move(id); }
  void SetExtraData(MediumExtras extras) { extra_data = extras; }
  // Higher eCPM first: the comparison of other's eCPM with this one's.
  int CompareTo(const PlatformMedium& other) const;
  // The same unit served through ADX, first in its list.
  PlatformMedium Clone2Adx() const;
  std::string ToString() const;
};

// One placement's configuration.
struct MediationController {
  std::string app_placement_id;
  int32_t concurrent = 0;
  int32_t timeout = 0;
  std::vector<PlatformMedium> ad;
  std::string conf_id;
  std::string ad_style;

  bool operator==(const MediationController&) const = default;
  // The all-empty controller that stands for "no controller".
  bool IsEmpty() const { return *this == MediationController{}; }

  const std::string& PlacementId() const { return app_placement_id; }
  const std::vector<PlatformMedium>& Mediums() const { return ad; }
  ConcurrentMode Concurrent() const { return static_cast<ConcurrentMode>(concurrent); }
  const std::string& ConfId() const { return conf_id; }
  ADStyle AdStyle() const;
  MediationController OverrideMediums(std::vector<PlatformMedium> mediums) const;
  std::string ToString() const;
};

struct CsIdValue {
  std::string id;
  std::string value;
  bool operator==(const CsIdValue&) const = default;
  const std::string& Id() const { return id; }
  // The text as a number; -1 when it does not parse.
  double Value() const;
};

struct ApsUnitIdForApplovin {
  std::string unit_id;
  std::string aps_unit_id;
  bool operator==(const ApsUnitIdForApplovin&) const = default;
  const std::string& PlacementId() const { return unit_id; }
  const std::string& ApsUnitId() const { return aps_unit_id; }
};

enum class AdxSwitch : int32_t { ON = 0, OFF = 1, NONE = 2 };

struct AdsGlobalConfig {
  std::vector<CsIdValue> cs_id_value;
  std::vector<ApsUnitIdForApplovin> applovin_2_aps_mapping;
  std::string adx_switch;

  bool operator==(const AdsGlobalConfig&) const = default;
  const std::vector<CsIdValue>& CsIdValues() const { return cs_id_value; }
  const std::vector<ApsUnitIdForApplovin>& ApsUnitId() const { return applovin_2_aps_mapping; }
  // "on" and "off" exactly; anything else reads as NONE. Setting stores the value's name.
  AdxSwitch GetAdxSwitch() const;
  void SetAdxSwitch(AdxSwitch value);
};

struct ResponseData {
  std::string app_id;
  std::vector<MediationController> controller;
  AdsGlobalConfig config_global;
  std::string ip_country;
  bool operator==(const ResponseData&) const = default;
};

struct Response {
  std::string status;
  int32_t errno_ = 0;  // "errno" in the file
  std::optional<ResponseData> data;
  bool operator==(const Response&) const = default;
};

// Reads the shared JSON form. Missing keys keep their defaults, unknown keys are ignored, a value of another type
// is taken as missing. Empty text or a bare null yields nothing; text that is not JSON sets `error` and yields
// nothing.
std::optional<Response> ParseResponse(std::string_view text, std::string* error = nullptr);
std::string ToJson(const Response& response);

}  // namespace mediation
