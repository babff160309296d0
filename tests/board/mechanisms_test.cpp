// The level mechanisms on the board: covers and the stuck-board check, snow, bombs and their report, rockets, and
// tiles that grow again into removed cells.
#include <gmock/gmock.h>

#include <set>

#include "board/tile_destroy.h"
#include "board_fixture.h"
#include "play/tool_functions.h"

namespace board::testing {
namespace {

// Each test builds a small board from rows of letters, joins pairs with TapPair, lets time pass
// with RunFor, and then checks the tiles and the calls recorded in callback_. The fixture's board_
// and callback_ are shared by all steps of a test. A second Build replaces the board, so tiles
// have to be looked up again after it, while recorded failures stay until they are cleared by
// hand.
class MechanismsTest : public BoardTest {
 protected:
  // The result is a snapshot: a tile stays in the list even if it no longer meets the condition
  // later, so the pointers can be used to watch what becomes of it.
  std::vector<Item*> Tiles(const std::function<bool(const Item&)>& keep) {
    std::vector<Item*> out;
    for (Item* t : board_->ActiveItemList())
      if (keep(*t)) out.push_back(t);
    return out;
  }
};

TEST_F(MechanismsTest, RemovingAPairUncoversItsNeighbours) {
  Build({"aab",  //
         "b.c",  //
         "..c"});
  // The covered b at 2,0 stands right beside the a at 1,0, so removing the two a must reach it.
  At(2, 0).SetVineTile();
  TapPair(0, 0, 1, 0);
  EXPECT_THAT(callback_.calls, ::testing::Contains("clean cover 2,0 frozen")) << "reported before it changes";
  EXPECT_FALSE(At(2, 0).IsFrozen);
  EXPECT_TRUE(At(2, 0).CanSelect());
}

TEST_F(MechanismsTest, AStuckBoardUncoversOneTileAtATime) {
  Build({"ab",  //
         "ab"},
        Ordinary(), 0);
  // One tile of each picture is covered, so neither column can be joined. Taking off either cover
  // frees a whole pair, which is why no shuffle may follow.
  At(0, 0).SetVineTile();
  At(1, 1).SetVineTile();
  RunFor(0.7f);
  EXPECT_EQ(callback_.cleanedCovers, 1) << "one cover is enough for a pair";
  EXPECT_EQ(callback_.shuffles, 0);
  EXPECT_TRUE(board_->Finder().FindAnyWay(board_->ActiveItemList()));
}

TEST_F(MechanismsTest, StonesTurnIntoTilesWhenNothingCanBeJoined) {
  const std::vector<std::string_view> walled{"#####",  //
                                             "#a#b#",  //
                                             "#####",  //
                                             "#b#a#",  //
                                             "#####"};
  LevelData level = Ordinary();
  level.Stone = 10;  // 21 stone cells: the last odd one is no concern of the check
  Build(walled, level, 0);
  At(1, 1).SetVineTile();  // every picture has a cover
  At(3, 1).SetVineTile();
  // With one cover gone the four letters are still walled in by stones, so no pair opens and the
  // next check has to move on to the stones.
  RunFor(0.6f);
  EXPECT_EQ(callback_.cleanedCovers, 1) << "first the covers";
  EXPECT_EQ(At(0, 0).Style, LevelData::StoneStyle);
  RunFor(0.6f);
  const int style = At(0, 0).Style;
  EXPECT_GE(style, 0) << "then the stones, all of one picture";
  EXPECT_EQ(At(4, 4).Style, style);
  EXPECT_EQ(board_->CurrentLevelData->Stone, 0);
  EXPECT_TRUE(board_->Finder().FindAnyWay(board_->ActiveItemList()));
}

TEST_F(MechanismsTest, ABoardHeldByItsCoversLosesOneAndReshuffles) {
  // The a stand apart (three turns); the h are covered: no stone to turn, and the a alone cannot be shuffled.
  Build({"....ha.",  //
         "....ah."},
        Ordinary(), 0);
  At(4, 0).SetVineTile();
  At(5, 1).SetVineTile();
  // Uncovering one h opens no pair, since the other h keeps its cover. It does give the shuffle a
  // third free tile beside the two a.
  RunFor(0.6f);
  EXPECT_EQ(callback_.cleanedCovers, 1) << "one cover goes";
  EXPECT_EQ(callback_.shuffles, 1) << "and the shuffle places a pair";
  EXPECT_TRUE(board_->Finder().FindAnyWay(board_->ActiveItemList())) << "the board does not stay stuck";
}

TEST_F(MechanismsTest, SnowSpreadsCoversAndEndsWithItsCount) {
  LevelData level = Ordinary();
  level.SnowCoverCount = 1;
  Build({"aabbcc",  //
         "ddeeff"},
        level);
  auto snowed = Tiles([](const Item& t) { return t.IsSnow; });
  ASSERT_EQ(snowed.size(), 1u) << "the first snow comes with the build";
  Item& snow = *snowed[0];
  // Equal letters sit in columns 0-1, 2-3 and 4-5, so an even column has its partner on the right
  // and an odd one on the left: snow at 3,1 goes with 2,1.
  Item& partner = At(snow.X % 2 == 0 ? snow.X + 1 : snow.X - 1, snow.Y);
  TapPair(snow.X, snow.Y, partner.X, partner.Y);
  EXPECT_TRUE(Tiles([](const Item& t) { return t.IsSnow; }).empty()) << "a count of one is used up";
  EXPECT_THAT(callback_.calls, ::testing::Contains("snow 0"));

  level.SnowCoverCount = 3;
  Build({"aabbcc",  //
         "ddeeff",  //
         "gghhii"},
        level);
  Item* where = Tiles([](const Item& t) { return t.IsSnow; }).at(0);
  // Any pair but the snowed one lets the snow spread a cover onto one of its neighbours.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; x += 2) {
      // Joining the snowed pair would remove the snow itself. Halving the column gives the pair's
      // number, so snow in column 5 rules out x = 4.
      if (where->Y == y && where->X / 2 == x / 2) continue;
      TapPair(x, y, x + 1, y);
      const auto frozen = Tiles([](const Item& t) { return t.IsFrozen; });
      ASSERT_EQ(frozen.size(), 1u);
      EXPECT_LE(std::abs(frozen[0]->X - where->X), 1);
      EXPECT_LE(std::abs(frozen[0]->Y - where->Y), 1);
      return;
    }
  FAIL() << "no pair but the snowed one";
}

TEST_F(MechanismsTest, ABombWithoutATimeOfItsOwnGetsNinetySeconds) {
  LevelData level = Ordinary();
  level.LandmineCount = level.RealLandmineCout = 1;
  Build({"aa#",  //
         "bbW"},
        level);
  Item* bomb = board_->landmineItem();
  ASSERT_NE(bomb, nullptr);
  EXPECT_FALSE(bomb->IsObstacle());
  EXPECT_FLOAT_EQ(bomb->LandmineTime, 90) << "an untimed level";
  // One tap selects a b without removing a pair. Three seconds later the clock must be running,
  // yet far from its 90 seconds.
  Tap(0, 1);
  RunFor(3);
  EXPECT_TRUE(callback_.failures.empty()) << "it does not go off at the first tap";
  EXPECT_TRUE(bomb->LandmineIsStarted);
}

TEST_F(MechanismsTest, TheBombsReportIsDroppedOnceTheLevelMovedOn) {
  LevelData level = Ordinary();
  level.LandmineCount = level.RealLandmineCout = 1;
  const auto rows = std::vector<std::string_view>{"aabb", "ccdd"};
  auto armed = [&](float seconds) -> Item& {
    Build(rows, level);
    Item& bomb = *board_->landmineItem();
    // The bomb stays on the tile the build chose. Only its time is replaced by the short one, and
    // that happens before the game starts.
    bomb.CleanLandmine();
    bomb.SetLandmine(seconds);
    board_->StartGame();
    return bomb;
  };
  armed(1);
  // One second on the clock, one more until the report, and a little over.
  RunFor(2.1f);
  EXPECT_THAT(callback_.failures, ::testing::ElementsAre("bomb")) << "a second after it went off";

  callback_.failures.clear();
  armed(1);
  // At 1.5 s the bomb has gone off and its report is due at about 2 s. The rebuild falls in
  // between, and the next run passes the due moment.
  RunFor(1.5f);
  Build(rows, level);  // built again within the second
  RunFor(1);
  EXPECT_TRUE(callback_.failures.empty());

  Item& bomb = armed(1);
  const int bx = bomb.X, by = bomb.Y;
  RunFor(1.2f);
  for (int y = 0; y < 2; ++y)  // won within the second
    for (int x = 0; x < 4; x += 2) TapPair(x, y, x + 1, y);
  ASSERT_TRUE(board_->IsVictory()) << bx << "," << by;
  RunFor(1);
  EXPECT_TRUE(callback_.failures.empty());
}

TEST_F(MechanismsTest, TheNextBombNeverLandsWhereTheLastOneWas) {
  LevelData level = Ordinary();
  // A count far above the 30 rounds keeps the supply of bombs from running out before the loop
  // ends.
  level.LandmineCount = level.RealLandmineCout = 1000;
  Build({"aabbc",  //
         "ddeec",  //
         "#Wffg",  //
         "hhiig"},
        level);
  auto& tool = engine::Node::Create("Magic").Add<play::BombFunction>();
  for (int round = 0; round < 30; ++round) {
    Item* before = board_->landmineItem();
    ASSERT_NE(before, nullptr);
    before->CleanLandmine();  // what the defuse tool does on the tile
    ASSERT_TRUE(board_->FunctionMagicLandmine(tool));
    Item* after = board_->landmineItem();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FALSE(after->IsObstacle() || after->IsFrozen || after->IsSnow);
  }
}

TEST_F(MechanismsTest, RocketsRemoveAnotherPair) {
  Build({"RRaa",  //
         "bbcc"});
  TapPair(0, 0, 1, 0);
  const int afterRockets = Live();
  // Only the rockets are gone, 8 tiles less 2. The two targets are marked but still count as live
  // until they are hit, and they cannot be selected in the meantime.
  EXPECT_EQ(afterRockets, 6);
  auto targets = Tiles([](const Item& t) { return t.IsHitByRocket; });
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0]->Style, targets[1]->Style);
  EXPECT_FALSE(targets[0]->CanSelect());
  RunFor(1.5f);
  EXPECT_EQ(Live(), 4) << "the first rocket's hit removes both targets";
  // The targets go without being joined, so their removal is reported with an empty path. The
  // rockets' own pair was the first death.
  EXPECT_EQ(callback_.deathPaths.back().size(), 0u);
  EXPECT_EQ(callback_.Count("death"), 2);
}

TEST_F(MechanismsTest, RegrowthPicksTwoCellsOrNone) {
  LevelData level = Ordinary();
  level.RebirthCount = level.RealRebirthCount = 5;
  // One cell empty from the start: when the tenth cell goes, it is the only finished one.
  Build({"aabbc",  //
         "ddeec",  //
         "ffgg."},
        level);
  // No time passes between these taps, so the removed tiles have not finished dying when the tenth
  // one goes.
  TapPair(0, 0, 1, 0);
  TapPair(2, 0, 3, 0);
  TapPair(0, 1, 1, 1);
  TapPair(2, 1, 3, 1);
  TapPair(4, 0, 4, 1);  // the tenth removal
  EXPECT_EQ(Live(), 4) << "one tile twice would grow a lone picture: nothing grows";

  Build({"aabbc",  //
         "ddeec",  //
         "ffgg."},
        level);
  for (auto [x1, y1, x2, y2] : {std::array{0, 0, 1, 0}, {2, 0, 3, 0}, {0, 1, 1, 1}, {2, 1, 3, 1}, {4, 0, 4, 1}}) {
    TapPair(x1, y1, x2, y2);
    RunFor(1);  // each removal finishes before the next
  }
  // Ten of the 14 tiles were removed, which leaves the two f and two g, and the regrown pair makes
  // six.
  EXPECT_EQ(Live(), 6) << "a pair grew";
  std::map<int, int> pictures;
  for (Item* t : board_->ActiveItemList()) ++pictures[t->Style];
  // The new pair may repeat a picture still on the board, so a count of 4 is as good as 2. An odd
  // count would leave a tile that can never be matched.
  for (auto [style, count] : pictures) EXPECT_EQ(count % 2, 0) << "picture " << style;
}

TEST_F(MechanismsTest, TheRegrowthPicksLeftAndRight) {
  Build({"aaaaaaaaaa"}, Ordinary(), 0);
  ItemGrid grid{{}};
  for (int x = 0; x < 10; ++x) {
    // Setting the flag directly makes each tile a candidate without playing a removal.
    At(x, 0).DiedComplete = true;
    grid[0].push_back(&At(x, 0));
  }
  // The picks vary from call to call, so the bounds are checked many times: of ten candidates, the
  // left pick comes from the first four and the right one from the last four.
  for (int i = 0; i < 200; ++i) {
    auto [left, right] = PlayLogic::FindDestroyedTwo(grid);
    EXPECT_LE(left->X, 3);
    EXPECT_GE(right->X, 6);
  }
  ItemGrid one{{&At(0, 0)}};
  auto [a, b] = PlayLogic::FindDestroyedTwo(one);
  EXPECT_EQ(a, b) << "a single candidate is both picks";
  // With three, the middle one is now and then both picks (the board then grows nothing, as with one).
  ItemGrid three{{&At(0, 0), &At(1, 0), &At(2, 0)}};
  int same = 0;
  for (int i = 0; i < 2000; ++i) {
    auto [left, right] = PlayLogic::FindDestroyedTwo(three);
    same += left == right ? 1 : 0;
    EXPECT_TRUE(left != right || left == &At(1, 0));
  }
  EXPECT_GT(same, 0);
  // A row without candidates gives a null first pick, so it has to be checked before use.
  ItemGrid none{{}};
  EXPECT_EQ(PlayLogic::FindDestroyedTwo(none).first, nullptr);
}

}  // namespace
}  // namespace board::testing
