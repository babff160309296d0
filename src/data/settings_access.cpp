// Game data's reads and writes of the settings store, each going to the store of the run.
#include "data/settings_access.h"

#include "engine/io/settings_store.h"

namespace data::settings {
namespace {
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

int32_t GetInt(std::string_view key, int32_t fallback) { return Store().GetInt(key, fallback); }
void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
float GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::optional<std::string> GetString(std::string_view key) {
  auto value = Store().Get(key);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::nullopt;  // stored with another type: reads as absent, as the store's typed reads do
}
void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }

}  // namespace data::settings
