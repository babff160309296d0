// Assets by address: templates build whole before their hooks, loads come next frame, misses are absent, copies
// made ahead are fresh copies.
#include "engine/scene/assets.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;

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

// --- copies made ahead ----------------------------------------------------------------------------------------

// Writes its hooks, by the name of its node, into the test's journal.
struct Hooks : Component {
  std::vector<std::string>* journal = nullptr;
  void Awake() override { journal->push_back("awake " + GetNode().Name()); }
  void OnEnable() override { journal->push_back("enable " + GetNode().Name()); }
};

class PreparedTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    parent.size = {300, 200};
    // A badge: its own size stretched over the parent's; a caption under a fading group; a spark shown later. The
    // child's hooks are attached before the root's.
    assets.RegisterTemplate("Fx/Badge", [this](Node& root) {
      root.anchorMin = {0, 0};
      root.anchorMax = {1, 1};
      root.size = {-20, -20};
      root.position = {5, 6};
      Node& caption = root.AddChild("caption");
      caption.Add<Hooks>().journal = &journal;
      caption.Add<Label>().SetText("x2");
      root.Add<Hooks>().journal = &journal;
      root.Add<CanvasGroup>().alpha = 0.5f;
      root.AddChild("spark").SetActive(false);
      builtAt.push_back(root.RectSize());
    });
  }

  // What a copy shows: everything its use may change.
  static std::string State(const Node& n) {
    return fmt::format("{} at {},{} scale {},{} alpha {} text {} spark {} children {}", n.Name(), n.position.x,
                       n.position.y, n.scale.x, n.scale.y, n.Get<CanvasGroup>()->alpha,
                       n.Find("caption")->Get<Label>()->Text(), n.Find("spark")->ActiveSelf(), n.ChildCount());
  }

  Node& parent = Node::Create("layer");
  std::vector<std::string> journal;
  std::vector<Vec2> builtAt;  // the root's size as each build saw it
};

TEST_F(PreparedTest, ACopyTakenIsAFreshOneHandedOutOnce) {
  Node& elsewhere = Node::Create("elsewhere");
  elsewhere.size = parent.size;
  Node& fresh = *assets.Instantiate("Fx/Badge", &elsewhere);
  const std::string expected = State(fresh);
  const std::vector<std::string> freshHooks = std::exchange(journal, {});
  fresh.Destroy();

  assets.Prepare("Fx/Badge", parent, 2);
  EXPECT_EQ(assets.PreparedCount("Fx/Badge", parent), 2u);
  EXPECT_TRUE(journal.empty()) << "a waiting copy runs no hook";
  EXPECT_EQ(parent.ChildCount(), 0u) << "a waiting copy is not among the parent's children";
  parent.AddChild("earlier");

  Node* first = assets.Instantiate("Fx/Badge", &parent);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), &parent);
  EXPECT_EQ(first->SiblingIndex(), 1u) << "after the children the parent had";
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_TRUE(assets.IsInstance(*first));
  EXPECT_EQ(State(*first), expected);
  EXPECT_EQ(journal, freshHooks) << "every creation hook before any enable hook, in the order of a build";
  EXPECT_EQ(first->RectSize(), (Vec2{280, 180}));

  // Its use changes everything it shows; it goes, and the copies that follow know nothing of it.
  first->position = {90, 90};
  first->scale = {2, 2};
  first->Get<CanvasGroup>()->alpha = 0;
  first->Find("caption")->Get<Label>()->SetText("x9");
  first->Find("spark")->SetActive(true);
  first->AddChild("trail");
  first->Destroy();
  Frames(3);

  std::vector<Node*> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(assets.Instantiate("Fx/Badge", &parent));
  for (Node* n : taken) {
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n, first);
    EXPECT_EQ(State(*n), expected);
  }
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  EXPECT_NE(taken[0], taken[2]);
  EXPECT_EQ(assets.PreparedCount("Fx/Badge", parent), 0u);
  // Every build, ahead or not, saw the size the copy has under the parent.
  for (Vec2 size : builtAt) EXPECT_EQ(size, (Vec2{280, 180}));
}

TEST_F(PreparedTest, TakenCopiesAreMadeAgainOneAFrameInQuietFrames) {
  assets.Prepare("Fx/Badge", parent, 3);
  for (int i = 0; i < 3; ++i) assets.Instantiate("Fx/Badge", &parent);
  const auto waiting = [&] { return assets.PreparedCount("Fx/Badge", parent); };
  Frames(1);
  EXPECT_EQ(waiting(), 0u) << "not in the frame after one that instantiated";
  Frames(1);
  EXPECT_EQ(waiting(), 1u);
  assets.Instantiate("Panel/Pause");  // anything at all makes the frames busy
  Frames(1);
  EXPECT_EQ(waiting(), 1u);
  Frames(1);
  EXPECT_EQ(waiting(), 2u);
  Frames(10);
  EXPECT_EQ(waiting(), 3u) << "as many as asked for, no more";
  // Another parent has a stock of its own: none.
  Node& other = Node::Create("other");
  EXPECT_NE(assets.Instantiate("Fx/Badge", &other), nullptr);
  EXPECT_EQ(waiting(), 3u);
}

TEST_F(PreparedTest, CopiesGoWithTheParentAndWithANewBuilder) {
  assets.Prepare("Fx/Badge", parent, 2);
  // A new builder for the address: the copies of the old one are not handed out.
  assets.RegisterTemplate("Fx/Badge", [](Node& root) { root.AddChild("new"); });
  EXPECT_EQ(assets.PreparedCount("Fx/Badge", parent), 0u);
  Node* made = assets.Instantiate("Fx/Badge", &parent);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->Find("new"), nullptr);

  Frames(3);  // made again with the new builder
  EXPECT_GT(assets.PreparedCount("Fx/Badge", parent), 0u);
  // Where they wait: a root of the parent's scene.
  const auto holders = [] {
    int n = 0;
    for (Scene* scene : {Scenes::Instance().Active(), &Scenes::Instance().Persistent()})
      if (scene)
        for (auto& root : scene->Roots()) n += root->IsAlive() && root->Name() == "Prepared";
    return n;
  };
  EXPECT_EQ(holders(), 1);
  parent.Destroy();
  Frames(2);
  EXPECT_EQ(holders(), 0) << "the waiting copies went with their parent";
}

TEST_F(AssetsTest, DataAssetIsOneObjectAnAddressAndCounted) {
  auto* a = assets.Load<Settings>("Data/Settings");
  a->value = 9;
  auto* b = assets.Load<Settings>("Data/Settings");
  EXPECT_EQ(a, b);
  EXPECT_EQ(assets.RefCount("Data/Settings"), 2);
  assets.Release("Data/Settings");
  assets.Release("Data/Settings");
  EXPECT_EQ(assets.Load<Settings>("Data/Settings")->value, 9);
  EXPECT_EQ(assets.Load<int>("Data/Settings"), nullptr);
}

}  // namespace
}  // namespace engine
