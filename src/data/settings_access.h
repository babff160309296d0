// The settings store as game data reads and writes it: integers, floats and texts by key, each access going to the
// store (nothing is cached here).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data::settings {

int32_t GetInt(std::string_view key, int32_t fallback);
void SetInt(std::string_view key, int32_t value);
float GetFloat(std::string_view key, float fallback);
void SetFloat(std::string_view key, float value);
std::optional<std::string> GetString(std::string_view key);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);

// Points the settings-store value providers (base/settings_provider.h) at the engine's store of the run, unless
// the application pointed them somewhere already.
void BindProviders();

}  // namespace data::settings
