// Events and observables: order, snapshots, re-entrancy and owners.
#include "engine/core/event.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using ::testing::ElementsAre;
using EventTest = AppTest;

// Checks who gets called when an event is raised or an observable changes, and who no longer does
// once its owner has ended. Handlers are tied to an owner, a Lifetime or a Node, and leave their
// traces in locals that are compared with the expected calls. In the first test a handler removes
// the second one and adds a third during the raise: the removed one is skipped though its turn had
// not come, and the new one is not called in that raise.
TEST_F(EventTest, RaisesInOrderOverASnapshotAndSkipsRemoved) {
  Event<int> e;
  Lifetime owner;
  std::vector<std::string> calls;
  SubscriptionId second = 0;
  e.Add(owner, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    e.Remove(second);
    e.Add(owner, [&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  second = e.Add(owner, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Raise(1);
  EXPECT_THAT(calls, ElementsAre("a1"));
}

TEST_F(EventTest, HandlerOfDestroyedOwnerIsDroppedAndReentrantRaiseWorks) {
  Event<int> e;
  Node& node = Node::Create("n");
  std::vector<int> seen;
  e.Add(&node, [&](int v) {
    seen.push_back(v);
    if (v > 0) e.Raise(v - 1);
  });
  // The handler raises one lower until it sees 0, so nested raises of the same event give 2, 1, 0.
  e.Raise(2);
  EXPECT_THAT(seen, ElementsAre(2, 1, 0));
  node.Destroy();
  e.Raise(5);
  EXPECT_THAT(seen, ElementsAre(2, 1, 0));
  EXPECT_EQ(e.Count(), 0u);
}

TEST_F(EventTest, AnEventNeverRaisedDoesNotKeepTheHandlersOfOwnersGone) {
  // Like the language: every label that ever showed listened to it, and it changes once in a long while.
  Event<int> e;
  Lifetime kept;
  int calls = 0;
  e.Add(kept, [&](int) { ++calls; });
  for (int i = 0; i < 5000; ++i) {
    Lifetime label;
    e.Add(label, [&](int) { ++calls; });
  }
  // Nothing has raised the event yet, so the handlers of the 5000 ended labels must be dropped
  // without a raise.
  EXPECT_LT(e.Count(), 200u);
  e.Raise(1);
  EXPECT_EQ(calls, 1);  // the living owner's handler survived every sweep
}

TEST_F(EventTest, HandlerExceptionIsReportedAndOthersStillRun) {
  Event<> e;
  Lifetime owner;
  bool second = false;
  e.Add(owner, [] { throw std::runtime_error("bad handler"); });
  e.Add(owner, [&] { second = true; });
  e.Raise();
  EXPECT_TRUE(second);
  EXPECT_THAT(App().Failures(), ElementsAre(::testing::HasSubstr("bad handler")));
  App().Options();
}

TEST_F(EventTest, ObservableDeliversOnSubscribeAndDropsEqualValues) {
  Observable<int> coins(5);
  Lifetime owner;
  std::vector<int> seen;
  coins.Subscribe(owner, [&](const int& v) { seen.push_back(v); });
  coins = 5;
  coins = 9;
  coins = 9;
  // Subscribing delivered 5 at once; with the owner ended, the change to 10 reaches nobody.
  owner.EndAll();
  coins = 10;
  EXPECT_THAT(seen, ElementsAre(5, 9));
}

}  // namespace
}  // namespace engine
