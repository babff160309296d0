// The authored theme catalogue and its names.
#include "data/theme_data.h"

#include "engine/core/run_local.h"

namespace data {

// The map is kept after the first call, so later edits to key or value do not show. emplace keeps
// the first of a repeated key: keys 3, 3 with values "a", "b" give 3 the name "a".
const std::map<int32_t, std::string>& ThemeNameSO::ThemeNameDic() {
  if (!dictionary_) {
    dictionary_.emplace();
    for (size_t i = 0; i < key.size(); ++i) dictionary_->emplace(key[i], i < value.size() ? value[i] : std::string());
  }
  return *dictionary_;
}

ThemeDataManager& ThemeDataManager::Instance() {
  static engine::RunLocal<ThemeDataManager> instance;
  return *instance;
}

engine::Task<const ThemeSo*> ThemeDataManager::ReadThemeData() { co_return themeSo_; }

// The row is returned as a copy, so the caller's result does not change with the catalogue.
engine::Task<std::optional<ThemeData>> ThemeDataManager::GetTargetThemeDataViaId(int32_t id) {
  const ThemeSo* catalogue = co_await ReadThemeData();
  if (!catalogue) co_return std::nullopt;
  for (const ThemeData& row : catalogue->themeDatas)
    if (row.id == id) co_return row;
  co_return std::nullopt;
}

}  // namespace data
