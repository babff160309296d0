// Addressed resources (one reference held, variant swaps, releases) and delayed actions (real time, frames,
// conditions, hosts).
#include "base/addressed_resource.h"
#include "base/base_fixture.h"
#include "base/handler.h"

namespace base {
namespace {

// Tests handles that hold engine assets by address, and actions that run after a delay. SetUp
// registers plain assets beside ones whose address starts with "B-"; the resource tests load the
// plain one, ask for the modifier "B" and read reference counts to see what is still held. The
// delay tests schedule callbacks, step frames by hand and compare what ran, so the order of
// scheduling, cancelling and stepping is part of what they check.
struct Atlas {
  std::string name;
};

class AddressedTest : public testing::BaseTest {
 protected:
  void SetUp() override {
    // The loader copies the pointer a, not the text. It points at a string literal, so it is still
    // valid when a loader runs after the loop.
    for (const char* a : {"Tiles", "B-Tiles"})
      assets.RegisterData<Atlas>(a, [a] { return std::make_unique<Atlas>(Atlas{a}); });
    assets.RegisterTemplate("Panel", [](engine::Node& n) { n.AddChild("inside"); });
    assets.RegisterTemplate("B-Panel", [](engine::Node&) {});
  }
  engine::Assets& assets = engine::Assets::Instance();
};

TEST_F(AddressedTest, ResourcesHoldOneReferenceAndSwapToAVariantWhenItHasLoaded) {
  AddressedResource<Atlas> atlas("Tiles");
  EXPECT_FALSE(atlas.IsFinished());
  // Disposing before a load only logs; the handle stays usable, as the loads below show.
  atlas.Dispose();
  EXPECT_TRUE(Logged("Async operation isn't completed."));
  atlas.LoadSync();
  // The second load must not take a second reference, or the single Dispose further down would
  // leave the asset held.
  atlas.LoadSync();
  EXPECT_EQ(assets.RefCount("Tiles"), 1);
  EXPECT_EQ(atlas.Object()->name, "Tiles");

  auto variant = atlas.LoadWithModifier("B");
  EXPECT_EQ(atlas.Object()->name, "Tiles");  // until the variant is there
  EXPECT_EQ(Await(variant)->name, "B-Tiles");
  EXPECT_EQ(atlas.Object()->name, "B-Tiles");
  EXPECT_EQ(assets.RefCount("Tiles"), 0);
  atlas.Dispose();
  EXPECT_EQ(assets.RefCount("B-Tiles"), 0);
  EXPECT_TRUE(Logged("Release Resources"));

  AddressedResource<Atlas> pending("Tiles");
  auto load = pending.LoadAsync();
  pending.Dispose();  // not finished: nothing is released
  Frames(1);
  EXPECT_EQ(assets.RefCount("Tiles"), 1);
}

TEST_F(AddressedTest, SceneObjectsAreMadeWithTheirActiveFlagAndReleased) {
  engine::Node& parent = engine::Node::Create("canvas");
  AddressedSceneObject panel("Panel", false);
  engine::Node* made = Await(panel.InstantiateAsync(&parent));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->ActiveSelf());
  EXPECT_EQ(made->Parent(), &parent);
  // The Ref tests false once its node is gone, which the raw pointer could not tell.
  engine::Ref<engine::Node> first(made);
  engine::Node* variant = Await(panel.InstantiateWithModifier("B", &parent));
  EXPECT_EQ(variant->Name(), "B-Panel(Clone)");
  EXPECT_FALSE(first);  // the old instance went with its handle
  panel.Dispose();
  EXPECT_FALSE(engine::Ref<engine::Node>(variant));

  engine::Node& plain = engine::Node::Create("plain");
  ComponentExtension::Release(plain);
  EXPECT_FALSE(plain.IsAlive());
}

using DelayTest = testing::BaseTest;

TEST_F(DelayTest, DelayWaitsRealTimeAndEndsWithItsOwner) {
  engine::Lifetime panel;
  std::vector<std::string> ran;
  // A delay this short runs inside the call: the entry is there before any frame has passed.
  Handler::Delay(panel, 0.0004f, [&] { ran.push_back("now"); });
  EXPECT_EQ(ran.size(), 1u);
  // With game time stopped, only a delay measured in real time can still end.
  App().SetTimeScale(0);
  Handler::Delay(panel, 0.15f, [&] { ran.push_back("later"); });
  engine::Lifetime gone;
  Handler::Delay(gone, 0.15f, [&] { ran.push_back("never"); });
  gone.EndAll();
  // 0.13 s is short of the 0.15 s delay; the next 0.05 s brings the total to 0.18 s and passes it.
  RunFor(0.13f);  // eight frames
  EXPECT_EQ(ran.size(), 1u);
  RunFor(0.05f);
  EXPECT_EQ(ran.back(), "later");
  EXPECT_EQ(ran.size(), 2u);

  std::stop_source cancel;
  // The token cancels this one action while its owner lives on; the callback is dropped and the
  // cancellation is logged.
  Handler::Delay(cancel.get_token(), panel, 0.1f, [&] { ran.push_back("cancelled"); });
  cancel.request_stop();
  RunFor(0.2f);
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_TRUE(Logged("A task was canceled."));
  // A negative delay does not throw at the caller; it is recorded as a failure of the application.
  Handler::Delay(panel, -0.5f, [&] { ran.push_back("negative"); });
  EXPECT_EQ(App().Failures().size(), 1u);
}

TEST_F(DelayTest, RoutinesByFramesConditionAndScaledTime) {
  struct Host : engine::Component {};
  auto& host = engine::Node::Create("h").Add<Host>();
  int frames = 0, waited = 0, scaled = 0;
  // Zero frames means no suspension, so the action runs inside Start.
  host.Start(Handler::DoDelayForFrame(0, [&] { frames = -1; }));
  EXPECT_EQ(frames, -1);
  host.Start(Handler::DoDelayForFrame(3, [&] { frames = static_cast<int>(App().Time().frameCount); }));
  // Read before any frame passes, so it equals the count at Start: from frame 10 the action runs
  // at 13.
  const auto start = App().Time().frameCount;
  Frames(3);
  EXPECT_EQ(frames, static_cast<int>(start + 3));
  bool ready = true;
  host.Start(Handler::DoWait([&] { return ready; }, [&] { ++waited; }));
  EXPECT_EQ(waited, 1);
  // Unlike zero frames, a zero duration still waits for the next frame.
  host.Start(Handler::DoDelayForDuration(0, [&] { ++scaled; }));
  EXPECT_EQ(scaled, 0);
  Frames(1);
  EXPECT_EQ(scaled, 1);
}

TEST_F(DelayTest, WaitToDoFollowsItsClockAndItsHost) {
  struct Host : engine::Component {};
  auto& host = engine::Node::Create("h").Add<Host>();
  auto& other = engine::Node::Create("o").Add<Host>();
  int real = 0, game = 0, hidden = 0;
  App().SetTimeScale(0);
  WaitExtension::WaitToDo(host, [&] { ++real; }, 0.1f, true);
  WaitExtension::WaitToDo(host, [&] { ++game; }, 0.1f, false);
  WaitExtension::WaitToDo(other, [&] { ++hidden; }, 0.1f, true);
  // Deactivating the host ends its wait for good: activating it again below does not resume it,
  // and hidden stays 0.
  other.GetNode().SetActive(false);
  RunFor(0.2f);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  other.GetNode().SetActive(true);
  App().SetTimeScale(1);
  RunFor(0.2f);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(hidden, 0);
}

}  // namespace
}  // namespace base
