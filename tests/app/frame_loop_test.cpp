// The program's loop: without focus it runs no frame and hands its time to the window's wait, a bounded one, until
// focus comes back or the run is asked to quit.
#include <gmock/gmock.h>

#include <chrono>
#include <vector>

#include "app/game.h"
#include "support/app_fixture.h"

namespace app {
namespace {

using FrameLoopTest = tanglet::testing::AppTest;
using std::chrono::milliseconds;

TEST_F(FrameLoopTest, WithoutFocusItWaitsForTheWindowUntilFocusOrAQuitComes) {
  engine::Application& app = App();
  std::vector<milliseconds> waits;
  uint64_t framesWhileWaiting = 0;
  FrameLoop loop(app, [&](milliseconds most) {
    waits.push_back(most);
    framesWhileWaiting = app.Time().frameCount;
    if (waits.size() == 3) app.SetFocus(true);  // the window's event brings the focus back
    if (waits.size() == 5) app.Quit();          // the window is closed while the game sleeps
  });

  app.SetFocus(false);
  const uint64_t before = app.Time().frameCount;
  ASSERT_TRUE(loop.Step());
  EXPECT_EQ(app.Time().frameCount, before + 1) << "one frame, the pause's own, then only waits";
  EXPECT_EQ(framesWhileWaiting, before + 1);
  EXPECT_THAT(waits, ::testing::Each(FrameLoop::kLongestWait));
  ASSERT_EQ(waits.size(), 3u);

  ASSERT_TRUE(loop.Step());  // with focus: a frame and no wait
  EXPECT_EQ(waits.size(), 3u);

  app.SetFocus(false);
  EXPECT_FALSE(loop.Step());
  EXPECT_EQ(waits.size(), 5u);
  EXPECT_EQ(app.Time().frameCount, before + 3);
}

}  // namespace
}  // namespace app
