// The board's clocks: the level clock's end, the star drain, hints, combos and the shared pause, and the
// countdown-removal check.
#include <cmath>

#include "board/time_controller.h"
#include "data/data_fixture.h"
#include "data/game_instance.h"

namespace board {
namespace {

// Level 30 lies past the first levels with automatic hints, so a test that wants those sets its
// own level.
class ClocksTest : public data::testing::DataTest {
 protected:
  ClocksTest() {
    auto& game = data::GameInstance::Instance();
    game.CurrentChallengeMode = data::ChallengeMode::Normal;
    game.SetCurrentLevel(30);
  }
  // Frames of 1/60 s, `seconds` of them.
  void Play(TimeController& clock, float seconds) {
    // Seconds are rounded to whole frames: 0.52 s is 31.2 frames and runs 31. The frame comes
    // first, so that the clocks add the time of the frame just run.
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
      Frames(1);
      clock.addUseTime();
      clock.addHintTime();
      clock.addComboTime();
    }
  }
};

TEST_F(ClocksTest, TheLevelClockStopsAtItsEnd) {
  TimeController clock;
  clock.ResetTime(60, true);
  Play(clock, 1);
  EXPECT_EQ(clock.getSurplusTime(), 60) << "it waits for the first action";
  clock.SetGameStart(true);
  Play(clock, 59.5f);
  // Half a second left still reads as 1, so the reading is not simply cut off, and 0 is not shown
  // before the end.
  EXPECT_EQ(clock.getSurplusTime(), 1);
  EXPECT_FALSE(clock.isEnd());
  // 3570 frames and these 31 make 3601, one more than the 3600 of a full minute.
  Play(clock, 0.52f);  // frame times add up to 60 a frame late at most
  EXPECT_TRUE(clock.isEnd());
  Frames(1);
  EXPECT_FALSE(clock.addUseTime()) << "a clock at its end stands";
  EXPECT_EQ(clock.getSurplusTime(), 0);
  EXPECT_NEAR(clock.getDurationTimeF(), 60, 0.05f);
}

TEST_F(ClocksTest, StarModeDrainsTheTimeLeft) {
  struct Case {
    float left, drain;
  };
  // 45 s in 0.5 s and 180 s in 2 s are the same rate, 90 s of clock a second. At that rate 300 s
  // would need 3.3 s, yet it too must be gone after 2, which shows the upper limit.
  for (const Case& c : {Case{45, 0.5f}, Case{300, 2}, Case{180, 2}}) {
    TimeController clock;
    clock.ResetTime(c.left + 10, true);
    clock.SetGameStart(true);
    // Ten seconds of play use up the extra ten, so the drain starts with the case's time left.
    Play(clock, 10);
    clock.SetStarMode();
    const int before = clock.getDurationTime();
    // The two calls bracket the end: for 0.5 s, 27 frames leave some time and 6 more pass the
    // mark.
    Play(clock, c.drain - 0.05f);
    EXPECT_GT(clock.getSurplusTime(), 0) << c.left;
    Play(clock, 0.1f);
    EXPECT_EQ(clock.getSurplusTime(), 0) << c.left;
    EXPECT_EQ(clock.GetVictorySurplusTime(), static_cast<int>(c.left));
    EXPECT_EQ(clock.getDurationTime(), before) << "the drain is not play";
    // A reset also takes back the start, so a reused clock needs SetGameStart again.
    clock.ResetTime(30, true);
    EXPECT_FALSE(clock.isStarMode());
    EXPECT_FALSE(clock.GameStarted);
  }
}

TEST_F(ClocksTest, AutomaticHintsOnlyOnTheFirstLevels) {
  auto& game = data::GameInstance::Instance();
  // Levels 3 and 6 lie on either side of the limit. The wait is 10 s: nothing at 9.9, a hint at
  // 10.1, with no game start needed.
  for (int level : {3, 6}) {
    game.SetCurrentLevel(level);
    TimeController clock;
    clock.ResetTime(-1, true);
    Play(clock, 9.9f);
    EXPECT_FALSE(clock.NeedHint());
    Play(clock, 0.2f);
    EXPECT_EQ(clock.NeedHint(), level < 6) << level;
    clock.hinted();
    EXPECT_FALSE(clock.NeedHint());
  }
}

TEST_F(ClocksTest, CombosCountMatchesWithinFiveSeconds) {
  TimeController clock;
  clock.ResetTime(-1, true);
  // CheckCombo() counts a match as well as returning the count, and each call opens a new window
  // of 5 s. The third match comes 9.8 s after the first and still counts.
  EXPECT_EQ(clock.CheckCombo(), 1);
  Play(clock, 4.9f);
  EXPECT_EQ(clock.CheckCombo(), 2);
  Play(clock, 4.9f);
  EXPECT_EQ(clock.CheckCombo(), 3);
  EXPECT_TRUE(clock.hadCombo());
  Play(clock, 5.05f);
  EXPECT_FALSE(clock.hadCombo());
  EXPECT_EQ(clock.getComboCount(), 0);
  EXPECT_EQ(clock.CheckCombo(), 1);
}

TEST_F(ClocksTest, PausesDoNotNest) {
  std::vector<bool> seen;
  // Declared after the vector, so it is destroyed before the vector its handler writes to.
  engine::Lifetime listener;
  TimeController::OnPauseTimeChangeEvent().Add(listener, [&](const void*, bool paused) { seen.push_back(paused); });
  TimeController clock;
  clock.ResetTime(60, true);
  clock.SetGameStart(true);
  TimeController::PauseTime("panel");
  TimeController::PauseTime("guide");
  Play(clock, 1);
  EXPECT_EQ(clock.getSurplusTime(), 60);
  TimeController::ResumeTime("panel");
  EXPECT_FALSE(TimeController::IsPause()) << "one resume ends both pauses";
  Play(clock, 1.05f);
  EXPECT_EQ(clock.getSurplusTime(), 59);
  // The second pause raises the event again although the clock already stands.
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST_F(ClocksTest, EachOwnersHoldCountsUntilThatOwnerRemovesIt) {
  bool panel = true, lesson = true;
  // The addresses are the keys; the values play no part.
  const int panels = 0, lessons = 0;  // two owners
  TimeController::SetHold(&panels, [&] { return panel; });
  TimeController::SetHold(&lessons, [&] { return lesson; });
  EXPECT_TRUE(TimeController::IsHeld());
  panel = false;
  EXPECT_TRUE(TimeController::IsHeld()) << "the other hold still counts";
  // The lesson flag is still true, so the old hold would keep the clock held if this one were
  // added beside it.
  TimeController::SetHold(&lessons, [] { return false; });  // replaced, not added
  EXPECT_FALSE(TimeController::IsHeld());
  panel = true;
  // An empty function removes the hold, even with its flag true.
  TimeController::SetHold(&panels, {});
  EXPECT_FALSE(TimeController::IsHeld());
  TimeController::SetHold(&lessons, {});
}

TEST_F(ClocksTest, CountdownRemovalWhenThePlayerFallsBehind) {
  std::vector<std::pair<int, int>> shown;
  engine::Lifetime listener;
  RemoveTimeHandler::OnShowRemove().Add(
      listener, [&](int32_t progress, int32_t beyond) { shown.emplace_back(progress, beyond); });
  RemoveTimeHandler handler;
  handler.InitHandler(100, 40);
  handler.UpdateTime(75, 10, 30);  // projected 40: in pace
  // The expected numbers fit 32 * 100 / 75 = 42, which is 2 over the 40 of InitHandler, or 5
  // percent. Likewise 25 * 100 / 50 = 50 is 25 percent over. A projection of exactly 40 shows
  // nothing.
  handler.UpdateTime(75, 8, 32);   // projected 42
  handler.UpdateTime(74, 8, 32);   // not a checkpoint
  handler.UpdateTime(50, 8, 25);   // projected 50
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{25, 5}, {50, 25}}));

  RemoveTimeHandler untimed;
  // A time of -1 leaves the handler without a start, and its updates are then ignored.
  untimed.InitHandler(-1, 40);
  EXPECT_FALSE(untimed.Inited());
  untimed.UpdateTime(0, 40, 40);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ClocksTest, TheIdleClockCountsThroughPauses) {
  IdleTimeController idle;
  idle.StartIdle();
  TimeController::PauseTime("dialog");
  for (int i = 0; i < 125; ++i) {
    Frames(1);
    idle.addIdleTime();
  }
  TimeController::ResumeTime("dialog");
  idle.ResetIdle();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    idle.addIdleTime();
  }
  // 125 frames are 2.08 s and the later 30 are half a second. The longest spell outlives the reset
  // and reads in whole seconds.
  EXPECT_EQ(idle.IdleTimeMax(), 2);
  idle.EndIdle();
}

}  // namespace
}  // namespace board
