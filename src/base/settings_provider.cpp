// The settings store the providers of the run use.
#include "base/settings_provider.h"

#include "engine/core/run_local.h"
#include "engine/io/settings_store.h"

namespace base {

namespace {
engine::RunLocal<std::shared_ptr<ISettingValues>> store;

// The run's own settings store, which the providers use unless a test hands in another.
class EngineSettings final : public ISettingValues {
 public:
  int32_t GetInt(const std::string& key, int32_t fallback) const override { return Store().GetInt(key, fallback); }
  void SetInt(const std::string& key, int32_t value) override { Store().SetInt(key, value); }
  float GetFloat(const std::string& key, float fallback) const override { return Store().GetFloat(key, fallback); }
  void SetFloat(const std::string& key, float value) override { Store().SetFloat(key, value); }
  std::optional<std::string> GetString(const std::string& key) const override {
    if (!Store().HasKey(key)) return std::nullopt;
    return Store().GetString(key);
  }
  void SetString(const std::string& key, const std::string& value) override { Store().SetString(key, value); }

 private:
  static engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
};
}  // namespace

void SettingValues::Use(std::shared_ptr<ISettingValues> values) { *store = std::move(values); }

ISettingValues& SettingValues::Current() {
  if (!*store) *store = std::make_shared<EngineSettings>();
  return **store;
}

}  // namespace base
