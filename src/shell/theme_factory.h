// The theme catalogue: the base and kind tables (ThemeBaseSo, ThemeTypeDataSo) and ThemeFactory, a data asset over
// them that names themes and loads their pictures (cached). The milestone rows and the milestone theme panel use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/base_data.h"
#include "engine/core/task.h"

namespace shell {

// A row of the theme base table (edited in the asset).
struct ThemeBase {
  int32_t ID = 0;
  std::string Name;
  int32_t DisplaySort = 0;  // order in lists
  std::string BigSprite;    // picture addresses
  std::string SmallSprite;
};

// A row of the theme kind table.
struct ThemeTypeData {
  int32_t ID = 0;
  int32_t Type = 0;  // OR of the data::ThemeType flags
  int32_t UnlockCondidion = 0;
  std::vector<int32_t> UnlockCondidionList;  // one condition per kind, for a theme of several kinds
  int32_t Extra = 0;
};

// The authoring reader makes no rows: the rows are entered in the asset.
class ThemeBaseSo : public data::BaseData<ThemeBase> {
 public:
  ThemeBase Parse(const data::Cells& cells) override;
  std::vector<std::string> BigRefs;
  std::vector<std::string> SmallRefs;
};

// Rows of at least five cells: id, kinds joined by '|', condition(s), unused, extra; a cell that is no number is 0.
class ThemeTypeDataSo : public data::BaseData<ThemeTypeData> {
 public:
  ThemeTypeData Parse(const data::Cells& cells) override;
};

class ThemeFactory {
 public:
  // "Error" (logged) for an unknown id.
  std::string GetThemeName(int32_t id);
  int32_t GetTileOrder(int32_t id);
  // Picture addresses, loaded synchronously and cached; empty for an unknown id.
  std::string LoadBigImg(int32_t id);
  std::string LoadSmallImg(int32_t id);
  // An empty task (not Valid) for an unknown id.
  engine::Task<std::string> LoadBigImgAsync(int32_t id);
  engine::Task<std::string> LoadSmallImgAsync(int32_t id);
  int32_t GetThemeType(int32_t id);
  int32_t GetThemeCondition(int32_t id);
  int32_t GetTileMultiCondition(int32_t id, int32_t index);
  // Does nothing.
  void Dispose();
};

}  // namespace shell
