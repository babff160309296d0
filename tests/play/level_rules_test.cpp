// The level's small rules: the revive time after a time-out, the reward pool of the victory coins, the star rating
// of a level from 100 on against its table row, and the corners that a drawn path is made of.
#include <gmock/gmock.h>

#include <vector>

#include "board/item_base.h"
#include "data/tables.h"
#include "play/game_controller.h"

namespace play {
namespace {

TEST(LevelRules, ReviveTimeIsHalfTheLevelRaisedToTens) {
  const std::pair<int32_t, int32_t> cases[] = {{45, 30}, {60, 30}, {65, 40}, {5, 10}, {130, 70}, {200, 100}, {21, 10}};
  for (auto [level, revive] : cases) EXPECT_EQ(GameController::ReviveSeconds(level), revive) << level;
}

TEST(LevelRules, GoldPoolFollowsTheAverageToolUse) {
  const std::pair<float, int32_t> cases[] = {{0.f, 8},    {0.4f, 8},  {0.41f, 10}, {0.6f, 10},
                                             {0.61f, 13}, {0.8f, 13}, {0.81f, 7},  {3.f, 7}};
  for (auto [average, pool] : cases) EXPECT_EQ(GameController::GoldPoolFor(average, false), pool) << average;
  EXPECT_EQ(GameController::GoldPoolFor(0.f, true), 4);
  EXPECT_EQ(GameController::GoldPoolFor(2.f, true), 4);
}

TEST(LevelRules, StarsAgainstTheRowsLimits) {
  const data::CsvStarLevel row{"6*8", 48, 357, 252};
  EXPECT_EQ(GameController::StarsFor(0, &row), 3);
  EXPECT_EQ(GameController::StarsFor(252, &row), 3);
  EXPECT_EQ(GameController::StarsFor(253, &row), 2);
  EXPECT_EQ(GameController::StarsFor(357, &row), 2);
  EXPECT_EQ(GameController::StarsFor(358, &row), 1);
  EXPECT_EQ(GameController::StarsFor(100000, nullptr), 3);  // a board size without a row
}

// Cells of a path by (column, row); the pieces between corners are what gets drawn.
std::vector<board::Position> Path(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
  std::vector<board::Position> path;
  for (auto [x, y] : cells) {
    board::Position p(100, 100, 7, 12, x, y);
    p.X = x;
    p.Y = y;
    path.push_back(p);
  }
  return path;
}
std::vector<std::pair<int32_t, int32_t>> Cells(const std::vector<board::Position>& path) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& p : path) out.emplace_back(p.X, p.Y);
  return out;
}

TEST(LevelRules, APathComesDownToItsCorners) {
  using C = std::vector<std::pair<int32_t, int32_t>>;
  // Straight, every cell given: the two ends.
  EXPECT_EQ(Cells(GameController::Corners(Path({{1, 2}, {2, 2}, {3, 2}, {4, 2}}))), (C{{1, 2}, {4, 2}}));
  // One turn.
  EXPECT_EQ(Cells(GameController::Corners(Path({{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}}))),
            (C{{1, 1}, {1, 3}, {3, 3}}));
  // Two turns through the ring outside the board.
  EXPECT_EQ(Cells(GameController::Corners(Path({{0, 0}, {0, -1}, {1, -1}, {2, -1}, {2, 0}}))),
            (C{{0, 0}, {0, -1}, {2, -1}, {2, 0}}));
  // A path given as its corners already stays as it is.
  EXPECT_EQ(Cells(GameController::Corners(Path({{0, 0}, {0, 5}, {4, 5}, {4, 2}}))),
            (C{{0, 0}, {0, 5}, {4, 5}, {4, 2}}));
  // Neighbours: one piece.
  EXPECT_EQ(Cells(GameController::Corners(Path({{3, 3}, {3, 4}}))), (C{{3, 3}, {3, 4}}));
  EXPECT_TRUE(GameController::Corners({}).empty());
}

}  // namespace
}  // namespace play
