// The configuration asset: its rows read from the authoring files under assets/settings (the chapters with the
// chapter table under assets/csv) and the translation table under assets/text, the shared item-pair reader, and the
// icon paths of item kinds.
#include "data/game_asset.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "experiments/experiment_switches.h"

namespace data {
namespace {

constexpr std::string_view kChannel = "GameAsset";

std::optional<int32_t> StrictInt(std::string_view text) {
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole cell: "12" gives 12, while "12x", " 12", "+12", an empty cell
  // and a value beyond 32 bits give nothing.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
// A missing or malformed cell counts as 0, so the row survives. StrictAmount is the counterpart
// for cells whose absence must stop the table.
int32_t LenientInt(const Cells& cells, size_t i) { return i < cells.size() ? StrictInt(cells[i]).value_or(0) : 0; }
dialogs::ItemType LenientType(const Cells& cells, size_t i) {
  return i < cells.size() ? dialogs::ParseItemType(cells[i]).value_or(dialogs::ItemType::None)
                          : dialogs::ItemType::None;
}
int32_t StrictAmount(const Cells& cells, size_t i) {
  auto amount = i < cells.size() ? StrictInt(cells[i]) : std::nullopt;
  if (!amount) throw std::invalid_argument(fmt::format("cell {} is no amount", i));
  return *amount;
}

// The text of an asset file, empty (logged) when it is missing.
std::string ReadAssetFile(const engine::Path& relative) {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / relative);
  // Callers get the same empty text for a missing file and for an empty one. The JSON loaders stop
  // on it, and the CSV tables end up without rows.
  if (!text) {
    engine::LogError(kChannel, "asset file {} is missing", relative.string());
    return {};
  }
  return std::move(*text);
}

// The board templates, assets/settings/LevelTemplates.json.
struct LevelTemplateFile {
  std::vector<LevelTemplate> LevelTemplateList;
};
TANGLET_RECORD(LevelTemplateFile, LevelTemplateList);

void LoadLevelTemplates(GameAsset& asset) {
  const std::string text = ReadAssetFile("settings/LevelTemplates.json");
  if (text.empty()) return;
  auto file = engine::FromJson<LevelTemplateFile>(text);
  if (!file) {
    engine::LogError(kChannel, "settings/LevelTemplates.json: {}", file.IsEmpty() ? "empty" : file.Error());
    return;
  }
  for (auto& t : file->LevelTemplateList) {
    // The cell count must equal Row times Column: 8 rows of 6 need 48. Negative sizes count as 0,
    // since converting them to size_t would give huge numbers. A template that does not match is
    // skipped and the others still load.
    if (t.TileTypeList.size() != size_t(std::max(0, t.Row)) * size_t(std::max(0, t.Column))) {
      engine::LogError(kChannel, "a {}x{} board template has {} cells", t.Row, t.Column, t.TileTypeList.size());
      continue;
    }
    asset.LevelTemplateList.push_back(std::move(t));
  }
}

// The per-picture effects of every picture set: the "TileDatas" of the picture-set catalogue.
struct TileCatalogueFile {
  std::vector<TileDatas> TileDatas;
};
TANGLET_RECORD(TileCatalogueFile, TileDatas);

void LoadTileDatas(GameAsset& asset) {
  const std::string text = ReadAssetFile("settings/tile_catalogue.json");
  if (text.empty()) return;
  auto file = engine::FromJson<TileCatalogueFile>(text);
  if (!file) {
    engine::LogError(kChannel, "settings/tile_catalogue.json: {}", file.IsEmpty() ? "empty" : file.Error());
    return;
  }
  // The catalogue replaces the list whole and in file order, one entry a picture set. The returns
  // above leave the list as it was.
  asset.TileDatasList = std::move(file->TileDatas);
}

template <class Table>
void Generate(Table& table, const engine::Path& relative, const std::string& text) {
  try {
    // An exception ends only this table, so the remaining ones still load. BaseData clears its
    // rows first and adds them one by one, so the rows before the failing one stay in the table.
    table.OnGenerateData(text);
  } catch (const std::exception& e) {
    engine::LogError(kChannel, "{}: {}", relative.string(), e.what());
  }
}
template <class Table>
void Generate(Table& table, const engine::Path& relative) {
  Generate(table, relative, ReadAssetFile(relative));
}

// The chapters' authoring lines, "levels,background": the levels of each chapter are the chapter table's
// (csv/csvChapter.csv, the one the world trip reads), so that both maps count the same chapters; the background a
// chapter gives comes from settings/ChapterDatas.csv, by chapter id.
std::string ChapterAuthoring() {
  constexpr size_t kId = 0, kLevels = 4;  // chapter_id, ..., contain_lv
  // Keyed by chapter id, so the two files may list chapters in different orders. If an id is
  // repeated, its last background wins.
  std::map<int32_t, std::string> rewards;
  for (const Cells& row : TextAssetExtension::GetDatas(ReadAssetFile("settings/ChapterDatas.csv")))
    rewards[StrictAmount(row, 0)] = row.size() > 1 ? row[1] : std::string();
  std::string text;
  for (const Cells& row : TextAssetExtension::GetDatas(ReadAssetFile("csv/csvChapter.csv"))) {
    // GetDatas drops blank rows, so the first cell exists. The header is recognised by its id not
    // being a number, which is why the level count is checked only after this.
    const auto id = StrictInt(row[kId]);
    if (!id) continue;  // the header line
    if (row.size() <= kLevels) throw std::invalid_argument(fmt::format("chapter {} has no level count", *id));
    // A level cell "15" and background "3" become the line "15,3". For a chapter with no
    // background, operator[] supplies an empty string and the line is "15,", which
    // ChapterDatas::OnGenerateData reads as no background. Lines keep the order of the chapter
    // table.
    text += row[kLevels] + "," + rewards[*id] + "\n";
  }
  return text;
}

}  // namespace

std::vector<dialogs::ItemData> ParseItemPairs(const Cells& cells, size_t start) {
  std::vector<dialogs::ItemData> items;
  // Steps over pairs, so an unknown type skips its amount unread. For a known type the amount is
  // required, and a row that ends after the type throws.
  for (size_t i = start; i < cells.size(); i += 2) {
    auto type = dialogs::ParseItemType(cells[i]);
    if (!type) continue;
    items.push_back({*type, StrictAmount(cells, i + 1)});
  }
  return items;
}

GoldShopData GoldShopDatas::Parse(const Cells& cells) {
  // The price is the first cell but the second member, so the pairs start at cell 1. A bad price
  // becomes 0, while a bad amount throws out of the table's load.
  return GoldShopData{ParseItemPairs(cells, 1), LenientInt(cells, 0)};
}

DrawData DrawDatas::Parse(const Cells& cells) {
  // Every cell is read leniently: a bad type becomes None and a bad number 0. The slot stays in
  // the list, so the positions of later slots do not shift.
  return DrawData{{LenientType(cells, 0), LenientInt(cells, 1)}, LenientInt(cells, 2)};
}

dialogs::ItemData DailyBoundsDatas::Parse(const Cells& cells) {
  // An unknown type keeps its row as None, so later days keep their places, but a bad amount
  // throws and ends the table there.
  return {LenientType(cells, 0), StrictAmount(cells, 1)};
}

void ChapterDatas::OnGenerateData(std::string_view text) {
  ChapterFinalLevels.clear();
  ChapterTargetProgressList.clear();
  RewardBackgroundList.clear();
  // Running total of levels: chapters of 10 and 20 levels give final levels 10 and 30, and star
  // targets 30 and 60.
  int32_t sum = 0;
  for (const Cells& row : TextAssetExtension::GetDatas(text)) {
    const int32_t levels = StrictAmount(row, 0);
    sum += levels;
    ChapterFinalLevels.push_back(sum);
    ChapterTargetProgressList.push_back(levels * 3);
    // Only chapters with a background add an entry, so this list can be shorter than the other two
    // and must not be indexed by chapter. A cell that is neither blank nor a whole number throws.
    if (row.size() > 1 && row[1].find_first_not_of(" \t\r") != std::string::npos)
      RewardBackgroundList.push_back(StrictAmount(row, 1));
  }
}

const data::GoldShopDatas& GameAsset::GoldShopDatas() const {
  // The group is asked at each call and both tables are loaded, so a change of group needs no
  // reload.
  return experiments::Exp5Manager::Instance().IsExpA() ? GoldShopDatasA : GoldShopDatasB;
}

std::string GameAsset::GetPath(dialogs::ItemType type) {
  using dialogs::ItemType;
  const auto name = dialogs::ItemTypeName(type);
  const std::string text = name ? std::string(*name) : std::to_string(int32_t(type));
  switch (type) {
    case ItemType::Change:
    case ItemType::Magic:
    case ItemType::Shuffle:
    case ItemType::Find:
    case ItemType::Rocket:
    case ItemType::Next:
    case ItemType::Stone:
    case ItemType::Wood:
    case ItemType::Ice: return "Function/" + text;
    case ItemType::Gold:
      // The picture's file name gets the prefix, giving "Item/NewGold"; the item type itself stays
      // the same.
      if (experiments::Exp35Manager::Instance().IsExpB()) return "Item/New" + text;
      return "Item/" + text;
    default: return "Item/" + text;
  }
}

std::string GameAsset::GetPath(PopupType type) {
  switch (type) {
    case PopupType::ItemAmout: return "Popup/ItemAmout";
    case PopupType::ChristmasItemAmount: return "Popup/ChristmasItemAmount";
    case PopupType::PurchaseEnd: return "Popup/PurchaseEnd";
  }
  // Reached only by a number outside the enum, so 7 gives "Popup/7".
  return "Popup/" + std::to_string(int32_t(type));
}

void GameAsset::Register() {
  engine::Assets::Instance().RegisterData<GameAsset>(std::string(kAddress), [] {
    auto asset = std::make_unique<GameAsset>();
    asset->MultilingualTextDatas.Load(ReadAssetFile("text/texts.csv"));
    try {
      // ChapterAuthoring runs as an argument, before Generate enters its own try block, so what it
      // throws must be caught here. The chapter lists then stay empty and the tables below still
      // load.
      Generate(asset->ChapterDatas, "csv/csvChapter.csv", ChapterAuthoring());
    } catch (const std::exception& e) {
      engine::LogError(kChannel, "settings/ChapterDatas.csv: {}", e.what());
    }
    Generate(asset->GoldShopDatasA, "settings/GoldShopDatasA.csv");
    Generate(asset->GoldShopDatasB, "settings/GoldShopDatasB.csv");
    Generate(asset->DrawDatasB, "settings/DrawDatasB.csv");
    Generate(asset->DailyBoundsDatasB, "settings/DailyBoundsDatasB.csv");
    LoadLevelTemplates(*asset);
    LoadTileDatas(*asset);
    return asset;
  });
}

}  // namespace data
