// Tweens and sequences: when they read and write, how they end, and that they die with what they move.
// Frames here are 1/64 s, so that times like 0.5 s land exactly on a frame.
#include "engine/anim/tween.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using ::testing::ElementsAre;

// Makes tweens and sequences on a test node, advances the app by frames of fixed length and
// compares the node's values and a journal of callbacks with what the elapsed time calls for. A
// tween made between frames takes its first step in the next one, which is when it reads its start
// value, so n frames after making it n/64 s have been played. Callbacks are given an owner node
// along with the function. Several tests choose that owner on purpose, so that a silent callback
// can be told from one whose owner is gone.
constexpr float kFrame = 1.f / 64;

// Frames are counted from the app's launch, so the journal's tags in a test add up over all its
// Step calls.
class TweenTest : public AppTest {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) App().Frame(kFrame);
  }
  int FrameNo() const { return static_cast<int>(app_->Time().frameCount); }
  // Lines written by callbacks, tagged with the frame they ran in.
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(FrameNo())); }

  Node& node = Node::Create("node");
  std::vector<std::string> journal;
};

// The tween lasts 32 frames: one step, then 30 that must still fall short, then the one that
// lands. The last step has to set the end value itself, since working it out from the start would
// miss it by a rounding error.
TEST_F(TweenTest, ReadsItsStartAtTheFirstStepAndEndsOnTheExactValue) {
  // Chosen so that start + (end - start) * 1 is not the end value in float arithmetic.
  const Vec2 start{1.7f, 3.3f}, end{0.7f, 0.1f};
  // Guards the choice of numbers: if this arithmetic did hit the end exactly, the test would prove
  // nothing.
  ASSERT_NE(start.x + (end.x - start.x) * 1.f, end.x);
  // A value the tween would pick up if it read its start when made instead of at its first step.
  node.position = {9, 9};
  tween::Move(node, end, 0.5f).Ease(Ease::Linear);
  node.position = start;  // moved after the tween was made, before its first step
  Step();
  // One frame of 0.5 s is 1/32 of the way.
  EXPECT_FLOAT_EQ(node.position.x, Lerp(start.x, end.x, kFrame / 0.5f));
  EXPECT_FLOAT_EQ(node.position.y, Lerp(start.y, end.y, kFrame / 0.5f));
  Step(30);
  EXPECT_NE(node.position, end);
  Step();
  EXPECT_EQ(node.position, end);
}

// In curves are t to the power: 0.5^4 = 0.0625 and 0.5^5 = 0.03125. Out curves are one minus the
// mirrored value. InOut packs both into half the time each: at 0.25 it gives 16 * 0.25^5 =
// 0.015625, and at 0.75 one minus that.
TEST(EaseTest, PowerCurvesRiseByTheirPowerAndMirrorAroundTheMiddle) {
  struct Row {
    Ease ease;
    float t, value;
  };
  const Row rows[] = {{Ease::InQuart, 0.5f, 0.0625f},       {Ease::InQuint, 0.5f, 0.03125f},
                      {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
                      {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InOutQuint, 0.5f, 0.5f}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(Evaluate(r.ease, r.t), r.value) << int(r.ease) << " at " << r.t;
}

// With no duration, start, update, complete and kill all come in the first frame. With no change
// to make, the tween still runs its full 16 frames, with one update in each, so code that waits
// for its end keeps its timing.
TEST_F(TweenTest, ZeroLengthOrZeroChangeStillStartsUpdatesAndCompletes) {
  struct Case {
    float duration;
    float to;
    int framesToEnd;
  };
  for (const Case c : {Case{0.f, 5.f, 1}, Case{0.25f, 0.f, 16}}) {
    SCOPED_TRACE(c.duration);
    node.position = {};
    journal.clear();
    int updates = 0;
    auto t = tween::MoveX(node, c.to, c.duration)
                 .OnStart(&node, [&] { Note("start"); })
                 .OnUpdate(&node, [&] { ++updates; })
                 .OnComplete(&node, [&] { Note("complete"); })
                 .OnKill(&node, [&] { Note("kill"); });
    // Taken before stepping: the tween starts in the frame after this one.
    const int first = FrameNo() + 1;
    Step(c.framesToEnd);
    const std::string end = std::to_string(FrameNo());
    EXPECT_THAT(journal, ElementsAre("start@" + std::to_string(first), "complete@" + end, "kill@" + end));
    EXPECT_EQ(updates, c.framesToEnd);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(node.position.x, c.to);
  }
}

TEST_F(TweenTest, KillRunsItsKillCallbackInsideTheCallAndCanCompleteFirst) {
  auto plain = tween::MoveX(node, 10, 1).OnComplete(&node, [&] { Note("plain complete"); }).OnKill(&node, [&] {
    Note("plain kill");
  });
  Step(4);
  const float before = node.position.x;
  // A plain Kill leaves the value where it is and skips OnComplete; the kill callback has run by
  // the time the call returns, still in frame 4.
  plain.Kill();
  EXPECT_THAT(journal, ElementsAre("plain kill@4"));
  Step(4);
  EXPECT_EQ(node.position.x, before);

  journal.clear();
  auto completing =
      tween::MoveY(node, 7, 1).OnComplete(&node, [&] { Note("complete"); }).OnKill(&node, [&] { Note("kill"); });
  completing.Kill(true);  // before its first step: it reads the start, then jumps to the end
  EXPECT_THAT(journal, ElementsAre("complete@8", "kill@8"));
  EXPECT_EQ(node.position.y, 7);
}

// Both callbacks belong to the watcher, which lives on, so an empty journal shows that the tween
// called neither of them when its node went. The awaiting routine is hosted there too, or it would
// have gone with the node.
TEST_F(TweenTest, DiesSilentlyWithItsNodeAndWakesWhoeverAwaitsIt) {
  Node& watcher = Node::Create("watcher");
  struct Host : Component {};
  auto& host = watcher.Add<Host>();
  bool resumed = false;
  auto t =
      tween::MoveX(node, 10, 1).OnComplete(&watcher, [&] { Note("complete"); }).OnKill(&watcher, [&] { Note("kill"); });
  // The tween and the flag are passed as parameters because a coroutine keeps those in its own
  // frame, while captures stay in the lambda object. The flag is a reference and must outlive the
  // routine.
  auto wait = [](tween::Tween t, bool& flag) -> Task<> {
    co_await t;
    flag = true;
  };
  host.Start(wait(t, resumed));
  Step(2);
  node.Destroy();
  // Inactive as soon as Destroy returns, before the node itself is freed.
  EXPECT_FALSE(t.IsActive());
  Step(80);  // the node is freed at the end of the first of these frames
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(journal.empty());
}

// The update handler belongs to another node, so a count that stays at 3 shows that the tween
// stopped and not just that its handler went with the node. 40 frames go past the tween's 32,
// where a live one would have completed.
TEST_F(TweenTest, NodeDestroyedInsideItsOwnUpdateIsNeverTouchedAgain) {
  int updates = 0;
  Ref<Node> ref = node;
  auto t = tween::Scale(node, 3.f, 0.5f)
               .OnUpdate(&Node::Create("other"),
                         [&] {
                           if (++updates == 3) ref->Destroy();
                         })
               .OnComplete(&node, [&] { Note("complete"); });
  Step(40);  // with ASan, any later write to the freed node fails the test
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacksOnOneTimeLine) {
  Node& other = Node::Create("other");
  // Captures the name pointer by value, since the parameter is gone by the time the callback runs;
  // string literals keep it valid.
  auto mark = [&](const char* name) { return [this, name] { Note(name); }; };
  tween::Sequence(&node)
      .Append(tween::MoveX(node, 10, 0.5f).OnStart(&node, mark("a start")).OnComplete(&node, mark("a end")))
      .Join(tween::MoveY(other, 4, 0.25f).OnComplete(&node, mark("b end")))
      .AppendInterval(0.25f)
      .AppendCallback(&node, mark("callback"))
      .Append(tween::MoveX(node, 20, 0.25f).OnStart(&node, mark("c start")).OnComplete(&node, mark("c end")))
      .Insert(0.125f,
              tween::Scale(other, 2.f, 0.125f).OnStart(&node, mark("d start")).OnComplete(&node, mark("d end")));
  Step(64);
  // At 1/64 s a frame: 0.125 s is frame 8, 0.25 s frame 16, 0.5 s frame 32, 0.75 s frame 48, 1 s frame 64.
  EXPECT_THAT(journal, ElementsAre("a start@1", "d start@8", "b end@16", "d end@16", "a end@32", "callback@48",
                                   "c start@48", "c end@64"));
  EXPECT_EQ(node.position.x, 20);
  EXPECT_EQ(other.position.y, 4);
}

// One frame of 5 s covers the whole second of the sequence. The steps must still run one after the
// other: the second reads 10, where the first ended, and not the 0 that x had when the frame
// began.
TEST_F(TweenTest, SequenceChildReadsItsStartWhenReachedAndOneLongFrameRunsEveryStepInOrder) {
  std::vector<float> starts;
  auto note = [&] { starts.push_back(node.position.x); };
  tween::Sequence(&node)
      .Append(tween::MoveX(node, 10, 0.5f).OnStart(&node, note))
      .AppendCallback(&node, [&] { Note("between"); })
      .Append(tween::MoveX(node, 25, 0.5f).OnStart(&node, note).OnComplete(&node, [&] { Note("second end"); }));
  App().Frame(5.f);
  EXPECT_THAT(starts, ElementsAre(0.f, 10.f));
  EXPECT_THAT(journal, ElementsAre("between@1", "second end@1"));
  EXPECT_EQ(node.position.x, 25);
}

// Yoyo turns round on each loop, so an even count ends at the start and an odd one at the target.
// Incremental goes on from where the last loop ended: 1.7 - 3 = -1.3, a sum that may carry
// rounding, hence the looser comparison.
TEST_F(TweenTest, LoopsEndWhereTheirKindSays) {
  struct Case {
    int loops;
    tween::LoopType type;
    float end;
    bool exact;  // an end value given, not one worked out from the change
  };
  const Case cases[] = {
      {2, tween::LoopType::Yoyo, 1.7f, true},  // there and back
      {3, tween::LoopType::Yoyo, 0.7f, true},  // there, back, there
      {2, tween::LoopType::Restart, 0.7f, true},
      {3, tween::LoopType::Incremental, -1.3f, false},  // each loop adds -1
  };
  for (const Case& c : cases) {
    for (float frame : {kFrame, 10.f}) {  // step by step, and all loops in one frame
      SCOPED_TRACE(testing::Message() << c.loops << " loops, frame " << frame);
      // Set again for each run, as the one before left x at its own end value.
      node.position.x = 1.7f;
      auto t = tween::MoveX(node, 0.7f, 0.5f).Loops(c.loops, c.type);
      while (t.IsActive()) App().Frame(frame);
      if (c.exact) {
        EXPECT_EQ(node.position.x, c.end);
      } else {
        EXPECT_FLOAT_EQ(node.position.x, c.end);
      }
    }
  }
}

TEST_F(TweenTest, YoyoRunsBackOverTheSamePath) {
  tween::MoveX(node, 8, 1).Ease(Ease::InQuad).Loops(2, tween::LoopType::Yoyo);
  Step(16);  // a quarter of the way out
  const float out = node.position.x;
  Step(96);  // at 1.75 s: a quarter of the way from the start, on the way back
  EXPECT_FLOAT_EQ(node.position.x, out);
  EXPECT_FLOAT_EQ(out, 8 * 0.25f * 0.25f);
}

// One round takes 32 frames. Restart plays the callback once a round, three times in all, and ends
// with both steps done. On the way back a yoyo undoes the steps last to first, so y returns to 0
// before x starts to move.
TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndYoyoComesBackToTheStart) {
  int calls = 0;
  tween::Sequence(&node)
      .Append(tween::MoveX(node, 5, 0.25f))
      .AppendCallback(&node, [&] { ++calls; })
      .Append(tween::MoveY(node, 3, 0.25f))
      .Loops(3, tween::LoopType::Restart);
  Step(32 * 3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(node.position, (Vec2{5, 3}));

  node.position = {};
  auto yoyo = tween::Sequence(&node)
                  .Append(tween::MoveX(node, 5, 0.25f))
                  .Append(tween::MoveY(node, 3, 0.25f))
                  .Loops(2, tween::LoopType::Yoyo);
  Step(32);
  EXPECT_EQ(node.position, (Vec2{5, 3}));
  Step(16);  // half way back: the second step is undone, the first not yet
  EXPECT_EQ(node.position, (Vec2{5, 0}));
  Step(16);
  EXPECT_FALSE(yoyo.IsActive());
  EXPECT_EQ(node.position, (Vec2{0, 0}));
}

// The inner sequence counts as one step of 0.25 s that begins after the interval, so its callback
// falls on 0.5 s, frame 32. The outer callback shares that moment and must come after everything
// inside.
TEST_F(TweenTest, NestedSequenceTakesItsPlaceOnTheOuterTimeLine) {
  tween::Sequence inner(&node);
  inner.Append(tween::MoveX(node, 1, 0.25f)).AppendCallback(&node, [&] { Note("inner"); });
  tween::Sequence(&node).AppendInterval(0.25f).Append(inner).AppendCallback(&node, [&] { Note("outer"); });
  Step(40);
  EXPECT_THAT(journal, ElementsAre("inner@32", "outer@32"));
}

TEST_F(TweenTest, AwaitingInARoutineResumesWhenTheTweenEndsInRealTime) {
  struct Panel : Component {
    Ref<Node> chest;
    std::vector<std::string> steps;
    Task<> Reveal() {
      steps.push_back("begin");
      // Unscaled is what lets this end at all, since the test sets the time scale to 0. Frames are
      // still counted, and 0.25 s of real time is 16 of them.
      co_await tween::Scale(chest, 1.f, 0.25f).Ease(Ease::OutBack).Unscaled();
      steps.push_back("scaled " + std::to_string(Application::Current().Time().frameCount));
      auto slow = tween::MoveX(chest, 100, 10);
      slow.Kill();
      co_await slow;  // already killed: does not wait
      steps.push_back("end");
    }
  };
  auto& panel = Node::Create("panel").Add<Panel>();
  panel.chest = node;
  node.scale = {};
  App().SetTimeScale(0);  // game time stands still; the tween runs on real time
  panel.Start(panel.Reveal());
  Step(15);
  EXPECT_THAT(panel.steps, ElementsAre("begin"));
  Step(1);
  // "end" arrives in the same frame as "scaled 16", because awaiting the killed tween lets the
  // routine run straight on.
  EXPECT_THAT(panel.steps, ElementsAre("begin", "scaled 16", "end"));
  EXPECT_EQ(node.scale, (Vec2{1, 1}));
}

// Shortest turns by less than a full circle: 350 to 10 goes up by 20 through 360, and 10 to 350
// goes down by 20 through 0. From 0 to 720 there is nothing to turn, so it stays at 0 until the
// end. In each case the last step writes the angle asked for, such as 10 and not 370.
TEST_F(TweenTest, RotationTakesTheShortWayOrTheFullOne) {
  struct Case {
    float from, to;
    tween::RotateMode mode;
    float halfway;
  };
  const Case cases[] = {
      {350, 10, tween::RotateMode::Shortest, 360},
      {10, 350, tween::RotateMode::Shortest, 0},
      {0, 720, tween::RotateMode::Full, 360},
      {0, 720, tween::RotateMode::Shortest, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    node.rotation = c.from;
    tween::Rotate(node, c.to, 1, c.mode).Ease(Ease::Linear);
    Step(32);
    EXPECT_FLOAT_EQ(node.rotation, c.halfway);
    Step(32);
    EXPECT_EQ(node.rotation, c.to);
  }
}

TEST_F(TweenTest, CounterRollsThroughWholeNumbersToItsEnd) {
  int shown = 0;
  std::vector<int> seen;
  // The getter gives the start value and the setter receives each new one; as both deal in int,
  // the tween hands over rounded values.
  tween::To(
      &node, [&] { return shown; },
      [&](int v) {
        shown = v;
        seen.push_back(v);
      },
      999, 1)
      .Ease(Ease::Linear);
  Step(32);
  EXPECT_EQ(shown, 500);  // 499.5 rounds half to even
  Step(32);
  EXPECT_EQ(shown, 999);
  // The number shown may repeat but must never run backwards.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// The path starts where the node stands, at the origin, and has three legs of 10 units. 30 units
// in 3 s is 10 a second, so the corner comes at frame 64 and the middle of the second leg at frame
// 96.
TEST_F(TweenTest, PathRunsAtEvenSpeedThroughItsPoints) {
  tween::Path(node, {{10, 0}, {10, 10}, {0, 10}}, 3).Ease(Ease::Linear);
  Step(64);
  EXPECT_EQ(node.position, (Vec2{10, 0}));
  Step(32);
  EXPECT_EQ(node.position, (Vec2{10, 5}));
  Step(96);
  EXPECT_EQ(node.position, (Vec2{0, 10}));
}

// A punch has no target: it swings around the value it found and must end exactly there, whatever
// rounding the swings bring in. The lower bound is 1.5 - 0.25 = 1.25.
TEST_F(TweenTest, PunchSwingsAndComesBackToRest) {
  node.scale = {1.5f, 1.5f};
  std::vector<float> xs;
  tween::PunchScale(node, {0.5f, 0.5f}, 0.5f, 4, 0.5f).Ease(Ease::Linear).OnUpdate(&node, [&] {
    xs.push_back(node.scale.x);
  });
  Step(32);
  EXPECT_EQ(node.scale, (Vec2{1.5f, 1.5f}));
  EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 1.8f);
  const float lowest = *std::min_element(xs.begin(), xs.end());
  EXPECT_LT(lowest, 1.5f);
  EXPECT_GT(lowest, 1.5f - 0.5f * 0.5f);  // swings back by half as much
}

// Relative adds to the start value, so 5 and 10 give 15. From swaps the ends: the tween jumps to 2
// and runs to the 15 it found, so one frame of 16 gives 2 + 13/16.
TEST_F(TweenTest, RelativeAndFromUseTheValueFoundAtTheFirstStep) {
  node.position.x = 5;
  tween::MoveX(node, 10, 0.25f).Relative();
  Step(16);
  EXPECT_EQ(node.position.x, 15);

  tween::MoveX(node, 2, 0.25f).From().Ease(Ease::Linear);
  Step(1);
  EXPECT_FLOAT_EQ(node.position.x, Lerp(2, 15, kFrame / 0.25f));
  Step(15);
  EXPECT_EQ(node.position.x, 15);
}

TEST_F(TweenTest, PauseHoldsRestartRewindsAndKillByTargetOrIdLeavesTheRest) {
  Node& other = Node::Create("other");
  auto t = tween::MoveX(node, 10, 1).Ease(Ease::Linear);
  Step(16);
  t.Pause();
  Step(16);
  // 16 frames of a tween over one second make a quarter of 10; the 16 paused ones add nothing.
  EXPECT_FLOAT_EQ(node.position.x, 2.5f);
  // Restart writes the start value back inside the call and also ends the pause, as the next 32
  // frames bring x to 5.
  t.Restart();
  EXPECT_EQ(node.position.x, 0);
  Step(32);
  EXPECT_FLOAT_EQ(node.position.x, 5);

  auto a = tween::MoveY(node, 1, 1);
  auto b = tween::MoveY(other, 1, 1).Id("pulse");
  auto c = tween::MoveX(other, 1, 1);
  // Ends the tweens that move this node, t and a, and leaves b and c, which move the other one.
  tween::Kill(node);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  tween::KillById("pulse");
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
}

// A tween can join a sequence only while it has not started and belongs to no other one, since the
// sequence takes over its timing. A sequence cannot be put inside one that it already contains,
// which would make a circle without an end.
TEST_F(TweenTest, MisuseOfSequencesIsRefused) {
  auto started = tween::MoveX(node, 1, 1);
  Step();
  EXPECT_THROW(tween::Sequence(&node).Append(started), std::logic_error);
  auto child = tween::MoveY(node, 1, 1);
  tween::Sequence first(&node);
  first.Append(child);
  EXPECT_THROW(tween::Sequence(&node).Append(child), std::logic_error);
  tween::Sequence outer(&node);
  outer.Append(first);
  EXPECT_THROW(first.Append(outer), std::logic_error);
}

}  // namespace
}  // namespace engine
