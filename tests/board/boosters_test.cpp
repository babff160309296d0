// The boosters on the board and the tutorial's taps: Shuffle with its guaranteed pair, Find, Rocket with fewer
// pairs than rockets, Next's rings, and the levels whose boosters report no use.
#include <gmock/gmock.h>

#include "board_fixture.h"
#include "play/tool_functions.h"

namespace board::testing {
namespace {

class BoostersTest : public BoardTest {};

TEST_F(BoostersTest, AShuffleLeavesAJoinablePairOfOnePicture) {
  auto& random = App().Rng();
  for (int round = 0; round < 20; ++round) {
    // A crowded board of few pictures: most shuffles scatter every pair.
    std::vector<std::string> rows(6, std::string(6, 'a'));
    std::vector<char> pictures;
    for (int i = 0; i < 18; ++i) pictures.insert(pictures.end(), 2, static_cast<char>('a' + i));
    for (size_t i = pictures.size() - 1; i > 0; --i)
      std::swap(pictures[i], pictures[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
    for (int i = 0; i < 36; ++i)
      rows[static_cast<size_t>(i / 6)][static_cast<size_t>(i % 6)] = pictures[static_cast<size_t>(i)];
    std::vector<std::string_view> views(rows.begin(), rows.end());
    Build(views, Ordinary(), 0);
    ASSERT_TRUE(board_->FunctionShuffleItem(false));
    EXPECT_TRUE(board_->Finder().FindAnyWay(board_->ActiveItemList())) << "round " << round;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_TRUE(At(x, y).IsSame(x, y)) << "the grid and the tiles agree";
  }
  EXPECT_TRUE(Logged("Analytics", "tools_use type=Shuffle"));
}

TEST_F(BoostersTest, TheGuaranteedPairSurvivesBothExchanges) {
  // Three cells: the middle one joins either end, the ends do not join. When the joinable cells' second tile is
  // the pair's first one, exchanging tile for tile would move the pair apart again.
  const std::vector<std::string_view> chain{"#######",  //
                                            "#...#.#",  //
                                            "#a#b#b#",  //
                                            "###...#",  //
                                            "#######"};
  for (int round = 0; round < 40; ++round) {
    Build(chain, Ordinary(), 0);
    ASSERT_TRUE(board_->FunctionShuffleItem(false));
    EXPECT_TRUE(board_->Finder().FindAnyWay(board_->ActiveItemList())) << "round " << round;
  }
}

TEST_F(BoostersTest, UsesOnSomeLevelsAreNotReported) {
  struct Case {
    int level;
    std::function<bool(ItemManager&)> use;
    const char* event;
  };
  const Case cases[] = {
      {13, [](ItemManager& b) { return b.FunctionShuffleItem(false); }, "type=Shuffle"},
      {7, [](ItemManager& b) { return b.FunctionShowHint(false); }, "type=Find"},
  };
  for (const auto& c : cases) {
    Build({"ab",  //
           "ab"},
          Ordinary(c.level));
    ClearLog();
    EXPECT_TRUE(c.use(*board_));
    EXPECT_FALSE(Logged("Analytics", c.event)) << c.level;
    Build({"ab",  //
           "ab"},
          Ordinary(c.level + 1));
    ClearLog();
    EXPECT_TRUE(c.use(*board_));
    EXPECT_TRUE(Logged("Analytics", c.event)) << c.level + 1;
  }
}

TEST_F(BoostersTest, AShuffleNeedsTwoMovableTilesThatJoin) {
  Build({"a#a",  //
         "###",  //
         "b#b"});
  for (int x : {0, 2}) At(x, 0).SetVineTile();
  for (int x : {0, 2}) At(x, 2).SetVineTile();
  ClearLog();
  EXPECT_FALSE(board_->FunctionShuffleItem(false));
  EXPECT_FALSE(Logged("Analytics", "tools_use"));
}

TEST_F(BoostersTest, FindShowsTheHintButNotWhileTilesMove) {
  Build({"ab",  //
         "ab"});
  At(1, 0).MoveToReal(1, 0, true, 0, 0);
  EXPECT_FALSE(board_->FunctionShowHint(false));
  RunFor(0.7f);
  EXPECT_TRUE(board_->FunctionShowHint(false));
  EXPECT_EQ(callback_.Count("hint"), 1);
}

TEST_F(BoostersTest, RocketsNeedTwoPairsAndFourSeconds) {
  LevelData level = Ordinary();
  level.Time = 60;
  for (const auto& [board, two] :
       {std::pair{"aabb", true}, {"abab", true}, {"aaaa", true}, {"aabc", false}, {"aaab", false}, {"abcd", false}}) {
    Build({board}, level);
    EXPECT_EQ(board_->CheckLaunchRocket(), two) << board;
  }
  level.Time = 3;
  Build({"aabb"}, level);
  EXPECT_FALSE(board_->CheckLaunchRocket()) << "3 s left";
  Build({"aabb"});
  EXPECT_FALSE(board_->CheckLaunchRocket()) << "an untimed level reads no time left";
}

TEST_F(BoostersTest, TheRocketLaunchesOnlyAtWhatWasFound) {
  Build({"aabc",  //
         "dd.."});
  auto& launcher = engine::Node::Create("Rockets").Add<play::RocketFunction>();
  // One pair of a; the d are out of reach once one of them is locked.
  At(0, 1).IsLocked = true;
  ASSERT_TRUE(board_->FunctionLaunchRocket(launcher));
  ASSERT_EQ(launcher.OnComplete.size(), 2u) << "two rockets for one pair";
  EXPECT_EQ(board_->ItemCache[2], nullptr);
  EXPECT_EQ(board_->ItemCache[3], nullptr);
  launcher.OnComplete[0](0);
  launcher.OnComplete[1](1);
  EXPECT_TRUE(At(0, 0).IsDead && At(1, 0).IsDead);
  EXPECT_EQ(callback_.Count("function death"), 1);
}

TEST_F(BoostersTest, NextClearsTheBoardRingByRing) {
  std::vector<std::string> rows(12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 7; ++x) rows[static_cast<size_t>(y)] += static_cast<char>('a' + (y * 7 + x) / 2 % 21);
  std::vector<std::string_view> views(rows.begin(), rows.end());
  LevelData level = Ordinary();
  level.Stone = 1;
  Build(views, level);
  ASSERT_TRUE(board_->FunctionGoToNext());
  EXPECT_FALSE(board_->CheckFunction()) << "boosters wait while the board clears";
  RunFor(5);
  EXPECT_TRUE(board_->IsVictory());
  EXPECT_EQ(Live(), 0) << "stones no longer stay";
  EXPECT_TRUE(board_->FunctionEnable);
  // The last ring is the middle column, rows 3 to 8, top to bottom.
  std::vector<std::string> singles;
  for (const auto& c : callback_.calls)
    if (c.starts_with("death ")) singles.push_back(c.substr(6, c.find(' ', 6) - 6));
  ASSERT_EQ(singles.size(), 84u);
  EXPECT_THAT(std::vector(singles.end() - 6, singles.end()),
              ::testing::ElementsAre("3,3", "3,4", "3,5", "3,6", "3,7", "3,8"));
  EXPECT_THAT(std::vector(singles.begin(), singles.begin() + 8),
              ::testing::ElementsAre("0,0", "1,0", "2,0", "3,0", "4,0", "5,0", "6,0", "6,1"));
}

TEST_F(BoostersTest, TutorialTapsWithoutAHand) {
  data::GameInstance::Instance().SetCurrentLevel(0);
  callback_.howToPlay = true;  // the board asks for the hand on every tap
  Build({"bc",                 //
         "bc"},
        Ordinary(0));
  TapPair(0, 0, 0, 1);
  EXPECT_EQ(callback_.Count("death 0,0 0,1"), 1) << "a missing hand is skipped";
}

}  // namespace
}  // namespace board::testing
