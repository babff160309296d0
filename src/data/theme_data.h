// The authored theme catalogue (ThemeSo, ThemeNameSO) served by ThemeDataManager. Which themes the player owns is
// the record ThemeStorage of holds.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/holds.h"
#include "engine/core/task.h"

namespace data {

enum class ThemeType : int32_t {
  None = 0,
  Free = 1,
  Normal = 2,
  MileStone = 4,
  Ad = 8,
  Purchase = 16,
  Activity = 32,
};
constexpr ThemeType operator|(ThemeType a, ThemeType b) { return ThemeType(int32_t(a) | int32_t(b)); }
constexpr bool HasFlag(ThemeType value, ThemeType flag) { return (int32_t(value) & int32_t(flag)) != 0; }

// A row of the authored theme catalogue; the images are asset addresses.
struct ThemeData {
  int32_t id = 0;
  std::string themeName;
  std::string bigImage;
  std::string thumbImage;
  int32_t unlockCondition = 0;
  ThemeType themeType = ThemeType::None;
  int32_t displaySort = 0;

  int32_t ID() const { return id; }
  const std::string& ThemeName() const { return themeName; }
  const std::string& BigImage() const { return bigImage; }
  const std::string& SmallImage() const { return thumbImage; }
  int32_t UnlockCondition() const { return unlockCondition; }
  ThemeType Type() const { return themeType; }
  int32_t DisplaySort() const { return displaySort; }
};

struct ThemeSo {
  std::vector<ThemeData> themeDatas;
};

// Theme names by id, from two parallel authored lists.
struct ThemeNameSO {
  std::vector<int32_t> key;
  std::vector<std::string> value;
  // Built on first use; a value list shorter than the keys gives empty names.
  const std::map<int32_t, std::string>& ThemeNameDic();

 private:
  std::optional<std::map<int32_t, std::string>> dictionary_;
};

class ThemeDataManager {
 public:
  static ThemeDataManager& Instance();

  void SetCatalogue(const ThemeSo* catalogue) { themeSo_ = catalogue; }
  // The held catalogue, or nullptr; completes at once.
  engine::Task<const ThemeSo*> ReadThemeData();
  // The first row with `id`; nothing without a catalogue or such a row.
  engine::Task<std::optional<ThemeData>> GetTargetThemeDataViaId(int32_t id);

 private:
  const ThemeSo* themeSo_ = nullptr;
};

}  // namespace data
