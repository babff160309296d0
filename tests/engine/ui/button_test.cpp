// Buttons dip while pressed and click once over themselves; disabled ones ignore the pointer; sliders follow it.
#include "engine/ui/button.h"

#include <gmock/gmock.h>

#include "engine/ui/slider.h"
#include "support/app_fixture.h"
#include "support/rect_raycaster.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using tanglet::testing::RectRaycaster;

// Sends pointer events to buttons, sliders and toggles through the event system, then checks
// scale, values and notifications. The fixture installs a raycaster whose target list is filled by
// Target, so widgets are put on nodes made there. Tap sends a whole press with a frame after each
// half; a test that inspects the pressed state sends the halves itself.
class ButtonTest : public AppTest {
 protected:
  void SetUp() override { EventSystem::Instance().SetRaycaster(ray); }
  Node& Target(const char* name, Vec2 size = {200, 100}) {
    Node& n = Node::Create(name);
    n.size = size;
    ray->targets.push_back(&n);
    return n;
  }
  void Tap(Vec2 at) {
    EventSystem::Instance().PointerDown(at);
    Frames(1);
    EventSystem::Instance().PointerUp(at);
    Frames(1);
  }
  // Shared with the event system, so targets added after SetUp still reach the installed
  // raycaster.
  std::shared_ptr<RectRaycaster> ray = std::make_shared<RectRaycaster>();
};

TEST_F(ButtonTest, PressDipsAndReleaseRestoresThenClicksOnce) {
  Node& n = Target("play");
  auto& button = n.Add<Button>();
  int clicks = 0, any = 0;
  button.OnClick.Add(&n, [&] { ++clicks; });
  Button::OnAnyClick().Add(&n, [&](Button&) { ++any; });
  EventSystem::Instance().PointerDown({0, 0});
  // The scale needs some frames to settle, so both halves of the press are checked after ten.
  Frames(10);
  EXPECT_FLOAT_EQ(n.scale.x, button.pressScale);
  EventSystem::Instance().PointerUp({0, 0});
  Frames(10);
  EXPECT_FLOAT_EQ(n.scale.x, 1.f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(any, 1);
}

TEST_F(ButtonTest, NotInteractableIgnoresTapsAndDestroyInsideClickIsSafe) {
  Node& n = Target("buy");
  auto& button = n.Add<Button>();
  int clicks = 0;
  button.OnClick.Add(&n, [&] {
    ++clicks;
    n.Destroy();
  });
  button.SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  button.SetInteractable(true);
  // This tap clicks and destroys the node from inside its own handler. The next one must reach
  // nothing, which keeps the count at 1.
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SliderTakesTheValueUnderThePointerAndRoundsWholeNumbers) {
  Node& n = Target("volume", {200, 40});
  auto& slider = n.Add<Slider>();
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  std::vector<float> seen;
  slider.OnValueChanged.Add(&n, [&](float v) { seen.push_back(v); });
  EventSystem::Instance().PointerDown({50, 0});  // three quarters along a track from -100 to 100
  Frames(1);
  EXPECT_FLOAT_EQ(slider.Value(), 8.f);  // 7.5 rounds half to even
  // Setting from code clamps 99 to maxValue and notifies just as the pointer does, hence the
  // second entry in seen.
  slider.SetValue(99);
  EXPECT_FLOAT_EQ(slider.Value(), 10.f);
  EXPECT_THAT(seen, ::testing::ElementsAre(8.f, 10.f));
}

TEST_F(ButtonTest, ToggleFlipsOnClickAndSilentSetNotifiesNobody) {
  Node& n = Target("music");
  auto& toggle = n.Add<Toggle>();
  std::vector<bool> seen;
  toggle.OnValueChanged.Add(&n, [&](bool v) { seen.push_back(v); });
  Tap({0, 0});
  // The second argument turns notification off. The toggle goes from on to off unseen, so the next
  // tap reports true again; without this line it would report false.
  toggle.SetIsOn(false, false);
  Tap({0, 0});
  EXPECT_THAT(seen, ::testing::ElementsAre(true, true));
}

}  // namespace
}  // namespace engine
