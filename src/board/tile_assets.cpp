/*
 * Turns table cells into asset rows and answers the lookups of the older per-set assets. Cells go
 * through Number and Numbers, where an unreadable number becomes 0, while a kind row with too few
 * cells throws. The sheet load and the name map are made at the first call and kept, so later
 * changes to the address or the lists go unnoticed.
 */
#include "board/tile_assets.h"

#include "board/level_data.h"
#include "data/tables.h"

namespace board {

namespace {
int32_t Number(std::string_view cell) {
  int32_t n = 0;
  // The result flag decides, so whatever a failed read left in n is dropped for 0.
  return data::table_cells::ToInteger(cell, n) ? n : 0;
}
std::vector<int32_t> Numbers(std::string_view cell) {
  std::vector<int32_t> out;
  for (std::string_view part : data::table_cells::Split(cell, '|')) out.push_back(Number(part));
  return out;
}
}  // namespace

void TileBaseSo::OnGenerateData(std::string_view) { DataList.clear(); }
TileBase TileBaseSo::Parse(const data::Cells&) { return {}; }

TileTypeData TileTypeDataSo::Parse(const data::Cells& cells) {
  if (cells.size() < 4) throw std::invalid_argument("a picture-set kind row needs four cells");
  TileTypeData row;
  row.ID = Number(cells[0]);
  const std::vector<int32_t> kinds = Numbers(cells[1]);
  // Kinds "1|4" give Type 5 and fill the condition list; a single "4" gives Type 4 and sets the
  // one number instead.
  for (int32_t kind : kinds) row.Type |= kind;
  if (kinds.size() > 1) {
    row.UnlockCondidionList = Numbers(cells[2]);
  } else {
    row.UnlockCondidion = Number(cells[2]);
  }
  row.Extra = Number(cells[3]);
  return row;
}

engine::AssetLoad<TileSheet*> TileSO::LoadImgAsync() {
  if (!load_) load_ = engine::Assets::Instance().LoadAsync<TileSheet>(tileImage);
  return *load_;
}

Tile::Tile(const TileSoData& row)
    : ID(row.id),
      Name(row.tileName),
      Type(static_cast<TileType>(row.tileType)),
      UnlockCondidion(row.unlockCondition),
      DisplaySort(row.displaySort),
      TileSprite(row.img) {}

const std::map<int32_t, std::string>& TileNameSO::Names() {
  if (!names_) {
    names_.emplace();
    for (size_t i = 0; i < key.size() && i < value.size(); ++i) names_->emplace(key[i], value[i]);
  }
  return *names_;
}

std::optional<std::string> TileNameSO::GetName(int32_t id) {
  const auto& names = Names();
  auto it = names.find(id);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

void TileAssetDatas::OnGenerateData(std::string_view text) {
  DataList.clear();
  for (const data::Cells& row : data::TextAssetExtension::GetDatas(text)) Parse(row);
}

TileData TileAssetDatas::Parse(const data::Cells& cells) {
  LevelDatas levels;
  levels.Parse(cells);  // the row must read as a level row; nothing of it is kept
  return {};
}

}  // namespace board
