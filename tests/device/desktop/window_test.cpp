// The desktop window: the screen option, the window-to-screen map, the renderer chosen for the machine, "no
// display" as one line, and (where there is a display) SDL's events turned into the engine's input, focus and quitting.
#include "device/desktop/window.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>

#include "device/desktop/gpu_signs.h"
#include "device/desktop/screen.h"
#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/ui/input_events.h"
#include "support/app_fixture.h"

namespace device {
namespace {

using engine::Vec2;
using tanglet::testing::AppTest;

TEST(ScreenOptionTest, ReadsSizeAndDpiAndRefusesNonsense) {
  const auto tall = ParseScreenOption("1080x2400@440");
  ASSERT_TRUE(tall.has_value());
  EXPECT_EQ(*tall, (engine::ScreenInfo{1080, 2400, 440}));
  EXPECT_EQ(ParseScreenOption("720x1280"), (engine::ScreenInfo{720, 1280, 420}));
  for (const char* bad : {"", "1080", "1080x", "x1920", "0x1920", "-5x100", "1080x1920@", "1080x1920@0",
                          "1080x1920@abc", "99999x1920", "1080 x 1920", "1080x1920x3", "1e3x1920"})
    EXPECT_EQ(ParseScreenOption(bad), std::nullopt) << bad;
}

TEST(WindowGeometryTest, PointsPassThroughHiDpiPixelsAndTheLetterbox) {
  // A window of 300 x 960 points drawn at twice the pixels: the 1080 x 1920 screen fits its width, 600 pixels,
  // at a scale of 600 / 1080, and sits in the middle with bars above and below.
  const WindowGeometry g{{300, 960}, {600, 1920}, {1080, 1920}};
  const float scale = 600.f / 1080.f;
  const float bar = std::floor((1920 - 1920 * scale) / 2);  // whole pixels: edges stay on pixel boundaries
  const auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
  EXPECT_TRUE(near(WindowToScreen(g, {0, bar / 2}), {0, 0}));
  EXPECT_TRUE(near(WindowToScreen(g, {300, (bar + 1920 * scale) / 2}), {1080, 1920}));
  EXPECT_TRUE(near(WindowToScreen(g, {150, (bar + 960 * scale) / 2}), {540, 960}));
  EXPECT_LT(WindowToScreen(g, {150, 1}).y, 0);  // on the bar: off the screen, for the input code to ignore

  // The first window fits the screen's shape inside the desktop with a margin.
  const engine::PixelSize size = InitialWindowSize({1080, 1920}, {1920, 1040});
  EXPECT_NEAR(float(size.width) / float(size.height), 1080.f / 1920.f, 0.01f);
  EXPECT_LE(size.height, 1040);
  EXPECT_GE(size.height, 900);
}

TEST(ChooseRendererTest, NoGpuGoesStraightToSoftwareAndAForcedKindStands) {
  using engine::RendererKind;
  struct Case {
    RendererKind asked;
    GpuSigns signs;
    RendererKind chosen;
  };
  const Case cases[] = {
      // Where a GPU may be there, the accelerated renderer is made and checked for emulation.
      {RendererKind::Auto, {true, true}, RendererKind::Auto},
      {RendererKind::Auto, {true, std::nullopt}, RendererKind::Auto},  // a display that cannot tell (Wayland)
      // No device, or a display without direct rendering (a virtual or remote X server): software at once.
      {RendererKind::Auto, {false, true}, RendererKind::Software},
      {RendererKind::Auto, {false, std::nullopt}, RendererKind::Software},
      {RendererKind::Auto, {true, false}, RendererKind::Software},
      {RendererKind::Auto, {false, false}, RendererKind::Software},
      // The launch option forces either path whatever the machine shows.
      {RendererKind::Gpu, {false, false}, RendererKind::Gpu},
      {RendererKind::Software, {true, true}, RendererKind::Software},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseRenderer(c.asked, c.signs), c.chosen)
        << int(c.asked) << " " << c.signs.deviceNode << " " << c.signs.directRendering.value_or(-1);
}

class WindowTest : public AppTest {
 protected:
  // A hidden window, or nothing (with the reason in `why_`) where there is no display.
  DesktopWindow* Open(engine::PixelSize size) {
    WindowOptions options;
    options.size = size;
    options.hidden = true;
    options.renderer = engine::RendererKind::Software;  // GL drivers, loaded and dropped, leave leaks behind
    auto opened = DesktopWindow::Open(App(), options);
    if (!opened.window) {
      if (!opened.noDisplay) ADD_FAILURE() << opened.error;
      why_ = opened.error;
      return nullptr;
    }
    window_ = std::move(opened.window);
    return window_.get();
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }

  std::unique_ptr<DesktopWindow> window_;
  std::string why_;
};

TEST_F(WindowTest, NoDisplayIsReportedAsOneLine) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = before ? before : "";
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  auto opened = DesktopWindow::Open(App());
  if (before)
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(opened.window, nullptr);
  EXPECT_TRUE(opened.noDisplay);
  EXPECT_THAT(opened.error, ::testing::StartsWith("no display"));
  EXPECT_EQ(opened.error.find('\n'), std::string::npos);
}

TEST_F(WindowTest, MouseWheelAndEscapeArriveAsScreenInput) {
  DesktopWindow* window = Open({540, 1200});
  if (!window) GTEST_SKIP() << why_;
  {
    engine::InputQueue::Instance().Take();
    // 540 points wide show the 1080-pixel screen at half size; 1200 tall leave bars of 120 above and below.
    Push(Button(SDL_MOUSEBUTTONDOWN, 270, 600));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 280;
    move.motion.y = 120;
    Push(move);
    Push(Button(SDL_MOUSEBUTTONUP, 280, 120));
    SDL_Event touchMouse = Button(SDL_MOUSEBUTTONDOWN, 10, 10);
    touchMouse.button.which = SDL_TOUCH_MOUSEID;  // a finger's copy as a mouse: not a second pointer
    Push(touchMouse);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    Push(escape);
    escape.key.repeat = 1;  // a held key repeats: one back press only
    Push(escape);
    Frames(1);
    const auto events = engine::InputQueue::Instance().Take();
    ASSERT_EQ(events.size(), 5u);
    const auto& down = std::get<engine::PointerEvent>(events[0]);
    EXPECT_EQ(down.action, engine::PointerAction::Down);
    EXPECT_TRUE(down.pressed);
    EXPECT_NEAR(down.position.x, 540, 0.5f);
    EXPECT_NEAR(down.position.y, 960, 0.5f);
    const auto& moved = std::get<engine::PointerEvent>(events[1]);
    EXPECT_EQ(moved.action, engine::PointerAction::Move);
    EXPECT_NEAR(moved.position.x, 560, 0.5f);
    EXPECT_NEAR(moved.position.y, 0, 0.5f);  // the top edge of the screen, below the bar
    const auto& up = std::get<engine::PointerEvent>(events[2]);
    EXPECT_EQ(up.action, engine::PointerAction::Up);
    EXPECT_FALSE(up.pressed);
    EXPECT_FLOAT_EQ(std::get<engine::WheelEvent>(events[3]).delta.y, 1.5f);
    EXPECT_TRUE(std::holds_alternative<engine::BackEvent>(events[4]));
    // The window's renderer took the frame.
    EXPECT_EQ(engine::Drawing::Instance().GetRenderer(), &window->GetRenderer());
    EXPECT_GE(engine::Drawing::Instance().FramesDrawn(), 1u);
  }
}

TEST_F(WindowTest, FocusPausesAndCancelsAPressAndClosingQuits) {
  if (!Open({540, 960})) GTEST_SKIP() << why_;
  {
    engine::Lifetime life;
    std::vector<bool> focus;
    App().OnFocusChanged.Add(life, [&](bool f) { focus.push_back(f); });
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 100));
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    EXPECT_THAT(focus, ::testing::ElementsAre(true, false));
    EXPECT_FALSE(App().HasFocus());
    const auto events = engine::InputQueue::Instance().Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<engine::PointerEvent>(events[1]).action, engine::PointerAction::Cancel);
    EXPECT_FALSE(App().QuitRequested());
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    Frames(1);
    EXPECT_TRUE(App().QuitRequested());
  }
}

TEST_F(WindowTest, TerminationSignalQuitsTheRun) {
  if (!Open({540, 960})) GTEST_SKIP() << why_;
  {
    ASSERT_EQ(std::raise(SIGTERM), 0);  // SDL's handler turns it into a quit event
    Frames(1);
    EXPECT_TRUE(App().QuitRequested());
  }
}

}  // namespace
}  // namespace device
