// The shop catalogue's rows: what the player's purchases make of their view kinds, the authoring reader, and the two
// catalogue assets.
#include "shop/shop_catalogue.h"

#include <array>
#include <stdexcept>
#include <string>

#include "data/game_asset.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/scene/assets.h"
#include "experiments/experiment_switches.h"
#include "purchasing/product.h"
#include "shop/consumables.h"

namespace shop {

namespace {

// Both name lists are indexed by enum value, so their order must follow the enums; ByName casts
// the position straight to the type.
constexpr std::array<std::string_view, 7> kViewKindNames = {
    "None", "PortfolioShop", "SingleShop", "AdRemove", "PortfolioShopWithAd", "FreeGold", "Hide"};
constexpr std::array<std::string_view, 3> kProductTypeNames = {"Consumable", "NonConsumable", "Subscription"};

// Tries the name first, then a number inside the list's range, and falls back to the zero value.
// For view kinds, "AdRemove" and "3" both give AdRemove, while "9" or an empty cell gives None.
template <class E, size_t N>
E ByName(const std::array<std::string_view, N>& names, std::string_view cell) {
  cell = data::table_cells::Trim(cell);
  for (size_t i = 0; i < N; ++i)
    if (names[i] == cell) return E(i);
  int32_t number = 0;
  if (data::table_cells::ToInteger(cell, number) && number >= 0 && size_t(number) < N) return E(number);
  return E(0);
}

// A missing trailing cell reads as empty text, so a short row takes the same path as one with
// blank cells.
std::string_view At(const data::Cells& cells, size_t i) { return i < cells.size() ? cells[i] : std::string_view(); }

constexpr std::string_view kFileA = "settings/ShopDatasB.csv";
constexpr std::string_view kFileB = "settings/ShopDatasBNEw.csv";

void RegisterTable(std::string_view address, std::string_view file) {
  // The view is captured by value; the text behind it is a string literal, so it is still there
  // when the loader runs later.
  engine::Assets::Instance().RegisterData<ShopDatas>(std::string(address), [file] {
    auto table = std::make_unique<ShopDatas>();
    auto& app = engine::Application::Current();
    auto text = app.Environment().Read(app.Options().assetDir / std::string(file));
    if (!text) {
      engine::LogError("Shop", "{} is missing", file);
      // Returns an empty table instead of null, so the catalogue exists but offers nothing.
      return table;
    }
    try {
      table->OnGenerateData(*text);
    } catch (const std::invalid_argument& error) {
      engine::LogError("Shop", "{}: {}", file, error.what());
      // One failing row empties the whole catalogue, including rows already read.
      table->DataList.clear();
    }
    return table;
  });
}

// The span is mutable and points into the loaded asset, so a change such as Check's is seen by
// every holder of these rows. An asset that does not load gives an empty span.
std::span<ShopItemData> Rows(std::string_view address) {
  auto* table = engine::Assets::Instance().Load<ShopDatas>(address);
  return table ? std::span<ShopItemData>(table->DataList) : std::span<ShopItemData>();
}

}  // namespace

std::string_view ViewKindName(ViewKind kind) {
  const auto i = size_t(kind);
  return i < kViewKindNames.size() ? kViewKindNames[i] : std::string_view("?");
}

// Works from CurrentViewKind and never goes back to SourceViewKind, so repeated calls settle on
// the same kind and a hidden row stays hidden.
void ShopItemData::Check() {
  const bool bought = data::PlayerConfig::Get(data::Flag::StarterBundleBought);
  engine::LogInfo("Shop", "PlayerConfig.StarterBundleBought{}", bought ? "True" : "False");
  if (bought && (ProductId == kNoviceBundle || ProductId == kPackBeginner)) CurrentViewKind = ViewKind::Hide;
  if (data::PlayerConfig::AdRemoved()) {
    // A bundle keeps its other contents on sale and only loses its advertisement part, whereas an
    // offer of AdRemove alone has nothing left to sell and is hidden.
    if (CurrentViewKind == ViewKind::PortfolioShopWithAd) CurrentViewKind = ViewKind::PortfolioShop;
    if (CurrentViewKind == ViewKind::AdRemove) CurrentViewKind = ViewKind::Hide;
  }
}

ShopItemData ShopDatas::Parse(const data::Cells& cells) {
  ShopItemData row;
  row.ProductId = std::string(data::table_cells::Trim(At(cells, 0)));
  row.ProductType = ByName<purchasing::ProductType>(kProductTypeNames, At(cells, 1));
  data::table_cells::ToReal(At(cells, 2), row.Cost);
  row.Name = std::string(data::table_cells::Trim(At(cells, 3)));
  // Only the exact text "True" sets the flag; "true" or "1" leaves it false.
  row.Discount = data::table_cells::Trim(At(cells, 4)) == "True";
  data::table_cells::ToInteger(At(cells, 5), row.SpriteIndex);
  row.SourceViewKind = ByName<ViewKind>(kViewKindNames, At(cells, 6));
  row.CurrentViewKind = row.SourceViewKind;
  // The pairs start at cell 7, after the seven fixed columns, so a new column must go along with a
  // change to this index.
  row.Items = data::ParseItemPairs(cells, 7);
  return row;
}

void ShopDatas::OnGenerateData(std::string_view text) {
  BaseData<ShopItemData>::OnGenerateData(text);
  for (auto& row : DataList) row.CurrentViewKind = row.SourceViewKind;
}

// An item type listed twice is credited twice, since each entry is added on its own.
void GrantItems(std::span<const dialogs::ItemData> items) {
  for (const auto& [type, amount] : items)
    if (auto* counter = dialogs::ItemExtension::GetConsumables(type)) counter->AddCount(amount);
}

void ShopCatalogue::Register() {
  RegisterTable(data::GameAsset::kShopDatasB, kFileA);
  RegisterTable(data::GameAsset::kShopDatasBNEw, kFileB);
}

std::span<ShopItemData> ShopCatalogue::ShopItemDatas() { return Rows(data::GameAsset::kShopDatasB); }
std::span<ShopItemData> ShopCatalogue::ShopItemDatasB() { return Rows(data::GameAsset::kShopDatasBNEw); }

std::span<ShopItemData> ShopCatalogue::Current() {
  return experiments::Exp5Manager::Instance().IsExpA() ? ShopItemDatas() : ShopItemDatasB();
}

// The pointer leads into the catalogue's own row, so edits through it persist; it must not be kept
// across a regeneration of the table. A product found only in the other group's catalogue gives
// nullptr.
ShopItemData* ShopCatalogue::Find(std::string_view productId) {
  for (auto& row : Current())
    if (row.ProductId == productId) return &row;
  return nullptr;
}

}  // namespace shop
