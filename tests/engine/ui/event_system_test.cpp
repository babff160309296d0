// The pointer: clicks need press and release over the same handler, drags cancel clicks, back goes newest first.
#include "engine/ui/event_system.h"

#include <gmock/gmock.h>

#include "support/app_fixture.h"
#include "support/rect_raycaster.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using tanglet::testing::RectRaycaster;
using ::testing::ElementsAre;

// Each line carries the node's name, so a test can tell which node took the press and which the
// click. `log` starts null and is used unchecked, so it must be set before the first event, as
// `With` does.
struct Tapper : Component, PointerDownHandler, PointerClickHandler {
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back(GetNode().Name() + ".down"); }
  void OnPointerClick(PointerEventData&) override { log->push_back(GetNode().Name() + ".click"); }
};
// Handles drags only, so a press or click adds no line here. OnDrag stays silent, which keeps the
// expected log independent of how many moves a test sends.
struct Dragger : Component, DragHandler {
  std::vector<std::string>* log = nullptr;
  void OnBeginDrag(PointerEventData&) override { log->push_back("begin"); }
  void OnDrag(PointerEventData&) override {}
  void OnEndDrag(PointerEventData&) override { log->push_back("end"); }
};
struct Backer : Component, BackHandler {
  std::vector<std::string>* log = nullptr;
  bool use = false;
  void OnBack(PointerEventData& e) override {
    log->push_back(GetNode().Name());
    // Written either way: false leaves the event open for the next older handler, true ends its
    // round.
    e.used = use;
  }
};

class EventSystemTest : public AppTest {
 protected:
  void SetUp() override { events.SetRaycaster(ray); }
  Node& Box(const char* name, Vec2 at, Node* parent = nullptr) {
    Node& n = parent ? parent->AddChild(name) : Node::Create(name);
    n.position = at;
    n.size = {100, 100};
    ray->targets.push_back(&n);
    return n;
  }
  template <class T>
  T& With(Node& n) {
    auto& t = n.Add<T>();
    t.log = &log;
    return t;
  }
  EventSystem& events = EventSystem::Instance();
  std::shared_ptr<RectRaycaster> ray = std::make_shared<RectRaycaster>();
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, ClickGoesToNearestHandlerUpTheTreeAndNeedsReleaseOverIt) {
  Node& button = Box("button", {0, 0});
  With<Tapper>(button);
  Box("icon", {0, 0}, &button);  // the topmost hit has no handler: its parent takes the event
  events.PointerDown({10, -10});
  events.PointerUp({10, -10});
  Frames(1);
  EXPECT_THAT(log, ElementsAre("button.down", "button.click"));
  log.clear();
  events.PointerDown({10, -10});
  events.PointerUp({300, -300});  // released elsewhere (beyond the drag threshold, but nothing drags)
  Frames(1);
  EXPECT_THAT(log, ElementsAre("button.down"));
}

TEST_F(EventSystemTest, DragBeyondThresholdCancelsTheClick) {
  Node& list = Box("list", {0, 0});
  With<Dragger>(list);
  Node& row = Box("row", {0, 0}, &list);
  With<Tapper>(row);
  events.PointerDown({0, 0});
  events.PointerMove({0, 10});  // within the threshold
  // Only this move passes the threshold. Row took the press but has no DragHandler, so the drag
  // goes to its parent, list.
  events.PointerMove({0, 40});
  events.PointerUp({0, 40});
  Frames(1);
  EXPECT_THAT(log, ElementsAre("row.down", "begin", "end"));
}

TEST_F(EventSystemTest, HandlerDestroyedMidPressGetsNothingMore) {
  Node& button = Box("button", {0, 0});
  With<Tapper>(button);
  events.PointerDown({0, 0});
  // The frame comes before Destroy so that the press has been delivered; only the release then
  // finds its handler gone.
  Frames(1);
  button.Destroy();
  events.PointerUp({0, 0});
  Frames(1);
  EXPECT_THAT(log, ElementsAre("button.down"));
}

TEST_F(EventSystemTest, BackReachesNewestHandlerFirstUntilUsed) {
  // The order of creation matters: home first, dialog second, which makes dialog the newest.
  With<Backer>(Node::Create("home"));
  auto& dialog = With<Backer>(Node::Create("dialog"));
  dialog.use = true;
  events.Back();
  Frames(1);
  EXPECT_THAT(log, ElementsAre("dialog"));
  dialog.GetNode().SetActive(false);
  events.Back();
  Frames(1);
  // The log was not cleared: "dialog" is left from the first Back, and "home" comes from the
  // second, which passes over the inactive dialog.
  EXPECT_THAT(log, ElementsAre("dialog", "home"));
}

}  // namespace
}  // namespace engine
