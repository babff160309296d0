// The mini-game board: the build from the mini-game level record, the cell fit, the frame step, the tap rule, the
// removal of pairs, the combo and the dead-end reshuffle.
#include "sidemodes/minigame/mini_game_item_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/item.h"
#include "board/level_manager.h"
#include "board/neighbours.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/guide_config.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "shell/level_guide_error_manager.h"
#include "shell/scene_controller.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_destroy.h"
#include "sidemodes/minigame/mini_game_level.h"

namespace sidemodes {

using board::Item;
using board::LevelData;

namespace {

constexpr std::string_view kChannel = "MiniGame";
// Address of the effect tables, one element per entry of kMiniGameSets.
constexpr std::string_view kMiniGameTileDatas = "MiniGame/TileDatasList";
// The picture sets with a mini-game effect table, in the table's order.
constexpr int32_t kMiniGameSets[] = {0, 9, 8, 24};

bool IsIq(int32_t type) { return type == int32_t(MiniGameType::iq); }

}  // namespace

// Makes an empty board; tiles come with CreateItem. The grid is one shared object that is refilled
// in place, since the path finder is handed the same pointer.
MiniGameItemManager::MiniGameItemManager(engine::Component& host, ICallback& callback, engine::Node& container,
                                         int32_t type)
    : host_(host), callback_(&callback), cubeContainer_(container), type_(type) {
  // Picture numbers 0 to 25, from which CleanObstacles draws.
  for (int32_t i = 0; i < 26; ++i) randomStyle_.push_back(i);
  grid_ = std::make_shared<board::ItemGrid>();
}

// A missing tile counts as old too; the null tests come first so that the later ones can
// dereference.
bool MiniGameHintBean::IsOld() const {
  return !StartItem || !EndItem || StartItem->IsDead || EndItem->IsDead || !StartItem->CanSelect() ||
         !EndItem->CanSelect();
}

// --- tables ----------------------------------------------------------------------------------------------------------

const board::TileDatas* MiniGameItemManager::GetTileDatas(int32_t pictureSet) {
  const auto* list = engine::Assets::Instance().Has(kMiniGameTileDatas)
                         ? engine::Assets::Instance().Load<board::TileDatasList>(kMiniGameTileDatas)
                         : nullptr;
  // The set's place in kMiniGameSets is its place in the list: set 8 stands third, so it reads
  // element 2. A list that is too short gives null, as does an unknown set, and TileDestroyEffect
  // then plays nothing.
  for (size_t k = 0; k < std::size(kMiniGameSets); ++k)
    if (kMiniGameSets[k] == pictureSet) return list && k < list->size() ? &(*list)[k] : nullptr;
  return nullptr;
}

const board::TileDatas* MiniGameItemManager::GetOldTileDatas(int32_t pictureSet) {
  return board::LevelBuildLogic::GetTileDatas(pictureSet);
}

std::string MiniGameItemManager::GetTileStylePath(int32_t pictureSet) {
  return pictureSet == 0 ? fmt::format("Tile/Mini_Game_Img{}", 0) : fmt::format("Tile/Img{}", pictureSet);
}

// Picks the first of the bands 0 to 2 that neither tile occupies. Bands 0 and 1 give 2, bands 1
// and 2 give 0, and two tiles in band 0 give 1. Two tiles block at most two bands, so the loop
// finds one for any input.
int32_t MiniGameItemManager::GetVerticalLayout(const Item& a, const Item& b) {
  for (int32_t band = 0; band < 3; ++band)
    if (a.VerticalLayout() != band && b.VerticalLayout() != band) return band;
  return 0;
}

// Each unit of Stone or Wood discounts two active tiles, because a board may be won with those
// still standing. With 4 active tiles, Stone 1 and Wood 1 the sum is 4 - 2 - 2 = 0, so the board
// is cleared. It is also true before the first build, when the list is empty; CheckFunction
// therefore tests created_ as well.
bool MiniGameItemManager::IsAllEliminated() const {
  const int32_t stone = CurrentLevelData ? CurrentLevelData->Stone : 0;
  const int32_t wood = CurrentLevelData ? CurrentLevelData->Wood : 0;
  return NoPairsLeft() - 2 * stone - 2 * wood <= 0;
}

// The removed share of the tiles, from 0 to 1. NoPairsLeft counts single tiles, not pairs: 40
// built and 10 left give 0.75. The test on LevelItemCount avoids a division by zero before a
// build.
float MiniGameItemManager::Progress() const {
  return LevelItemCount > 0 ? float(LevelItemCount - NoPairsLeft()) / float(LevelItemCount) : 0.f;
}

// --- building
// ----------------------------------------------------------------------------------------------------------

void MiniGameItemManager::CreateItem() {
  ++CreateTimes;
  RealCreateItem();
}

void MiniGameItemManager::RemoveGame() {
  if (!pending_.Done()) pending_.Stop();
  FunctionEnable = true;
}

// Needs CurrentLevelData to be set, as it dereferences it. Besides returning one style per cell it
// sets MoveModeDelay: 5 when the level manager supplies a layout template, 0 when the build runs
// without one.
std::vector<int32_t> MiniGameItemManager::BuildStyles() {
  auto layout = MiniGameLevelManager::GetInstance().CreateTemplate(*CurrentLevelData);
  MoveModeDelay = layout ? 5 : 0;
  auto styles = MiniGameLevelBuildLogic::Build(*CurrentLevelData, layout ? &*layout : nullptr);
  engine::LogInfo(kChannel, "styles = {}", fmt::join(styles, ","));
  return styles;
}

// Finds the largest square cell that fits, first in screen pixels, then divided by the canvas
// scale to give canvas units. On a 1080 x 1920 screen at scale 1, a high-heel board of 5 columns
// and 8 rows reserves 430 + 60 + 240 = 730 in height. The limits are 1080 / 6.2 = 174.2, 1080 /
// 5.4 = 200 and 1190 / 8 = 148.75, so the cell is 148.75 and RelativeScale 1.4875.
void MiniGameItemManager::FitToScreen() {
  const engine::Vec2 screen = engine::Screen::Instance().Size();
  engine::Vec2 reference{1080, 1920};
  float match = 0.5f;
  if (engine::Node* layer = cubeContainer_.Alive())
    if (auto* canvas = layer->Root().Get<engine::Canvas>()) {
      reference = canvas->referenceResolution;
      match = canvas->match;
    }
  // Blends the width and height ratios by the canvas's match value: 1080 x 2400 against 1080 x
  // 1920 at 0.5 gives 1.125.
  const float scale = engine::Lerp(screen.x / reference.x, screen.y / reference.y, engine::Clamp01(match));
  const bool iq = IsIq(type_);
  const float margin = iq ? 0.4f : 1.2f;
  // At least one row, since the height limit below divides by it.
  const float rows = float(std::max(1, ItemRow));
  // The high-heel rows stand 30 units further apart each (ItemBase's mini-game offset): that height is the
  // board's too.
  const float spread = iq ? 0.f : 30.f * rows;
  const float reserved = (iq ? 400.f : 430.f) + (ItemRow <= 10 ? 60.f : 10.f) + spread;
  const float cell =
      std::min({screen.x / (float(ItemColumn) + margin), screen.x / 5.4f, (screen.y - scale * reserved) / rows});
  ItemWidth = ItemHeight = scale > 0 ? cell / scale : 0;
  RelativeScale = ItemWidth / ItemInitWidth;
}

// The order matters: the level record comes before the styles, the row and column counts before
// the cell size, and the filled grid before the finder's reset. The previous board's tiles are
// merely forgotten here; giving them back to the pool is not part of this method.
void MiniGameItemManager::RealCreateItem() {
  lastClickItem_ = nullptr;
  victory_ = notifyFail_ = false;
  styleIndex_.clear();
  styleMap_.clear();
  LevelItemCount = MisMatchCount = 0;

  // Replaces the record as a whole, so changes made to the last one, such as CleanObstacles
  // setting Stone to 0, do not carry over.
  CurrentLevelData = MiniGameLevelManager::GetInstance().CreateLevel();
  LevelData& level = *CurrentLevelData;
  LevelItemCount = level.Column * level.Row;
  const std::vector<int32_t> styles = BuildStyles();

  auto& hub = MiniGameManager::Instance();
  Timer.ResetTime(float(hub.GetGameLimitTime()), true);
  callback_->OnUpdateTime(Timer.getSurplusTime(), Timer.isStarMode());

  styleSprites_ = board::neighbours::LoadPictures(level.Style);
  engine::LogInfo(kChannel, "_styleSprites = {}", styleSprites_.size());

  ItemColumn = level.Column;
  ItemRow = level.Row;
  // Cells start as null and stay so where no tile can be taken; code that walks the grid has to
  // test for it.
  grid_->assign(size_t(std::max(0, ItemRow)), std::vector<Item*>(size_t(std::max(0, ItemColumn)), nullptr));
  deathCount_ = 0;
  activeItemList_.clear();
  itemMap_.clear();
  SeparatorPositions.clear();

  FitToScreen();

  auto* pools = MiniGameObjectPoolManager::Instance();
  const bool iq = IsIq(type_);
  for (int32_t y = 0; y < ItemRow; ++y) {
    for (int32_t x = 0; x < ItemColumn; ++x) {
      const size_t index = size_t(y) * size_t(ItemColumn) + size_t(x);
      // Styles run row by row: with 5 columns, cell (1, 2) reads index 11. A list that is too
      // short leaves the remaining cells at NoneStyle.
      const int32_t style = index < styles.size() ? styles[index] : LevelData::NoneStyle;
      engine::LogInfo(kChannel, "style = {}", style);
      Item* tile = pools ? pools->TakeItem() : nullptr;
      if (!tile) {
        engine::LogError(kChannel, "no mini-game tile pool; cell ({}, {}) stays empty", x, y);
        continue;
      }
      // The face shows only in the IQ game; in the high-heel game it stays, see-through, to take the taps.
      tile->ShowBg(true);
      // The alpha is set in both cases because a pooled tile may still carry the other game's
      // value.
      if (engine::Node* view = tile->ViewObject.Alive())
        if (engine::Node* face = view->FindDeep("bg"))
          if (auto* image = face->Get<engine::Image>()) image->color.a = iq ? 1.f : 0.f;
      tile->SetViewSize({ItemWidth, ItemHeight});
      tile->Host = host_;
      std::string picture;
      if (style >= 0 && size_t(style) < styleSprites_.size()) picture = styleSprites_[size_t(style)];
      tile->Init(ItemWidth, ItemHeight, ItemColumn, ItemRow, x, y, style, picture);
      tile->SetItemBg("board/tile");
      if (engine::Node* view = tile->ViewObject.Alive()) view->SetParent(cubeContainer_.Alive(), false);
      tile->SetRelativeScale(RelativeScale);
      tile->MoveToReal(false, 0);
      // The effect layer is captured as it is now, so EffectContainer has to be set before the
      // build. It is tested again at the burst, when the layer may be gone.
      tile->ShowDestroyParticle = [effects = EffectContainer](engine::Vec2 at, float scale) {
        if (engine::Node* layer = effects.Alive())
          MiniGameTileDestroyLogic::PlayParticleEffect(*layer, at, {scale, scale});
      };
      (*grid_)[size_t(y)][size_t(x)] = tile;
      styleIndex_.push_back(style);
      activeItemList_.push_back(tile);
      if (engine::Node* view = tile->ViewObject.Get()) {
        // OnItemClick finds the tile of a tapped view through this map; a view left out of it
        // ignores taps.
        itemMap_[view->Id().serial] = tile;
        if (!iq && x == 2) SeparatorPositions.emplace_back(view->position.x, view->position.y);
      }
    }
  }
  // Handed over even when empty, so an IQ build replaces the positions of an earlier high-heel
  // board.
  hub.SetGameSeparators(SeparatorPositions);

  finder_.ResetGame(grid_, ItemWidth, ItemHeight, ItemColumn, ItemRow);
  // Set once grid, map and finder are complete; from here Update runs the full frame step, and
  // OnCreateItem sees a finished board.
  created_ = true;
  callback_->OnCreateItem(level);
  TestWayAndIfNeededShuffle();
  if (!board::TimeController::IsHeld()) board::TimeController::ResumeTime("mini game create item");
}

// --- the frame
// ---------------------------------------------------------------------------------------------------------

void MiniGameItemManager::Update() {
  // Until a board exists just the idle and play clocks advance, and the scene gets no report.
  if (!created_ || !CurrentLevelData) {
    IdleTimer.addIdleTime();
    Timer.addUseTime();
    return;
  }
  Timer.addHintTime();
  IdleTimer.addIdleTime();
  Timer.addComboTime();
  if (Timer.hadCombo())
    callback_->OnComboUpdate(false, false, Timer.getComboProgress(), Timer.getComboCount());
  else
    callback_->OnComboHidden(false);
  // A board cleared in this frame is won; its clock no longer counts, and its end can no longer fail it.
  if (!victory_ && Timer.addUseTime()) callback_->OnUpdateTime(Timer.getSurplusTime(), Timer.isStarMode());
  // notifyFail_ keeps the report to one per board, as the clock stays at its end in the following
  // frames. A level without a time limit cannot fail here.
  if (CurrentLevelData->NeedTime() && !victory_ && !notifyFail_ && Timer.isEnd()) {
    notifyFail_ = true;
    callback_->OnFailed("notime");
  }
}

// --- taps
// --------------------------------------------------------------------------------------------------------------

void MiniGameItemManager::BeginGame() {
  // The hint state is dropped at each accepted tap, while the start below happens at the first one
  // after a reset.
  Timer.CleanHinted();
  if (Timer.GameStarted) return;
  Timer.SetGameStart(true);
  callback_->OnUpdateTime(Timer.getSurplusTime(), Timer.isStarMode());
}

void MiniGameItemManager::BeginIdle() {
  if (IdleTimer.IsRecordingIdle()) return;
  IdleTimer.StartIdle();
  IdleTimer.CleanIdle();
}

// Has four outcomes: a second tap on the selected tile deselects it, the same picture tries to
// join, another picture moves the selection, and a triggered error guide clears it. Taps on
// unknown, removed or blocked tiles, or after the win, leave before the clocks or the scene notice
// them.
void MiniGameItemManager::OnItemClick(engine::Node& view) {
  const auto found = itemMap_.find(view.Id().serial);
  if (found == itemMap_.end()) return;
  Item& tile = *found->second;
  if (tile.IsDead || !tile.CanSelect() || victory_) return;

  callback_->OnClickItem(tile);
  BeginGame();
  BeginIdle();
  IdleTimer.ResetIdle();

  Item* previous = lastClickItem_;
  if (previous == &tile) {
    tile.SetSelect(false, true);
    callback_->OnSelectItem(&tile, nullptr);
    lastClickItem_ = nullptr;
    return;
  }
  if (previous && previous->Style == tile.Style) {
    // lastClickItem_ still holds the first tile here; ToDeath takes it from there, so it must not
    // be moved to the new one beforehand.
    tile.ChooseNext();
    ToDeath(tile);
    return;
  }
  if (previous) previous->SetSelect(false, false);
  tile.SetSelect(true, true);
  callback_->OnSelectItem(previous, &tile);
  using ErrorGuide = data::GuideConfig::ErrorGuideType;
  if (previous && data::PlayerConfig::GuideConfig().TryTriggerErrorGuide(ErrorGuide::NoSame)) {
    callback_->OnDeathError(*previous, tile);
    // The previous tile was already deselected above, so just the new one is left to undo.
    tile.SetSelect(false, false);
    lastClickItem_ = nullptr;
    return;
  }
  lastClickItem_ = &tile;
}

// Joins the selected tile with the chosen one. FindWay gives the corners of a path, which
// CellsAlong turns into the cells reported to the scene. Without a path both tiles lose their
// selection and the next tap starts afresh.
void MiniGameItemManager::ToDeath(Item& chosen) {
  Item* selected = lastClickItem_;
  if (!selected) return;
  Item& start = *selected;
  if (auto corners = finder_.FindWay(&start, &chosen)) {
    DeathPair(start, chosen, finder_.CellsAlong(*corners));
    return;
  }
  callback_->OnDeathError(start, chosen);
  start.SetSelect(false, false);
  chosen.SetSelect(false, false);
  lastClickItem_ = nullptr;
  SendMisMatchEvent();
}

// Counts failed joins of equal pictures in a cycle: 0, 1, 2, then 0 again.
void MiniGameItemManager::SendMisMatchEvent() { MisMatchCount = MisMatchCount >= 2 ? 0 : MisMatchCount + 1; }

void MiniGameItemManager::DeathPair(Item& start, Item& end, const board::Path& path) {
  // Must come before the removals: Death starts the animation, and the strategy for set 0 flies to
  // the centre position that is set here.
  MiniGameManager::Instance().SetGameCenterPositions(start, end);
  const bool hinted = start.HadHint;
  Death(start);
  Death(end);
  if (hinted) {
    start.ClearHint();
    end.ClearHint();
  }
  // The combo is counted before the success report, so OnComboShow reaches the scene ahead of
  // OnDeathSuccess.
  const int32_t combo = CheckCombo(true);
  callback_->OnDeathSuccess(false, victory_, combo, start, &end, path, 5);
  // A won board needs no dead-end check; otherwise this removal may have taken the last joinable
  // pair.
  if (!victory_) TestWayAndIfNeededShuffle();
  shell::LevelGuideErrorManager::Instance().Reset();
}

// The common end of every removal. The tile has to leave the active list before the victory test,
// which works from the list's size. With two tiles left and no Stone or Wood, the first removal
// leaves 1 and the second 0, so the win shows after the second.
void MiniGameItemManager::Death(Item& tile) {
  if (tile.IsDead) return;  // once only: the count and the victory depend on it
  tile.Death(true);
  std::erase(activeItemList_, &tile);
  if (lastClickItem_ == &tile) lastClickItem_ = nullptr;
  ++deathCount_;
  TileDestroyEffect(tile);
  victory_ = IsAllEliminated();
  if (victory_) ClearHint();
}

void MiniGameItemManager::CheckVictory() { victory_ = IsAllEliminated(); }

// Reports a removal without partner or path. The combo and the report run even for a tile that is
// already dead, so callers test IsDead first, as DeathNoPositions does.
void MiniGameItemManager::DeathOne(Item& tile, bool testWay, bool showCombo) {
  Death(tile);
  callback_->OnDeathSuccess(false, victory_, CheckCombo(showCombo), tile, nullptr, {}, 2);
  EndDeath(testWay);
}

// Apart from DeathOne, so that several removals made with testWay false can be closed with a
// single check.
void MiniGameItemManager::EndDeath(bool testWay) {
  if (!victory_ && testWay) TestWayAndIfNeededShuffle();
}

void MiniGameItemManager::DeathNoPositions(const std::vector<std::pair<Item*, Item*>>& pairs) {
  Item* selected = lastClickItem_;
  for (const auto& [a, b] : pairs) {
    if (!a || !b) continue;
    if (!a->IsDead && !b->IsDead) {
      DeathPair(*a, *b, {});
      continue;
    }
    // One of the two went another way meanwhile: the other goes alone, so that none stays behind.
    for (Item* tile : {a, b})
      if (!tile->IsDead) DeathOne(*tile, true, true);
  }
  // Writes the remembered selection back if that tile survived, and null if it went with one of
  // the pairs.
  lastClickItem_ = selected && !selected->IsDead ? selected : nullptr;
}

// Purely visual: if the table, the layer, the view or the style's row is missing, the tile still
// goes, just without animation. A negative style has no row.
void MiniGameItemManager::TileDestroyEffect(Item& tile) {
  if (!CurrentLevelData) return;
  const board::TileDatas* rows = GetTileDatas(CurrentLevelData->Style);
  engine::Node* layer = EffectContainer.Alive();
  engine::Node* view = tile.ViewObject.Alive();
  if (!rows || !layer || !view || tile.Style < 0 || size_t(tile.Style) >= rows->size()) return;
  MiniGameTileDestroyLogic::PlayAnimationEffect((*rows)[size_t(tile.Style)], *layer, view->RootPosition(),
                                                tile.RelativeScale(), CurrentLevelData->Style);
}

// The combo advances at each call, whether shown or not. A count of 1 is returned silently; from 2
// on the scene shows it, starting with a full progress bar.
int32_t MiniGameItemManager::CheckCombo(bool showCombo) {
  const int32_t count = Timer.CheckCombo();
  if (count > 1 && showCombo) {
    callback_->OnComboShow(false);
    callback_->OnComboUpdate(false, true, 1, count);
  }
  return count;
}

// Plays the pair through OnItemClick, so clocks, reports and combo behave as with real taps.
// FindAnyWay has to run first, because the pair is read from the finder's hint.
bool MiniGameItemManager::MatchHintPair() {
  Timer.CleanHinted();
  auto way = finder_.FindAnyWay(activeItemList_);
  const auto& hint = finder_.HintBean();
  if (!way || !hint || !hint->StartItem || !hint->EndItem) return false;
  // The tiles are copied out of the hint because the second tap may win the game, and Death then
  // clears the hint.
  Item* start = hint->StartItem;
  Item* end = hint->EndItem;
  // Another selected tile would turn the first tap into a join or a mismatch, so it is let go
  // first.
  if (lastClickItem_ && lastClickItem_ != start) {
    lastClickItem_->SetSelect(false, false);
    lastClickItem_ = nullptr;
  }
  // If the start tile is already selected its tap is left out, since a second tap would deselect
  // it.
  if (engine::Node* a = start->ViewObject.Alive()) {
    if (lastClickItem_ != start) OnItemClick(*a);
  }
  if (engine::Node* b = end->ViewObject.Alive()) OnItemClick(*b);
  finder_.ClearHint();
  return true;
}

void MiniGameItemManager::ClearHint() {
  finder_.ClearHint();
  Timer.CleanHinted();
}

// The gate for reshuffling: a finished board, not won, with something left to remove and functions
// enabled.
bool MiniGameItemManager::CheckFunction() const {
  return created_ && !victory_ && FunctionEnable && !IsAllEliminated();
}

// --- the dead-end check and the reshuffle
// ------------------------------------------------------------------------------

void MiniGameItemManager::TestWayAndIfNeededShuffle() {
  if (engine::Component* host = host_.Alive()) host->Start(WaitAndCheck());
}

// Leaves a cleared or playable board alone. Otherwise it shuffles if the finder still reports a
// connection, and turns the obstacles into normal tiles if not. A successful shuffle starts
// another check, so a dead end can be handled again half a second later.
engine::Task<> MiniGameItemManager::WaitAndCheck() {
  // The board is read after the wait, so tiles removed in the meantime are taken into account.
  // Several checks may be waiting at once.
  co_await engine::Seconds(0.5f);
  if (IsAllEliminated() || finder_.FindAnyWay(activeItemList_)) co_return;
  if (finder_.IsAnyConnect(activeItemList_))
    FunctionShuffleItem();
  else
    CleanObstacles();
  // Looks again, because freed obstacles alone may not give a joinable pair.
  if (!finder_.FindAnyWay(activeItemList_)) FunctionShuffleItem();
}

// One picture number is drawn for the whole call, so the immovable tiles are handed the same
// picture. A number beyond the loaded pictures gives an empty name.
void MiniGameItemManager::CleanObstacles() {
  const int32_t style =
      randomStyle_[size_t(engine::Application::Current().Rng().Range(0, int32_t(randomStyle_.size())))];
  const std::string picture = size_t(style) < styleSprites_.size() ? styleSprites_[size_t(style)] : std::string{};
  for (Item* tile : activeItemList_)
    if (!tile->Movable()) tile->CleanObstacle(style, picture);
  ClearHint();
  // The former stones now have to be removed as well: with 6 active tiles and Stone 2,
  // IsAllEliminated had 2 left to clear and now has 6.
  if (CurrentLevelData) CurrentLevelData->Stone = 0;
}

// Returns false and changes nothing when functions are blocked or the finder reports no
// connection, as moving tiles would not help then.
bool MiniGameItemManager::FunctionShuffleItem() {
  if (!CheckFunction() || !finder_.IsAnyConnect(activeItemList_)) return false;
  // A remembered pair and its path belong to the old positions, so the hint goes before the tiles
  // move.
  ClearHint();
  board::ShuffleMovable(activeItemList_, *grid_, finder_);
  // Puts the views' sibling order back to row by row, left to right, to match the new places.
  for (const auto& row : *grid_)
    for (Item* tile : row)
      if (tile && !tile->IsDead)
        if (engine::Node* view = tile->ViewObject.Alive()) view->SetAsLastSibling();
  callback_->OnShuffle();
  TestWayAndIfNeededShuffle();
  return true;
}

}  // namespace sidemodes
