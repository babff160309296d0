// The catalogue's table assets with their authoring readers, and the older per-set assets kept beside the catalogue:
// one set as an asset, the list of catalogue rows with the entries built from them, the set names by id, and the
// effect table that reads level rows. The running game reads the catalogue through TileFactory instead.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/tile_data.h"
#include "board/tile_factory.h"
#include "board/tile_type.h"
#include "data/base_data.h"
#include "engine/scene/assets.h"

namespace board {

// The base table: its rows are entered in the asset, so the authoring reader makes none.
class TileBaseSo : public data::BaseData<TileBase> {
 public:
  void OnGenerateData(std::string_view text) override;
  TileBase Parse(const data::Cells& cells) override;
};

// A kind table. A row has four cells: the set id; its kinds, numbers joined by '|', whose bitwise or is the Type;
// the conditions, one per kind joined by '|' when there are several kinds, else one number; the extra value.
// A cell that is no number gives 0.
class TileTypeDataSo : public data::BaseData<TileTypeData> {
 public:
  TileTypeData Parse(const data::Cells& cells) override;
};

// One set as a data asset: its id, name and picture sheet.
class TileSO {
 public:
  int32_t id = 0;
  std::string name;
  std::string tileImage;  // the sheet's address

  // Loads the sheet; the load starts once and later calls share it.
  engine::AssetLoad<TileSheet*> LoadImgAsync();

 private:
  std::optional<engine::AssetLoad<TileSheet*>> load_;
};

// A row of the older catalogue list.
struct TileSoData {
  int32_t id = 0;
  std::string tileName;
  std::string img;  // the sheet's address
  int32_t unlockCondition = 0;
  int32_t tileType = 0;  // TileType flags
  int32_t displaySort = 0;
};
struct TileSo {
  std::vector<TileSoData> tileDatas;
};

// A catalogue entry made from such a row.
struct Tile {
  int32_t ID = 0;
  std::string Name;
  TileType Type = TileType::None;
  int32_t UnlockCondidion = 0;
  int32_t DisplaySort = 0;
  std::string TileSprite;
  Tile() = default;
  explicit Tile(const TileSoData& row);
};

// Set names by id, kept as two parallel lists and read into a map on first use (the first name of an id wins; an
// id without a name is left out).
class TileNameSO {
 public:
  std::vector<int32_t> key;
  std::vector<std::string> value;

  const std::map<int32_t, std::string>& Names();
  // The set's name; none for an id the lists lack.
  std::optional<std::string> GetName(int32_t id);

 private:
  std::optional<std::map<int32_t, std::string>> names_;
};

// An effect table whose authoring reader reads each row as a level row (a malformed one fails as it would there)
// and keeps nothing.
class TileAssetDatas : public data::BaseData<TileData> {
 public:
  void OnGenerateData(std::string_view text) override;
  TileData Parse(const data::Cells& cells) override;
};

}  // namespace board
