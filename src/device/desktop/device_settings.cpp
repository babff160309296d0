// Reading device.json: each field is taken when present and of the right kind, else its default stays.
#include "device/desktop/device_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/outside_json.h"

namespace device {

using Json = nlohmann::ordered_json;

namespace {

// Writes `out` only when the key exists and holds the matching kind, so a field's default
// initializer survives anything else. The kind is tested before `get` because the JSON library
// throws on a mismatch. It doesn't count a boolean as a number either: `"delay": true` leaves the
// delay at 1.
template <class T>
void Take(const Json& object, const char* key, T& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) out = it->get<std::string>();
  } else {
    if (it->is_number()) out = it->get<T>();
  }
}

// Stays empty when the file gives no number, which lets the lookups below tell "not given" from a
// given 0.
template <class T>
void TakeOptional(const Json& object, const char* key, std::optional<T>& out) {
  auto it = object.find(key);
  if (it != object.end() && it->is_number()) out = it->get<T>();
}

// The pointer leads into the caller's document and is good only while that lives. Null covers both
// a missing key and a value of another kind, so callers simply skip the section.
const Json* ObjectAt(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

// The unit's own value wins over the one for all units. The range is applied here and not in
// Parse, so the stored fields keep what the file said: 1.7 is stored as 1.7 but answers 1.
float DeviceSettings::FillOf(std::string_view unit) const {
  auto it = ads.units.find(std::string(unit));
  const float fill = it != ads.units.end() && it->second.fill ? *it->second.fill : ads.fill;
  return std::clamp(fill, 0.f, 1.f);
}

float DeviceSettings::DelayOf(std::string_view unit) const {
  auto it = ads.units.find(std::string(unit));
  const float delay = it != ads.units.end() && it->second.delay ? *it->second.delay : ads.delay;
  return std::max(delay, 0.f);
}

double DeviceSettings::RevenueOf(std::string_view unit) const {
  auto it = ads.units.find(std::string(unit));
  return it != ads.units.end() && it->second.revenue ? *it->second.revenue : kDefaultRevenue;
}

// Sets `why` only on failure; Load takes an empty `why` as success.
DeviceSettings DeviceSettings::Parse(std::string_view text, std::string* why) {
  DeviceSettings settings;
  const Json json = engine::ParseOutsideJson<Json>(text);
  if (!json.is_object()) {
    if (why)
      *why = engine::JsonDeeperThan(text) ? "it nests deeper than any such file"
             : json.is_discarded()        ? "it is not JSON"
                                          : "it is not a JSON object";
    return settings;
  }
  Take(json, "reachable", settings.reachable);
  Take(json, "consent_region", settings.consentRegion);
  if (const Json* remote = ObjectAt(json, "remote_config")) {
    // Made even for an empty object: `{}` gives a fetch that succeeds with no values, while a
    // missing section leaves the optional empty and the fetch fails.
    auto& values = settings.remoteConfig.emplace();
    for (const auto& [key, value] : remote->items())
      values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (const Json* store = ObjectAt(json, "store")) {
    Take(*store, "available", settings.store.available);
    Take(*store, "silent", settings.store.silent);
  }
  if (const Json* ads = ObjectAt(json, "ads")) {
    Take(*ads, "fill", settings.ads.fill);
    Take(*ads, "delay", settings.ads.delay);
    // Recorded apart because a given 1 can't be told from the default 1 afterwards.
    settings.ads.fillGiven = ads->contains("fill") && ads->at("fill").is_number();
    settings.ads.delayGiven = ads->contains("delay") && ads->at("delay").is_number();
    if (const Json* units = ObjectAt(*ads, "units"))
      for (const auto& [unit, value] : units->items()) {
        if (!value.is_object()) continue;
        // A row without usable fields is harmless: its empty optionals fall through to the general
        // values.
        auto& row = settings.ads.units[unit];
        TakeOptional(value, "fill", row.fill);
        TakeOptional(value, "delay", row.delay);
        TakeOptional(value, "revenue", row.revenue);
      }
  }
  if (auto it = json.find("fail"); it != json.end() && it->is_array())
    for (const auto& name : *it)
      if (name.is_string()) settings.fail.insert(name.get<std::string>());
  return settings;
}

DeviceSettings DeviceSettings::Load(engine::Env& env, const engine::Path& folder) {
  const auto path = folder / kFileName;
  auto text = env.Read(path);
  if (!text) {
    engine::LogInfo("device", "no {}: the simulated phone uses its defaults", kFileName);
    return {};
  }
  std::string why;
  DeviceSettings settings = Parse(*text, &why);
  if (!why.empty()) engine::LogWarning("device", "{} is ignored because {}; the defaults hold", path.string(), why);
  return settings;
}

// Read once for the run, so later edits to the file aren't seen. The first call needs a current
// Application, since the initializer takes the environment and the data folder from it.
const DeviceSettings& DeviceSettings::Current() {
  struct Loaded {
    DeviceSettings settings = [] {
      auto& app = engine::Application::Current();
      return Load(app.Environment(), app.Options().dataDir);
    }();
  };
  static engine::RunLocal<Loaded> loaded;
  return loaded->settings;
}

}  // namespace device
