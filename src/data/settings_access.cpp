// Game data's reads and writes of the settings store, each going to the store of the run.
#include "data/settings_access.h"

#include "base/settings_provider.h"
#include "engine/io/settings_store.h"

namespace data::settings {
namespace {
// Forwards typed reads and writes by key to the engine's store, which is looked up on each call.
// The free functions are the shared route: EngineSettingValues wraps them behind
// base::ISettingValues, and BindProviders installs that wrapper. Code that knows just the
// interface therefore reaches the same values as code calling these functions.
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

namespace {
class EngineSettingValues final : public base::ISettingValues {
 public:
  // The settings:: prefix matters: without it the name would find this member first, and the call
  // would recurse without end.
  int32_t GetInt(const std::string& key, int32_t fallback) const override { return settings::GetInt(key, fallback); }
  void SetInt(const std::string& key, int32_t value) override { settings::SetInt(key, value); }
  float GetFloat(const std::string& key, float fallback) const override { return settings::GetFloat(key, fallback); }
  void SetFloat(const std::string& key, float value) override { settings::SetFloat(key, value); }
  std::optional<std::string> GetString(const std::string& key) const override { return settings::GetString(key); }
  void SetString(const std::string& key, const std::string& value) override { settings::SetString(key, value); }
};
}  // namespace

void BindProviders() {
  try {
    // The exception from Current is the test for having no provider; a provider already in place
    // stays. Other exception types pass on to the caller.
    base::SettingValues::Current();
  } catch (const base::InvalidOperation&) {
    base::SettingValues::Use(std::make_shared<EngineSettingValues>());
  }
}

}  // namespace data::settings
