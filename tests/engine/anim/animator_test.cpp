// Keyframe clips through the Animator, the Timeline and the SkeletonView: sampling, transitions on triggers and
// parameters, queueing, and events that fire exactly once each time their time is crossed.
#include "engine/anim/animator.h"

#include <gmock/gmock.h>

#include <array>

#include "engine/anim/skeleton_view.h"
#include "engine/anim/timeline.h"
#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using ::testing::ElementsAre;

// Builds clips in code, plays them through an Animator, Timeline or SkeletonView on a test node,
// advances the app frame by frame and checks what came of it. Handlers write state changes and
// events into a shared journal, each tagged with the frame it ran in, so one comparison covers
// both order and timing. A frame lasts 1/64 s, which float holds exactly: 0.25 s is 16 frames and
// 0.5 s is 32, with no rounding drift. Most expected frame numbers follow from adding such counts
// to the frame in which a state was entered.
constexpr float kFrame = 1.f / 64;

// Events come before tracks here, because many clips have events and no tracks; Clip itself takes
// the loop flag, then tracks, then events. Keep the two orders apart when adding a parameter.
ClipPtr MakeClip(std::string name, float length, std::vector<ClipEvent> events = {}, std::vector<Track> tracks = {},
                 bool loop = false) {
  return std::make_shared<Clip>(Clip{std::move(name), length, loop, std::move(tracks), std::move(events)});
}

class AnimatorTest : public AppTest {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) App().Frame(kFrame);
  }
  // The tag is the frame count at the moment of the call. Something that happens before any frame
  // has run is tagged 0, as "enter open@0" is in the queue test.
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(app_->Time().frameCount)); }
  // Writes the animator's state changes and events into the journal.
  void Watch(Animator& a) {
    // Watch may come after AddState and still see the first state entered, since that happens in
    // the next frame and not inside AddState.
    a.OnStateExit.Add(&root, [this](const std::string& s) { Note("exit " + s); });
    a.OnStateEnter.Add(&root, [this](const std::string& s) { Note("enter " + s); });
    a.OnEvent.Add(&root, [this](const std::string& e) { Note(e); });
  }

  Node& root = Node::Create("panel");
  std::vector<std::string> journal;
};

// Hidden and Shown have no clip and just wait. Frame 4 enters "Enter" and already plays 1/64 s of
// it, so the clip's 32 frames are 4 to 35. In the same way "Exit" is entered at 36 and its 16
// frames end at 51.
TEST_F(AnimatorTest, PanelEntersAndExitsOnTriggersAndEndsThroughItsEvents) {
  Node& card = root.AddChild("card");
  auto& animator = root.Add<Animator>();
  animator.AddState("Hidden");
  animator.AddState("Enter",
                    MakeClip("enter", 0.5f, {{0.5f, "OnEnterEnd"}},
                             {{"card", "scale", {{0, Vec2{0.5f, 0.5f}}, {0.5f, Vec2{1, 1}, Interp::Linear}}}}));
  animator.AddState("Shown");
  animator.AddState("Exit", MakeClip("exit", 0.25f, {{0.25f, "OnExitEnd"}},
                                     {{"card", "scale", {{0, Vec2{1, 1}}, {0.25f, Vec2{0, 0}}}}}));
  // With no .from the transition can be taken from whichever state is current, and a condition
  // that gives just a name tests a trigger or a bool for being set.
  animator.AddTransition({.to = "Enter", .conditions = {{"Enter"}}});
  // exitTime is a share of the clip's length, not seconds: 1 means the end, here 0.5 s. No
  // condition is needed besides.
  animator.AddTransition({.from = "Enter", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.to = "Exit", .conditions = {{"Exit"}}});
  Watch(animator);

  Step(3);
  EXPECT_EQ(animator.CurrentState(), "Hidden");
  // Drops the entry for Hidden, so that the list below starts with the trigger.
  journal.clear();
  // Resetting a trigger that was never set must do no harm, neither to the state nor to the
  // trigger set next.
  animator.ResetTrigger("Exit");
  animator.SetTrigger("Enter");
  Step();
  EXPECT_EQ(animator.CurrentState(), "Enter");
  EXPECT_FALSE(animator.GetBool("Enter"));  // the transition used the trigger up
  Step(15);
  // The entering frame and these 15 make 16 frames, or 0.25 s: half of the clip, and so halfway
  // from 0.5 to 1.
  EXPECT_FLOAT_EQ(card.scale.x, 0.75f);
  Step(16);  // 0.5 s after entering
  EXPECT_EQ(card.scale, (Vec2{1, 1}));
  EXPECT_THAT(journal,
              ElementsAre("exit Hidden@4", "enter Enter@4", "OnEnterEnd@35", "exit Enter@35", "enter Shown@35"));

  journal.clear();
  animator.SetTrigger("Exit");
  Step(40);
  // The 40 frames run well past the clip's end at frame 51, so this also shows that the event is
  // not repeated and that no transition leads out of "Exit".
  EXPECT_THAT(journal, ElementsAre("exit Shown@36", "enter Exit@36", "OnExitEnd@51"));
  EXPECT_EQ(card.scale, (Vec2{0, 0}));
  EXPECT_EQ(animator.CurrentState(), "Exit");
}

// Each pattern adds up to exactly two seconds in steps that float holds exactly, so the counts
// must agree however the time is cut. The last one has frames ending at 0.375, 1, 1.5 and 2 s: the
// first "middle" is passed over inside a frame, the second is landed on.
TEST_F(AnimatorTest, EventsFireOnceEachCrossingWhateverTheFrames) {
  // A one-second loop with events at its start, middle and end, played for exactly two seconds.
  const std::vector<std::vector<float>> patterns = {
      std::vector<float>(8, 0.25f),  // frames landing on every event
      {2.f},                         // one frame over all of them
      std::vector<float>(16, 0.125f),
      {0.375f, 0.625f, 0.5f, 0.5f},  // some on, some past
  };
  for (const auto& frames : patterns) {
    SCOPED_TRACE(testing::Message() << frames.size() << " frames");
    Node& n = Node::Create("loop");
    auto& a = n.Add<Animator>();
    a.AddState("spin", MakeClip("spin", 1, {{0, "start"}, {0.5f, "middle"}, {1, "end"}}, {}, true));
    // A name that never fired reads as 0 through operator[], so a missing event fails the
    // comparison below.
    std::map<std::string, int> counts;
    a.OnEvent.Add(&n, [&](const std::string& e) { ++counts[e]; });
    for (float f : frames) App().Frame(f);
    // The loop's end is also the start of the next round: at 1 s and at 2 s both "end" and "start"
    // fire, and the "start" at 0 comes on top.
    EXPECT_EQ(counts["start"], 3);  // at 0, 1 and 2
    EXPECT_EQ(counts["middle"], 2);
    EXPECT_EQ(counts["end"], 2);  // at 1 and 2
    // The handler holds a reference to counts, which ends with this iteration. Destroying the node
    // and running one more frame gets rid of the animator while counts still exists.
    n.Destroy();
    Step();
  }
}

// At 1/64 s the clip's end lies between frame 19 (0.296875 s) and frame 20 (0.3125 s). The last of
// the 20 frames must therefore both fire the event and leave for "Closed".
TEST_F(AnimatorTest, ExitTimeLeavesOnlyAfterTheEventsAtTheEnd) {
  // A curtain's close of 0.3 s ending in the event that switches the scene, left for "Closed" at its end. Three
  // slow frames of 0.1 s add up, in float steps, to a hair short of the clip's 0.3: the state must not leave
  // before its last event has fired.
  for (const std::vector<float>& frames :
       {std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f}, std::vector<float>(20, kFrame)}) {
    SCOPED_TRACE(testing::Message() << frames.size() << " frames");
    Node& n = Node::Create("curtain");
    auto& a = n.Add<Animator>();
    a.AddState("Open");
    a.AddState("Exit", MakeClip("exit", 0.3f, {{0.3f, "OnExitEnd"}}));
    a.AddState("Closed");
    a.AddTransition({.to = "Exit", .conditions = {{"Exit"}}});
    a.AddTransition({.from = "Exit", .to = "Closed", .exitTime = 1});
    int ends = 0;
    a.OnEvent.Add(&n, [&](const std::string& e) { ends += e == "OnExitEnd"; });
    // One frame to enter "Open", so that the trigger finds a state to leave.
    Step();
    a.SetTrigger("Exit");
    for (float f : frames) App().Frame(f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(a.CurrentState(), "Closed");
    n.Destroy();
    Step();
  }
}

// The state is entered and its event at 0 fires in frame 1, which also plays the first 1/64 s; 16
// frames therefore end at frame 16. The other 48 frames hold the finished clip, and neither the
// event nor OnStateEnd may come again.
TEST_F(AnimatorTest, OnceClipFiresItsEventsOnceAndHolds) {
  auto& a = root.Add<Animator>();
  a.AddState("pop", MakeClip("pop", 0.25f, {{0, "begin"}, {0.25f, "done"}}));
  int ends = 0;
  a.OnStateEnd.Add(&root, [&](const std::string&) { ++ends; });
  Watch(a);
  Step(64);
  EXPECT_THAT(journal, ElementsAre("enter pop@1", "begin@1", "done@16"));
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 1);
  // Play enters the state inside the call, at frame 64, so the clip's 16 frames are 65 to 80.
  a.Play("pop");  // entering again starts the events over
  Step(16);
  EXPECT_EQ(ends, 2);
  // Counts one entry instead of comparing the whole journal, which still holds those of the first
  // play.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "done@80"), 1);
}

// "open" takes 32 frames from frame 0, and "idle" starts from zero in the frame that ends it. Its
// loops then end at 48 and 64; "close" is queued at 40, in the middle of the first loop, and gets
// its turn at 48.
TEST_F(AnimatorTest, QueuedStatesFollowTheEndOfTheOneBefore) {
  auto& a = root.Add<Animator>();
  a.AddState("open", MakeClip("open", 0.5f));
  a.AddState("idle", MakeClip("idle", 0.25f, {}, {}, true));
  a.AddState("close", MakeClip("close", 0.25f));
  Watch(a);
  a.Play("open");
  a.Queue("idle");
  Step(40);
  a.Queue("close");  // idle loops: close waits for the end of its current loop
  Step(20);
  EXPECT_THAT(journal, ElementsAre("enter open@0", "exit open@32", "enter idle@32", "exit idle@48", "enter close@48"));
}

// Parameters never set read as false or 0, which is why "lives" holds "fall" back until it is
// given a value. All conditions of a transition must hold together. A speed of exactly 0.1 would
// meet neither Greater nor Less.
TEST_F(AnimatorTest, ParametersOfEveryKindDriveTransitions) {
  auto& a = root.Add<Animator>();
  a.AddState("idle");
  a.AddState("walk");
  a.AddState("fall");
  a.AddState("win");
  using Op = AnimatorCondition::Op;
  a.AddTransition({.from = "idle", .to = "walk", .conditions = {{"speed", Op::Greater, 0.1f}}});
  a.AddTransition({.from = "walk", .to = "idle", .conditions = {{"speed", Op::Less, 0.1f}}});
  // No .from, so this can be taken from idle and walk alike.
  a.AddTransition({.to = "fall", .conditions = {{"grounded", Op::IfNot}, {"lives", Op::NotEquals, 0}}});
  a.AddTransition({.from = "fall", .to = "win", .conditions = {{"stars", Op::Equals, 3}, {"landed"}}});
  struct Move {
    std::function<void()> set;
    std::string state;
  };
  const std::vector<Move> moves = {
      {[&] { a.SetBool("grounded", true); }, "idle"},
      {[&] { a.SetFloat("speed", 0.5f); }, "walk"},
      {[&] { a.SetFloat("speed", 0.f); }, "idle"},
      {[&] { a.SetBool("grounded", false); }, "idle"},  // no lives: stays
      {[&] { a.SetInt("lives", 2); }, "fall"},
      {[&] { a.SetInt("stars", 3); }, "fall"},  // waits for the trigger
      {[&] {
         // While "grounded" is false the transition to "fall" holds from any state and would
         // compete with the one to "win"; it is cleared in the same move that sets the trigger.
         a.SetBool("grounded", true);
         a.SetTrigger("landed");
       },
       "win"},
  };
  // The moves share one animator and build on the values left by those before, so their order
  // matters.
  for (const auto& m : moves) {
    m.set();
    Step();
    EXPECT_EQ(a.CurrentState(), m.state);
  }
}

// After five frames in a state with no clip and no transition to take, the animator has nothing to
// update. Each row then changes one thing it depends on, and the very next frame must show the
// effect.
TEST_F(AnimatorTest, AnAnimatorWithNothingToDoWakesForWhateverItsTransitionsRead) {
  struct Row {
    const char* change;
    std::function<void(Animator&)> make;
    std::string state;
  };
  const Row rows[] = {
      {"a trigger", [](Animator& a) { a.SetTrigger("go"); }, "next"},
      {"a transition", [](Animator& a) { a.AddTransition({.from = "idle", .to = "next", .exitTime = 1}); }, "next"},
      {"the state a transition leads to", [](Animator& a) { a.AddState("late"); }, "late"},
      {"a queued state", [](Animator& a) { a.Queue("next"); }, "next"},
      // The state's time has gone on all along: the clip plays from where it would be.
      {"a clip for the state playing",
       [](Animator& a) {
         // The empty path means the animator's own node. At 64 units a second x grows by one a
         // frame, so after five idle frames and one more it must be 6, not 1.
         a.SetStateClip("idle", MakeClip("grow", 1, {}, {{"", "position.x", {{0, 0.f}, {1, 64.f}}}}));
       },
       "idle"},
  };
  for (const auto& row : rows) {
    Node& node = root.AddChild(row.change);
    auto& a = node.Add<Animator>();
    a.AddState("idle");
    a.AddState("next");
    a.AddTransition({.from = "idle", .to = "next", .conditions = {{"go"}}});
    // "late" does not exist yet. The transition has no condition, so the missing state is all that
    // holds it back, and the row that adds the state sets it free.
    a.AddTransition({.from = "idle", .to = "late"});
    Step(5);
    EXPECT_EQ(a.CurrentState(), "idle") << row.change;
    row.make(a);
    Step();
    EXPECT_EQ(a.CurrentState(), row.state) << row.change;
    EXPECT_EQ(node.position.x, row.state == "idle" ? 6.f : 0.f) << row.change;
    node.Destroy();
  }
}

// The clip moves x by one unit a frame, so x reads as the number of frames counted. Had the four
// inactive frames counted too, it would be 10.
TEST_F(AnimatorTest, AStateWithoutAClipCountsItsTimeOnlyWhileActive) {
  auto& a = root.Add<Animator>();
  a.AddState("idle");
  Step(3);
  root.SetActive(false);
  Step(4);
  root.SetActive(true);
  Step(2);
  a.SetStateClip("idle", MakeClip("grow", 1, {}, {{"", "position.x", {{0, 0.f}, {1, 64.f}}}}));
  Step();
  EXPECT_EQ(root.position.x, 6.f);  // three frames, two, and the one that plays the clip
}

// Animators update in the order they were made, and one that was idle must take its old place
// again when woken, not go to the front or the back. Otherwise the frame in which a trigger takes
// effect would depend on who had been idle.
TEST_F(AnimatorTest, AWokenAnimatorTakesItsTurnInCreationOrder) {
  // Each goes "busy" on its trigger; the busy clip's event, at its start, may set the other's trigger.
  std::array<Animator*, 2> made{};
  std::array<bool, 2> pokes{};
  for (size_t i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "first" : "second";
    auto& a = root.AddChild(name).Add<Animator>();
    a.AddState("idle");
    a.AddState("busy", MakeClip("busy", 0.25f, {{0, "poke"}}));
    a.AddTransition({.from = "idle", .to = "busy", .conditions = {{"go"}}});
    a.AddTransition({.from = "busy", .to = "idle", .exitTime = 1});
    // The name is captured by value because it ends with the loop's iteration. The poke handler
    // below takes made and pokes by reference instead, as both are filled in later.
    a.OnStateEnter.Add(&root, [this, name](const std::string& s) {
      if (s == "busy") Note(name);
    });
    a.On("poke", &root, [&made, &pokes, i] {
      // 1 - i is the other animator. The flag lets the poke go one way only; with both on, the two
      // would keep waking each other.
      if (pokes[i]) made[1 - i]->SetTrigger("go");
    });
    made[i] = &a;
  }
  Step(3);  // both idle, with nothing to do
  // Must be called before Step, since it counts from the present frame.
  const auto frame = [this](uint64_t later) { return std::to_string(app_->Time().frameCount + later); };
  // The later one goes in the frame that the earlier one woke it in...
  pokes = {true, false};
  const std::string both = frame(1);
  made[0]->SetTrigger("go");
  Step();
  EXPECT_THAT(journal, ElementsAre("first@" + both, "second@" + both));
  // The busy clips last 16 frames, so after 30 both are back in "idle" with their triggers used
  // up.
  Step(30);
  // ...the earlier one in the next frame.
  journal.clear();
  pokes = {false, true};
  // When "second" pokes, "first" has already had its turn in that frame, and its trigger waits for
  // the next one.
  const std::string second = frame(1), first = frame(2);
  made[1]->SetTrigger("go");
  Step(2);
  EXPECT_THAT(journal, ElementsAre("second@" + second, "first@" + first));
}

// 16 frames are 0.25 s of real time, doubled by speed to 0.5 s of the clip, which gives 50. On
// game time the scale of 0.25 would leave 12.5.
TEST_F(AnimatorTest, SpeedAndRealTimeSetHowFastAClipPlays) {
  auto& a = root.Add<Animator>();
  a.AddState("grow", MakeClip("grow", 1, {}, {{"", "position.x", {{0, 0.f}, {1, 100.f}}}}));
  a.speed = 2;
  a.unscaledTime = true;
  App().SetTimeScale(0.25f);
  Step(16);
  EXPECT_FLOAT_EQ(root.position.x, 50);
}

TEST_F(AnimatorTest, KeysInterpolateLinearlySmoothlyOrByStepsAndHoldAtTheEnds) {
  // A key's interpolation governs the stretch from that key to the next, and is linear when not
  // given. For the smooth stretch at 1.25 s, a quarter of the way in, 3 * 0.25² - 2 * 0.25³ =
  // 0.15625.
  const Track track{"", "position.x", {{0, 0.f}, {1, 10.f, Interp::Smooth}, {2, 20.f, Interp::Step}, {3, 30.f}}};
  struct Case {
    float time;
    float value;
  };
  for (const Case c : {Case{-1, 0}, Case{0.5f, 5}, Case{1.25f, 10 + 10 * 0.15625f}, Case{1.5f, 15}, Case{2.5f, 20},
                       Case{3, 30}, Case{9, 30}}) {
    EXPECT_FLOAT_EQ(std::get<float>(Sample(track, c.time)), c.value) << "at " << c.time;
  }
  // A bool cannot be blended, so it keeps the earlier key's value right up to the next key.
  const Track flag{"", "active", {{0, true}, {1, false}}};
  EXPECT_EQ(std::get<bool>(Sample(flag, 0.9f)), true);
}

TEST_F(AnimatorTest, OtherLayersRegisterPropertiesAndBadTracksAreSkipped) {
  struct Fader : Component {
    float alpha = 1;
  };
  Node& child = root.AddChild("shade");
  auto& fader = child.Add<Fader>();
  // The setter looks the component up on each write and does nothing on a node without a Fader.
  Properties::Instance().Register<float>("alpha", [](Node& n, float v) {
    if (auto* f = n.Get<Fader>()) f->alpha = v;
  });
  auto& a = root.Add<Animator>();
  a.AddState("fade", MakeClip("fade", 1, {},
                              {{"shade", "alpha", {{0, 1.f}, {1, 0.f}}},
                               {"missing", "alpha", {{0, 1.f}}},
                               {"shade", "no.such.property", {{0, 1.f}}},
                               {"shade", "alpha", {{0, Vec2{}}}},            // wrong kind
                               {"", "position.y", {{1, 5.f}, {0, 0.f}}}}));  // out of order
  // Half of the clip. The good track must still give 0.5 although four bad ones stand beside it;
  // if the keys out of order were sorted and played, position.y would be 2.5.
  Step(32);
  EXPECT_FLOAT_EQ(fader.alpha, 0.5f);
  EXPECT_EQ(root.position.y, 0);
}

// The runner lasts 0.5 s from 0.25 s on, overlapping the clip's second half, so the whole takes
// 0.75 s. Pausing at 0.375 s calls its OnStop and playing on calls OnStart again, but its time
// goes on: 0.125 s before the pause and 0.375 s after make 0.5 s.
TEST_F(AnimatorTest, TimelinePlaysClipsAndRunnersOnceThrough) {
  struct Runner : TimelineRunner {
    std::vector<std::string>* log;
    float played = 0;
    void OnStart() override { log->push_back("start"); }
    void OnFrame(float s) override { played += s; }
    void OnStop() override { log->push_back("stop"); }
  };
  auto runner = std::make_shared<Runner>();
  runner->log = &journal;
  auto& timeline = root.Add<Timeline>();
  timeline
      .Add(MakeClip("slide", 0.5f, {{0, "slide in"}, {0.5f, "slide out"}},
                    {{"", "position.x", {{0, 0.f}, {0.5f, 8.f}}}}))
      .Add(runner, 0.5f, 0.25f);
  timeline.OnEvent.Add(&root, [&](const std::string& e) { journal.push_back(e); });
  EXPECT_EQ(timeline.Duration(), 0.75f);
  // This result stands for the whole run and survives the pause: it completes with true at the
  // end, while Stop completes one with false.
  auto done = timeline.Play();
  Step(24);  // 0.375 s
  timeline.Pause();
  Step(10);
  EXPECT_FLOAT_EQ(root.position.x, 6);
  EXPECT_THAT(journal, ElementsAre("slide in", "start", "stop"));
  timeline.Play();
  Step(30);
  EXPECT_THAT(journal, ElementsAre("slide in", "start", "stop", "start", "slide out", "stop"));
  EXPECT_FLOAT_EQ(runner->played, 0.5f);
  EXPECT_EQ(root.position.x, 8);
  ASSERT_TRUE(done.Done());
  EXPECT_TRUE(done.Result());

  auto again = timeline.Play();
  timeline.Stop();
  ASSERT_TRUE(again.Done());
  EXPECT_FALSE(again.Result());
}

// The routine calls Play at frame 4, so the event at 0.125 s, eight frames on, comes at frame 12
// and "open" ends at frame 20.
TEST_F(AnimatorTest, SkeletonPlaysByNameAndTellsHowEachPlayEnded) {
  auto& chest = root.Add<SkeletonView>();
  chest.AddAnimation(MakeClip("open", 0.25f, {{0.125f, "lid"}}));
  chest.AddAnimation(MakeClip("idle", 0.5f));
  chest.OnEvent().Add(&root, [&](const std::string& e) { Note(e); });
  Step(4);
  EXPECT_TRUE(journal.empty());  // nothing plays by itself

  struct Opener : Component {
    std::vector<std::string> log;
    Task<> Run(SkeletonView& s) {
      const bool opened = co_await s.Play("open");
      log.push_back(opened ? "opened" : "cut");
      // Not awaited, because a loop has no end of its own and the routine would hang here.
      s.Play("idle", true);
    }
  };
  auto& opener = root.Add<Opener>();
  opener.Start(opener.Run(chest));
  Step(20);
  EXPECT_THAT(opener.log, ElementsAre("opened"));
  EXPECT_THAT(journal, ElementsAre("lid@12"));
  EXPECT_EQ(chest.Playing(), "idle");

  auto looping = chest.Play("idle", true);
  Step(100);
  EXPECT_FALSE(looping.Done());  // a loop ends only when replaced
  // Replacing the loop completes its result inside the call, with no frame in between.
  chest.Play("open");
  ASSERT_TRUE(looping.Done());
  EXPECT_FALSE(looping.Result());
  // A name that was never added gives a result already completed with false, so a routine awaiting
  // it goes on.
  auto unknown = chest.Play("dance");
  ASSERT_TRUE(unknown.Done());
  EXPECT_FALSE(unknown.Result());
}

}  // namespace
}  // namespace engine
