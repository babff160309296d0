// The tile model: where a cell's centre lies, the predicates, queued moves and the class-wide moving count, removal,
// and the hazards a tile carries (cover, bomb, rocket, obstacles).
#include "board/item.h"

#include "board/time_controller.h"
#include "board_fixture.h"
#include "engine/anim/tween.h"

namespace board::testing {
namespace {

TEST(ItemGeometry, CellCentresAndTheRing) {
  struct Case {
    int columns, rows;
    float size;
    int x, y;
    int px, py;
  };
  // A centre is the offset from the middle of the board: with 4 columns of 100, x = 0 gives (0 -
  // 1.5) * 100 = -150. Ring cells lie three quarters of a cell further out, not a whole one, so x
  // = -1 gives -150 - 75 = -225. In the last case 1.5 * 75 = 112.5 comes out as 112 on both sides
  // of zero.
  const Case cases[] = {
      {4, 5, 100, -1, -1, -225, 275}, {4, 5, 100, 0, 0, -150, 200}, {4, 5, 100, 1, 4, -50, -200},
      {4, 5, 100, 2, 5, 50, -275},    {4, 5, 100, 3, 0, 150, 200},  {4, 5, 100, 4, 0, 225, 200},
      {5, 4, 100, -1, 0, -275, 150},  {5, 4, 100, 2, 0, 0, 150},    {5, 4, 100, 5, 0, 275, 150},
      {4, 4, 75, 0, 0, -112, 112},
  };
  for (const auto& c : cases) {
    const Position p(c.size, c.size, c.columns, c.rows, c.x, c.y);
    EXPECT_EQ(p.PositionX(), c.px) << c.columns << " columns, x " << c.x;
    EXPECT_EQ(p.PositionY(), c.py) << c.rows << " rows, y " << c.y;
  }
  const int bands[] = {0, 0, 1, 2};  // 2y/4: 0, 0.5 (to even 0), 1, 1.5 (to even 2)
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Position(100, 100, 4, 4, 0, y).VerticalLayout(), bands[y]) << y;
  // Equality looks at the cell alone; cell size and board size may differ.
  EXPECT_TRUE(Position(1, 1, 4, 4, 2, 3).Equals(Position(9, 9, 7, 7, 2, 3)));
  // The text shows the centre and not the cell: in a 5 x 5 board, cell 1,1 lies one cell left of
  // and one above the middle.
  EXPECT_EQ(Position(100, 100, 5, 5, 1, 1).ToString(), "Position[-100,100]");
}

class ItemTest : public BoardTest {};

TEST_F(ItemTest, PredicatesOfEveryKindOfTile) {
  Build({"aRW#bb"});  // the b keep the board from reshuffling
  struct Case {
    const char* what;
    std::function<void(Item&)> set;
    bool select, move, freeze;
  };
  // The flags block different things. Ice stops selecting, moving and freezing, a lock stops
  // selecting alone, and snow stops freezing alone. A dead tile stays movable, since it can still
  // be assigned to another cell.
  const Case cases[] = {
      {"picture", [](Item&) {}, true, true, true},
      {"frozen", [](Item& t) { t.IsFrozen = true; }, false, false, false},
      {"locked", [](Item& t) { t.IsLocked = true; }, false, true, true},
      {"rocket target", [](Item& t) { t.IsHitByRocket = true; }, false, true, false},
      {"snowed", [](Item& t) { t.IsSnow = true; }, true, true, false},
      {"dead", [](Item& t) { t.IsDead = true; }, false, true, false},
  };
  for (const auto& c : cases) {
    Item& tile = At(0, 0);
    // The tuple holds copies of the flags and the std::tie below writes them back, so each case
    // starts from the same plain picture. No frame runs in between, so the board does not act on
    // the altered flags.
    const auto saved = std::tuple(tile.IsFrozen, tile.IsLocked, tile.IsHitByRocket, tile.IsSnow, tile.IsDead);
    c.set(tile);
    EXPECT_EQ(tile.CanSelect(), c.select) << c.what;
    EXPECT_EQ(tile.Movable(), c.move) << c.what;
    EXPECT_EQ(tile.Freezable(), c.freeze) << c.what;
    std::tie(tile.IsFrozen, tile.IsLocked, tile.IsHitByRocket, tile.IsSnow, tile.IsDead) = saved;
  }
  EXPECT_TRUE(At(1, 0).CanSelect()) << "rocket tiles pair up like pictures";
  EXPECT_FALSE(At(1, 0).Freezable());
  EXPECT_FALSE(At(2, 0).CanSelect()) << "wood";
  EXPECT_TRUE(At(2, 0).Movable());
  EXPECT_FALSE(At(3, 0).CanSelect()) << "stone";
  EXPECT_FALSE(At(3, 0).Movable());
}

TEST_F(ItemTest, MovesQueueUpAndTheBoardKnowsWhileTheyPlay) {
  Build({"a...",  //
         "...."});
  Item& tile = At(0, 0);
  EXPECT_FALSE(Item::InMove());
  // Computes the expected centre from the 4 x 2 grid. The moves run along row 0, so the tile's own
  // y can be reused.
  auto centre = [&](int x) {
    return engine::Vec2{float(Position(tile.Width(), tile.Height(), 4, 2, x, 0).PositionX()), float(tile.PositionY())};
  };
  tile.MoveToReal(1, 0, true, 0, 0);
  tile.MoveToReal(2, 0, true, 3, 0);  // queued: its own delay gives way to the gap after the first
  EXPECT_TRUE(Item::InMove());
  // The first slide is over within 0.57 seconds and the second within another 0.6. Had the second
  // kept its own delay of 3 seconds, the tile would still stand on column 1 at the second check.
  RunFor(0.57f);
  EXPECT_EQ(tile.ViewObject->position, centre(1));
  RunFor(0.6f);
  EXPECT_EQ(tile.ViewObject->position, centre(2));
  EXPECT_FALSE(Item::InMove());

  // Placed again mid-move, or its view gone mid-slide: the board does not stay moving.
  tile.MoveToReal(3, 0, true, 0, 0);
  // Short enough to stop in mid-slide, given that a move takes up to 0.57 seconds.
  RunFor(0.2f);
  ASSERT_TRUE(Item::InMove());
  // InMove() is shared by all tiles, so a new placement has to give back the count held by the
  // move it cuts short; otherwise the board would seem to move for good.
  tile.Init(tile.Width(), tile.Height(), 4, 2, 0, 0, 0, "");
  EXPECT_FALSE(Item::InMove());
  RunFor(1);
  EXPECT_EQ(tile.X, 0) << "the old move ends without touching the new placement";
  // This cell was built empty and so is dead. A dead tile does not slide, so it is brought back to
  // life before the move.
  At(3, 1).IsDead = false;
  At(3, 1).MoveToReal(0, 1, true, 0, 0);
  ASSERT_TRUE(Item::InMove());
  At(3, 1).ViewObject->Destroy();
  EXPECT_FALSE(Item::InMove());
}

TEST_F(ItemTest, RemovalPlaysOnceAndHidesTheTile) {
  Build({"aa"});
  Item& tile = At(0, 0);
  int particles = 0;
  tile.ShowDestroyParticle = [&](engine::Vec2, float) { ++particles; };
  tile.Death(true);
  // The second removal finds the tile already dead and must not start another effect; the particle
  // count below shows this.
  tile.Death(true);
  EXPECT_TRUE(tile.IsDead);
  RunFor(0.35f);
  EXPECT_EQ(particles, 1);
  EXPECT_FALSE(tile.DiedComplete) << "hidden half a second after the fade";
  RunFor(0.5f);
  EXPECT_TRUE(tile.DiedComplete);
  EXPECT_FALSE(tile.ViewObject->ActiveSelf());
  // The cell changes at once while the moving count stays at zero, so nothing waits for a slide
  // that is not shown.
  tile.MoveToReal(1, 0, true, 0, 0);
  EXPECT_EQ(tile.X, 1) << "a dead tile takes the cell";
  EXPECT_FALSE(Item::InMove()) << "but does not move";

  At(1, 0).Death(false);
  EXPECT_TRUE(At(1, 0).DiedComplete) << "without animation at once";
}

TEST_F(ItemTest, CoversArriveLateAndNeverOnAFreeTile) {
  Build({"aa"});
  Item& tile = At(0, 0);
  tile.SetVineTile();
  EXPECT_TRUE(tile.IsFrozen) << "frozen before the cover has loaded";
  tile.SetVineTile();
  Frames(2);
  // Tells whether a cover hangs under the tile: 1 if one is found, otherwise 0.
  auto covers = [&] { return tile.ViewObject->FindDeep("Vine(Clone)") ? 1 : 0; };
  EXPECT_EQ(covers(), 1);
  tile.CleanFrozenTile();
  EXPECT_FALSE(tile.IsFrozen);
  // Cleared before its cover arrives: the late cover is let go.
  Item& other = At(1, 0);
  other.SetVineTile();
  other.CleanFrozenTile();
  // One frame more than the first cover was given, so a missing cover here is not merely one that
  // is still on its way.
  Frames(3);
  EXPECT_EQ(other.ViewObject->FindDeep("Vine(Clone)"), nullptr);
}

TEST_F(ItemTest, TheBombCountsOnlyWhileTheClockRuns) {
  Build({"aa"});
  Item& tile = At(0, 0);
  int exploded = 0;
  tile.OnLandmineExploded = [&] { ++exploded; };
  tile.SetLandmine(30);
  tile.SetLandmine(60);
  EXPECT_EQ(tile.LandmineTime, 30) << "a second bomb is not taken";
  tile.StartLandmine();
  RunFor(10);
  tile.StartLandmine();  // resumes, does not restart
  // The fill is the share of time left: 10 of 30 seconds have run, which leaves 20/30. A restart
  // by the second StartLandmine call would show as 1.
  EXPECT_NEAR(tile.LandmineFill(), 20.f / 30.f, 0.01f);
  TimeController::PauseTime("dialog");
  RunFor(10);
  EXPECT_NEAR(tile.LandmineFill(), 20.f / 30.f, 0.01f);
  TimeController::ResumeTime("dialog");
  // Together with the 10 seconds before the pause this makes 29.9 seconds of running time, just
  // short of 30. The next 0.2 seconds cross the limit.
  RunFor(19.9f);
  EXPECT_TRUE(tile.IsLandmine);
  RunFor(0.2f);
  EXPECT_FALSE(tile.IsLandmine) << "gone off 40 s after it started, 10 of them paused";
  // The tile stops being a bomb before the callback is heard, so code that looks at IsLandmine
  // alone sees the change about a second early.
  EXPECT_EQ(exploded, 0);
  RunFor(1);
  EXPECT_EQ(exploded, 1) << "the level ends a second later";

  Item& defused = At(1, 0);
  defused.OnLandmineExploded = [&] { ++exploded; };
  defused.SetLandmine(6);
  defused.StartLandmine();
  RunFor(3);
  defused.CleanLandmine();
  // Well past the 3 seconds that were left, so a countdown still running would have raised the
  // count to 2.
  RunFor(10);
  EXPECT_EQ(exploded, 1) << "cleared: no explosion";
}

TEST_F(ItemTest, RocketAndObstacleTiles) {
  Build({"RaWbb"});
  Item& rocket = At(0, 0);
  rocket.TargetItem = &At(1, 0);
  bool hit = false;
  // Set on the target, so a rocket that reached it would be noticed there.
  At(1, 0).OnSpecialDeath = [&] { hit = true; };
  rocket.Death(false);
  RunFor(1.5f);
  EXPECT_FALSE(rocket.ViewObject->ActiveSelf()) << "hidden at once";
  EXPECT_FALSE(hit) << "no rocket flies";

  Item& picture = At(1, 0);
  picture.CleanObstacle(5, "1F34E");
  EXPECT_EQ(picture.Style, 0) << "a picture tile is no obstacle";
  Item& wood = At(2, 0);
  wood.CleanObstacle(5, "1F34E");
  // The obstacle takes on the given picture style and from then on can be selected like a picture.
  // The same call on the picture tile above changed nothing.
  EXPECT_EQ(wood.Style, 5);
  EXPECT_TRUE(wood.CanSelect());
}

}  // namespace
}  // namespace board::testing
