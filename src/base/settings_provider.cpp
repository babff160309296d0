// The settings store the providers of the run use.
#include "base/settings_provider.h"

#include "engine/core/run_local.h"

namespace base {

namespace {
engine::RunLocal<std::shared_ptr<ISettingValues>> store;
}

void SettingValues::Use(std::shared_ptr<ISettingValues> values) { *store = std::move(values); }

ISettingValues& SettingValues::Current() {
  if (!*store) throw InvalidOperation("no settings store is set for the providers");
  return **store;
}

}  // namespace base
