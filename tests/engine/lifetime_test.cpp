// Refs, hook order and destruction at the end of the frame, including from inside the object's own code.
#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using ::testing::ElementsAre;

struct Journal {
  std::vector<std::string> lines;
};

class LifetimeTest : public AppTest {
 protected:
  // This body runs before j is destroyed, but the base destructor runs after it. Leaving the
  // shutdown to the base would let the last disable and destroy hooks write to a dead journal.
  ~LifetimeTest() override { Shutdown(); }  // the journal must outlive the nodes that write to it
  Journal j;
};

// Each hook except Update adds a line of the form name.hook to the shared journal, so one list
// shows the order across several components. Update adds none, which keeps the expected lists
// independent of how many frames ran.
class Recorder : public Component {
 public:
  Recorder(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
  std::function<void()> onUpdate;

 protected:
  void Awake() override { j_.lines.push_back(name_ + ".awake"); }
  void OnEnable() override { j_.lines.push_back(name_ + ".enable"); }
  void OnStart() override { j_.lines.push_back(name_ + ".start"); }
  // Calling an empty std::function throws, and most tests here leave onUpdate unset.
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { j_.lines.push_back(name_ + ".disable"); }
  void OnDestroy() override { j_.lines.push_back(name_ + ".destroy"); }

 private:
  Journal& j_;
  std::string name_;
};

// Destroy takes effect in two steps. The Ref turns false at once, for the node and its component
// alike, yet -> still reaches the object. Once the frame has ended, Get returns null and ->
// throws. No r.start appears because the node was destroyed before its first frame.
TEST_F(LifetimeTest, RefIsAbsentAtOnceButObjectLastsUntilTheFrameEnds) {
  Node& node = Node::Create("n");
  auto& rec = node.Add<Recorder>(j, "r");
  Ref<Node> ref = node;
  Ref<Recorder> cref = rec;
  node.Destroy();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(ref->Name(), "n");  // still usable in this frame
  EXPECT_THAT(j.lines, ElementsAre("r.awake", "r.enable"));
  node.Destroy();  // twice is harmless
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("r.awake", "r.enable", "r.disable", "r.destroy"));
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_THROW(ref->Name(), DeadObjectError);
}

TEST_F(LifetimeTest, TemplateExistsWholeBeforeAnyCreationHookAndStartsComeAfterEnables) {
  {
    // Hooks are held back while the scope is open, so the inner braces matter: closing them runs
    // both awakes, parent first, and then both enables. The starts wait for the next frame.
    BuildScope scope;
    Node& root = Node::Create("root");
    root.Add<Recorder>(j, "a");
    Node& child = root.AddChild("child");
    child.Add<Recorder>(j, "b");
    EXPECT_TRUE(j.lines.empty());
  }
  EXPECT_THAT(j.lines, ElementsAre("a.awake", "b.awake", "a.enable", "b.enable"));
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("a.awake", "b.awake", "a.enable", "b.enable", "a.start", "b.start"));
}

TEST_F(LifetimeTest, ActivationReachesChildrenAndAwakeWaitsForFirstActivation) {
  Node& root = Node::Create("root");
  root.SetActive(false);
  Node& child = root.AddChild("child");
  child.Add<Recorder>(j, "c");
  EXPECT_TRUE(j.lines.empty());
  // The first activation brings awake and enable together, and switching off again brings only
  // disable. No frame runs in between, so there is no start.
  root.SetActive(true);
  root.SetActive(false);
  EXPECT_THAT(j.lines, ElementsAre("c.awake", "c.enable", "c.disable"));
}

TEST_F(LifetimeTest, DestroyingItselfInsideUpdateFinishesTheCallSafely) {
  Node& node = Node::Create("n");
  auto& rec = node.Add<Recorder>(j, "r");
  Ref<Node> ref = node;
  int after = 0;
  rec.onUpdate = [&] {
    node.Destroy();
    // Get is used because the Ref as a bool is already false after Destroy. Zero in after would
    // mean that the update never ran.
    after = ref.Get() ? 1 : -1;  // the object is still there for the rest of the call
  };
  Frames(2);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_THAT(j.lines, ElementsAre("r.awake", "r.enable", "r.start", "r.disable", "r.destroy"));
}

// A type whose Update is the base's is left out of the update loop once it is seen; the rest keep their order.
class Quiet : public Component {};
// Its base has no Update but it has one, so leaving Quiet out of the loop must not leave out types
// derived from it. onUpdate is called unchecked and has to be set before the first frame.
class QuietButBusy : public Quiet {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override { onUpdate(); }
};

TEST_F(LifetimeTest, UpdatesKeepCreationOrderPastComponentsThatHaveNone) {
  std::vector<std::string> updates;
  const auto recorder = [&](const std::string& name) -> Recorder& {
    auto& r = Node::Create(name).Add<Recorder>(j, name);
    // The name is captured by copy because the parameter may refer to a temporary, such as the
    // string made from "a", that is gone before the first update.
    r.onUpdate = [&updates, name] { updates.push_back(name); };
    return r;
  };
  recorder("a");
  Node::Create("q1").Add<Quiet>();
  Recorder& b = recorder("b");
  Frames(2);  // the first frame learns that Quiet has no Update of its own
  EXPECT_THAT(updates, ElementsAre("a", "b", "a", "b"));

  Node::Create("q2").Add<Quiet>();
  auto& busy = Node::Create("busy").Add<QuietButBusy>();
  busy.onUpdate = [&] { updates.push_back("busy"); };
  Node& later = Node::Create("c");
  later.SetActive(false);
  later.Add<Recorder>(j, "c").onUpdate = [&] { updates.push_back("c"); };
  // This destroys the component only, and its node stays. The frame that follows lets the removal
  // and the new components settle before the list is cleared, with c still inactive.
  b.Destroy();
  Frames(1);
  updates.clear();
  later.SetActive(true);
  Frames(2);
  EXPECT_THAT(updates, ElementsAre("a", "busy", "c", "a", "busy", "c"));
}

TEST_F(LifetimeTest, ComponentCanGoWithoutItsNode) {
  Node& node = Node::Create("n");
  auto& rec = node.Add<Recorder>(j, "r");
  rec.Destroy();
  // The lookup misses the component at once, while the Components list is checked only after the
  // frame that removes it.
  EXPECT_EQ(node.Get<Recorder>(), nullptr);
  Frames(1);
  Ref<Node> ref = node;
  EXPECT_TRUE(ref);
  EXPECT_TRUE(node.Components().empty());
}

TEST_F(LifetimeTest, SceneLoadReplacesNodesButKeepsPersistentOnes) {
  Scenes::Instance().Register("A", [&](Scene&) { Node::Create("fromA").Add<Recorder>(j, "a"); });
  Scenes::Instance().Register("B", [&](Scene&) { Node::Create("fromB"); });
  Scenes::Instance().Load("A");
  Node& keep = Node::Create("keep");
  keep.MakePersistent();
  // With false the load stops at 0.9 and waits for AllowActivation, however many frames pass.
  // Scene A stays live meanwhile, which is why a.start is in the journal before a.disable.
  auto load = Scenes::Instance().LoadAsync("B", false);
  Frames(10);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_NE(Scenes::Instance().FindByName("fromA"), nullptr);
  load->AllowActivation();
  Frames(2);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(Scenes::Instance().ActiveName(), "B");
  EXPECT_EQ(Scenes::Instance().FindByName("fromA"), nullptr);
  EXPECT_NE(Scenes::Instance().FindByName("keep"), nullptr);
  EXPECT_THAT(j.lines, ElementsAre("a.awake", "a.enable", "a.start", "a.disable", "a.destroy"));
}

TEST_F(LifetimeTest, PersistentNodesAreFoundByNamePathTagAndTypeAfterALoad) {
  Scenes::Instance().Register("A", [&](Scene&) {
    Node& n = Node::Create("hud");
    n.AddChild("badge").SetTag("reward");
  });
  Scenes::Instance().Register("B", [&](Scene&) { Node::Create("board"); });
  Scenes::Instance().Load("A");
  Node& keep = Node::Create("keep");
  keep.MakePersistent();
  // Only the root was made persistent, yet nodes added below it afterwards survive the load as
  // well. This badge shares its name and tag with the one in scene A, so the later searches show
  // which of the two is left.
  Node& badge = keep.AddChild("panel").AddChild("badge");
  badge.SetTag("reward");
  badge.Add<Recorder>(j, "r");
  Node& gone = Node::Create("gone");
  gone.SetTag("reward");
  gone.Destroy();  // absent to every search at once, before the frame ends
  // Three nodes carry the tag: the badge under hud, the one under keep/panel, and gone. The
  // destroyed one is not counted, which leaves 2.
  EXPECT_EQ(Scenes::Instance().FindAllWithTag("reward").size(), 2u);
  EXPECT_EQ(Scenes::Instance().FindByPath("gone"), nullptr);
  EXPECT_EQ(Scenes::Instance().FindByName("gone"), nullptr);

  Scenes::Instance().Load("B");
  Frames(1);
  auto& scenes = Scenes::Instance();
  EXPECT_EQ(scenes.FindByName("badge"), &badge);
  EXPECT_EQ(scenes.FindByPath("keep/panel/badge"), &badge);
  EXPECT_EQ(scenes.FindByPath("hud/badge"), nullptr);
  EXPECT_THAT(scenes.FindAllWithTag("reward"), ElementsAre(&badge));
  EXPECT_EQ(scenes.FindObjectOfType<Recorder>(), badge.Get<Recorder>());
  // The Recorder sits two levels below keep, so switching off an ancestor is enough to hide it
  // from the plain search by type.
  keep.SetActive(false);  // inactive nodes are found by type only when asked
  EXPECT_EQ(scenes.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(scenes.FindObjectOfType<Recorder>(/*includeInactive=*/true), badge.Get<Recorder>());
}

TEST_F(LifetimeTest, RefFromAnEarlierRunNeverResolves) {
  Ref<Node> old = Node::Create("old");
  Launch();
  EXPECT_EQ(old.Get(), nullptr);
  // The check is repeated with a node in the new run, since an old Ref must not come to name a
  // newer object either.
  Node::Create("new");
  EXPECT_EQ(old.Get(), nullptr);
}

}  // namespace
}  // namespace engine
