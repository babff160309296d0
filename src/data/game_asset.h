// GameAsset: the configuration asset "Data/GameAsset", one object for the run. It gathers the authored tables the
// game reads (translations, chapters, the gold shop, the lucky draw, the daily bonus, board templates, picture-set
// effects) and the addresses of the object templates and pictures that the board and the level screen make. Tables
// owned by other folders (level rows, shop catalogues, purchases) are data assets of their own at the addresses below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/base_data.h"
#include "data/localisation.h"
#include "data/pending_items.h"
#include "engine/io/record.h"
#include "engine/scene/assets.h"

namespace data {

// ---- rows of the configuration asset ---------------------------------------------------------------------------

// Coin-priced tools: "price,type,amount,type,amount...".
struct GoldShopData {
  std::vector<dialogs::ItemData> Items;
  int32_t Price = 0;
};
class GoldShopDatas : public BaseData<GoldShopData> {
 public:
  GoldShopData Parse(const Cells& cells) override;
};

// A lucky-draw slot: "type,amount,weight".
struct DrawData {
  dialogs::ItemData ItemData;
  int32_t Weight = 0;
};
class DrawDatas : public BaseData<DrawData> {
 public:
  DrawData Parse(const Cells& cells) override;
};

// A daily-bonus day: "type,amount".
class DailyBoundsDatas : public BaseData<dialogs::ItemData> {
 public:
  dialogs::ItemData Parse(const Cells& cells) override;
};

// Chapters: one authoring line per chapter, "levels[,reward background]".
struct ChapterDatas {
  std::vector<int32_t> ChapterFinalLevels;         // last level of each chapter, counted from level 1
  std::vector<int32_t> ChapterTargetProgressList;  // star target of each chapter (3 a level)
  std::vector<int32_t> RewardBackgroundList;       // backgrounds the chapters give
  void OnGenerateData(std::string_view text);
};

// A board template: Row x Column cells, each a tile (0) or empty (-1).
struct LevelTemplate {
  static constexpr int32_t normalId = 0;
  static constexpr int32_t emptyId = -1;
  int32_t Row = 0;
  int32_t Column = 0;
  std::vector<int32_t> TileTypeList;
  std::span<const int32_t> TileTypes() const { return TileTypeList; }
};
TANGLET_RECORD(LevelTemplate, Row, Column, TileTypeList);

// One picture's removal effect and sound, by address (empty for none), as the picture-set catalogue lists them; the
// board turns them into its own tile data.
struct TileEffectData {
  std::string DestroyAnimationEffect;
  std::string DestroySoundEffect;
};
TANGLET_RECORD(TileEffectData, DestroyAnimationEffect, DestroySoundEffect);
using TileDatas = std::vector<TileEffectData>;  // one a picture of a set

enum class PopupType : int32_t { ItemAmout = 0, ChristmasItemAmount = 1, PurchaseEnd = 2 };

// Reads the shared pairs "type,amount" from cell `start` on; a cell that names no item type skips its pair, a
// missing or bad amount throws std::invalid_argument.
std::vector<dialogs::ItemData> ParseItemPairs(const Cells& cells, size_t start);

// ---- the asset -------------------------------------------------------------------------------------------------

struct GameAsset {
  static constexpr std::string_view kAddress = "Data/GameAsset";
  // Registers the asset with engine::Assets, read from `assetDir` (settings/ and text/) on its first load.
  static void Register();

  // Data assets of other folders, by address.
  static constexpr std::string_view kLevelDatas = "Data/LevelDatas";
  static constexpr std::string_view kPurchaseDatas = "Data/PurchaseDatas";
  static constexpr std::string_view kShopDatasB = "Data/ShopDatasB";
  static constexpr std::string_view kShopDatasBNEw = "Data/ShopDatasBNEw";
  // The data asset T at `address` (nullptr, logged, when it is not registered).
  template <class T>
  static const T* Part(std::string_view address) {
    return engine::Assets::Instance().Load<T>(address);
  }

  MultilingualTextDatas MultilingualTextDatas;
  std::vector<LevelTemplate> LevelTemplateList;
  std::vector<TileDatas> TileDatasList;          // one a picture set, from assets/settings/tile_catalogue.json
  std::vector<TileDatas> MiniGameTileDatasList;  // the mini games' sets, filled by the side modes
  GoldShopDatas GoldShopDatasA;
  GoldShopDatas GoldShopDatasB;
  data::ChapterDatas ChapterDatas;
  data::DrawDatas DrawDatasB;
  data::DailyBoundsDatas DailyBoundsDatasB;

  // Template addresses (engine::Assets templates, registered by the folders that build them).
  std::string HandTemplate = "Guide/Hand";
  std::string StarTemplate = "Play/Star";
  std::string TimeStarTemplate = "Play/TimeStar";
  std::string NewStarTemplate = "Play/NewStar";
  std::string LineTemplate = "Board/Line";
  std::string PointTemplate = "Board/Point";
  std::string GuideReflectionTemplate = "Guide/Reflection";
  std::string GuideLineTemplate = "Guide/Line";
  std::string GuidePointTemplate = "Guide/Point";
  std::string ItemTemplate = "Board/Item";
  std::string SelectTemplate = "Board/Select";
  std::string DestroyParticleTemplate = "Board/DestroyParticle";
  std::string DestroyParticleTemplateB = "Board/DestroyParticleB";
  std::string DestroyParticleTemplateC = "Board/DestroyParticleC";
  std::string MiniGameTemplate = "MiniGame/Item";
  std::string MiniGameLineTemplate = "MiniGame/Line";
  std::string MiniGameEndPointTemplate = "MiniGame/EndPoint";
  std::string MiniGameSeparatorTemplate = "MiniGame/Separator";
  std::string ComboTemplate = "Play/Combo";
  std::vector<std::string> NewComboTemplates{"Play/Combo1", "Play/Combo2", "Play/Combo3"};
  // Picture addresses.
  std::string RocketSprite = "art/board/rocket.svg";
  std::string Stone = "art/board/stone_cell.svg";
  std::string Wood = "art/board/wood_cell.svg";
  std::string Ice = "art/board/ice_cover.svg";

  // GoldShopDatasA in experiment 5's group A, else GoldShopDatasB.
  const data::GoldShopDatas& GoldShopDatas() const;

  // "Function/<name>" for the tools and obstacles, "Item/NewGold" for Gold in experiment 35's group B, else
  // "Item/<name>" (the number for a value without a name).
  static std::string GetPath(dialogs::ItemType type);
  static std::string GetPath(PopupType type);  // "Popup/<name>"
};

}  // namespace data
