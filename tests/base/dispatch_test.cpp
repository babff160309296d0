// The main thread for other threads: posting, waiting for it, callback-completed operations, awaiting what the
// frame loop drives, the host component with its first-frame and per-frame handlers, and the run-on-load table.
#include <thread>

#include "base/base_fixture.h"
#include "base/dispatch/frame_awaiter.h"
#include "base/dispatch/main_thread.h"
#include "base/dispatch/main_thread_context.h"
#include "base/dispatch/run_on_load.h"
#include "base/errors.h"
#include "base/logging/log_watcher.h"

namespace base::dispatch {
namespace {

using ::testing::ElementsAre;
using ::testing::ThrowsMessage;

// Exercises the ways in which work reaches the main thread: posted functions, operations completed
// by a callback or a count, awaiters driven by the frame loop, and handlers run by a host
// component. A test usually starts something, perhaps from a worker thread, checks that nothing
// has happened yet, then steps frames and checks the result. Main-thread calls tend to run at
// once, while those from a worker wait for a frame, so the number of frames stepped is part of
// what is asserted.
class DispatchTest : public testing::BaseTest {
 protected:
  void SetUp() override { AutoRegistry::InitializedWhenSubsystemRegistration(); }
  template <class F>
  void OnWorker(F f) {
    // Joining makes the worker's writes visible to the test without a lock. No frame runs
    // meanwhile, so f must not wait for the main thread or the test would hang.
    std::thread(f).join();
  }
  // Made after the base constructor has started the application, which nodes need; host comes
  // after owner because it is added to it.
  engine::Node& owner = engine::Node::Create("owner");
  struct Plain : engine::Component {};
  Plain& host = owner.Add<Plain>();
};

TEST_F(DispatchTest, PostRunsInlineOnTheMainThreadAndLaterFromOthers) {
  EXPECT_EQ(MainThreadSyncContext::Context(), &App());
  std::vector<std::string> log;
  MainThreadSyncContext::Post([&] { log.push_back("inline"); });
  EXPECT_THAT(log, ElementsAre("inline"));
  // A default id stands for no thread, so it serves as "has not run yet".
  std::thread::id ranOn;
  OnWorker([&] {
    EXPECT_FALSE(MainThreadSyncContext::IsMainThread());
    EXPECT_THROW(MainThreadSyncContext::CheckMainThreadContext(), InvalidOperation);
    MainThreadSyncContext::Post([&] { ranOn = std::this_thread::get_id(); });
  });
  EXPECT_EQ(ranOn, std::thread::id());
  Frames(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_NO_THROW(MainThreadSyncContext::CheckMainThreadContext());
}

TEST_F(DispatchTest, WaitingForTheMainThreadOnItContinuesAtOnce) {
  bool after = false;
  // The flag is a parameter, not a capture: parameters live in the coroutine's own frame, captures
  // only in the lambda object.
  auto run = [](bool& flag) -> engine::Task<> {
    co_await MainThreadSyncContext::WaitForMainThread();
    flag = true;
  };
  host.Start(run(after));
  EXPECT_TRUE(after);
}

TEST_F(DispatchTest, CountOperationsCompleteOnTheirCountOnce) {
  auto none = std::make_shared<CountOperation>(0);
  EXPECT_TRUE(none->IsCompleted());
  bool resumed = false;
  // Taking the pointer by value keeps the operation alive while the coroutine is suspended on it.
  auto wait = [](std::shared_ptr<CountOperation> op, bool& flag) -> engine::Task<> {
    co_await *op;
    flag = true;
  };
  host.Start(wait(none, resumed));
  EXPECT_TRUE(resumed);  // did not suspend

  auto three = std::make_shared<CountOperation>(3);
  int runs = 0;
  three->Listen([&] { ++runs; });
  OnWorker([&] {
    // Two of three counts, so the operation stays open; the third comes from the main thread below
    // and runs the listener inside the call.
    three->Sync();
    three->Sync();
  });
  EXPECT_FALSE(three->IsCompleted());
  three->Sync();
  EXPECT_EQ(runs, 1);
  // A count beyond the last is ignored and does not run the listener again.
  three->Sync();
  EXPECT_EQ(runs, 1);
  three->Listen([&] { ++runs; });  // complete: at once
  EXPECT_EQ(runs, 2);
  // After completion Listen runs its callback at once, but OnCompleted throws, so the two are not
  // interchangeable.
  EXPECT_THAT(
      [&] { three->OnCompleted([] {}); },
      ThrowsMessage<InvalidOperation>("Method [OnCompleted] Called after completed in class FrameRoutineAwaiter."));
}

TEST_F(DispatchTest, ACompletionFromAnotherThreadRunsContinuationsOnTheMainThreadInOrder) {
  auto op = std::make_shared<CallbackOperation>();
  EXPECT_THAT([&] { op->GetResult(); },
              ThrowsMessage<InvalidOperation>("Can not call [GetResult] method before completed."));
  std::vector<std::string> order;
  std::vector<std::thread::id> threads;
  op->OnCompleted([&] { order.push_back("first"), threads.push_back(std::this_thread::get_id()); });
  op->OnCompleted([&] { order.push_back("second"), threads.push_back(std::this_thread::get_id()); });
  // Completing on a worker only queues the continuations; they run in the order they were added
  // when the next frame comes.
  OnWorker([&] { op->Callback(); });
  EXPECT_TRUE(order.empty());
  Frames(1);
  EXPECT_THAT(order, ElementsAre("first", "second"));
  EXPECT_THAT(threads, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));

  auto typed = std::make_shared<CallbackOperationOf<int>>();
  int got = 0;
  auto wait = [](std::shared_ptr<CallbackOperationOf<int>> op, int& out) -> engine::Task<> { out = co_await *op; };
  host.Start(wait(typed, got));
  OnWorker([&] { typed->NotifyCompleted(41); });
  Frames(1);
  EXPECT_EQ(got, 41);

  auto failing = std::make_shared<CallbackOperation>();
  // An exception pointer completes the operation as failed, and GetResult rethrows it.
  failing->NotifyCompleted(std::make_exception_ptr(std::runtime_error("lost")));
  EXPECT_THAT([&] { failing->GetResult(); }, ThrowsMessage<std::runtime_error>("lost"));
}

TEST_F(DispatchTest, FrameRoutineAwaiterKeepsOnlyItsLastContinuation) {
  bool ready = false;
  auto awaiter = FrameRoutineExtensions::GetAwaiter([&] { return ready; });
  std::vector<int> ran;
  awaiter->OnCompleted([&] { ran.push_back(1); });
  // Replaces the first continuation, unlike CallbackOperation above, which keeps both. A caller
  // with two continuations would lose one here.
  awaiter->OnCompleted([&] { ran.push_back(2); });
  Frames(2);
  EXPECT_FALSE(awaiter->IsCompleted());
  ready = true;
  Frames(1);
  EXPECT_TRUE(awaiter->IsCompleted());
  EXPECT_THAT(ran, ElementsAre(2));
}

TEST_F(DispatchTest, AwaitingFromAWorkerStartsTheRoutineOnlyWhenThePostedStartRuns) {
  bool started = false;
  auto routine = [](bool& flag) -> engine::Task<int> {
    flag = true;
    co_await engine::NextFrame();
    co_return 5;
  };
  std::shared_ptr<FrameRoutineAwaiter<std::optional<int>>> awaiter;
  // The worker gets its awaiter back at once, but the routine's start is only posted. The first
  // frame starts it and runs it up to NextFrame; the second resumes it, and it returns 5.
  OnWorker([&] { awaiter = FrameRoutineExtensions::GetAwaiter(routine(started)); });
  EXPECT_FALSE(started);
  Frames(1);
  EXPECT_TRUE(started);
  Frames(1);
  ASSERT_TRUE(awaiter->IsCompleted());
  EXPECT_EQ(awaiter->GetResult(), 5);

  auto nothing = [](bool& flag) -> engine::Task<> {
    flag = false;
    co_return;
  };
  // On the main thread the routine starts inside the call, and with nothing to wait for it is
  // complete without a frame. Having no value, it gives an empty result.
  auto empty = FrameRoutineExtensions::GetAwaiter(nothing(started));
  ASSERT_TRUE(empty->IsCompleted());
  EXPECT_FALSE(empty->GetResult());
}

TEST_F(DispatchTest, FirstFrameHandlersRunOnceOnTheHostsFirstFrameOrAtOnce) {
  auto& context = MainThreadContext::Instance();
  std::vector<std::string> log;
  context.AddFirstFrameHandler([&] {
    log.push_back("queued");
    // Added while the handlers are running, and still run in that same frame, after the one that
    // added it.
    context.AddFirstFrameHandler([&] { log.push_back("added while running"); });
  });
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_THAT(log, ElementsAre("queued", "added while running"));
  // The first frame is over, so there is nothing to wait for and the handler runs inside the call.
  context.AddFirstFrameHandler([&] { log.push_back("late"); });
  EXPECT_EQ(log.back(), "late");
  Frames(2);
  EXPECT_EQ(log.size(), 3u);
  auto* hostNode = engine::Scenes::Instance().FindByName("MainThreadHandlerContext");
  ASSERT_NE(hostNode, nullptr);
  EXPECT_EQ(hostNode->GetScene(), &engine::Scenes::Instance().Persistent());
}

// The frame component goes with its last handler; a handler added in that same frame gets a live one.
TEST_F(DispatchTest, PerFrameHandlersGetALiveFrameComponent) {
  auto& context = MainThreadContext::Instance();
  int a = 0, b = 0;
  const auto first = context.AddUpdateHandler([&] { ++a; });
  Frames(2);
  EXPECT_EQ(a, 2);
  auto& hostNode = MainThreadHandlerContext::Instance().GetNode();
  // Watches the first component, so the test can tell that it was replaced and not reused.
  engine::Ref<FrameComponent> old(hostNode.Get<FrameComponent>());
  context.RemoveUpdateHandler(first);
  // Must not attach to the component that is on its way out, or b would stop being counted. Three
  // frames later b is 3, and a is still 2.
  context.AddUpdateHandler([&] { ++b; });
  Frames(3);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_FALSE(old.Get());
  EXPECT_NE(hostNode.Get<FrameComponent>(), nullptr);
}

TEST_F(DispatchTest, TimedCallsByName) {
  auto& context = MainThreadContext::Instance();
  int once = 0, repeated = 0;
  context.Invoke("once", 0.1f, [&] { ++once; });
  // Due at 0, 0.05, 0.1, 0.15 and 0.2 s; the check asks for only three calls, because calls land
  // on frames and the last ones may fall outside the run.
  context.InvokeRepeating("tick", 0, 0.05f, [&] { ++repeated; });
  EXPECT_TRUE(context.IsInvoking());
  RunFor(0.2f);
  EXPECT_EQ(once, 1);
  EXPECT_GE(repeated, 3);
  context.CancelInvoke("tick");
  const int seen = repeated;
  RunFor(0.2f);
  EXPECT_EQ(repeated, seen);
  // Nothing is left: "once" has run and "tick" was cancelled.
  EXPECT_FALSE(context.IsInvoking());
}

struct Manager : SingletonComponent<Manager> {};

TEST_F(DispatchTest, ASingletonComponentIsFoundMadeOrRefusesASecondCopy) {
  engine::Node& inScene = engine::Node::Create("placed");
  Manager& placed = inScene.Add<Manager>();
  // A component already placed in the scene becomes the instance, so no node is made for it.
  EXPECT_EQ(&Manager::Instance(), &placed);
  engine::Node& second = engine::Node::Create("second");
  second.Add<Manager>();
  // The whole node of the second copy is destroyed, not just the component, so a singleton should
  // not share a node with anything that must survive.
  EXPECT_FALSE(second.IsAlive());
  Manager::DestroySingleton();
  // The instance is checked for absence only after a frame has let the destruction finish.
  Frames(1);
  EXPECT_FALSE(Manager::Exists());
  // With none in the scene, Instance makes a node named after the type.
  Manager& made = Manager::Instance();
  EXPECT_EQ(made.GetNode().Name(), "Manager");
}

TEST_F(DispatchTest, DebugPackagesByIdentifier) {
  struct Row {
    const char* id;
    bool runtime;
    bool capture;
  };
  // The two checks differ: "com.sample.game" counts as debug for capture only. "com.testing.game"
  // passes neither, so "test" inside a longer word is not enough.
  for (const Row& r : {Row{"", true, true}, Row{"com.x.inner", true, true}, Row{"com.x.test", true, true},
                       Row{"com.UnnamedMaker.x", true, true}, Row{"com.testing.game", false, false},
                       Row{"com.sample.game", false, true}, Row{"com.x.tanglet", false, false}}) {
    EXPECT_EQ(AppRuntime::IsDebugIdentifier(r.id), r.runtime) << r.id;
    EXPECT_EQ(logging::IsCaptureDebugPackage(r.id), r.capture) << r.id;
  }
  // Stops the test here on a wrong count, so the next line cannot index an empty table.
  ASSERT_EQ(AutoRegistry::Hooks().size(), 2u);
  EXPECT_EQ(AutoRegistry::Hooks()[0].stage, LoadStage::SubsystemRegistration);
}

}  // namespace
}  // namespace base::dispatch
