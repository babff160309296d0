// The settings-store views of one key.
#include "services/framework/storage.h"

#include "engine/io/settings_store.h"

namespace services {

namespace {
// Forwards every access to the engine's settings store under the provider's key, handing over the
// matching default with each numeric read.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

int32_t StoredSettingProvider::GetInt() const { return Store().GetInt(Key, DefaultInt); }
void StoredSettingProvider::SetInt(int32_t value) const { Store().SetInt(Key, value); }
float StoredSettingProvider::GetFloat() const { return Store().GetFloat(Key, DefaultFloat); }
void StoredSettingProvider::SetFloat(float value) const { Store().SetFloat(Key, value); }
// Bools are kept as ints: DefaultBool goes in as 1 or 0, and a stored 2 reads as true.
bool StoredSettingProvider::GetBool() const { return Store().GetInt(Key, DefaultBool ? 1 : 0) != 0; }
void StoredSettingProvider::SetBool(bool value) const { Store().SetInt(Key, value ? 1 : 0); }

std::optional<std::string> StoredSettingProvider::GetString() const {
  // A value of another type under this key is treated like an absent one and gives DefaultString.
  if (auto value = Store().Get(Key))
    if (auto* text = std::get_if<std::string>(&*value)) return *text;
  return DefaultString;
}

void StoredSettingProvider::SetString(std::string_view value) const { Store().SetString(Key, value); }

}  // namespace services
