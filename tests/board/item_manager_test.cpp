// The board at play, through real taps: building and its bookkeeping, the cell-size fit, selection, matching with
// the crossed cells, misses and their counts, combos, victory with stones, the star drain and the time-out.
#include "board/item_manager.h"

#include <gmock/gmock.h>

#include "board/time_controller.h"
#include "board_fixture.h"
#include "data/game_asset.h"

namespace board::testing {
namespace {

using ::testing::ElementsAre;

// Turns a path into strings such as "1,0", in path order, so that a failed ElementsAre prints
// readable cells.
std::vector<std::string> CellsOf(const std::vector<Position>& path) {
  std::vector<std::string> out;
  for (const auto& p : path) out.push_back(RecordingCallback::Cell(p));
  return out;
}

class ItemManagerTest : public BoardTest {};

TEST_F(ItemManagerTest, BuildKeepsEmptyCellsOutOfTheCounts) {
  // Six cells with two dots: four tiles count towards the level and two are entered as dead from
  // the start. The dead ones still exist as items, which is why At(2, 0) can be inspected.
  Build({"ab.",  //
         "ba."});
  EXPECT_EQ(board_->LevelItemCount, 4);
  EXPECT_EQ(board_->DeathCount, 2) << "cells emptied at the build count as removed";
  EXPECT_EQ(Live(), 4);
  EXPECT_TRUE(At(2, 0).IsDead);
  EXPECT_FALSE(At(2, 0).ViewObject->ActiveSelf());
  // The columns are 0 to 2, so x = 3 lies just past the edge. A lookup there gives null, unlike an
  // emptied cell, which gives a dead item.
  EXPECT_EQ(board_->GetItem(3, 0), nullptr);
  EXPECT_EQ(board_->GetItem(-1, 0), nullptr) << "the ring has no tiles";
  EXPECT_EQ(board_->GetItemsByStyle(0)->size(), 2u);
  EXPECT_EQ(callback_.Count("create"), 1);
  EXPECT_FLOAT_EQ(board_->Progress(), 0);
}

TEST_F(ItemManagerTest, TheTutorialBoardEmptiesItsZeroCells) {
  data::GameInstance::Instance().SetCurrentLevel(0);
  LevelData tutorial;
  tutorial.Level = 0;
  tutorial.Column = tutorial.Row = 5;
  // GuileStyles supplies the cells of the tutorial board. Of its 25 cells 20 count as tiles, so
  // five are emptied, the centre (2, 2) among them.
  board_->CreateItem(tutorial, {ItemManager::GuileStyles.begin(), ItemManager::GuileStyles.end()});
  RunFor(1);
  EXPECT_EQ(board_->LevelItemCount, 20);
  EXPECT_TRUE(At(2, 2).IsDead);
  EXPECT_EQ(At(0, 0).Style, 1);
}

TEST_F(ItemManagerTest, CellsFitTheScreen) {
  struct Case {
    int width, height, columns, rows;
    float cell;
  };
  // The first two cases differ in rows alone, 10 against 12, and the cell shrinks from 145.95 to
  // 125.83. The fit must therefore take the height into account and not just the seven columns.
  for (const Case& c :
       {Case{1080, 1920, 7, 10, 145.95f}, Case{1080, 1920, 7, 12, 125.83f}, Case{1080, 2400, 6, 8, 150}}) {
    ASSERT_TRUE(engine::Screen::Instance().Set({c.width, c.height, 420}));
    Layout layout;
    layout.level = Ordinary();
    layout.level.Column = c.columns;
    layout.level.Row = c.rows;
    // The size depends on the grid and the screen, so every cell can stay empty and no pictures
    // are needed.
    layout.styles.assign(static_cast<size_t>(c.columns * c.rows), LevelData::NoneStyle);
    Build(layout, 0);
    EXPECT_NEAR(board_->ItemWidth(), c.cell, 0.01f) << c.columns << "x" << c.rows << " on " << c.height;
    // RelativeScale is measured against a cell of 100, so a cell of 150 gives 1.5.
    EXPECT_NEAR(board_->RelativeScale, c.cell / 100, 0.001f);
  }
  // The screen is a process-wide instance, so the size set in the loop would otherwise carry over
  // into later tests.
  engine::Screen::Instance().Set({1080, 1920, 420});
}

TEST_F(ItemManagerTest, TappingSelectsDeselectsAndSelectsAgain) {
  Build({"ab",  //
         "ab"});
  Tap(0, 0);
  EXPECT_EQ(board_->SelectedItem(), &At(0, 0));
  Tap(0, 0);
  EXPECT_EQ(board_->SelectedItem(), nullptr);
  Tap(0, 0);
  EXPECT_EQ(board_->SelectedItem(), &At(0, 0));
  Tap(1, 0);
  EXPECT_EQ(board_->SelectedItem(), &At(1, 0)) << "another picture takes the selection";
  // Each tap is recorded as a click followed by a selection change, written as the old cell and
  // then the new one, with "-" for none. Moving the selection to another picture gives one change,
  // "select 0,0 1,0", with no separate deselection in between.
  EXPECT_THAT(callback_.calls, ElementsAre("create", "click 0,0", "select - 0,0", "click 0,0", "select 0,0 -",
                                           "click 0,0", "select - 0,0", "click 1,0", "select 0,0 1,0"));
  EXPECT_TRUE(board_->GameStarted()) << "the first tap starts the clock";
}

TEST_F(ItemManagerTest, AMatchReportsEveryCellItCrosses) {
  Build({"a..a",  //
         "b#c#",  //
         ".bc#"},
        Ordinary(5));
  // The two empty cells between the a tiles are crossed in a straight line, so the reported path
  // has four cells and not just its two ends.
  TapPair(0, 0, 3, 0);
  ASSERT_EQ(callback_.deathPaths.size(), 1u);
  EXPECT_THAT(CellsOf(callback_.deathPaths[0]), ElementsAre("0,0", "1,0", "2,0", "3,0"));
  TapPair(0, 1, 1, 2);  // b: an L round the stone, its corner once
  ASSERT_EQ(callback_.deathPaths.size(), 2u);
  EXPECT_THAT(CellsOf(callback_.deathPaths[1]), ElementsAre("0,1", "0,2", "1,2"));
  EXPECT_EQ(callback_.Count("death 0,0 3,0 combo 1 vibrate 5"), 1);
  EXPECT_EQ(callback_.Count("death 0,1 1,2 combo 2 vibrate 5"), 1);
  EXPECT_EQ(callback_.Count("combo 2"), 1) << "the second match within 5 s is a combo";
  EXPECT_EQ(board_->SelectedItem(), nullptr);
  // Twelve cells less three empty ones and two matched pairs leave five: the two c and the three
  // stones.
  EXPECT_EQ(Live(), 5) << "stones are live cells";
  // The logged positions count from one and are padded to two digits: cells 0,0 and 3,0 become
  // 01|01 and 04|01. The straight path has no turn.
  EXPECT_TRUE(Logged("Analytics", "game_match_success position=01|01|04|01 turn=0"));
}

TEST_F(ItemManagerTest, MissesAreCountedAndTheirHistorySent) {
  // The a need three turns; the b are walled in apart; the c keep the board from reshuffling.
  Build({"########",  //
         "#a#..a##",  //
         "#.#.####",  //
         "#...####",  //
         "##b##b##",  //
         "cc######"},
        Ordinary(12));
  // Taken before the misses so that the last checks can show that failed pairs leave the board as
  // it was.
  const int live = Live();
  // The b at (5, 4) has stone on all four sides, so no path of any shape reaches it.
  auto noPath = [&] { TapPair(2, 4, 5, 4); };
  // From (1, 1) the way runs down to row 3, right to column 3, up to row 1 and right again to (5,
  // 1). A path exists, but its three turns make it a different kind of miss from a walled-in pair.
  auto moreTurns = [&] { TapPair(1, 1, 5, 1); };
  noPath();
  EXPECT_EQ(callback_.Count("error 2,4 5,4"), 1);
  EXPECT_EQ(board_->SelectedItem(), nullptr);
  noPath();
  EXPECT_FALSE(Logged("Analytics", "triplemismatch"));
  moreTurns();
  // The type has one digit for each miss in order, 0 for no path and 1 for too many turns. Two
  // noPath calls and one moreTurns call give 001; the next three misses give 010.
  EXPECT_TRUE(Logged("Analytics", "triplemismatch type=001"));
  EXPECT_TRUE(Logged("Analytics", "game_mismatch rid=12")) << "the third miss";
  // Without the clearing, the events of the first three misses would still be found and the check
  // after the fifth miss would fail.
  ClearLog();
  noPath();
  moreTurns();
  EXPECT_FALSE(Logged("Analytics", "game_mismatch"));
  noPath();
  EXPECT_TRUE(Logged("Analytics", "triplemismatch type=010"));
  EXPECT_TRUE(Logged("Analytics", "game_mismatch rid=12")) << "the sixth miss";
  // This count takes in the pairs without a path and leaves out those with too many turns: four
  // noPath calls against two moreTurns calls.
  EXPECT_EQ(board_->SendNoPathCount, 4);
  EXPECT_EQ(Live(), live) << "nothing was removed";
  EXPECT_FALSE(Logged("Analytics", "game_match_miss")) << "level 12: only the history events";
}

TEST_F(ItemManagerTest, StonesAndWoodStayAtVictory) {
  LevelData level = Ordinary();
  // The counts must agree with the drawn board: one unit of stone for the two # and one of wood
  // for the two W. Victory is then due when four live cells are left.
  level.Stone = 1;  // each unit stands for two cells
  level.Wood = 1;
  Build({"a#a",  //
         "W#W"},
        level);
  EXPECT_FALSE(board_->IsVictory());
  int heard = 0;
  engine::Lifetime listener;
  board_->OnVictory.Add(listener, [&] { ++heard; });
  // Stone blocks the straight line and wood lies below both ends, so the pair joins through the
  // ring above the top row.
  TapPair(0, 0, 2, 0);
  EXPECT_TRUE(board_->IsVictory()) << "four cells stay: stone and wood count two each";
  EXPECT_EQ(heard, 1);
  // The death call itself already carries the won mark, so the callback learns of the victory
  // together with the last match.
  EXPECT_EQ(callback_.Count("death 0,0 2,0 combo 1 won"), 1);
  RunFor(1);
  EXPECT_EQ(callback_.shuffles, 0) << "no reshuffle after the last pair";
}

TEST_F(ItemManagerTest, ThePicturesOfRocketsAndObstaclesAreTheConfigurationAssetsAndShipped) {
  const data::GameAsset* asset = data::GameInstance::Instance().GameAsset;
  ASSERT_NE(asset, nullptr);
  // Each picture is compared with the configured path and then looked up under AssetDir(), so a
  // renamed file fails here even if both strings still agree.
  const std::pair<std::string, std::string> pictures[] = {{ItemManager::RocketSprite(), asset->RocketSprite},
                                                          {ItemManager::ImmovableObstacle(), asset->Stone},
                                                          {ItemManager::MovableObstacle(), asset->Wood},
                                                          {ItemManager::FrozenBlock(), asset->Ice}};
  for (const auto& [picture, configured] : pictures) {
    EXPECT_EQ(picture, configured);
    EXPECT_TRUE(std::filesystem::is_regular_file(AssetDir() / picture)) << picture;
  }
}

TEST_F(ItemManagerTest, TheVictoryWaitsForTheStarDrainAndComesOnce) {
  LevelData level = Ordinary(40);
  level.Time = 120;
  Build({"aa"}, level);
  const int before = data::GameInstance::Instance().CurrentLevel();
  TapPair(0, 0, 1, 0);
  ASSERT_TRUE(board_->IsVictory());
  // The first call comes with nearly all of the 120 seconds left, so it must not report the
  // victory yet.
  board_->StartTimeStarOrSuccess();
  EXPECT_EQ(callback_.victories, 0) << "time is left: it drains first";
  RunFor(1.5f);
  board_->StartTimeStarOrSuccess();
  // The repeated call must not add a second victory: the total stays at one.
  board_->StartTimeStarOrSuccess();
  EXPECT_EQ(callback_.victories, 1);
  EXPECT_EQ(callback_.failures.size(), 0u) << "a won level's clock never fails it";
  (void)before;
}

TEST_F(ItemManagerTest, TheTimeOutIsReportedOnceAndAgainAfterARevival) {
  LevelData level = Ordinary();
  level.Time = 3;
  Build({"ab",  //
         "ba"},
        level);
  Tap(0, 0);
  // The tap above has started the clock, so 3.1 seconds pass the limit of 3 by a small margin. The
  // 2 seconds that follow show that an expired clock does not report again on later frames.
  RunFor(3.1f);
  EXPECT_THAT(callback_.failures, ElementsAre("notime"));
  RunFor(2);
  EXPECT_EQ(callback_.failures.size(), 1u);
  // The revival grants 2 seconds and StartGame sets the clock going again. Running 2.2 seconds
  // uses them up, so a second failure is due.
  board_->Resurrection(2);
  board_->StartGame();
  RunFor(2.2f);
  EXPECT_THAT(callback_.failures, ElementsAre("notime", "notime"));
}

TEST_F(ItemManagerTest, ComboHiddenEveryFrameWithoutCombos) {
  Build({"ab",  //
         "ba"});
  // The difference is taken because the callback may have been called before this point; ten
  // frames must add exactly ten calls.
  const int before = callback_.comboHidden;
  Frames(10);
  EXPECT_EQ(callback_.comboHidden - before, 10);
}

TEST_F(ItemManagerTest, ProgressFromLevelHundredIsScaledByTheStarMark) {
  std::vector<std::string_view> rows(5, "aaaaaaaa");
  Build(rows, Ordinary(120));
  ASSERT_EQ(board_->LevelItemCount, 40);
  // Four pairs from the top row and one from the second remove 10 of 40 tiles, a plain share of
  // 0.25.
  for (int x = 0; x < 8; x += 2) TapPair(x, 0, x + 1, 0);
  TapPair(0, 1, 1, 1);
  ASSERT_EQ(board_->LevelItemCount - Live(), 10);
  EXPECT_FLOAT_EQ(board_->Progress(), 0.25f);
  EXPECT_FLOAT_EQ(board_->GetProgress(2), 0.715f);
  // Called for its effect on later readings: after it, Progress() gives 0.128 instead of 0.25
  // although no tile has gone in between.
  board_->GetProgress(1);
  EXPECT_FLOAT_EQ(board_->Progress(), 0.128f);
}

TEST_F(ItemManagerTest, ASceneWithoutAPoolManagerGetsOneAndItsBombsCount) {
  // The level screen of a scene that brings no pool manager: the bomb must still show and count down.
  host_->board = nullptr;
  board_.reset();
  base::ObjectPoolManager::Instance()->GetNode().Destroy();
  // A frame has to pass before the destroyed manager is gone; the null check below makes sure that
  // the new board really starts without one.
  Frames(1);
  ASSERT_EQ(base::ObjectPoolManager::Instance(), nullptr);
  board_ = std::make_unique<ItemManager>(*host_, callback_, *layer_);
  board_->EffectContainer = effects_;
  host_->board = board_.get();
  // Checked straight after construction: creating the ItemManager is enough to bring in a pool
  // manager, before any level is built.
  ASSERT_NE(base::ObjectPoolManager::Instance(), nullptr);
  LevelData level = Ordinary();
  level.Time = 100;
  // Both counters are set by hand, because writing LandmineCount on a record does not fill the
  // counter of bombs still to be placed.
  level.LandmineCount = level.RealLandmineCout = 1;
  Build({"ab",  //
         "ab"},
        level);
  Item* bomb = board_->landmineItem();
  ASSERT_NE(bomb, nullptr);
  board_->StartGame();
  RunFor(1);
  EXPECT_LT(bomb->LandmineFill(), 1.f) << "the countdown runs";
}

TEST_F(ItemManagerTest, OutsideNormalModeNothingIsBuilt) {
  data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::None;
  const int builds = board_->CreateTimes;
  // The attempt is still counted in CreateTimes, but it stops short of the create callback, and
  // the level count reads -999.
  board_->CreateItem(false);
  EXPECT_EQ(board_->CreateTimes, builds + 1);
  EXPECT_EQ(callback_.Count("create"), 0);
  EXPECT_EQ(board_->GetLevelCount(), -999);
  EXPECT_TRUE(board_->CheckFunction());
}

}  // namespace
}  // namespace board::testing
