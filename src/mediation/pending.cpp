// Temporary bodies of pending.h, until the folders that own them land: fixed answers of a desktop run.
#include "mediation/pending.h"

#include <map>

#include "engine/core/run_local.h"

namespace mediation::pending {

namespace {
struct Values {
  std::string identifier = "com.tanglet.game";
  std::map<std::string, std::string, std::less<>> settings;
};
engine::RunLocal<Values> values;
}  // namespace

std::string ApplicationIdentifier() { return values->identifier; }
std::string ApplicationVersion() { return "2.0.0"; }
void SetApplicationIdentifier(std::string identifier) { values->identifier = std::move(identifier); }
bool IsDevelopmentBuild() { return false; }
bool IsDebugPackage() { return false; }

Screen CurrentScreen() { return {}; }
Reachability InternetReachability() { return Reachability::ViaLocalAreaNetwork; }
int32_t SystemLanguage() { return 10; }
std::string RegionCode() { return "US"; }

int32_t SettingsGetInt(std::string_view key, int32_t fallback) {
  auto it = values->settings.find(key);
  return it == values->settings.end() ? fallback : std::stoi(it->second);
}
void SettingsSetInt(std::string_view key, int32_t value) { values->settings[std::string(key)] = std::to_string(value); }
float SettingsGetFloat(std::string_view key, float fallback) {
  auto it = values->settings.find(key);
  return it == values->settings.end() ? fallback : std::stof(it->second);
}
void SettingsSetFloat(std::string_view key, float value) { values->settings[std::string(key)] = std::to_string(value); }
std::string SettingsGetString(std::string_view key, std::string_view fallback) {
  auto it = values->settings.find(key);
  return it == values->settings.end() ? std::string(fallback) : it->second;
}
void SettingsSetString(std::string_view key, std::string_view value) {
  values->settings[std::string(key)] = std::string(value);
}
bool SettingsHasKey(std::string_view key) { return values->settings.contains(key); }

std::optional<std::string> RemoteConfigValue(std::string_view, int32_t) { return std::nullopt; }
bool RemoteConfigFetchSucceeded(int32_t) { return false; }

}  // namespace mediation::pending
