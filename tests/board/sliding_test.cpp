// Sliding after removals: how one line closes up toward its front with stones as walls, the directions, the
// wrap-around module, and a sliding level on the board.
#include "board/move_mode.h"
#include "board_fixture.h"

namespace board::testing {
namespace {

class SlidingTest : public BoardTest {
 protected:
  // The cells the tiles of the built board move to for `direction`, as rows of letters of the tiles' pictures.
  std::vector<std::string> Slide(IMoveModule& module, int direction) {
    const int columns = board_->ItemColumn(), rows = board_->ItemRow();
    std::vector<std::string> after(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), '?'));
    std::vector<Move*> moves;
    int lines = 0;
    module.MoveToWard(moves, board_->Grid(), rows, columns, direction, [&] {
      ++lines;
      for (Move* m : moves) {
        const Item& t = *m->BindItem;
        char c = t.IsDead ? '.' : (t.Style == LevelData::StoneStyle ? '#' : static_cast<char>('a' + t.Style));
        after[static_cast<size_t>(m->ToY)][static_cast<size_t>(m->ToX)] = c;
        m->BindItem = nullptr;  // planned only: the records go back unused
        m->MoveToReal();
      }
    });
    if (lines == 0) return {};
    return after;
  }
};

TEST_F(SlidingTest, LinesCloseUpTowardTheirFront) {
  Build({"a.b..",  //
         "a.#.b",  //
         "abcde"});
  auto& normal = NormalMoveModule::Instance();
  EXPECT_EQ(Slide(normal, 0), (std::vector<std::string>{"ab...", "a.#b.", "abcde"})) << "left, stones stay";
  EXPECT_EQ(Slide(normal, 2), (std::vector<std::string>{"...ab", ".a#.b", "abcde"})) << "right";
  EXPECT_EQ(Slide(normal, 5), (std::vector<std::string>{"abbdb", "a.#.e", "a.c.."})) << "5 is 1: up";
  EXPECT_EQ(Slide(normal, 3), (std::vector<std::string>{"a.b..", "a.#.b", "abcde"})) << "down: all stand";
  EXPECT_TRUE(Slide(normal, -1).empty()) << "a negative direction does nothing";
}

TEST_F(SlidingTest, FrozenTilesSlideLikeOthers) {
  Build({"a",  //
         ".",  //
         "b"});
  At(0, 0).IsFrozen = true;
  EXPECT_EQ(Slide(NormalMoveModule::Instance(), 3), (std::vector<std::string>{".", "a", "b"}));
  At(0, 0).IsFrozen = false;
}

TEST_F(SlidingTest, TheLoopModuleRotatesEveryLine) {
  Build({"ab.#"});
  EXPECT_EQ(Slide(LoopMoveModule::Instance(), 0), (std::vector<std::string>{"b.#a"}));
}

TEST_F(SlidingTest, ASlidingLevelClosesUpAfterEachPair) {
  LevelData level = Ordinary();
  level.MoveWay = 1;
  level.MoveDirection = 0;  // to the left
  // More than 12 tiles must stay for a slide.
  Build({"ab.ab",  //
         "cdcde",  //
         "fgfge",  //
         "hihij"},
        level);
  TapPair(3, 0, 0, 0);  // b stands between the two a: they join over the top
  ASSERT_EQ(callback_.Count("death"), 1);
  RunFor(1.2f);
  EXPECT_FALSE(Item::InMove());
  // The row closed up to the left: b, b, then the gaps.
  EXPECT_EQ(At(0, 0).Style, 1);
  EXPECT_EQ(At(1, 0).Style, 1);
  EXPECT_TRUE(At(2, 0).IsDead && At(3, 0).IsDead && At(4, 0).IsDead);
  // Tiles and grid agree, and the views stand on their cells.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      Item& t = At(x, y);
      EXPECT_EQ(t.X, x);
      EXPECT_EQ(t.Y, y);
      if (!t.IsDead) EXPECT_EQ(t.ViewObject->position, (engine::Vec2{float(t.PositionX()), float(t.PositionY())}));
    }
  EXPECT_EQ(MoveModeExtension::GetModeChar(MoveMode::Move_4), "move-4");
  EXPECT_EQ(MoveModeExtension::GetModeChar(static_cast<MoveMode>(9)), "fixed");
}

}  // namespace
}  // namespace board::testing
