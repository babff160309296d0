// The board's side of the level mechanisms: where covers, snow and the bomb go and when they move or clear, the
// rockets' targets, tiles that grow again into removed cells, and the revivals and extra time that reset the
// clock. What each hazard looks like on its tile is in item_hazards.cpp.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "base/logging/log_utils.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/neighbours.h"
#include "board/random_pick.h"
#include "board/tile_destroy.h"
#include "data/game_instance.h"

namespace board {

using base::logging::LogUtils;

namespace {

// BombTime also falls back to it when the share of the level time comes out at zero or less.
constexpr float kBombSeconds = 90;  // the bomb's time when the level gives it none of its own

// Collects into a new list, in the same order and without empty entries, so callers may change the
// live list while they work through the result.
template <class F>
std::vector<Item*> Filter(std::span<Item* const> tiles, F&& keep) {
  std::vector<Item*> out;
  for (Item* tile : tiles)
    if (tile && keep(*tile)) out.push_back(tile);
  return out;
}

}  // namespace

// --- covers ----------------------------------------------------------------------------------------------------------

void ItemManager::AddAnIceCover() {
  // Does nothing when the level has no covers or no tile can take one.
  if (!CurrentLevelData || !CurrentLevelData->HadIceCover() || activeItemList_.empty()) return;
  auto candidates = Filter(activeItemList_, [](const Item& t) { return t.Freezable(); });
  if (!candidates.empty()) RandomElement(candidates)->SetVineTile();
}

bool ItemManager::ClearIceCover(Item& tile) {
  if (!tile.IsFrozen) return false;
  // Reported before the cover is taken off, so the listener still sees the tile covered.
  callback_->OnCleanIceTile(tile);
  tile.CleanFrozenTile();
  return true;
}

void ItemManager::UpdateIceItemList() {
  IceItemList = Filter(activeItemList_, [](const Item& t) { return t.IsFrozen; });
}

// Takes the covers off the four neighbours of a removed tile and tells whether any of those covers
// lay within the eight cells around snow. IceSnowCheck then lets the snow rest. A tile hit by a
// rocket frees nothing.
bool ItemManager::FrozenTileCheck4(Item& tile) {
  if (tile.IsHitByRocket) return false;
  bool besideSnow = false;
  for (Item* near : Neighbours4(tile)) {
    if (!near->IsFrozen) continue;
    ClearIceCover(*near);
    for (Item* around : Neighbours8(*near))
      if (around->IsSnow) besideSnow = true;
  }
  return besideSnow;
}

// Takes random covers off until some picture has more open than covered tiles, and returns whether
// any came off.
bool ItemManager::FrozenTileCountCheck() {
  bool removed = false;
  while (true) {
    auto covered = Filter(activeItemList_, [](const Item& t) { return t.IsFrozen; });
    if (covered.empty()) break;
    // A picture is playable once it has more uncovered than covered tiles.
    std::map<int32_t, int32_t> balance;
    // Each cover removed lifts its picture by 2. With picture A at one open and two covered (-1)
    // and B at one each (0), the board is stuck; uncovering B brings it to 2 and ends the loop,
    // while uncovering A brings it to 1, which is enough too.
    for (Item* tile : activeItemList_)
      if (!tile->IsObstacle()) balance[tile->Style] += tile->IsFrozen ? -1 : 1;
    const bool stuck = std::all_of(balance.begin(), balance.end(), [](const auto& b) { return b.second <= 0; });
    if (!stuck) break;
    ClearIceCover(*RandomElement(covered));
    removed = true;
  }
  return removed;
}

void ItemManager::IceSnowCheck(Item& start, Item& end) {
  UpdateIceItemList();
  if (IceItemList.empty() && !snowCoverItem_) return;
  // Both calls are made before either result is used, because each also clears covers. Joined in
  // one condition, the second could be skipped.
  const bool a = FrozenTileCheck4(start);
  const bool b = FrozenTileCheck4(end);
  // Matching the snowed tile moves the snow on. Otherwise the snow acts only if no rocket was
  // involved and no cover beside it was just cleared.
  if (start.IsSnow || end.IsSnow) {
    ClearAndAddSnowCover();
    return;
  }
  if (start.IsHitByRocket || end.IsHitByRocket || a || b) return;
  SnowTileWork();
}

// --- snow ------------------------------------------------------------------------------------------------------------

void ItemManager::SnowTileWork() {
  if (!snowCoverItem_ || snowCoverItem_->IsDead) return;
  auto around = Neighbours8(*snowCoverItem_);
  std::erase_if(around, [](Item* t) { return !t->Freezable(); });
  if (!around.empty()) {
    engine::LogInfo("Board", "SetFrozenTile");
    RandomElement(around)->SetVineTile();
    return;
  }
  engine::LogInfo("Board", "Freezable zero");
  if (snowCount_ > 0) ClearAndAddSnowCover();
}

// The tile passed as last is left out, so that moving snow really changes place. The count drops
// only when a tile was found.
bool ItemManager::TryAddSnowCover(Item* last) {
  if (!CurrentLevelData || !CurrentLevelData->HadSnowCover() || snowCount_ <= 0 || activeItemList_.empty())
    return false;
  auto candidates = Filter(activeItemList_, [last](const Item& t) {
    return !t.IsFrozen && !t.IsObstacle() && !t.IsLandmine && !t.IsHitByRocket && !t.IsLocked && !t.IsRocket() &&
           !t.IsSnow && &t != last;
  });
  if (candidates.empty()) return false;
  snowCoverItem_ = RandomElement(candidates);
  snowCoverItem_->SetSnowTile();
  --snowCount_;
  return true;
}

void ItemManager::ClearSnowCover(Item& tile) {
  tile.CleanSnowTile();
  snowCoverItem_ = nullptr;
  // Reports the count before a new place uses one up: at 3 the listener gets 3, and a successful
  // TryAddSnowCover then leaves 2.
  callback_->OnUpdateModeProgress(snowCount_);
}

void ItemManager::ClearAndAddSnowCover() {
  // Kept aside because ClearSnowCover empties the member, and the old tile is still needed as the
  // one to avoid.
  Item* snowed = snowCoverItem_;
  if (!snowed) return;
  ClearSnowCover(*snowed);
  TryAddSnowCover(snowed);
}

// --- the bomb --------------------------------------------------------------------------------------------------------

float ItemManager::BombTime() const {
  // With a 300 second level and a share of 0.3 the bomb gets 90 seconds. RealLevelTime is the
  // limit as built, so time gained or used does not alter it.
  const float time = neighbours::BombTimeFromLayout()
                         ? static_cast<float>(RealLevelTime) * neighbours::LayoutBombTimePercent(itemColumn_, itemRow_)
                         : kBombSeconds;
  // An untimed level, or a size without a share, would give a bomb that goes off at once.
  return time > 0 ? time : kBombSeconds;
}

// Places the next bomb on a random live tile without obstacle, snow or cover, and not on the last
// bomb's tile. Its countdown begins here only when start is true; otherwise it is set but waits.
void ItemManager::TryAddLandmine(bool start) {
  if (victory_ || !IsNormal() || !CurrentLevelData) return;
  LevelData& level = *CurrentLevelData;
  if (!level.HadLandmine()) {
    landmineItem_ = nullptr;
    return;
  }
  level.UseLandmine();
  if (activeItemList_.empty()) return;
  auto candidates = Filter(activeItemList_, [this](const Item& t) {
    return &t != LastLandmineItem && !t.IsObstacle() && !t.IsSnow && !t.IsFrozen;
  });
  // Clearing the member makes CheckBombEnable and the Magic booster answer that there is no bomb.
  if (candidates.empty()) {
    landmineItem_ = nullptr;
    return;
  }
  Item* bomb = RandomElement(candidates);
  landmineItem_ = LastLandmineItem = bomb;
  bomb->SetLandmine(BombTime());
  if (start) bomb->StartLandmine();
}

void ItemManager::ReportBomb(int32_t build) {
  // A bomb that went off just before the level was won, lost or built again no longer ends it.
  if (build != CreateTimes || victory_ || notifyFail_) return;
  callback_->OnFailed("bomb");
}

void ItemManager::SetLandmineAnim(bool play) {
  for (const auto& row : *grid_)
    for (Item* tile : row)
      if (tile) tile->DoLandmine(play);
}

// A bomb in its last second no longer counts.
bool ItemManager::CheckBombEnable() const { return landmineItem_ && landmineItem_->LandmineTime >= 1; }

// --- rockets ---------------------------------------------------------------------------------------------------------

void ItemManager::RocketCheck(Item& start, Item& end) {
  // Only the first tile is tested, as a matched pair shares its picture. Without two equal tiles
  // left to aim at, the rockets get no targets.
  if (!start.IsRocket()) return;
  const auto targets = finder_.FindAnySame(activeItemList_);
  if (!targets) return;
  auto [first, second] = *targets;
  start.TargetItem = first;
  end.TargetItem = second;
  first->IsHitByRocket = second->IsHitByRocket = true;
  const int32_t build = CreateTimes;
  // Only the first target carries the action, and it removes both, so the pair dies once. The
  // build number is compared before the tile pointers are used, as a new build may have replaced
  // them.
  first->OnSpecialDeath = [this, first, second, build] {
    if (build == CreateTimes) DeathNoPositions({{first, second}});
  };
}

// --- regrowth --------------------------------------------------------------------------------------------------------

void ItemManager::TileRebirthCheck() {
  if (!IsNormal() || !CurrentLevelData || !CurrentLevelData->NeedRebirth() ||
      !data::GameInstance::Instance().RebirthModeABTest() || IsOldZeroGuide())
    return;
  // Passes at 10, 14, 18 and so on, which is every second pair when tiles go two at a time.
  // DeathCount includes the cells emptied at the build.
  if (DeathCount < 10 || (DeathCount + 2) % 4 != 0) return;
  // The old value decides, so a count of 1 still grows one pair and leaves 0.
  const int32_t left = CurrentLevelData->RealRebirthCount--;
  if (left > 0) TileRebirth(1, 0);
}

void ItemManager::TileRebirth(int32_t pairs, float delay) {
  for (int32_t k = 0; k < pairs; ++k) {
    const int32_t style = RandomElement(randomStyle_);
    const auto [first, second] = PlayLogic::FindDestroyedTwo(*grid_);
    // One tile twice would grow a single tile of a picture: nothing could ever remove it.
    if (!first || !second || first == second) continue;
    neighbours::PlaySound(neighbours::Sound::Rebirth);
    // The pairs are staggered. With two pairs and a delay of 0.4, the first pair starts at 0 and
    // 0.4 seconds, the second at 0.2 and 0.6.
    RebirthItem(*first, style, static_cast<float>(k) * delay / static_cast<float>(k + 1));
    RebirthItem(*second, style, static_cast<float>(k) * delay / static_cast<float>(pairs) + delay);
  }
  // Dead tiles are live again, so the order of the views is set anew and the stored hint dropped.
  ResetCubeIndex();
  ClearHint();
}

// Reuses the dead tile in its own cell with a new picture, and puts it back on the live list so
// that matching and hints see it.
void ItemManager::RebirthItem(Item& tile, int32_t style, float delay) {
  InitItem(tile, tile.X, tile.Y, style);
  tile.SetRelativeScale(RelativeScale);
  tile.MoveToReal(false, 0);
  tile.ScaleIn().Delay(delay).OnComplete(engine::Owner(lifetime_), [&tile] { tile.PlayFlash(); });
  activeItemList_.push_back(&tile);
}

// --- revivals and time -----------------------------------------------------------------------------------------------

void ItemManager::Resurrection() {
  // Only the main mode with countdown removal gets its whole time back, and the handler for
  // removals then starts over with the full tile count. In other cases the clock keeps its value.
  if (CurrentLevelData && neighbours::CountdownRemoval() && data::GameInstance::Instance().GetGameMode() == "main") {
    CurrentLevelData->Time = RealLevelTime;
    timer_.ResetTime(static_cast<float>(CurrentLevelData->Time), false);
    callback_->OnUpdateTime(RealLevelTime, false);
    if (!removeTimeHandler_) removeTimeHandler_.emplace();
    removeTimeHandler_->InitHandler(CurrentLevelData->Time, LevelItemCount);
    LogUtils::RemoveTimeLog("炸弹复活，重置RemoveTimeHandler");
  }
  // The clock stands still after the revival until the game is started again.
  timer_.SetGameStart(false);
}

void ItemManager::Resurrection(float time) {
  // Cleared so that a later time-out or bomb can end the level again; ReportBomb stays silent
  // while it is set.
  notifyFail_ = false;
  timer_.ResetTime(time, false);
  callback_->OnUpdateTime(timer_.getSurplusTime(), timer_.isStarMode());
}

void ItemManager::ResetOnUnlimited() {
  // The record and the timer both get -1, so that neither still holds a limit.
  if (CurrentLevelData) CurrentLevelData->Time = -1;
  timer_.ResetTime(-1, false);
  callback_->OnUpdateTime(RealLevelTime, false);
}

void ItemManager::GainTime(float time) {
  timer_.GainTime(time);
  // The time is read back from the timer, so the display shows what the clock now holds rather
  // than the amount added.
  callback_->OnUpdateTime(timer_.getSurplusTime(), timer_.isStarMode());
}

}  // namespace board
