// The theme catalogue: the base and kind tables (ThemeBaseSo, ThemeTypeDataSo) and ThemeFactory, a data asset over
// them that names themes and loads their pictures (cached). The milestone rows and the milestone theme panel use it.
// A theme's pictures are addressed assets of their own: "Theme/Big/{0}", "Theme/Top/{0}" and "Theme/Small/{0}",
// each a ThemeSprite naming the art it shows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/base_data.h"
#include "engine/core/task.h"
#include "engine/scene/assets.h"

namespace shell {

// One addressed theme picture: the art it shows.
struct ThemeSprite {
  std::string art;
};

// "Theme/Big/{0}", "Theme/Top/{0}", "Theme/Small/{0}" filled with the theme index.
std::string ThemeBigAddress(int32_t index);
std::string ThemeTopAddress(int32_t index);
std::string ThemeSmallAddress(int32_t index);
// The art of a picture address, loaded synchronously; empty when there is none.
std::string LoadThemeSprite(std::string_view address);

// A theme as the catalogue rows describe it (not stored).
struct Theme {
  int32_t ID = 0;
  std::string Name;
  int32_t Type = 0;  // data::ThemeType flags
  int32_t UnlockCondition = 0;
  std::string BigImg;  // picture addresses
  std::string SmallImg;
};

// A row of the theme base table (edited in the asset).
struct ThemeBase {
  int32_t ID = 0;
  std::string Name;
  int32_t DisplaySort = 0;  // order in lists
  std::string BigSprite;    // picture addresses
  std::string SmallSprite;

  // The picture's art, waiting for the load when it is still under way.
  std::string GetBigImg();
  std::string GetSmallImg();
  // The kept load of the picture, or a new one.
  engine::AssetLoad<ThemeSprite*> GetBigImgAsync();
  engine::AssetLoad<ThemeSprite*> GetSmallImgAsync();

 private:
  std::optional<engine::AssetLoad<ThemeSprite*>> big_;
  std::optional<engine::AssetLoad<ThemeSprite*>> small_;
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
  static constexpr std::string_view kAddress = "Data/ThemeFactory";
  // Registers the factory and every theme picture, read from settings/ThemeBase.csv and settings/ThemeTypes.csv.
  static void Register();

  // "Error" (logged) for an unknown id.
  std::string GetThemeName(int32_t id);
  int32_t GetTileOrder(int32_t id);
  // Picture art, loaded synchronously and cached; empty for an unknown id.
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

  ThemeBaseSo* ThemeBaseSo = nullptr;
  ThemeTypeDataSo* ThemeTypeSo = nullptr;

 private:
  ThemeBase* FindBase(int32_t id);
  ThemeTypeData* FindType(int32_t id);

  std::map<int32_t, ThemeBase*> bases_;
  std::map<int32_t, ThemeTypeData*> types_;
  std::map<int32_t, std::string> big_;
  std::map<int32_t, std::string> small_;
};

}  // namespace shell
