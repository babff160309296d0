// The boosters on the board (Change, Magic, Shuffle, Find, Rocket, Next), the check half a second after every
// removal that a playable pair exists with the automatic reshuffle of a stuck board, and the tutorial hand. Who
// pays for a booster is the level controller's; the board reports each use.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "base/logging/log_utils.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/neighbours.h"
#include "board/player_ability_manager.h"
#include "board/random_pick.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/scene/node.h"
#include "shop/consumables.h"

namespace board {

using base::logging::LogUtils;
using Tool = neighbours::Tool;

// Outside challenge mode Normal this answers true without looking at the board, so each booster
// still makes its own checks, such as for a bomb or a pair. In Normal it needs a finished build,
// no victory, some tile left to eliminate, and FunctionEnable, which FunctionGoToNext holds false
// while it clears.
bool ItemManager::CheckFunction() const {
  if (!IsNormal()) return true;
  return created_ && !victory_ && FunctionEnable && !IsAllEliminated();
}

// Sends one less than the counter it is given, so a counter of 5 goes out as 4, together with the
// level, the live tiles and the tiles the level started with.
void ItemManager::SetUseTools(std::string_view type, int32_t counter) {
  neighbours::SendToolsUse(type, counter - 1, LevelNumber(), NoPairsLeft(), LevelItemCount);
}

// Drops both the finder's stored pair and the timer's hinted state. Callers use it whenever tiles
// move, die or grow again, because the stored path would then no longer fit the grid.
void ItemManager::ClearHint() {
  finder_.ClearHint();
  timer_.CleanHinted();
}

// --- Change ----------------------------------------------------------------------------------------------------------

bool ItemManager::FunctionChangeSprite() {
  if (!CheckFunction()) return false;
  int32_t pictureSet = 0;
  if (IsNormal() && CurrentLevelData) {
    // The next set is written back to the level's record, so a second use moves on from here and
    // does not load the same pictures again. Outside Normal, or without a record, set 0 is loaded.
    CurrentLevelData->Style = neighbours::NextPictureSet(CurrentLevelData->Style);
    pictureSet = CurrentLevelData->Style;
  }
  styleSprites_ = neighbours::LoadPictures(pictureSet);
  const auto count = static_cast<int32_t>(styleSprites_.size());
  for (const auto& row : *grid_) {
    for (Item* tile : row) {
      if (!tile || tile->Style < 0) continue;
      // A style is an index into the loaded pictures, so with 20 pictures a tile of style 25 has
      // none. If 0, 1 and 2 are in styleIndex_ and 3 is not, the first such tile becomes 3, and
      // styleMap_ then turns every later 25 into 3 as well, which keeps its pairs matching.
      if (tile->Style >= count) {
        // Pictures the new set lacks take the smallest indexes no tile had; one old picture, one new one.
        if (auto known = styleMap_.find(tile->Style); known != styleMap_.end()) {
          tile->Style = known->second;
        } else {
          int32_t free = 0;
          while (free < count && std::find(styleIndex_.begin(), styleIndex_.end(), free) != styleIndex_.end()) ++free;
          if (free < count) {
            // The index is recorded as taken at once. Otherwise the next missing picture would get
            // the same one, and two pictures would merge into one.
            styleIndex_.push_back(free);
            styleMap_[tile->Style] = free;
            tile->Style = free;
          } else {
            // With no index left the tile keeps its old style.
            engine::LogWarning("Board", "no free picture for {} in a set of {}", tile->Style, count);
          }
        }
      }
      tile->ChangeSprite(styleSprites_);
    }
  }
  SetUseTools("Change", data::PlayerConfig::Count(data::Counter::FUN_CHANGE).Count());
  neighbours::CountToolUse(Tool::Change);
  return true;
}

// --- Magic -----------------------------------------------------------------------------------------------------------

bool ItemManager::FunctionMagicLandmine(play::BombFunction& bombFunction) {
  if (!CheckFunction() || !landmineItem_) return false;
  // Held as a reference to the tile because TryAddLandmine below replaces or clears landmineItem_
  // while the defusing may still be under way.
  Item& bomb = *landmineItem_;
  engine::Ref<engine::Node> view = bomb.ViewObject;
  // The place among its siblings is read before the view moves to the highlight layer, since it is
  // needed to put the tile back at the same depth.
  const size_t place = view ? view->SiblingIndex() : 0;
  if (engine::Node* layer = HighLightContainer.Alive()) {
    layer->SetActive(true);
    if (view) view->SetParent(layer, true);
  }
  // The callback gets its own references and asks each whether its node is still alive, so it does
  // nothing if the board or the tile's view has gone by then.
  engine::Ref<engine::Node> board = cubeContainer_;
  const std::vector<engine::Ref<engine::Node>> targets{view};
  neighbours::DefuseBomb(
      bombFunction, bomb,
      [board, place](Item& defused) {
        engine::Node* v = defused.ViewObject.Alive();
        engine::Node* layer = board.Alive();
        if (!v || !layer) return;
        v->SetParent(layer, true);
        // Other tiles may have left the layer meanwhile, so the old place is capped at the last
        // child. A place of 30 with 20 children, this one included, becomes 19.
        v->SetSiblingIndex(std::min(place, layer->ChildCount() - 1));
      },
      targets);
  // The next bomb, if the level has one, is placed and started at once. It cannot land on the tile
  // just defused, which is still LastLandmineItem.
  TryAddLandmine(true);
  // On level 21 the booster works the same but its use is neither sent nor counted.
  if (LevelNumber() != 21) {
    SetUseTools("Magic", data::PlayerConfig::Count(data::Counter::FUN_MAGIC).Count());
    neighbours::CountToolUse(Tool::Magic);
  }
  return true;
}

// --- Shuffle ---------------------------------------------------------------------------------------------------------

bool ItemManager::FunctionShuffleItem(bool isDeathLevevelcheck) {
  // Refused when the finder sees nothing that could be joined. ShuffleCheck relies on this false
  // to know that a reshuffle cannot help.
  if (!CheckFunction() || !finder_.IsAnyConnect(activeItemList_)) return false;
  ClearHint();
  ShuffleMovable(activeItemList_, *grid_, finder_);
  ResetCubeIndex();
  callback_->OnShuffle();
  TryHandOnePair();
  // The new layout is itself checked half a second later, so a shuffle that leaves no playable
  // pair is followed by another.
  TestWayAndIfNeededShuffle();
  // Only a shuffle the player asked for is counted, and not on level 13. ShuffleCheck passes true
  // for the automatic one.
  if (!isDeathLevevelcheck && LevelNumber() != 13) {
    SetUseTools("Shuffle", data::PlayerConfig::Count(data::Counter::FUN_SHUFFLE).Count());
    neighbours::CountToolUse(Tool::Shuffle);
  }
  return true;
}

// --- Find ------------------------------------------------------------------------------------------------------------

bool ItemManager::FunctionShowHint(bool autoFind) {
  // An automatic hint skips the booster check; a request by the player does not.
  if (!autoFind && !CheckFunction()) return false;
  // While tiles slide, a path found now could be wrong by the time it is drawn.
  if (Item::InMove()) {
    LogUtils::MoveLog("tiles in move! can not get hint.");
    return false;
  }
  if (finder_.HintBean()) {
    // A stored pair may have gone stale since it was found. The search then replaces it, and the
    // check below gives up if there is still no fresh one.
    if (finder_.HintBean()->IsOld()) finder_.FindAnyWay(activeItemList_);
    const auto& hint = finder_.HintBean();
    if (!hint || hint->IsOld()) return false;
    callback_->OnHintWay(*hint->StartItem, *hint->EndItem, hint->Positions);
    engine::LogInfo("Board", "Success hint is NotNull");
    if (LevelNumber() != 7) SetUseTools("Find", data::PlayerConfig::Count(data::Counter::FUN_FIND).Count());
  } else {
    // With no stored pair a player's request fails here, before anything is counted. Only an
    // automatic call searches from nothing.
    if (!autoFind) return false;
    if (finder_.FindAnyWay(activeItemList_)) {
      const auto& hint = *finder_.HintBean();
      callback_->OnHintWay(*hint.StartItem, *hint.EndItem, hint.Positions);
    }
  }
  neighbours::CountToolUse(Tool::Find);
  return true;
}

// --- Rocket ----------------------------------------------------------------------------------------------------------

bool ItemManager::CheckLaunchRocket() const {
  // The clock must show at least 4 whole seconds.
  if (timer_.getSurplusTime() < 4) return false;
  // The pictures met an odd number of times so far: the next tile of one of them makes a pair. Two pairs are
  // enough, so the walk usually stops within the first tiles.
  std::vector<int32_t> unpaired;
  // One pass over the live tiles. With pictures 3, 5, 3, 5 the list grows to 3, 5; the second 3
  // leaves only 5 and makes one pair, and the second 5 makes the other and returns true. Four
  // tiles of one picture also count as two pairs.
  unpaired.reserve(activeItemList_.size());
  int32_t pairs = 0;
  for (const Item* tile : activeItemList_) {
    if (tile->Style < 0 || !tile->CanSelect()) continue;
    if (const auto it = std::find(unpaired.begin(), unpaired.end(), tile->Style); it != unpaired.end()) {
      *it = unpaired.back();
      // The matched entry was overwritten with the last one, so dropping the last removes it
      // without shifting the rest. Order does not matter here.
      unpaired.pop_back();
      if (++pairs > 1) return true;
    } else {
      unpaired.push_back(tile->Style);
    }
  }
  return false;
}

bool ItemManager::FunctionLaunchRocket(play::RocketFunction& rocketFunction) {
  if (!CheckFunction()) return false;
  BeginGame();
  ClearHint();
  engine::Node* layer = HighLightContainer.Alive();
  if (layer) layer->SetActive(true);
  // Remembered so that rockets still in flight can tell whether the board was built again before
  // they land.
  const int32_t build = CreateTimes;
  // Emptied first, so that with a single pair the last two places hold none instead of an earlier
  // launch's targets.
  ItemCache = {};
  int32_t found = 0;
  for (int32_t round = 0; round < 2; ++round) {
    const auto pair = finder_.FindAnySame(activeItemList_);
    if (!pair) break;
    ItemCache[static_cast<size_t>(found)] = pair->first;
    ItemCache[static_cast<size_t>(found) + 1] = pair->second;
    for (Item* target : {pair->first, pair->second}) {
      // Marked before the hit, so that FrozenTileCheck4 leaves the covers around these tiles
      // alone.
      target->IsHitByRocket = true;
      if (engine::Node* view = target->ViewObject.Alive(); view && layer) view->SetParent(layer, true);
    }
    found += 2;
  }
  if (found == 0) return false;
  // Only what was found is launched at: with one pair, two rockets.
  std::vector<std::function<void(int32_t)>> slots;
  std::vector<engine::Ref<engine::Node>> targets;
  for (int32_t i = 0; i < found; ++i) {
    // Only the last slot asks DeathOne to slide the tiles and test for a playable pair, so with
    // four targets both happen once and not after every hit.
    const bool last = i == found - 1;
    Item* target = ItemCache[static_cast<size_t>(i)];
    slots.push_back([this, build, i, last, target](int32_t) {
      if (build != CreateTimes) return;  // a newer build: the hit lands on nothing
      if (i == 0) callback_->OnFunctionDeath();
      DeathOne(*target, last, last, true);
    });
    targets.push_back(target->ViewObject);
  }
  engine::LogInfo("Board", "findNum:{}", found);
  neighbours::LaunchRockets(rocketFunction, std::move(slots), targets);
  neighbours::CountToolUse(Tool::Rocket);
  return true;
}

// --- Next ------------------------------------------------------------------------------------------------------------

bool ItemManager::FunctionGoToNext() {
  if (!CheckFunction()) return false;
  BeginGame();
  ClearHint();
  callback_->OnFunctionDeath();
  PlayerAbilityManager::Instance().SetUseNext();
  // Blocks the other boosters, and a second Next, in Normal until ClearBoard ends or RemoveGame
  // enables them again.
  FunctionEnable = false;
  for (const auto& row : *grid_)
    for (Item* tile : row)
      if (tile) {
        // Every tile is locked and its bomb stopped, because the clearing takes many frames and
        // the board stays visible meanwhile.
        tile->IsLocked = true;
        tile->DoLandmine(false);
      }
  timer_.SetGameStart(false);
  if (IsNormal() && CurrentLevelData) {
    // With no stone or wood on record, those tiles no longer count as ones that may stay. With
    // RealRebirthCount at 0, TileRebirthCheck grows nothing into the cells being cleared.
    CurrentLevelData->Stone = 0;
    CurrentLevelData->Wood = 0;
    CurrentLevelData->RealRebirthCount = 0;
  }
  neighbours::CountToolUse(Tool::Next);
  // The routine is kept in a member so that RemoveGame can stop it.
  if (host_) nextFunctionRoutine_ = engine::Start(engine::Owner(lifetime_), ClearBoard());
  return true;
}

engine::Task<> ItemManager::ClearBoard() {
  // Ring by ring from the outside in, clockwise from the top-left corner; the inner rings go faster.
  const int32_t rows = itemRow_, columns = itemColumn_;
  // Rounded up so that an odd middle line gets a ring too. A board of 5 columns and 8 rows has 3
  // rings, of 22, 14 and 4 cells, together its 40.
  const int32_t rings = (std::min(rows, columns) + 1) / 2;
  for (int32_t i = 0; i < rings; ++i) {
    std::vector<std::pair<int32_t, int32_t>> ring;
    for (int32_t x = i; x <= columns - 1 - i; ++x) ring.emplace_back(x, i);
    for (int32_t y = i + 1; y <= rows - 1 - i; ++y) ring.emplace_back(columns - 1 - i, y);
    // This test and the next skip the way back when the ring is a single row or column, which
    // would list its cells twice.
    if (rows - 1 - i > i)
      for (int32_t x = columns - 2 - i; x >= i; --x) ring.emplace_back(x, rows - 1 - i);
    if (i < columns - 1 - i)
      for (int32_t y = rows - 2 - i; y >= i + 1; --y) ring.emplace_back(i, y);
    for (auto [x, y] : ring) {
      // Looked up at its turn, not when the ring was listed, since the board may change during the
      // waits. Empty cells and dead tiles cost no time.
      Item* tile = GetItem(x, y);
      if (!tile || tile->IsDead) continue;
      // At 0, TryAddSnowCover refuses, so the snow does not settle on another tile.
      if (tile->IsSnow) snowCount_ = 0;
      DeathOne(*tile, false, false, false);
      ClearIceCover(*tile);
      // The wait is 0.02 seconds in the outer ring, 0.01 in the next and about 0.007 in the third.
      co_await engine::Seconds(0.02f / static_cast<float>(i + 1));
      if (!host_) co_return;
    }
  }
  // The clock runs again before star mode is set, and the boosters come back last.
  timer_.SetGameStart(true);
  timer_.SetStarMode();
  FunctionEnable = true;
}

// --- the playable-pair check and the automatic reshuffle -------------------------------------------------------------

void ItemManager::TestWayAndIfNeededShuffle() {
  if (host_) engine::Start(engine::Owner(lifetime_), WaitAndCheck(CreateTimes));
}

engine::Task<> ItemManager::WaitAndCheck(int32_t build) {
  // The wait lets removals and slides settle. A build started in the meantime has its own checks,
  // so this one then ends.
  co_await engine::Seconds(0.5f);
  if (!host_ || build != CreateTimes) co_return;
  ShuffleCheck();
}

// Tries the mildest help first: take covers off, then shuffle, then turn stones into tiles, and
// last take off one random cover. It stops at once when the board is cleared or a pair is
// playable.
void ItemManager::ShuffleCheck() {
  if ((IsNormal() && IsAllEliminated()) || finder_.FindAnyWay(activeItemList_)) return;
  bool changed = FrozenTileCountCheck();
  if (!changed) {
    if (finder_.IsAnyConnect(activeItemList_)) {
      FunctionShuffleItem(true);
    } else {
      // Nothing can be joined at all: the stones become tiles of one picture.
      const int32_t style = RandomElement(randomStyle_);
      const std::string picture =
          static_cast<size_t>(style) < styleSprites_.size() ? styleSprites_[static_cast<size_t>(style)] : std::string();
      // Walks over a copy, so that the live list may change while obstacles are turned into tiles.
      for (Item* tile : std::vector<Item*>(activeItemList_))
        if (tile->IsObstacle() && !tile->Movable()) {
          tile->CleanObstacle(style, picture);
          changed = true;
        }
      ClearHint();
      if (IsNormal() && CurrentLevelData) CurrentLevelData->Stone = 0;
      // Without stones, the covers hold the board: the tiles that could move stand where no path reaches, and
      // the covered ones cannot move. One cover goes, so that the shuffle has a tile more to place.
      if (!changed) {
        std::vector<Item*> covered;
        for (Item* tile : activeItemList_)
          if (tile->IsFrozen) covered.push_back(tile);
        if (!covered.empty()) changed = ClearIceCover(*RandomElement(covered));
      }
    }
  }
  // A shuffle that cannot act schedules nothing; after a change, look again, until the board has a pair or
  // nothing more can change.
  if (!finder_.FindAnyWay(activeItemList_) && !FunctionShuffleItem(true) && changed) TestWayAndIfNeededShuffle();
}

// --- the tutorial hand -----------------------------------------------------------------------------------------------

void ItemManager::TryHandOnePair() {
  const auto& game = data::GameInstance::Instance();
  using Scene = data::GameInstance::GameFromScene;
  if (!IsNormal() || !CurrentLevelData || !CurrentLevelData->IsGuide() || !game.GuideABTest() ||
      (game.LastGameFromScene != Scene::Loading && game.LastGameFromScene != Scene::HowToPlay))
    return;
  // The hand is finished: the mask goes off each time, but the closing tip shows only at 0, as -1
  // then marks it as shown.
  if (HandTimes <= 0) {
    callback_->SetMaskActive(false);
    if (HandTimes == 0) {
      HandTimes = -1;
      callback_->ShowTip("Match all tiles to win", 2);
    }
    return;
  }
  callback_->SetMaskActive(true);
  const std::string handTemplate = game.GameAsset ? game.GameAsset->HandTemplate : std::string("Guide/Hand");
  ICallback* callback = callback_;
  auto [hand, a, b] = neighbours::HandOnePair(handTemplate, finder_, activeItemList_,
                                              [callback](engine::Node& view) { callback->SetItemHighLight(view); });
  if (!hand || !a || !b) return;
  // Counted down before the tip is chosen, so the tips go by the steps still left. Starting from
  // 4, the steps see 3, 2, 1 and 0: twice the tapping tip, then the turns tip, then the full rule.
  --HandTimes;
  callback_->SetLastHand(hand);
  const int32_t band = GetVerticalLayout(*a, *b);
  std::string_view tip = "Match same tiles with less than <color=red>2</color> turns and no obstacles";
  if (HandTimes == 3 || HandTimes == 2) tip = "Tap to match";
  if (HandTimes == 1) tip = "Connect tiles with less than <color=red>2</color> turns";
  callback_->ShowTip(tip, band);
}

}  // namespace board
