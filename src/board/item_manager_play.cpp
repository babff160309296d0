// The board at play: a tap selects, a second tap on the same picture asks the finder for a path, a path removes
// the pair with its effects, combos and sliding, and a miss is reported, drawn for beginners and counted. Every step
// reaches the level controller through the callback.
#include <fmt/format.h>

#include <algorithm>

#include "base/logging/log_utils.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/level_manager.h"
#include "board/move_mode.h"
#include "board/neighbours.h"
#include "board/random_pick.h"
#include "board/tile_destroy.h"
#include "data/game_instance.h"
#include "data/guide_config.h"
#include "data/player_config.h"
#include "engine/scene/node.h"

namespace board {

using base::logging::LogUtils;
using ErrorGuide = data::GuideConfig::ErrorGuideType;

namespace {

// Durations and intervals go into the events as text with two decimals, so 3.14159 is sent as
// 3.14.
std::string F2(float value) { return fmt::format("{:.2f}", value); }

// These codes serve twice: as the reason sent with a wrong move and as the kind that
// AddTripleMismatchEvent turns into a digit.
constexpr int32_t kMoreTurns = static_cast<int32_t>(ErrorGuide::MoreTurns);
constexpr int32_t kNoPath = static_cast<int32_t>(ErrorGuide::NoPath);

}  // namespace

// --- taps ------------------------------------------------------------------------------------------------------------

bool ItemManager::TutorialRuns() { return neighbours::InNewGuide() || callback_->HowToPlay(); }

void ItemManager::SwitchHand(Item* before, Item* now) {
  neighbours::SwitchHandSelect(callback_->GetLastHand(), before, now);
}

// lastClickItem_ holds the current selection and decides the outcome: the same tile drops it, a
// tile of equal Style goes to ToDeath, and any other tile takes the selection over. A view that is
// not in itemMap_, or a dead or unselectable tile, returns before the callback and the timers are
// touched.
void ItemManager::OnItemClick(engine::Node& view) {
  LogUtils::NoviceGuideLog("进入OnItemClick");
  const auto found = itemMap_.find(view.Id().serial);
  if (found == itemMap_.end()) return;
  Item& tile = *found->second;
  if (tile.IsDead || !tile.CanSelect()) return;

  callback_->OnClickItem(tile);
  StartGame();
  BeginGame();
  BeginIdle();
  idleTimer_.ResetIdle();

  // This test must precede the Style comparison: a tile equals its own Style and would otherwise
  // go to ToDeath as both ends of one pair.
  if (&tile == lastClickItem_) {
    LogUtils::NoviceGuideLog("点选相同方块取消选中");
    tile.SetSelect(false, true);
    callback_->OnSelectItem(&tile, nullptr);
    if (TutorialRuns()) SwitchHand(&tile, nullptr);
    lastClickItem_ = nullptr;
    selectInfo_.OnSameClicked();
    return;
  }
  if (TutorialRuns()) SwitchHand(lastClickItem_, &tile);
  // lastClickItem_ stays set here because ToDeath reads it as the start of the path; the tapped
  // tile is only the end.
  if (lastClickItem_ && lastClickItem_->Style == tile.Style) {
    tile.ChooseNext();
    ToDeath(tile);
    return;
  }
  // Null when nothing was selected. OnSelectItem then gets no previous tile, and the tap is
  // recorded as a first choice instead of a different one.
  Item* previous = lastClickItem_;
  if (previous) previous->SetSelect(false, false);
  LogUtils::NoviceGuideLog("一次取消选择操作");
  tile.SetSelect(true, true);
  callback_->OnSelectItem(previous, &tile);
  if (previous) {
    LogUtils::NoviceGuideLog("选择了不同的方块");
    data::PlayerConfig::GuideConfig().TryTriggerErrorGuide(ErrorGuide::NoSame);
    selectInfo_.OnSelectDiff(tile, timer_.getDurationTimeF(), GetLevelCount());
  } else {
    selectInfo_.OnSelectOne(tile);
  }
  lastClickItem_ = &tile;
}

void ItemManager::StartGame() {
  neighbours::NoteOperation();
  BeginGame();
  BeginIdle();
  idleTimer_.ResetIdle();
}

// Can be called on every tap. The hint mark is cleaned each time, but GameStarted lets the clock,
// the selection timing and the landmine start only once, so none of them starts here before the
// first accepted tap or StartGame call.
void ItemManager::BeginGame() {
  timer_.CleanHinted();
  if (timer_.GameStarted) return;
  timer_.SetGameStart(true);
  selectInfo_.StartTime();
  callback_->OnUpdateTime(timer_.getSurplusTime(), timer_.isStarMode());
  if (landmineItem_) landmineItem_->StartLandmine();
}

// Cleans the idle count only when recording begins. Callers that want a fresh count on every tap
// therefore call ResetIdle afterwards.
void ItemManager::BeginIdle() {
  if (idleTimer_.IsRecordingIdle()) return;
  idleTimer_.StartIdle();
  idleTimer_.CleanIdle();
}

void ItemManager::ResetTripleMismatchEvent() { tripleMismatchEvent_.clear(); }

// --- matching --------------------------------------------------------------------------------------------------------

void ItemManager::ToDeath(Item& tile) {
  LogUtils::NoviceGuideLog("进入ToDeath");
  Item* selected = lastClickItem_;
  if (!selected) return;
  // Held as a reference because Death and the miss branch both clear lastClickItem_ while the
  // first tile is still needed.
  Item& start = *selected;
  // FindWay yields the corners of an allowed path, and CellsAlong expands them into the cells that
  // DeathPair hands on.
  if (auto corners = finder_.FindWay(&start, &tile)) {
    DeathPair(start, tile, finder_.CellsAlong(*corners));
    return;
  }

  LogUtils::NoviceGuideLog("进入错误连接逻辑");
  // This wider search tells the two kinds of miss apart: a result means the tiles connect but with
  // too many turns, an empty one means that no path was found.
  const auto full = finder_.FindFullWay(&start, &tile, 10);
  auto& guide = data::PlayerConfig::GuideConfig();
  // Both sides of this test send the same miss event. The guided side also draws the line and
  // shows a tip, but only when TryTriggerErrorGuide agrees, so the event must stay outside those
  // inner conditions.
  if (guide.NeedFindFullWay() && neighbours::CanShowGlobalErrorGuide()) {
    LogUtils::NoviceGuideLog("NeedFullWay & IsCanShowGlobalErrorGuide");
    const int32_t band = GetVerticalLayout(start, tile);
    if (!full) {
      LogUtils::NoviceGuideLog("No Path - 1");
      if (guide.TryTriggerErrorGuide(ErrorGuide::NoPath)) {
        LogUtils::NoviceGuideLog("Try Trigger Error Guide");
        DrawForNoPath(start, tile, band);
        neighbours::AddNoPathGuide();
      }
      SendNoPath(start, tile);
    } else {
      if (guide.TryTriggerErrorGuide(ErrorGuide::MoreTurns)) {
        DrawForMoreTurns(*full, band);
        neighbours::AddMoreTurnsGuide();
      }
      SendMoreTurn(start, tile, *full);
    }
  } else if (full) {
    SendMoreTurn(start, tile, *full);
  } else {
    SendNoPath(start, tile);
  }

  // In zen mode a path with too many turns still removes the pair, although it has just been
  // reported as a miss. A miss without any path is refused even then, since there is nothing to
  // remove the pair along.
  if (full && neighbours::IsZenMode()) {
    DeathPair(start, tile, *full);
  } else {
    callback_->OnDeathError(start, tile);
    start.SetSelect(false, false);
    tile.SetSelect(false, false);
    lastClickItem_ = nullptr;
    selectInfo_.OnMatchOrWrong();
  }
  // Runs after a zen removal too, so that pair still raises MisMatchCount, while DeathPair has
  // already emptied tripleMismatchEvent_.
  SendMisMatchEvent();
}

// Finds the lowest of the bands 0 to 2 that holds neither tile, for the tip. Two tiles occupy at
// most two bands, so one is free: bands 0 and 1 give 2, bands 1 and 2 give 0.
int32_t ItemManager::GetVerticalLayout(const Item& a, const Item& b) {
  for (int32_t band = 0; band < 3; ++band)
    if (a.VerticalLayout() != band && b.VerticalLayout() != band) return band;
  return 2;
}

// Draws a straight line for tiles that share a row or column, otherwise one with a single corner.
// The corner takes its X from the tile with the smaller X and its Y from the other: (1,5) and
// (4,2) meet at (1,2).
void ItemManager::DrawForNoPath(Item& start, Item& tile, int32_t band) {
  Path line;
  if (start.X == tile.X || start.Y == tile.Y) {
    line = {start.Position(), tile.Position()};
  } else {
    const Item& right = tile.X > start.X ? tile : start;
    line = {start.Position(), CreatePosition(std::min(start.X, tile.X), right.Y), tile.Position()};
  }
  callback_->DrawNoPathErrorLineAndPoint(line);
  callback_->ShowTip("Path blocked by other tiles", band);
}

void ItemManager::DrawForMoreTurns(const Path& full, int32_t band) {
  callback_->DrawErrorLine(full);
  callback_->ShowTip("Cannot match with <color=red>3</color> or more turns", band);
}

void ItemManager::LogMatchTimes() {
  LogUtils::GameMatchLog("timer duration:{} | selectInfo duration:{} | duration time:{}", timer_.getUseTime(),
                         selectInfo_.GetTime(), timer_.getDurationTime());
}

// More than 7 misses without a path open zen mode whatever the pace; 5 to 7 do so only if the
// average time per success is above 4. With 6 misses, 50 seconds and 10 successes the average is 5
// and the mode opens.
void ItemManager::CheckZenMode() {
  const float average = timer_.getDurationTimeF() / selectInfo_.GetSuccessCount();
  LogUtils::ZenModeLog("average time is {:.2f}", average);
  if (SendNoPathCount > 7 || (SendNoPathCount > 4 && average > 4)) neighbours::OpenZenMode();
}

// The limits narrow step by step: the wrong move and the triple record cover every level, the
// match event stops after level 10 and skips daily games, and the zen check runs only up to level
// 1. The counter has to rise first because CheckZenMode reads it.
void ItemManager::SendNoPath(Item& start, Item& end) {
  ++SendNoPathCount;
  neighbours::SendWrongMove(kNoPath, LevelNumber());
  AddTripleMismatchEvent(kNoPath);
  const int32_t level = GetLevelCount();
  if (level > 10) return;
  if (!neighbours::IsDailyGame()) {
    LogMatchTimes();
    // The -1 takes the place of the turn count, as there is no path to count turns on.
    neighbours::SendMatchMiss(SelectInfo::GetPosition(start, end), -1, F2(timer_.getDurationTimeF()),
                              F2(selectInfo_.GetInterval(false)), level);
  }
  if (level > 1) return;
  CheckZenMode();
}

// Leaves SendNoPathCount alone, so misses of this kind never bring zen mode closer.
void ItemManager::SendMoreTurn(Item& start, Item& end, const Path& full) {
  neighbours::SendWrongMove(kMoreTurns, LevelNumber());
  AddTripleMismatchEvent(kMoreTurns);
  const int32_t level = GetLevelCount();
  if (level > 10 || neighbours::IsDailyGame()) return;
  LogMatchTimes();
  neighbours::SendMatchMiss(SelectInfo::GetPosition(start, end), SelectInfo::GetTurn(&full),
                            F2(timer_.getDurationTimeF()), F2(selectInfo_.GetInterval(false)), level);
}

// Collects the kinds of successive misses in order, 1 for too many turns and 0 for no path. Too
// many turns, no path, too many turns sends "101" and starts again. DeathPair clears the string,
// so a matched pair breaks the run.
void ItemManager::AddTripleMismatchEvent(int32_t kind) {
  if (kind == kMoreTurns) tripleMismatchEvent_ += '1';
  if (kind == kNoPath) tripleMismatchEvent_ += '0';
  if (tripleMismatchEvent_.size() >= 3) {
    neighbours::SendTripleMismatch(tripleMismatchEvent_);
    tripleMismatchEvent_.clear();
  }
}

void ItemManager::SendMisMatchEvent() {
  // The old value is tested, so counts 0 and 1 pass silently and the third miss finds 2, sends the
  // event and restarts at 0. DeathPair does not reset this counter, so matches in between do not
  // break it.
  const int32_t before = MisMatchCount++;
  if (before != 2) return;
  neighbours::SendMismatch(GetLevelCount());
  MisMatchCount = 0;
}

// --- removal ---------------------------------------------------------------------------------------------------------

void ItemManager::DeathPair(Item& start, Item& end, const Path& path) {
  LogUtils::NoviceGuideLog("进入DeathPair");
  RocketCheck(start, end);
  // Both tiles die before anything is reported, because each Death runs CheckVictory and the
  // callback and EndDeath below depend on the final victory_.
  Death(start);
  Death(end);
  // Only the first tile's flag is tested, but both are cleared, so one hinted pair is reported
  // once.
  if (start.HadHint) {
    neighbours::SendAutoHintMatch(GetLevelCount());
    start.HadHint = end.HadHint = false;
  }
  const int32_t level = GetLevelCount();
  if (level <= 10 && !neighbours::IsDailyGame()) {
    LogMatchTimes();
    neighbours::SendMatchSuccess(SelectInfo::GetPosition(start, end), SelectInfo::GetTurn(&path),
                                 F2(timer_.getDurationTimeF()), F2(selectInfo_.GetInterval(true)), level);
    if (level <= 1) CheckZenMode();
    selectInfo_.OnMatchOrWrong();
  }
  IceSnowCheck(start, end);
  const bool won = victory_;
  const int32_t combo = CheckCombo(true);
  // The callback hears of the removal before EndDeath slides the tiles or shuffles the board.
  callback_->OnDeathSuccess(IsOldZeroGuide(), won, combo, start, &end, path, 5);
  EndDeath(true, true);
  neighbours::ResetGuideErrors();
  // A success ends the run of misses, so the three digits of a triple event never span a match.
  tripleMismatchEvent_.clear();
}

void ItemManager::DeathNoPositions(const std::vector<std::pair<Item*, Item*>>& pairs) {
  Item* selected = lastClickItem_;
  for (const auto& [a, b] : pairs) {
    // A pair with a null side is skipped whole, even if its other tile is alive.
    if (!a || !b) continue;
    if (!a->IsDead && !b->IsDead) {
      DeathPair(*a, *b, {});
      continue;
    }
    // A target that went another way meanwhile: the other one goes alone, so that no target stays behind.
    for (Item* tile : {a, b})
      if (!tile->IsDead) DeathOne(*tile, true, true, true);
  }
  // A rocket target is never the selection, so the selection stands.
  lastClickItem_ = selected && !selected->IsDead ? selected : nullptr;
}

void ItemManager::Death(Item& tile) {
  if (tile.IsDead) return;  // removed once only: the counts and the victory depend on it
  tile.Death(true);
  RemoveLive(tile);
  // A dead tile must not stay selected, or the next tap on the same picture would try to match
  // with it.
  if (lastClickItem_ == &tile) lastClickItem_ = nullptr;
  // Rises by exactly one for each tile, and SendProgressEvent follows at once. It compares for
  // equality, so a count that jumped could pass a mark unseen.
  ++DeathCount;
  SendProgressEvent();
  TileDestroyEffect(tile);
  if (landmineItem_ == &tile) {
    tile.CleanLandmine();
    landmineItem_ = nullptr;
    TryAddLandmine(true);
  }
  if (CurrentLevelData && CurrentLevelData->Level != 0) TileRebirthCheck();
  CheckVictory();
  if (victory_) ClearHint();
}

// Removes a single tile, so the callback gets a null partner and an empty path. The flags let a
// caller that removes many tiles leave out the slide, the path test and the combo display.
void ItemManager::DeathOne(Item& tile, bool move, bool testWay, bool showCombo) {
  if (tile.IsSnow) ClearAndAddSnowCover();
  Death(tile);
  if (victory_) LogUtils::TimeoutLog("标记游戏胜利");
  callback_->OnDeathSuccess(IsOldZeroGuide(), victory_, CheckCombo(showCombo), tile, nullptr, {}, 2);
  EndDeath(move, testWay);
}

// The order matters: sliding changes which tiles can be connected, so the board is tested for a
// path, and shuffled if needed, only after the move. After a victory none of this runs.
void ItemManager::EndDeath(bool move, bool testWay) {
  if (victory_) return;
  if (move) MoveIfNeed();
  if (testWay) TestWayAndIfNeededShuffle();
  TryHandOnePair();
}

// The count is returned even when nothing is shown; the display and the accumulated combo need at
// least 2 and showCombo.
int32_t ItemManager::CheckCombo(bool showCombo) {
  const int32_t count = timer_.CheckCombo();
  if (count > 1 && showCombo) {
    callback_->OnComboShow(IsOldZeroGuide());
    callback_->OnComboUpdate(IsOldZeroGuide(), true, 1.0f, count);
    neighbours::AddAccumulateCombo();
  }
  return count;
}

void ItemManager::SendProgressEvent() {
  LogUtils::ComboLog("current level item count is {}, current level death count is {}", LevelItemCount, DeathCount);
  struct Marks {
    int32_t tiles, quarter, half, threeQuarters;
  };
  // Each row belongs to one exact tile count, and boards of any other size send no progress. On a
  // board of 40 tiles the deaths numbered 10, 20 and 30 send stages 1, 2 and 3.
  static constexpr Marks kMarks[] = {{30, 8, 16, 24},  {40, 10, 20, 30}, {50, 12, 26, 38},
                                     {60, 16, 30, 46}, {70, 18, 36, 52}, {84, 24, 48, 72}};
  int32_t rid = GetLevelCount();
  // Daily games send their level negated, which keeps them apart from ordinary levels in the same
  // event.
  if (neighbours::IsDailyGame()) rid = -rid;
  for (const auto& marks : kMarks) {
    if (marks.tiles != LevelItemCount) continue;
    const int32_t at[] = {marks.quarter, marks.half, marks.threeQuarters};
    for (int32_t q = 0; q < 3; ++q)
      if (DeathCount == at[q]) neighbours::SendProgress(q + 1, rid, neighbours::TakeStageMaxCombo());
  }
}

void ItemManager::TileDestroyEffect(Item& tile) {
  if (!data::GameInstance::Instance().DestroyEffectABTest() || !IsNormal() || !CurrentLevelData) return;
  const TileData* data = neighbours::GetTileData(CurrentLevelData->Style, tile.Style);
  // The tile has already died when this runs, so its view or the layer may be gone; the effect is
  // then left out.
  engine::Node* layer = EffectContainer.Alive();
  engine::Node* view = tile.ViewObject.Alive();
  if (!data || !layer || !view) return;
  TileDestroyLogic::PlayAnimationEffect(*data, *layer, view->RootPosition(), tile.RelativeScale(),
                                        CurrentLevelData->Style, tile.Style);
}

bool ItemManager::IsAllEliminated() const {
  if (!CurrentLevelData) return false;
  // Stone and wood are subtracted at two for each unit. With Stone 1 and Wood 2, a NoPairsLeft of
  // 6 already counts as cleared.
  return NoPairsLeft() - 2 * (CurrentLevelData->Stone + CurrentLevelData->Wood) <= 0;
}

// Recomputes victory_ on every call but raises OnVictory only on the change from false to true, so
// further calls on a cleared board stay silent.
void ItemManager::CheckVictory() {
  if (!IsNormal()) return;
  const bool was = victory_;
  victory_ = IsAllEliminated();
  if (victory_ && !was) OnVictory.Raise();
}

void ItemManager::StartTimeStarOrSuccess() {
  if (!victory_ || !created_ || !IsNormal() || victoryReported_) return;
  // A timed level with time left goes into star mode and returns without setting victoryReported_,
  // so a later call, once the timer has ended, can still report the victory.
  if (CurrentLevelData->NeedTime() && !timer_.isEnd()) {
    timer_.SetStarMode();
    return;
  }
  // Reported once a build: the game-wide level advances here and nowhere else.
  victoryReported_ = true;
  if (!createFromHowToPlay_) LevelManager::Instance().AddLevel();
  neighbours::ComputeStarLevel();
  callback_->OnVictory("victory");
}

// --- sliding ---------------------------------------------------------------------------------------------------------

void ItemManager::MoveIfNeed() {
  if (!IsNormal() || !CurrentLevelData || !CurrentLevelData->HadMove() || NoPairsLeft() <= 12) return;
  // A hint found before the slide may point along a path that the moved tiles no longer leave
  // open.
  ClearHint();
  CurrentLevelData->RefreshDirection();
  const int32_t direction = CurrentLevelData->MoveDirection;
  if (neighbours::LoopSliding() && CurrentLevelData->MoveShift > 0)
    MoveModule = &LoopMoveModule::Instance();
  else
    MoveModule = &NormalMoveModule::Instance();
  MoveModule->MoveToWard(TilesToMove, *grid_, itemRow_, itemColumn_, direction,
                         [this] { RealChangeLocation(TilesToMove); });
}

// A target outside the board is not written to the grid, but its move is still carried out. The
// list is emptied for the next slide, and the view order is rebuilt last because it follows the
// updated grid.
void ItemManager::RealChangeLocation(std::vector<Move*>& moves) {
  for (Move* move : moves) {
    if (move->BindItem && move->ToY >= 0 && move->ToX >= 0 && move->ToY < itemRow_ && move->ToX < itemColumn_)
      (*grid_)[static_cast<size_t>(move->ToY)][static_cast<size_t>(move->ToX)] = move->BindItem;
    move->MoveToReal();
  }
  moves.clear();
  ResetCubeIndex();
}

// Sending each live view to the end in turn leaves the siblings in grid order, row by row and then
// column by column.
void ItemManager::ResetCubeIndex() {
  for (const auto& row : *grid_)
    for (Item* tile : row)
      if (tile && !tile->IsDead)
        if (engine::Node* view = tile->ViewObject.Alive()) view->SetAsLastSibling();
}

// --- developer tools -------------------------------------------------------------------------------------------------

bool ItemManager::MatchHintPair() {
  timer_.CleanHinted();
  finder_.FindAnyWay(activeItemList_);
  const auto hint = finder_.HintBean();
  if (!hint || hint->IsOld()) return false;
  if (engine::Node* view = hint->StartItem->ViewObject.Get()) OnItemClick(*view);
  if (engine::Node* view = hint->EndItem->ViewObject.Get()) OnItemClick(*view);
  finder_.ClearHint();
  return true;
}

bool ItemManager::RandomClick() {
  std::vector<Item*> all;
  for (const auto& row : *grid_)
    for (Item* tile : row)
      if (tile) all.push_back(tile);
  if (all.empty()) return false;
  if (engine::Node* view = RandomElement(all)->ViewObject.Get()) OnItemClick(*view);
  // True means that a tile was drawn; OnItemClick may still have ignored it as dead or
  // unselectable.
  return true;
}

void ItemManager::DeathAll() {
  // The loop walks a copy, because every removal goes through RemoveLive and the live list can
  // change underneath it.
  const std::vector<Item*> live = activeItemList_;
  for (Item* tile : live)
    if (tile->CanSelect()) DeathOne(*tile, false, false, false);
  StartGame();
}

}  // namespace board
