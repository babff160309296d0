// Assets by address: templates build whole before their hooks, loads come next frame, misses are absent.
#include "engine/scene/assets.h"

#include <gmock/gmock.h>

#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;

// Registers one node template and one data asset by address, then checks what the asset store
// hands back for them. Marker's Awake looks for a child that the template adds after the component
// itself, so sawChild is true only when hooks wait for the whole template. The store is a
// singleton reached through Instance(), and SetUp registers both addresses before a test body uses
// them.
struct Marker : Component {
  bool sawChild = false;
  void Awake() override { sawChild = GetNode().Find("child") != nullptr; }
};
struct Settings {
  int value = 7;
};

class AssetsTest : public AppTest {
 protected:
  void SetUp() override {
    assets.RegisterTemplate("Panel/Pause", [](Node& root) {
      root.Add<Marker>();
      // Must stay after Add<Marker>: with the child added first, an Awake run at once would find
      // it too and the test would prove nothing.
      root.AddChild("child");
    });
    assets.RegisterData<Settings>("Data/Settings", [] { return std::make_unique<Settings>(); });
  }
  Assets& assets = Assets::Instance();
};

TEST_F(AssetsTest, InstanceIsNamedAfterTemplateAndBuiltWholeBeforeHooks) {
  Node* n = assets.Instantiate("Panel/Pause");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Name(), "Pause(Clone)");
  EXPECT_TRUE(n->Get<Marker>()->sawChild);
  EXPECT_TRUE(assets.ReleaseInstance(*n));
  Node& plain = Node::Create("plain");
  EXPECT_FALSE(assets.ReleaseInstance(plain));
  EXPECT_EQ(assets.Instantiate("Panel/Missing"), nullptr);
}

TEST_F(AssetsTest, InstancesDestroyedWithoutAReleaseAreForgotten) {
  // A pool's effects: each made by address and gone with its parent or by Destroy, a frame later.
  Node& kept = *assets.Instantiate("Panel/Pause");
  // A round makes 100 instances that go with their layer and one destroyed directly, none of them
  // released.
  for (int round = 0; round < 50; ++round) {
    Node& layer = Node::Create("layer");
    for (int i = 0; i < 100; ++i) assets.Instantiate("Panel/Pause", &layer);
    assets.Instantiate("Panel/Pause")->Destroy();
    layer.Destroy();
    Frames(1);
  }
  EXPECT_LT(assets.InstanceRecords(), 2500u);  // 5100 made; what is left stays within twice the sweep's start
  EXPECT_TRUE(assets.IsInstance(kept));
  EXPECT_TRUE(assets.ReleaseInstance(kept));
}

TEST_F(AssetsTest, AsyncLoadCompletesNextFrameAndLateHandlersStillFire) {
  Node& parent = Node::Create("canvas");
  auto load = assets.InstantiateAsync("Panel/Pause", &parent);
  EXPECT_FALSE(load.IsDone());
  Frames(1);
  ASSERT_TRUE(load.IsDone());
  EXPECT_EQ(load.Result()->Parent(), &parent);
  bool fired = false;
  // The load is already done, so the handler has to run inside this call; no frame follows before
  // the check.
  load.OnCompleted(&parent, [&](const Ref<Node>& n) { fired = bool(n); });
  EXPECT_TRUE(fired);
}

TEST_F(AssetsTest, AsyncLoadUnderAParentThatWentIsAbsent) {
  Node& parent = Node::Create("canvas");
  auto load = assets.InstantiateAsync("Panel/Pause", &parent);
  parent.Destroy();
  Frames(1);
  ASSERT_TRUE(load.IsDone());
  EXPECT_FALSE(load.Result());
}

TEST_F(AssetsTest, DataAssetIsOneObjectAnAddressAndCounted) {
  auto* a = assets.Load<Settings>("Data/Settings");
  a->value = 9;
  auto* b = assets.Load<Settings>("Data/Settings");
  EXPECT_EQ(a, b);
  EXPECT_EQ(assets.RefCount("Data/Settings"), 2);
  assets.Release("Data/Settings");
  // The count drops from 2 to 0, yet the next load still gives 9 and not the default 7, so the
  // edited object outlives its last release.
  assets.Release("Data/Settings");
  EXPECT_EQ(assets.Load<Settings>("Data/Settings")->value, 9);
  EXPECT_EQ(assets.Load<int>("Data/Settings"), nullptr);
}

}  // namespace
}  // namespace engine
