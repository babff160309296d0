// The board: construction, the build of a level, the cell-size fit, the picture arrays (normal, tutorial and the
// easier rebuild after a failure), tile placement from the tile pool, the grid walks shared by the rules, the
// per-frame step and the progress queries.
#include "board/item_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "base/logging/log_utils.h"
#include "base/object_pool_manager.h"
#include "board/item.h"
#include "board/level_manager.h"
#include "board/move_mode.h"
#include "board/neighbours.h"
#include "board/random_pick.h"
#include "board/tile_destroy.h"
#include "board/views/board_views.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"

namespace board {

using base::logging::LogUtils;

// The board's tiles: made once from the tile template, handed out again for every build. The pool manager frees
// them all at the start of a build.
class TilePool final : public base::ITilePool {
 public:
  // The layer is held as a Ref and looked up through Alive() whenever a new view is made, so the
  // pool does not keep a raw node pointer.
  explicit TilePool(engine::Ref<engine::Node> layer) : layer_(layer) {}

  // Reuses the tile that has been free longest and makes a new one only when no free tile still
  // has a view. A tile whose view is gone is dropped from the free queue, though its Item stays
  // owned by tiles_. The result is null only when the template cannot be instantiated, so callers
  // must test for it.
  Item* Take() {
    Item* tile = nullptr;
    while (!free_.empty() && !tile) {
      tile = free_.front();
      free_.pop_front();
      if (!tile->ViewObject) tile = nullptr;  // a view destroyed meanwhile
    }
    if (!tile) {
      engine::Node* view = engine::Assets::Instance().Instantiate(views::kItem, layer_.Alive());
      if (!view) return nullptr;
      view->SetActive(false);
      // The Item lives on the heap behind a unique_ptr, so the raw pointers in free_, using_ and
      // the board's grid stay valid when tiles_ grows.
      tile = tiles_.emplace_back(std::make_unique<Item>(*view, 100.f, 100.f, 0, 0, 0, 0, 0, std::string{})).get();
    }
    using_.push_back(tile);
    return tile;
  }

  // Takes back every tile handed out since the last call: its landmine and effects are cleared,
  // its view is hidden and parked under the given node. Nothing is deleted, so an old Item pointer
  // still points at an object, but that object may soon stand for another cell. Holders must drop
  // their pointers, as RealCreateItem does.
  void FreeAllTiles(engine::Node& parkUnder) override {
    for (Item* tile : using_) {
      tile->CleanLandmine();
      tile->ReleaseEffects();
      if (engine::Node* view = tile->ViewObject.Alive()) {
        view->SetActive(false);
        view->SetParent(&parkUnder, false);
      }
      // A tile without a living view is queued as well; Take discards it later.
      free_.push_back(tile);
    }
    using_.clear();
  }

 private:
  engine::Ref<engine::Node> layer_;
  // Owns every tile ever made; the two containers below only borrow from it.
  std::vector<std::unique_ptr<Item>> tiles_;
  std::deque<Item*> free_;
  std::vector<Item*> using_;
};

namespace {
engine::RunLocal<ItemManager*> current;
}  // namespace

ItemManager* ItemManager::Current() { return *current; }

// The callback is kept as a pointer and the board as a Ref, so the callback object must outlive
// this manager. The newest manager becomes the one returned by Current().
ItemManager::ItemManager(engine::Component& host, ICallback& callback, engine::Node& board)
    : host_(host), callback_(&callback), cubeContainer_(board) {
  *current = this;
  // The size of the tile template is the base for RelativeScale: FitToScreen divides the fitted
  // size by it.
  ItemInitWidth = views::kTileSize;
  ItemInitHeight = views::kTileSize;
  HighLightContainer = neighbours::HighlightLayer();
  for (int32_t i = 0; i <= 20; ++i) randomStyle_.push_back(i);
  grid_ = std::make_shared<ItemGrid>();
  tilePool_ = std::make_shared<TilePool>(cubeContainer_);
  // The scene's pool manager keeps the tiles' overlays, the bombs, rockets and removal particles; a scene that
  // brings none gets one on the level controller's node, so that those still show and the bombs still count.
  auto* pools = base::ObjectPoolManager::Instance();
  if (!pools) {
    pools = &host.GetNode().Add<base::ObjectPoolManager>();
    pools->destroyParticleTemplate = std::string(views::kDestroyParticle);
    pools->snowDestroyParticleTemplate = std::string(views::kSnowParticle);
  }
  // Registering the pool lets the manager's FreeAll take the tiles back along with its own objects
  // at the start of a build.
  pools->SetItemPool(tilePool_);
}

// Both shared registrations are undone only if they still point at this board. If a newer board
// has already put itself in their place, clearing them blindly would cut that one off.
ItemManager::~ItemManager() {
  if (*current == this) *current = nullptr;
  nextFunctionRoutine_.Stop();
  if (auto* pools = base::ObjectPoolManager::Instance(); pools && pools->ItemPool() == tilePool_.get())
    pools->SetItemPool(nullptr);
}

bool ItemManager::IsNormal() const { return data::GameInstance::Instance().IsNormalMode(); }

engine::Node& ItemManager::CubeContainer() const { return *cubeContainer_; }

// --- building --------------------------------------------------------------------------------------------------------

void ItemManager::CreateItem(bool fromHowToPlay) {
  // The build number goes up even when the mode is not normal and nothing gets built.
  // RealCreateItem hands it to the landmine callbacks of the tiles it places.
  ++CreateTimes;
  createFromHowToPlay_ = fromHowToPlay;
  if (IsNormal()) RealCreateItem(std::nullopt);
}

// Builds from a ready level and picture array, so neither BuildLevelData nor BuildStyles runs. The
// failed-retry flag is left as it is, because only the other path reads and clears it.
void ItemManager::CreateItem(const LevelData& level, std::vector<int32_t> styles) {
  ++CreateTimes;
  createFromHowToPlay_ = false;
  if (IsNormal()) RealCreateItem(std::pair{level, std::move(styles)});
}

bool ItemManager::onCreate() const { return onCreate_; }

LevelData ItemManager::BuildLevelData() {
  engine::LogInfo("Board", "BuildLevelData : {}",
                  static_cast<int32_t>(data::GameInstance::Instance().CurrentChallengeMode));
  return LevelManager::Instance().CreateLevel(createFromHowToPlay_ ? 0 : -1);
}

// Guides use the fixed GuileStyles array. Otherwise the pictures come from the current level, so
// CurrentLevelData must be set first. The layout is optional and is passed on as a pointer that is
// null when the level has no template.
std::vector<int32_t> ItemManager::BuildStyles(bool isGuide) {
  if (isGuide) return {GuileStyles.begin(), GuileStyles.end()};
  const auto layout = neighbours::GetTemplate(CurrentLevelData->Level);
  return neighbours::BuildPictures(*CurrentLevelData, layout ? &*layout : nullptr);
}

bool ItemManager::LocationInRange(int32_t x, int32_t y) const {
  return x >= 0 && y >= 0 && x < CurrentLevelData->Column && y < CurrentLevelData->Row;
}

// Returns the array indices of the non-empty cells above, below, left and right of a cell. The
// array is row by row: with 6 columns, index 8 is x 2, y 1, and its neighbours are 2, 14, 7 and 9.
// Column must not be zero.
std::vector<int32_t> ItemManager::FindCrossNeighbors(const std::vector<int32_t>& styles, int32_t index) const {
  const int32_t column = CurrentLevelData->Column;
  const int32_t x = index % column, y = index / column;
  std::vector<int32_t> found;
  for (auto [nx, ny] : {std::pair{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}) {
    // The range test has to come before the coordinates are flattened. Otherwise x - 1 in the
    // first column would give the last cell of the previous row.
    if (!LocationInRange(nx, ny)) continue;
    const int32_t at = column * ny + nx;
    // The array may be shorter than the grid, so the flattened index is tested too.
    if (at < static_cast<int32_t>(styles.size()) && styles[static_cast<size_t>(at)] != LevelData::NoneStyle)
      found.push_back(at);
  }
  return found;
}

// Finds every other cell with the same style; the cell itself is left out, so a picture that
// occurs once gives an empty list.
std::vector<int32_t> ItemManager::FindSameStyles(const std::vector<int32_t>& styles, int32_t index) const {
  std::vector<int32_t> found;
  for (int32_t i = 0; i < static_cast<int32_t>(styles.size()); ++i)
    if (i != index && styles[static_cast<size_t>(i)] == styles[static_cast<size_t>(index)]) found.push_back(i);
  return found;
}

// Writes the array as a grid, one text row per board row, with cells i and j in brackets to mark a
// swap. An index outside the array marks nothing.
void ItemManager::LogTiles(const std::vector<int32_t>& styles, std::string_view description, int32_t i,
                           int32_t j) const {
  // At least 1, so that the modulo that breaks the rows cannot divide by zero.
  const int32_t column = std::max(1, CurrentLevelData->Column);
  std::string text =
      fmt::format("{}\ncolumn is {}, row is {}\ntile type is :\n", description, column, CurrentLevelData->Row);
  for (int32_t k = 0; k < static_cast<int32_t>(styles.size()); ++k) {
    const int32_t value = styles[static_cast<size_t>(k)];
    text += (k == i || k == j) ? fmt::format("{:>5} ", fmt::format("[{}]", value)) : fmt::format("{:>5} ", value);
    if ((k + 1) % column == 0) text += '\n';
  }
  LogUtils::DiffReduce(text);
  LogUtils::TimeoutLog(text);
}

// Makes the board easier by moving equal pictures next to each other. It builds the usual array,
// then spends a budget of 20% of the cells: a board of 8 by 10 gets 16 swaps. LevelItemCount still
// includes the empty cells here, since RealCreateItem subtracts them only after placing the tiles.
std::vector<int32_t> ItemManager::FailRebuildStyles(bool isGuide) {
  if (isGuide) return {GuileStyles.begin(), GuileStyles.end()};
  auto styles = BuildStyles(false);
  LogTiles(styles, "构造块（洗牌后）");
  float swaps = engine::RoundHalfEven(static_cast<float>(LevelItemCount) * 0.2f);
  LogUtils::DiffReduce(fmt::format("总块数为{}，调换次数为{}，开始调换", LevelItemCount, swaps));
  std::vector<int32_t> candidates;
  for (int32_t i = 0; i < static_cast<int32_t>(styles.size()); ++i)
    if (styles[static_cast<size_t>(i)] != LevelData::NoneStyle) candidates.push_back(i);
  // Without a filled cell, draw would index an empty list.
  if (candidates.empty()) return styles;
  auto& random = engine::Application::Current().Rng();
  auto draw = [&] { return candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))]; };
  int32_t index = draw();
  // A cell with no filled neighbour, or with no equal cell elsewhere, costs a round but no swap.
  // The limit of 100 rounds ends the loop on boards where such cells keep being drawn.
  for (int32_t round = 0; swaps > 0 && round < 100; ++round) {
    const auto neighbours = FindCrossNeighbors(styles, index);
    LogUtils::DiffReduce(fmt::format("neighbours {}", neighbours.size()));
    const int32_t value = styles[static_cast<size_t>(index)];
    const bool sameBeside = std::any_of(neighbours.begin(), neighbours.end(),
                                        [&](int32_t n) { return styles[static_cast<size_t>(n)] == value; });
    // A cell that already touches an equal one needs no move but still uses up one swap, so the
    // number of real exchanges can be below the budget.
    if (sameBeside) {
      LogUtils::DiffReduce(fmt::format("{}附近存在相同图块跳过", swaps));
      swaps -= 1;
    } else {
      const auto sames = FindSameStyles(styles, index);
      if (!neighbours.empty() && !sames.empty()) {
        const int32_t a = neighbours[static_cast<size_t>(random.Range(0, static_cast<int32_t>(neighbours.size())))];
        const int32_t b = sames[static_cast<size_t>(random.Range(0, static_cast<int32_t>(sames.size())))];
        // The equal tile b moves to a, right beside the drawn cell, and the picture from a goes to
        // b. An exchange leaves the count of each picture unchanged, and as both cells are filled,
        // the candidates list stays correct.
        std::swap(styles[static_cast<size_t>(a)], styles[static_cast<size_t>(b)]);
        LogTiles(styles, fmt::format("{}交换后", swaps), a, b);
        swaps -= 1;
      }
    }
    index = draw();
  }
  LogTiles(styles, "构造块（完成调换后）");
  return styles;
}

namespace {
// The configuration asset, or its defaults before it has loaded.
const data::GameAsset& Pictures() {
  static const data::GameAsset defaults;
  // Read anew on each call, so the real pictures are used as soon as the asset is there.
  const data::GameAsset* asset = data::GameInstance::Instance().GameAsset;
  return asset ? *asset : defaults;
}
}  // namespace

std::string ItemManager::RocketSprite() { return Pictures().RocketSprite; }
std::string ItemManager::ImmovableObstacle() { return Pictures().Stone; }
std::string ItemManager::MovableObstacle() { return Pictures().Wood; }
std::string ItemManager::FrozenBlock() { return Pictures().Ice; }

// Turns a style into a picture and sets up the tile for its cell. Styles from 0 up index the
// loaded set, the rocket has its own sprite, and stone and wood get a random picture from the set.
// Any other style, or an index beyond the set, leaves the picture name empty. The set and the cell
// size must be ready before this runs.
void ItemManager::InitItem(Item& tile, int32_t x, int32_t y, int32_t style) {
  std::string picture;
  if (style >= 0) {
    if (static_cast<size_t>(style) < styleSprites_.size()) {
      picture = styleSprites_[static_cast<size_t>(style)];
    } else {
      engine::LogWarning("Board", "picture {} is not in the set ({} pictures)", style, styleSprites_.size());
    }
  } else if (style == LevelData::RocketStyle) {
    picture = RocketSprite();
  } else if ((style == LevelData::StoneStyle || style == LevelData::WoodStyle) && !styleSprites_.empty()) {
    picture = RandomElement(styleSprites_);
  }
  tile.Init(itemWidth_, itemHeight_, itemColumn_, itemRow_, x, y, style, picture);
  tile.SetItemBg(neighbours::TileBackground());
  // Pooled tiles come back parked under another node, so the view is attached to the board again.
  if (engine::Node* view = tile.ViewObject.Alive()) view->SetParent(cubeContainer_.Alive(), false);
}

void ItemManager::FitToScreen() {
  const engine::Vec2 screen = engine::Screen::Instance().Size();
  engine::Vec2 reference{1080, 1920};
  float match = 0.5f;
  if (engine::Node* layer = cubeContainer_.Alive())
    if (auto* canvas = layer->Root().Get<engine::Canvas>()) {
      reference = canvas->referenceResolution;
      match = canvas->match;
    }
  // The canvas scale: match 0 takes the width ratio alone, match 1 the height ratio, and values
  // between blend the two.
  const float s = engine::Lerp(screen.x / reference.x, screen.y / reference.y, engine::Clamp01(match));
  const float columns = static_cast<float>(itemColumn_), rows = static_cast<float>(std::max(1, itemRow_));
  // The second term wins below 5 columns, so the tiles of a very narrow board grow no wider than
  // those of a board with 5.
  const float cap = std::min(screen.x / (columns + 0.4f), screen.x / 5.4f);
  // The height kept free of tiles is given in canvas units and so multiplied by s to match the
  // screen's pixels. Boards of more than 10 rows keep less of it free.
  const float a = (screen.y - s * (itemRow_ <= 10 ? 460.f : 410.f)) / rows;
  // Dividing by s turns pixels back into canvas units; a scale of zero gives size 0 instead of a
  // division by zero.
  const float size = s > 0 ? std::min(a, cap) / s : 0;
  itemWidth_ = itemHeight_ = size;
  RelativeScale = size / ItemInitWidth;
}

Position ItemManager::CreatePosition(int32_t x, int32_t y) const {
  return Position(itemWidth_, itemHeight_, itemColumn_, itemRow_, x, y);
}

// Runs a whole build in a fixed order: free the old tiles, reset the state, choose level and
// pictures, set the clocks, size the cells, place the tiles, then add the extras. Later steps read
// what earlier ones set, so moving one can make it use the previous level's values.
void ItemManager::RealCreateItem(std::optional<std::pair<LevelData, std::vector<int32_t>>> given) {
  auto& game = data::GameInstance::Instance();
  LogUtils::TimeoutLog("开始重建关卡，关卡重建标记置true");
  // Stays true until the last line, so code called during the build can tell through onCreate()
  // that the board is unfinished.
  onCreate_ = true;

  if (auto* pools = base::ObjectPoolManager::Instance()) {
    pools->FreeAll();
    // If another pool is registered, FreeAll did not reach these tiles, so they are freed
    // directly. Without a pool manager they are parked under the board itself.
    if (pools->ItemPool() != tilePool_.get()) tilePool_->FreeAllTiles(pools->GetNode());
  } else if (engine::Node* layer = cubeContainer_.Alive()) {
    tilePool_->FreeAllTiles(*layer);
  }

  // These point at tiles that have just gone back to the pool and will be reused for other cells.
  lastClickItem_ = landmineItem_ = snowCoverItem_ = nullptr;
  LastLandmineItem = nullptr;
  victory_ = notifyFail_ = victoryReported_ = false;
  styleIndex_.clear();
  styleMap_.clear();
  LevelItemCount = MisMatchCount = SendNoPathCount = 0;
  tripleMismatchEvent_.clear();
  ItemCache = {};

  // Must come before the guide tests and the picture building, which read CurrentLevelData. The
  // reference below is to the stored copy, so changes to level persist for the rest of the game.
  CurrentLevelData = given ? given->first : BuildLevelData();
  LevelData& level = *CurrentLevelData;
  LevelItemCount = level.Column * level.Row;
  // Taken before the time limit can be lifted below, so it keeps the level's own time even when
  // level.Time becomes -1.
  RealLevelTime = level.Time;
  LogUtils::TimeoutLog(fmt::format("关卡真实时间缓存更新为{}", RealLevelTime));

  const bool guide = IsOldZeroGuide() && game.IsNormalMode();
  // Wider than guide: it also covers the new guide level and a board opened from how-to-play. It
  // selects the fixed picture array and makes style 0 an empty cell, while guide alone skips the
  // way test at the end.
  const bool tutorial = guide || game.IsNewGuideLevel() || createFromHowToPlay_;
  std::vector<int32_t> styles;
  if (given) {
    styles = std::move(given->second);
  } else if (neighbours::FailRebuild() && game.HasFailedRetry()) {
    styles = FailRebuildStyles(tutorial);
    // Cleared once used, so one failure makes only one build easier.
    game.SetHasFailedRetry(false);
  } else {
    styles = BuildStyles(tutorial);
  }

  // Created afresh for each build that qualifies; Update takes an empty handler to mean there is
  // nothing to adjust.
  removeTimeHandler_.reset();
  if (neighbours::CountdownRemoval() && game.GetGameMode() == "main") {
    LogUtils::RemoveTimeLog("根据关卡信息初始化");
    removeTimeHandler_.emplace();
    if (RemoveTimeHandler::ShouldRemoveTime()) {
      level.Time = -1;
      LogUtils::RemoveTimeLog("当前关卡触发不限时");
    } else {
      removeTimeHandler_->InitHandler(level.Time, LevelItemCount);
      LogUtils::RemoveTimeLog("当前关卡未触发不限时");
    }
  }

  timer_.ResetTime(static_cast<float>(level.Time), true);
  selectInfo_.StartTime();
  timer_.IsCountDownMode = false;
  callback_->OnUpdateTime(RealLevelTime, timer_.isStarMode());

  // A how-to-play board that is neither guide uses the fixed array but keeps the picture set of
  // its level.
  const int32_t pictureSet = guide || game.IsNewGuideLevel() ? neighbours::TutorialPictureSet() : level.Style;
  styleSprites_ = neighbours::LoadPictures(pictureSet);

  itemColumn_ = level.Column;
  itemRow_ = level.Row;
  // The grid is indexed by row, then column. The same shared object is refilled on every build,
  // and cells start as null.
  grid_->assign(static_cast<size_t>(std::max(0, itemRow_)),
                std::vector<Item*>(static_cast<size_t>(std::max(0, itemColumn_)), nullptr));
  DeathCount = 0;
  activeItemList_.clear();
  itemMap_.clear();

  const int32_t levelCount = GetLevelCount();
  const bool teaching = std::find(Teaching.begin(), Teaching.end(), levelCount) != Teaching.end();
  // False only on a teaching level that the player reaches for the first time.
  const bool entrance = !(teaching && game.IsFirstArriveLevel);

  FitToScreen();

  // Copied so that each tile's landmine callback reports the build it was placed in, even if
  // CreateTimes has moved on by then.
  const int32_t build = CreateTimes;
  for (int32_t y = 0; y < itemRow_; ++y) {
    for (int32_t x = 0; x < itemColumn_; ++x) {
      const size_t index = static_cast<size_t>(y) * static_cast<size_t>(itemColumn_) + static_cast<size_t>(x);
      // Cells beyond the end of a short array count as empty.
      const int32_t style = index < styles.size() ? styles[index] : LevelData::NoneStyle;
      Item* tile = tilePool_->Take();
      // The grid cell stays null, which is why the grid walks test each pointer.
      if (!tile) continue;
      tile->SetViewSize({itemWidth_, itemHeight_});
      tile->Host = host_;
      InitItem(*tile, x, y, style);
      tile->SetRelativeScale(RelativeScale);
      tile->MoveToReal(entrance, 0);
      tile->ShowDestroyParticle = [this](engine::Vec2 at, float scale) {
        if (engine::Node* layer = EffectContainer.Alive())
          TileDestroyLogic::PlayParticleEffect(*layer, at, {scale, scale});
      };
      tile->OnLandmineExploded = [this, build] { ReportBomb(build); };
      (*grid_)[static_cast<size_t>(y)][static_cast<size_t>(x)] = tile;
      styleIndex_.push_back(style);
      activeItemList_.push_back(tile);
      if (engine::Node* view = tile->ViewObject.Get()) itemMap_[view->Id().serial] = tile;
      // An empty cell still gets a tile in the grid, but the tile is dead from the start and is
      // off the live list. DeathCount records it so that the total can be corrected after the
      // loop.
      if ((style == 0 && tutorial) || style == LevelData::NoneStyle) {
        tile->Death(false);
        RemoveLive(*tile);
        ++DeathCount;
      }
    }
  }
  // The finder gets the shared grid, so this follows the placing of the tiles.
  finder_.ResetGame(grid_, itemWidth_, itemHeight_, itemColumn_, itemRow_);

  created_ = true;
  // Leaves only the tiles to be removed: 80 cells with 6 empty give 74, equal to the live list, so
  // Progress starts at 0.
  LevelItemCount -= DeathCount;
  TryAddLandmine(timer_.GameStarted);
  for (int32_t i = 0; i < level.IceCoverCount; ++i) AddAnIceCover();
  snowCount_ = level.SnowCoverCount;
  callback_->OnCreateItem(level);
  if (!guide) TestWayAndIfNeededShuffle();
  if (level.Level == 0) {
    HandTimes = 4;
    TryHandOnePair();
  }
  TryAddSnowCover(nullptr);
  LogUtils::TimeoutLog("重建关卡完毕，关卡重建标记置false，恢复游戏时间");
  // A level rebuilt under a panel (a restart from a pause page opened over another dialog) waits for the panel.
  if (!TimeController::IsHeld()) TimeController::ResumeTime("real create item");
  onCreate_ = false;
}

// Takes the tile off the live list only; the grid and the pool keep it. The list's length drives
// the remaining count and the progress. A tile that is not on the list changes nothing.
void ItemManager::RemoveLive(Item& tile) { std::erase(activeItemList_, &tile); }

// --- the frame -------------------------------------------------------------------------------------------------------

void ItemManager::Update() {
  if (!IsNormal()) return;
  // Before the first build and on guide levels only the clocks run: no hint, combo display or
  // time-out.
  if (!created_ || !CurrentLevelData || CurrentLevelData->IsGuide()) {
    timer_.addUseTime();
    idleTimer_.addIdleTime();
    return;
  }
  const LevelData& level = *CurrentLevelData;
  idleTimer_.addIdleTime();
  timer_.addHintTime();
  // Hints stop after a victory and, on a timed level, once the time is up.
  if (!victory_ && (!level.NeedTime() || !timer_.isEnd())) {
    const auto& hint = finder_.HintBean();
    if (hint && !hint->IsOld() && timer_.NeedHint()) {
      timer_.hinted();
      callback_->OnHintWay(*hint->StartItem, *hint->EndItem, hint->Positions);
      neighbours::SendAutoHint(GetLevelCount());
    }
  }
  timer_.addComboTime();
  if (timer_.hadCombo())
    callback_->OnComboUpdate(IsOldZeroGuide(), false, timer_.getComboProgress(), timer_.getComboCount());
  else
    callback_->OnComboHidden(IsOldZeroGuide());
  if (timer_.addUseTime()) {
    const int32_t left = timer_.getSurplusTime();
    if (!victory_ && removeTimeHandler_ && neighbours::CountdownRemoval() &&
        data::GameInstance::Instance().GetGameMode() == "main")
      removeTimeHandler_->UpdateTime(left, DeathCount, static_cast<int32_t>(activeItemList_.size()));
    callback_->OnUpdateTime(left, timer_.isStarMode());
  }
  if (level.NeedTime() && !victory_ && !notifyFail_ && timer_.isEnd()) {
    // Set before the callback so that the time-out is reported once; the next build clears it.
    notifyFail_ = true;
    callback_->OnFailed("notime");
    LogUtils::TimeoutLog("倒计时结束，游戏失败");
  }
}

void ItemManager::RemoveGame() {
  // A finished routine needs nothing. One still running is stopped, and FunctionEnable is set to
  // true here.
  if (nextFunctionRoutine_.Done()) return;
  nextFunctionRoutine_.Stop();
  FunctionEnable = true;
}

// --- the grid --------------------------------------------------------------------------------------------------------

Item* ItemManager::GetItem(int32_t x, int32_t y) const {
  // Gives null before the first build and for any cell off the board, so callers may pass
  // neighbour coordinates unchecked. A tile that is dead but still in the grid is returned.
  if (!created_ || x < 0 || y < 0 || y >= static_cast<int32_t>(grid_->size())) return nullptr;
  const auto& row = (*grid_)[static_cast<size_t>(y)];
  return x < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(x)] : nullptr;
}

Item* ItemManager::GetItem(const Position& position) const { return GetItem(position.X, position.Y); }

// No value means that no board has been built yet; an empty list means that no tile has this
// style. The search covers the grid, not the live list, so being off the live list does not
// exclude a tile.
std::optional<std::vector<Item*>> ItemManager::GetItemsByStyle(int32_t style) const {
  if (!created_) return std::nullopt;
  std::vector<Item*> found;
  for (const auto& row : *grid_)
    for (Item* tile : row)
      if (tile && tile->Style == style) found.push_back(tile);
  return found;
}

// Returns the side neighbours, starting at y + 1 and then x + 1, y - 1 and x - 1. Edge cells give
// fewer than four, so a position in the list does not tell the direction.
std::vector<Item*> ItemManager::Neighbours4(const Item& tile) const {
  std::vector<Item*> found;
  const int32_t x = tile.X, y = tile.Y;
  for (auto [nx, ny] : {std::pair{x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}})
    if (Item* n = GetItem(nx, ny)) found.push_back(n);
  return found;
}

// Goes round in the same order as Neighbours4, with the diagonals in between.
std::vector<Item*> ItemManager::Neighbours8(const Item& tile) const {
  std::vector<Item*> found;
  const int32_t x = tile.X, y = tile.Y;
  for (auto [nx, ny] : {std::pair{x, y + 1},
                        {x + 1, y + 1},
                        {x + 1, y},
                        {x + 1, y - 1},
                        {x, y - 1},
                        {x - 1, y - 1},
                        {x - 1, y},
                        {x - 1, y + 1}})
    if (Item* n = GetItem(nx, ny)) found.push_back(n);
  return found;
}

std::span<Item* const> ItemManager::ActiveItemList() const { return activeItemList_; }
// Counts single live tiles, not pairs.
int32_t ItemManager::NoPairsLeft() const { return static_cast<int32_t>(activeItemList_.size()); }
int32_t ItemManager::RemainingCount() const { return NoPairsLeft(); }

// The share of live tiles in percent, measured against all cells including the empty ones. With 74
// live tiles on 80 cells it is 92.5, so a board with gaps starts below 100, unlike Progress, which
// leaves the gaps out.
double ItemManager::RemainingRate() const {
  if (!CurrentLevelData) return 0;
  const int32_t cells = CurrentLevelData->Column * CurrentLevelData->Row;
  if (cells <= 0) return 0;
  const double rate = static_cast<double>(activeItemList_.size()) / cells;
  // Rounding the fraction to five places leaves three in the percentage: 1/3 becomes 33.333.
  return std::round(rate * 100000.0) / 100000.0 * 100.0;
}

int32_t ItemManager::LevelNumber() const { return CurrentLevelData ? CurrentLevelData->Level : 0; }

// The removed share of the tiles: 37 left of 74 gives 0.5. From level 100 on it is scaled by the
// target of the star last stored by GetProgress.
float ItemManager::Progress() const {
  if (LevelItemCount <= 0) return 0;
  const float removed = static_cast<float>(LevelItemCount - NoPairsLeft()) / static_cast<float>(LevelItemCount);
  if (LevelNumber() < 100) return removed;
  return removed * starTarget_[static_cast<size_t>(std::clamp(starIndex_, 1, 3) - 1)];
}

// Unlike Progress this changes state: from level 100 on it stores the star index that Progress
// uses afterwards. For star 2 and up it returns that star's target itself, whatever has been
// removed; for star 1 it scales the removed share by the first target.
float ItemManager::GetProgress(int32_t starIndex) {
  const float removed =
      LevelItemCount > 0 ? static_cast<float>(LevelItemCount - NoPairsLeft()) / static_cast<float>(LevelItemCount) : 0;
  if (LevelNumber() < 100) return removed;
  starIndex_ = std::clamp(starIndex, 1, 3);
  if (starIndex >= 2) return starTarget_[static_cast<size_t>(starIndex_ - 1)];
  return removed * starTarget_[0];
}

// A daily game has its own id and is tested first. Other modes than normal give -999, which keeps
// both zero-guide tests below false. Before the first build the number comes from the game
// instance.
int32_t ItemManager::GetLevelCount() const {
  if (neighbours::IsDailyGame()) return neighbours::DailyLevelId();
  if (!IsNormal()) return -999;
  return CurrentLevelData ? CurrentLevelData->Level : data::GameInstance::Instance().CurrentLevel();
}

bool ItemManager::IsOldZeroGuide() const {
  return GetLevelCount() == 0 && !data::GameInstance::Instance().GuideABTest();
}
bool ItemManager::IsNewZeroGuide() const {
  return GetLevelCount() == 0 && data::GameInstance::Instance().GuideABTest();
}
bool ItemManager::IsVictory() const { return victory_; }
Item* ItemManager::landmineItem() const { return landmineItem_; }

// --- clocks ----------------------------------------------------------------------------------------------------------

bool ItemManager::GameStarted() const { return timer_.GameStarted; }
int32_t ItemManager::GetDurationTime() const { return timer_.getDurationTime(); }
float ItemManager::GetDurationTimeF() const { return timer_.getDurationTimeF(); }
int32_t ItemManager::GetUseTime() const { return timer_.getDurationTime(); }
// Reads the timer's victory value, not the getSurplusTime that Update sends to the display.
int32_t ItemManager::GetSurplusTime() const { return timer_.GetVictorySurplusTime(); }
int32_t ItemManager::GetIdleMaxTime() const { return idleTimer_.IdleTimeMax(); }
void ItemManager::SetIdleTimeStart() { idleTimer_.StartIdle(); }
void ItemManager::SetIdleTimeEnd() { idleTimer_.EndIdle(); }
int32_t ItemManager::GetRewardCount() const { return data::GameInstance::Instance().CurrentCollect.Value(); }

}  // namespace board
