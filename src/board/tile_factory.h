// TileFactory: the picture-set catalogue, a data asset over the base, kind and lock tables; it names the sets,
// says how each unlocks and loads its pictures (cached per set). The level screen, the picture-set screen, the
// milestone rows and the level-complete dialogs use it. The tables come from assets/settings/tile_catalogue.json,
// the pictures from assets/settings/picture_sets.json (both written by tools/levelgen).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/tile_type.h"
#include "engine/core/task.h"
#include "engine/io/record.h"

namespace board {

// A set's picture sheet, the data asset "Tile/Img<id>": pictures named "<sheet>_<k>". A picture is its emoji
// text, drawn with the colour font.
struct TileSheet {
  std::vector<std::pair<std::string, std::string>> pictures;  // (name, emoji text), in file order
};

struct TileBase {
  int32_t ID = 0;
  std::string Name;
  int32_t DisplaySort = 0;
  std::string TileSprite;  // the sheet's address
};
TANGLET_RECORD(TileBase, ID, Name, DisplaySort, TileSprite);

struct TileTypeData {
  int32_t ID = 0;
  int32_t Type = 0;                          // TileType flags, as a number (combinations have no name)
  int32_t UnlockCondidion = 0;               // a set of one kind: its condition (a level, stars, coins)
  std::vector<int32_t> UnlockCondidionList;  // a set of several kinds: one condition each
  int32_t Extra = 0;
};
TANGLET_RECORD(TileTypeData, ID, Type, UnlockCondidion, UnlockCondidionList, Extra);

// A set's row of the unlock progression's lock table, as the picture-set list shows it. LockTypes: 0 removed,
// 1 by levels, 2 milestone, 3 never the next set by levels, 4 sold for coins.
struct TileLockRow {
  int32_t TileId = 0;
  int32_t Order = 0;
  std::vector<int32_t> LockTypes;
  std::string ImgName;
  std::string TileName;
  int32_t UnlockCondition = 0;  // levels since the previous unlock, or the star cost
  int32_t AGroupUnlockCondition = 0;
  bool IsUsed = false;
  bool IsUnlocked = false;
  bool Has(int32_t type) const;
};
TANGLET_RECORD(TileLockRow, TileId, Order, LockTypes, ImgName, TileName, UnlockCondition, AGroupUnlockCondition, IsUsed,
               IsUnlocked);

// The coin price row of a sold set.
struct TilePriceRow {
  int32_t ProductId = 0;
  int32_t SpriteIndex = 0;
  int32_t PurchaseType = 0;
  int32_t Cost = 0;
};
TANGLET_RECORD(TilePriceRow, ProductId, SpriteIndex, PurchaseType, Cost);

// The catalogue tables as written (tile_catalogue.json); the data asset "Data/TileCatalogue".
struct TileCatalogue {
  static constexpr std::string_view kAddress = "Data/TileCatalogue";
  std::vector<TileBase> TileBase;
  std::vector<TileTypeData> TileTypeData;
  std::vector<TileLockRow> TileLockData;
  std::vector<TilePriceRow> PurchaseData;

  // Registers the catalogue, the per-set effect tables (kTileDatasListAddress) and one picture sheet
  // per set, read from `assets/settings` on first use.
  static void Register();
};
TANGLET_RECORD(TileCatalogue, TileBase, TileTypeData, TileLockData, PurchaseData);

class TileFactory {
 public:
  // Display name; "Error" (logged) for an unknown id.
  std::string GetTileName(int32_t id);
  // -1 for an unknown id.
  int32_t GetTileOrder(int32_t id);
  // From kind table A; None for an unknown id.
  TileType GetTileType(int32_t id);
  // The unlock condition; -2 for an unknown id.
  int32_t GetTileCondition(int32_t id);
  // Entry `index` of the set's condition list; -2 when out of range or unknown, 0 for a known empty list.
  int32_t GetTileMultiCondition(int32_t id, int32_t index);
  // The lock table's unlocked flag; false for an unknown id.
  bool GetUnlockState(int32_t id);
  // The set's pictures in picture order (sorted by the number after the name's first underscore), loaded
  // synchronously once per set and cached; empty (logged) for an id without a base row.
  std::vector<std::string> LoadImg(int32_t id);
  // The same as loaded (unsorted, not cached), a frame later; an empty task (not Valid) for an unknown id.
  engine::Task<std::vector<std::string>> LoadImgAsync(int32_t id);
  // Empties the base, kind and picture caches; the lock cache and the loaded sheets stay.
  void Dispose();

  // How many sheet loads ran (a sheet loads once per run).
  int32_t SheetLoads() const { return sheetLoads_; }

  // The integer between a picture name's first underscore and the next one (or the end); 0 without one.
  static int32_t PictureNumber(std::string_view name);

 private:
  const TileCatalogue* Catalogue();
  const struct TileBase* BaseRow(int32_t id);
  const struct TileTypeData* TypeRow(int32_t id);

  std::map<int32_t, struct TileBase> tileBaseDic;
  std::map<int32_t, struct TileTypeData> tileTypeDic;
  std::map<int32_t, TileLockRow> tileLockDic;
  std::map<int32_t, std::vector<std::string>> tileSpritesDic;
  std::map<int32_t, const TileSheet*> sheets_;  // the load handle of each base row, kept once a load has run
  int32_t sheetLoads_ = 0;
};

}  // namespace board
