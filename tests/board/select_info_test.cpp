// Tap statistics: pair positions and path turns for the match events, and the repeat event of a player who keeps
// tapping the same two tiles of different pictures.
#include "board/select_info.h"

#include "board_fixture.h"

namespace board::testing {
namespace {

// The text and turn helpers are checked on bare positions, and the repeat event on a SelectInfo
// fed with tiles from a small board. P varies only the cell and keeps the other arguments fixed.
// The SelectInfo carries its run of taps from call to call, so the order of the calls decides what
// is logged.
Position P(int x, int y) { return Position(100, 100, 7, 12, x, y); }

TEST(SelectInfoText, PositionsCountFromOne) {
  EXPECT_EQ(SelectInfo::GetPosition(P(0, 4), P(11, 2)), "01|05|12|03");
  EXPECT_EQ(SelectInfo::GetPosition(P(9, 9), P(10, 0)), "10|10|11|01");
}

TEST(SelectInfoText, TurnsOfPathsByCellOrByCorner) {
  struct Case {
    std::vector<Position> path;
    int turns;
  };
  const Case cases[] = {
      {{P(0, 0), P(1, 0), P(2, 0)}, 0},
      {{P(0, 0), P(0, 3)}, 0},
      {{P(0, 0), P(0, 1), P(0, 2), P(1, 2), P(2, 2)}, 1},
      {{P(0, 0), P(0, 2), P(2, 2)}, 1},
      {{P(1, 0), P(1, -1), P(4, -1), P(4, 0)}, 2},
      {{P(1, 1), P(1, 3), P(3, 3), P(3, 1), P(5, 1)}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectInfo::GetTurn(&c.path), c.turns);
  // A missing path gives -2, which keeps it apart from a straight one with 0 turns.
  EXPECT_EQ(SelectInfo::GetTurn(nullptr), -2);
}

class SelectInfoTest : public BoardTest {};

TEST_F(SelectInfoTest, RepeatsAreSentOnEveryReturnToTheSamePair) {
  Build({"ab",  //
         "cd"});
  SelectInfo info;
  EXPECT_EQ(info.GetSuccessCount(), 1) << "no match yet counts as one";
  Item& a = At(0, 0);
  Item& b = At(1, 0);
  info.OnSelectOne(a);
  // With the first a, the taps read a b a b a b a. That holds a then b three times, so the count
  // reaches 3 and not 4.
  for (int tap = 0; tap < 6; ++tap) info.OnSelectDiff(tap % 2 == 0 ? b : a, 3.5f, 7);
  EXPECT_TRUE(Logged("Analytics", "game_match_repeat count=2 duration=3.50 rid=7"));
  EXPECT_TRUE(Logged("Analytics", "game_match_repeat count=3"));
  EXPECT_FALSE(Logged("Analytics", "game_match_repeat count=4"));
  ClearLog();
  info.OnSameClicked();
  info.OnSelectOne(a);
  info.OnSelectDiff(b, 1, 7);
  info.OnSelectDiff(At(0, 1), 1, 7);  // a third picture breaks the run
  info.OnSelectDiff(b, 1, 7);
  info.OnSelectDiff(At(0, 1), 1, 11);
  info.OnSelectDiff(b, 1, 11);
  EXPECT_FALSE(Logged("Analytics", "game_match_repeat")) << "level 11 sends none";
  for (int i = 0; i < 3; ++i) info.GetInterval(true);
  // Three matches give 3, so the 1 reported at the start is a minimum and is not added on.
  EXPECT_EQ(info.GetSuccessCount(), 3);
}

}  // namespace
}  // namespace board::testing
