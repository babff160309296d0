// The picture-set catalogue: its tables and sheets as data assets read from assets/settings, and TileFactory's
// cached lookups over them. The picture-set screen, the board and the milestone rows ask it by set id.
#include "board/tile_factory.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "board/tile_data.h"
#include "data/game_asset.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "engine/scene/assets.h"

namespace board {
namespace {

constexpr std::string_view kCatalogueFile = "settings/tile_catalogue.json";
constexpr std::string_view kSetsFile = "settings/picture_sets.json";
constexpr std::string_view kChannel = "Engine";

// The effect rows as the catalogue file writes them.
struct EffectRow {
  std::string DestroyAnimationEffect;
  std::string DestroySoundEffect;
};
TANGLET_RECORD(EffectRow, DestroyAnimationEffect, DestroySoundEffect);
struct EffectFile {
  std::vector<std::vector<EffectRow>> TileDatas;
};
TANGLET_RECORD(EffectFile, TileDatas);

// picture_sets.json: code points of each picture, joined by blanks.
struct PictureEntry {
  std::string cp;
  std::string name;
};
TANGLET_RECORD(PictureEntry, cp, name);
struct PictureSet {
  int32_t id = 0;
  std::string name;
  std::vector<PictureEntry> pictures;
};
TANGLET_RECORD(PictureSet, id, name, pictures);
struct PictureSets {
  // A fmt pattern for the sheet address, where {0} takes the set id: "Tile/Img{0}" gives
  // "Tile/Img7" for set 7. Register falls back to that same pattern when the field is empty.
  std::string sheet;
  std::vector<PictureSet> sets;
};
TANGLET_RECORD(PictureSets, sheet, sets);

// A file that can't be read is logged here and comes back as empty text, so the caller needs no
// separate path for it.
std::string AssetText(std::string_view relative) {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / relative);
  if (!text) engine::LogError(kChannel, "{} is missing", relative);
  return text ? std::move(*text) : std::string{};
}

// Text that doesn't parse is logged and gives a default T, so callers can loop over the result
// without a check. The catalogue file is read through here as two types, TileCatalogue and
// EffectFile, each taking its own members from it.
template <class T>
T ReadFile(std::string_view relative) {
  auto parsed = engine::FromJson<T>(AssetText(relative));
  if (!parsed) {
    engine::LogError(kChannel, "{} unreadable: {}", relative, parsed.Error());
    return T{};
  }
  return std::move(*parsed);
}

// The first byte carries the length mark and the top bits, and each later byte carries six bits
// under 0x80. 0x1F34E takes the last branch and gives F0 9F 8D 8E; 0xFE0F takes the three-byte
// branch and gives EF B8 8F.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// "1F34E FE0F" -> its UTF-8 text.
std::string EmojiText(std::string_view codes) {
  std::string out;
  size_t at = 0;
  while (at < codes.size()) {
    // The last code has no blank after it, so find gives npos and the minimum turns that into the
    // end of the text.
    const size_t end = std::min(codes.find(' ', at), codes.size());
    uint32_t cp = 0;
    std::from_chars(codes.data() + at, codes.data() + end, cp, 16);
    // cp stays 0 when no hex digit was read, as between two blanks in a row, and such a piece adds
    // nothing to the text.
    if (cp) AppendUtf8(out, cp);
    // Steps over the blank; after the last code this is one past the size, which ends the loop.
    at = end + 1;
  }
  return out;
}

}  // namespace

// Compares whole values, not flag bits: a combined value matches only if the list holds that same
// number.
bool TileLockRow::Has(int32_t type) const {
  return std::find(LockTypes.begin(), LockTypes.end(), type) != LockTypes.end();
}

// The results are row positions within one set, not picture-set ids.
std::vector<int32_t> TilesWithDestroyAnimationEffect(const TileDatas& rows) {
  std::vector<int32_t> out;
  for (size_t k = 0; k < rows.size(); ++k)
    if (!rows[k].DestroyAnimationEffect.empty()) out.push_back(int32_t(k));
  return out;
}

// Has to run before the lookups below can load anything. The first two tables are parsed inside
// their builders, while the sheets file is parsed here at once, because each set's id is needed to
// form the address it is registered under.
void TileCatalogue::Register() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterData<TileCatalogue>(
      std::string(kAddress), [] { return std::make_unique<TileCatalogue>(ReadFile<TileCatalogue>(kCatalogueFile)); });
  assets.RegisterData<TileDatasList>(std::string(kTileDatasListAddress), [] {
    auto list = std::make_unique<TileDatasList>();
    for (const auto& set : ReadFile<EffectFile>(kCatalogueFile).TileDatas) {
      TileDatas& rows = list->emplace_back();
      // Only the animation name comes from the file; the row's second member starts null.
      for (const auto& row : set) rows.push_back({row.DestroyAnimationEffect, nullptr});
    }
    return list;
  });
  // The sheets: read once, then one asset a set. The names carry the picture number after the underscore.
  auto sets = std::make_shared<PictureSets>(ReadFile<PictureSets>(kSetsFile));
  for (const auto& set : sets->sets) {
    // The pattern is data, so fmt can't check it at compile time and needs the runtime wrapper; a
    // malformed pattern throws here, during registration.
    const std::string address = fmt::format(fmt::runtime(sets->sheet.empty() ? "Tile/Img{0}" : sets->sheet), set.id);
    // Both captures are copies, so the builder doesn't depend on the loop's variables or on the
    // parsed file still existing when it runs.
    assets.RegisterData<TileSheet>(address, [set, address] {
      auto sheet = std::make_unique<TileSheet>();
      // Pictures of "Tile/Img7" are named "Img7_0", "Img7_1" and so on. An address without a slash
      // is used whole, since rfind's npos plus 1 is 0. PictureNumber later reads the number back
      // for sorting.
      for (size_t k = 0; k < set.pictures.size(); ++k)
        sheet->pictures.emplace_back(fmt::format("{}_{}", address.substr(address.rfind('/') + 1), k),
                                     EmojiText(set.pictures[k].cp));
      return sheet;
    });
  }
}

const TileCatalogue* TileFactory::Catalogue() {
  return engine::Assets::Instance().Load<TileCatalogue>(TileCatalogue::kAddress);
}

// The first catalogue row with the id is copied into tileBaseDic and the result points at that
// copy, so don't keep the pointer across Dispose. A miss is not remembered: an unknown id searches
// the table again on each call.
const TileBase* TileFactory::BaseRow(int32_t id) {
  if (auto it = tileBaseDic.find(id); it != tileBaseDic.end()) return &it->second;
  const auto* cat = Catalogue();
  if (!cat) return nullptr;
  for (const auto& row : cat->TileBase)
    if (row.ID == id) return &(tileBaseDic[id] = row);
  return nullptr;
}

// Works as BaseRow does, over the kind table. GetTileMultiCondition reads and fills the same
// cache.
const TileTypeData* TileFactory::TypeRow(int32_t id) {
  if (auto it = tileTypeDic.find(id); it != tileTypeDic.end()) return &it->second;
  const auto* cat = Catalogue();
  if (!cat) return nullptr;
  for (const auto& row : cat->TileTypeData)
    if (row.ID == id) return &(tileTypeDic[id] = row);
  return nullptr;
}

// An unknown id gives the literal text "Error", not an empty string, so a caller that shows the
// name shows that word.
std::string TileFactory::GetTileName(int32_t id) {
  if (const auto* row = BaseRow(id)) return row->Name;
  engine::LogError(kChannel, "Dont Match Name!!!!");
  return "Error";
}

int32_t TileFactory::GetTileOrder(int32_t id) {
  if (const auto* row = BaseRow(id)) return row->DisplaySort;
  engine::LogError(kChannel, "Dont Match Order!!!!");
  return -1;
}

// The number is cast without a check, so it may be several flags combined; test it with HasFlag
// rather than with equality.
TileType TileFactory::GetTileType(int32_t id) {
  if (const auto* row = TypeRow(id)) return TileType(row->Type);
  engine::LogError(kChannel, "Dont Match Type!!!!");
  return TileType::None;
}

// -2 means that no row was found, unlike GetTileOrder, which answers -1.
int32_t TileFactory::GetTileCondition(int32_t id) {
  if (const auto* row = TypeRow(id)) return row->UnlockCondidion;
  engine::LogError(kChannel, "Dont Match Condition!!!!");
  return -2;
}

int32_t TileFactory::GetTileMultiCondition(int32_t id, int32_t index) {
  if (auto it = tileTypeDic.find(id); it != tileTypeDic.end()) {
    const auto& list = it->second.UnlockCondidionList;
    if (list.empty()) {
      engine::LogError(kChannel, "{} 有问题", id);
      return 0;
    }
    // Valid positions run from 0 to the size minus 1: with two conditions, index 2 is logged and
    // gives -2.
    if (index < 0 || size_t(index) >= list.size()) {
      engine::LogError(kChannel, "Out of Index!!!!");
      return -2;
    }
    return list[size_t(index)];
  }
  const auto* cat = Catalogue();
  if (cat) {
    for (const auto& row : cat->TileTypeData) {
      // The first row with the id settles the answer: a bad index returns at once instead of
      // searching on, and the row is cached only when the index fits.
      if (row.ID != id) continue;
      if (index >= 0 && size_t(index) < row.UnlockCondidionList.size()) {
        tileTypeDic[id] = row;
        return row.UnlockCondidionList[size_t(index)];
      }
      engine::LogError(kChannel, "Out of Index!!!!");
      return -2;
    }
  }
  engine::LogError(kChannel, "Dont Match Condition!!!!");
  return -2;
}

// Answers from the catalogue's own lock row, not from the player's record, which TileSaveManager
// keeps.
bool TileFactory::GetUnlockState(int32_t id) {
  if (auto it = tileLockDic.find(id); it != tileLockDic.end()) return it->second.IsUnlocked;
  if (const auto* cat = Catalogue()) {
    for (const auto& row : cat->TileLockData)
      if (row.TileId == id) return (tileLockDic[id] = row).IsUnlocked;
  }
  engine::LogError(kChannel, "Dont Match UnlockState");
  return false;
}

// Reads the digits between the first underscore and the next one, or the end of the name:
// "Img7_12" and "Img7_12_a" both give 12. A name without an underscore, or without digits there,
// gives 0.
int32_t TileFactory::PictureNumber(std::string_view name) {
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return 0;
  const size_t end = std::min(name.find('_', first + 1), name.size());
  int32_t value = 0;
  std::from_chars(name.data() + first + 1, name.data() + end, value);
  return value;
}

// Two caches stand in line: tileSpritesDic holds the sorted texts and sheets_ holds the loaded
// sheets. The first answers alone when it can, so only the first call for a set pays for the load
// and the sort.
std::vector<std::string> TileFactory::LoadImg(int32_t id) {
  if (auto it = tileSpritesDic.find(id); it != tileSpritesDic.end()) return it->second;
  const auto* base = BaseRow(id);
  if (!base) {
    engine::LogError(kChannel, "picture set {} has no base row: no pictures", id);
    return {};
  }
  auto handle = sheets_.find(id);
  if (handle == sheets_.end()) {
    ++sheetLoads_;
    // A null result is kept too, so a sheet that didn't load is not asked for again and the set
    // goes on giving no pictures.
    handle = sheets_.emplace(id, engine::Assets::Instance().Load<TileSheet>(base->TileSprite)).first;
  }
  if (!handle->second) return {};
  // A copy, because the sort and the moves below would otherwise change the shared sheet.
  auto pictures = handle->second->pictures;
  // Sorted by number, since as text "Img7_10" would come before "Img7_2".
  std::sort(pictures.begin(), pictures.end(),
            [](const auto& a, const auto& b) { return PictureNumber(a.first) < PictureNumber(b.first); });
  std::vector<std::string> out;
  for (auto& [name, text] : pictures) out.push_back(std::move(text));
  return tileSpritesDic[id] = out;
}

// The base row is looked up before the coroutine starts. The address goes in as a parameter, which
// the coroutine keeps for itself; a capture would die with the temporary lambda at the end of this
// return. The texts come in the sheet's own order and are not put in LoadImg's cache.
engine::Task<std::vector<std::string>> TileFactory::LoadImgAsync(int32_t id) {
  const auto* base = BaseRow(id);
  if (!base) return {};
  return [](std::string address) -> engine::Task<std::vector<std::string>> {
    const TileSheet* sheet = co_await engine::Assets::Instance().LoadAsync<TileSheet>(address);
    std::vector<std::string> out;
    if (sheet)
      for (const auto& [name, text] : sheet->pictures) out.push_back(text);
    co_return out;
  }(base->TileSprite);
}

// The sheets in sheets_ stay, so the next LoadImg copies and sorts again but loads nothing.
void TileFactory::Dispose() {
  tileBaseDic.clear();
  tileTypeDic.clear();
  tileSpritesDic.clear();
}

}  // namespace board
