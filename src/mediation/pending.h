// What the mediation layer needs of folders whose headers have not landed yet, declared here with temporary
// bodies in pending.cpp; each goes once its owner's header is in (then the call moves to that header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mediation::pending {

// The application: its identifier, whether this is a development build and a debug package.
std::string ApplicationIdentifier();
std::string ApplicationVersion();
void SetApplicationIdentifier(std::string identifier);
bool IsDevelopmentBuild();
bool IsDebugPackage();

// The screen the game is laid out for.
struct Screen {
  int32_t width = 1080;
  int32_t height = 1920;
  float dpi = 420;
};
Screen CurrentScreen();

// Internet reachability as the device reports it.
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
Reachability InternetReachability();

// The device language as the engine's system-language value (10: English), and the region's two-letter code.
int32_t SystemLanguage();
std::string RegionCode();

// The engine's settings store.
int32_t SettingsGetInt(std::string_view key, int32_t fallback);
void SettingsSetInt(std::string_view key, int32_t value);
float SettingsGetFloat(std::string_view key, float fallback);
void SettingsSetFloat(std::string_view key, float value);
std::string SettingsGetString(std::string_view key, std::string_view fallback);
void SettingsSetString(std::string_view key, std::string_view value);
bool SettingsHasKey(std::string_view key);

// The framework's remote configuration: a key's text from a source (0 debug, 1 the remote service).
std::optional<std::string> RemoteConfigValue(std::string_view key, int32_t source);
bool RemoteConfigFetchSucceeded(int32_t source);

}  // namespace mediation::pending
