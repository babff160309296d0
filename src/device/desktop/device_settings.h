// device.json: how the desktop plays the phone's outside world. The file is optional and lies in the data folder;
// a missing or unreadable one means the defaults (and says so in the log). Every stand-in reads it from here.
//
//   {
//     "reachable": true,                          network reachable (default true)
//     "consent_region": "EEA",                    region of the consent form; "" (default) none
//     "remote_config": {"exp_pause": "B"},        the remote values a fetch brings; without it a fetch fails
//     "store": {"available": true, "silent": false},   billing present; silent: no purchase sheet, a purchase fails
//     "ads": {"fill": 1, "delay": 1,              chance that a request fills (0..1), seconds until it answers
//             "units": {"unit-id": {"fill": 0.5, "delay": 2, "revenue": 0.02}}},   per unit; revenue in USD
//     "fail": ["analytics", "remote_config"]      services that fail: analytics, crashlytics, attribution,
//   }                                             app_events, remote_config, notifications, store, ads, ...
//
// A remote value is a text; a number, flag, array or object there stands for its compact JSON text.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/io/env.h"

namespace device {

struct AdUnitSettings {
  std::optional<float> fill;
  std::optional<float> delay;
  std::optional<double> revenue;
};

struct DeviceSettings {
  static constexpr std::string_view kFileName = "device.json";
  static constexpr double kDefaultRevenue = 0.01;  // USD an impression

  bool reachable = true;
  std::string consentRegion;
  std::optional<std::map<std::string, std::string>> remoteConfig;  // absent: no remote values at all
  struct Store {
    bool available = true;
    bool silent = false;
  } store;
  struct Ads {
    float fill = 1;
    float delay = 1;
    bool fillGiven = false;  // the file set `fill` (or `delay`) for every unit
    bool delayGiven = false;
    std::map<std::string, AdUnitSettings> units;
  } ads;
  std::set<std::string, std::less<>> fail;

  bool Fails(std::string_view service) const { return fail.find(service) != fail.end(); }
  float FillOf(std::string_view unit) const;
  float DelayOf(std::string_view unit) const;
  double RevenueOf(std::string_view unit) const;

  // The settings of a file's text; the defaults, with `why` told, when it is not a readable object.
  static DeviceSettings Parse(std::string_view text, std::string* why = nullptr);
  // Reads `folder`/device.json; logs when it is missing or bad.
  static DeviceSettings Load(engine::Env& env, const engine::Path& folder);
  // The current run's, read from its data folder at first use.
  static const DeviceSettings& Current();
};

}  // namespace device
