// Routines: where they run, how they wait, and that they end silently with their owner.
#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using ::testing::ElementsAre;

// Runs coroutines on a component and checks the frame in which each one resumes. Host supplies the
// routine bodies, several of which append a word to a log as they go, and the fixture puts one
// Host on a node. A test starts a routine, advances a fixed number of frames and compares the log
// or a local variable the routine wrote. Start runs a body up to its first wait, so there is
// something to check before a frame has passed.
class Host : public Component {
 public:
  // Held by shared_ptr so a test can keep the entries after the component is gone.
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  // Bound to the vector that journal owns, so journal must stay declared first: members are
  // initialised in declaration order.
  std::vector<std::string>& log = *journal;
  Task<> Steps() {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame");
    co_await Seconds(0.5f);
    log.push_back("half");
    co_await Child();
    log.push_back("end");
  }
  Task<> Child() {
    co_await Seconds(0);
    log.push_back("child");
  }
  Task<int> Answer() {
    co_await NextFrame();
    co_return 42;
  }
  Task<> DestroyOwnNode() {
    co_await NextFrame();
    GetNode().Destroy();
    // Destroy does not unwind the running body. It carries on to its next wait and is not resumed
    // from there.
    log.push_back("after destroy");
    co_await NextFrame();
    log.push_back("never");
  }
  Task<> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

class RoutineTest : public AppTest {
 protected:
  Host& host = Node::Create("host").Add<Host>();
};

TEST_F(RoutineTest, RunsToFirstWaitInsideStartThenStepsThroughWaits) {
  host.Start(host.Steps());
  EXPECT_THAT(host.log, ElementsAre("begin"));
  Frames(1);
  EXPECT_THAT(host.log, ElementsAre("begin", "frame"));
  // The half second starts in frame 1 and ends 30 frames later, which fits a step of 1/60 s, so 29
  // frames must not be enough.
  Frames(29);
  EXPECT_EQ(host.log.size(), 2u);
  Frames(1);
  EXPECT_THAT(host.log, ElementsAre("begin", "frame", "half"));
  Frames(1);  // zero seconds is still a frame
  // "child" and "end" arrive together: once the awaited Child finishes, Steps goes on in the same
  // frame.
  EXPECT_THAT(host.log, ElementsAre("begin", "frame", "half", "child", "end"));
}

TEST_F(RoutineTest, EndsSilentlyWhenItsOwnerDestroysItself) {
  auto journal = host.journal;  // the component itself is freed at the end of the frame
  Ref<Host> ref = host;
  host.Start(host.DestroyOwnNode());
  Frames(4);
  EXPECT_THAT(*journal, ElementsAre("after destroy"));
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndWaitersWake) {
  auto routine = host.Start(host.Steps());
  bool woke = false;
  struct Waiter : Component {};
  auto& other = Node::Create("other").Add<Waiter>();
  // Takes parameters instead of captures, because a coroutine copies parameters into its own frame
  // but reads captures through the lambda object. The flag is still a reference and must outlive
  // the routine.
  auto waitFor = [](Routine r, bool& flag) -> Task<> {
    co_await r;
    flag = true;
  };
  other.Start(waitFor(routine, woke));
  routine.Stop();
  // Left running, Steps would finish after 32 frames (1 + 30 + 1), so 60 give a wrong resume time
  // to show up in the log.
  Frames(60);
  EXPECT_THAT(host.log, ElementsAre("begin"));
  EXPECT_TRUE(woke);
}

TEST_F(RoutineTest, ExceptionIsReportedAndFailsAStrictFrame) {
  host.Start(host.Throws());
  EXPECT_THROW(Frames(1), RunFailed);
  EXPECT_THAT(App().Failures(), ElementsAre(::testing::HasSubstr("boom")));
}

TEST_F(RoutineTest, TaskResultsAndCompletionSourcesKeepTheFirstResult) {
  Completion<int> source;
  std::vector<int> got;
  // The completion is passed by value, yet setting source wakes the wait on c, so copies share one
  // result.
  auto first = [](Host& h, Completion<int> c, std::vector<int>& out) -> Task<> {
    out.push_back(co_await h.Answer());
    out.push_back(co_await c);
  };
  host.Start(first(host, source, got));
  Frames(1);
  EXPECT_THAT(got, ElementsAre(42));
  // Set resumes the waiter on the spot: got holds 7 with no further frame.
  EXPECT_TRUE(source.Set(7));
  EXPECT_FALSE(source.Set(8));
  EXPECT_THAT(got, ElementsAre(42, 7));
  int late = 0;
  // The source is already complete, so the handler is called during OnDone itself, with the first
  // result.
  source.OnDone(&host, [&](int v) { late = v; });
  EXPECT_EQ(late, 7);
}

TEST_F(RoutineTest, WorkerRunsBetweenFramesOnManualClock) {
  int result = 0;
  auto run = [](int& out) -> Task<> { out = co_await Worker([] { return 6 * 7; }); };
  host.Start(run(result));
  EXPECT_EQ(result, 0);
  Frames(1);
  EXPECT_EQ(result, 42);
}

TEST_F(RoutineTest, WaitsAreTakenInTheOrderTheyWereMade) {
  // "late" waits on a flag from the start; "tick" makes a new wait every frame, after it. The one still waiting
  // keeps its place before those made since.
  bool go = false;
  auto late = [](Host& h, bool& g) -> Task<> {
    co_await Until([&g] { return g; });
    h.log.push_back("late");
  };
  auto tick = [](Host& h) -> Task<> {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      h.log.push_back("tick" + std::to_string(i));
    }
  };
  host.Start(late(host, go));
  host.Start(tick(host));
  Frames(2);
  // By now tick has made its third wait, while late still holds its first. In frame 3 late goes
  // first and tick2 follows; frame 4 adds nothing.
  go = true;
  Frames(2);
  EXPECT_THAT(host.log, ElementsAre("tick0", "tick1", "late", "tick2"));
}

TEST_F(RoutineTest, UntilChecksEveryFrameAndEndOfFrameComesAfterUpdates) {
  int counter = 0;
  bool done = false;
  auto run = [](int& c, bool& d) -> Task<> {
    co_await Until([&c] { return c >= 3; });
    co_await EndOfFrame();
    d = true;
  };
  host.Start(run(counter, done));
  for (int i = 0; i < 2; ++i) {
    ++counter;
    Frames(1);
  }
  EXPECT_FALSE(done);
  // The third increment satisfies Until during the frame, and EndOfFrame completes within that
  // same frame, so one more frame is enough.
  ++counter;
  Frames(1);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
