// The developer overlay: its mapping onto the screen, its windows, alerts and panels, and the taps it swallows,
// driven through real pointer events on what it drew.
#include <gmock/gmock.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "debug/alerts.h"
#include "debug/console_panel.h"
#include "debug/debug_box.h"
#include "debug/environment_panel.h"
#include "engine/render/space.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "support/app_fixture.h"

namespace debug {
namespace {

using engine::Vec2;

class OverlayTest : public tanglet::testing::AppTest {
 protected:
  // A design point of the overlay on the screen.
  Vec2 Screen(Vec2 design) {
    DebugBox& box = DebugBox::GetOrCreateDebugBox();
    return design * box.GuiScale() + box.GuiOffset();
  }
  void Tap(Vec2 at) {
    auto& events = engine::EventSystem::Instance();
    events.PointerDown(at);
    Frames(1);
    events.PointerUp(at);
    Frames(2);
  }
  // A game button under the overlay, counting its clicks.
  int* GameButton() {
    engine::Node& canvas = kit::CanvasRoot("Game");
    engine::Node& node = kit::Fill(canvas, "Play");
    node.Add<engine::ShapeGraphic>();
    auto& button = node.Add<engine::Button>();
    button.OnClick.Add(&node, [this] { ++clicks_; });
    return &clicks_;
  }
  int clicks_ = 0;
};

TEST(OverlayMapping, FitsTheDesignScreenByTheShortSide) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 offset;
  } cases[] = {
      {{1080, 1920}, 1060.f / 480, {0, -100}},  // portrait: the width less 20 pixels, centred vertically
      {{1920, 1080}, 1.125f, {690, 0}},         // landscape: the height, centred horizontally
      {{1000, 1000}, 1000.f / 960, {(1000 - 480 * 1000.f / 960) / 2, 0}},  // a square takes the landscape rule
  };
  for (const Case& c : cases) {
    float scale = 0;
    Vec2 offset;
    DebugBox::DesignToScreen(c.screen, scale, offset);
    EXPECT_NEAR(scale, c.scale, 1e-5) << c.screen.x;
    EXPECT_NEAR(offset.x, c.offset.x, 1e-3) << c.screen.x;
    EXPECT_NEAR(offset.y, c.offset.y, 1e-3) << c.screen.x;
  }
}

TEST_F(OverlayTest, TheFrameRateButtonExpandsIntoThePanelMenuAndBack) {
  DebugBox::Run();
  Frames(3);
  auto* window = DebugBox::Get()->FindWindow<DebugWindow>();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsExpanded());
  // The button: 20 units in from the window's padded corner, 36 units square.
  const DesignRect at = window->WindowRect;
  Tap(Screen({at.x + 6 + 20 + 18, at.y + 6 + 20 + 18}));
  ASSERT_TRUE(window->IsExpanded());
  ASSERT_EQ(window->State, InitializeState::Completed);
  // Highest priority first: experiments (70), console (20), environment (10).
  ASSERT_EQ(window->Panels().size(), 3u);
  EXPECT_EQ(window->Panels()[0]->Title(), "分组实验");
  EXPECT_EQ(window->Panels()[1]->Title(), "系统日志");
  EXPECT_EQ(window->Panels()[2]->Title(), "开发环境");
  EXPECT_EQ(window->Selected(), window->Panels()[0].get());
  Frames(2);
  // Centred on the design height: the panel's 600 units and 65 of frame.
  EXPECT_NEAR(window->WindowRect.y, (960.f - 665) / 2, 0.5f);  // the GUI keeps windows on whole units

  // "返回" sits under the window's middle.
  const DesignRect open = window->WindowRect;
  Tap(Screen({open.x + 210 + 50, open.yMax() + 5 + 15}));
  EXPECT_FALSE(window->IsExpanded());
  EXPECT_EQ(window->Selected(), nullptr);
  EXPECT_FLOAT_EQ(window->WindowRect.y, at.y);  // back where the button stood
}

TEST_F(OverlayTest, TheFontDrawsEveryMarkAndLabelOfTheTools) {
  // The CJK face lacks the console's tick and check boxes; they come from another face merged into the same font,
  // rather than drawing as the stand-in mark.
  DebugBox::Run();
  Frames(2);
  auto* gui = engine::Scenes::Instance().FindObjectOfType<engine::ImmediateGui>(true);
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->HasFont());
  for (const char* mark : {"✔", "☑", "☐", "【", "：", "调", "A"}) {
    const std::string_view m = mark;
    uint32_t c = static_cast<unsigned char>(m[0]);
    if (m.size() == 3) c = ((c & 0x0F) << 12) | ((uint32_t(m[1]) & 0x3F) << 6) | (uint32_t(m[2]) & 0x3F);
    EXPECT_TRUE(gui->HasGlyph(c)) << mark;
  }
}

TEST_F(OverlayTest, AnInterceptingWindowSwallowsEveryTapAndTheButtonAloneDoesNot) {
  int* clicks = GameButton();
  Frames(2);
  Tap({540, 1500});
  ASSERT_EQ(*clicks, 1);

  DebugBox::Run();  // the collapsed frame-rate button does not intercept
  Frames(2);
  Tap({540, 1500});
  EXPECT_EQ(*clicks, 2);

  DebugBox::Alert("careful", MessageType::Warning);  // the alert window intercepts, wherever the tap lands
  Frames(2);
  Tap({540, 1500});
  EXPECT_EQ(*clicks, 2);
  EXPECT_TRUE(DebugBox::Get()->SwallowsTouches());
}

TEST_F(OverlayTest, PanelsOpenOnceInNumberedWindowsAndSingleWindowsCloseTheirOwnWay) {
  EXPECT_FALSE(DebugBox::OpenPanel<IDebugPanel>());  // an interface cannot be a panel
  EXPECT_TRUE(DebugBox::OpenPanel<ConsolePanel>());
  EXPECT_TRUE(DebugBox::OpenPanel<ConsolePanel>());
  EXPECT_TRUE(DebugBox::OpenPanel<EnvironmentPanel>());
  Frames(2);
  DebugBox& box = *DebugBox::Get();
  ASSERT_EQ(box.Windows().size(), 2u);
  auto* console = box.FindSingleWindowByPanel(typeid(ConsolePanel));
  auto* environment = box.FindSingleWindowByPanel(typeid(EnvironmentPanel));
  ASSERT_TRUE(console && environment);
  EXPECT_EQ(console->WindowId(), 1015);
  EXPECT_EQ(environment->WindowId(), 1016);
  // A 320-unit panel: 480 x 385, centred on 895 units.
  EXPECT_NEAR(environment->WindowRect.y, (895.f - 320) / 2, 0.5f);
  EXPECT_THROW(DebugBox::CloseWindow<SingleWindow>(), std::logic_error);
  DebugBox::CloseSingleWindow<ConsolePanel>();
  Frames(1);
  EXPECT_EQ(box.Windows().size(), 1u);
  EXPECT_EQ(box.FindSingleWindowByPanel(typeid(ConsolePanel)), nullptr);
}

TEST_F(OverlayTest, AlertsStackNewestFirstWithAShortGapAndABlankOneClosesItsWindow) {
  DebugBox::Alert("  ", MessageType::Info);
  Frames(2);
  EXPECT_EQ(DebugBox::Get()->FindWindow<AlertWindow>(), nullptr);  // made, then closed at its first drawing

  int first = 0, second = 0;
  MessageSlice slice(MessageType::Error, "two buttons", "one", [&] { ++first; });
  slice.AddMenu("two", [&] { ++second; });
  ASSERT_EQ(slice.Menus().size(), 2u);
  EXPECT_EQ(slice.Menus()[1].Title, "two");
  DebugBox::Alert("older", MessageType::Info);
  DebugBox::Message(std::move(slice));
  RunFor(0.3f);  // an alert waits 0.2 s after the last one closed, and the run's start counts as a close
  auto* alert = DebugBox::Get()->FindWindow<AlertWindow>();
  ASSERT_NE(alert, nullptr);
  ASSERT_EQ(alert->Manager().Pending(), 2u);
  EXPECT_EQ(alert->Manager().Messages.top().Message, "two buttons");

  ASSERT_EQ(alert->Manager().ButtonRects().size(), 2u);
  const DesignRect b = alert->Manager().ButtonRects()[1];
  Tap(Screen({b.x + b.width / 2, b.y + b.height / 2}));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(alert->Manager().Pending(), 1u);
  EXPECT_EQ(alert->Manager().Messages.top().Message, "older");
  Frames(3);
  EXPECT_TRUE(alert->Manager().ButtonRects().empty());  // hidden for a moment between the two
  RunFor(0.3f);
  ASSERT_EQ(alert->Manager().ButtonRects().size(), 1u);  // the older one is back, with its one "确定"
  const DesignRect ok = alert->Manager().ButtonRects()[0];
  Tap(Screen({ok.x + ok.width / 2, ok.y + ok.height / 2}));
  Frames(2);
  EXPECT_EQ(DebugBox::Get()->FindWindow<AlertWindow>(), nullptr);
}

TEST_F(OverlayTest, AnOpenAlertStaysInFrontWithoutTakingTheOtherWindowsClicks) {
  DebugBox::Run();
  Frames(3);
  DebugBox::Alert("still here", MessageType::Warning);
  RunFor(0.3f);
  ASSERT_NE(DebugBox::Get()->FindWindow<AlertWindow>(), nullptr);
  auto* window = DebugBox::Get()->FindWindow<DebugWindow>();
  ASSERT_NE(window, nullptr);
  const DesignRect at = window->WindowRect;
  Tap(Screen({at.x + 6 + 20 + 18, at.y + 6 + 20 + 18}));
  EXPECT_TRUE(window->IsExpanded());
  // The expanded window is in front of nothing: the alert is drawn last, over it.
  ImGui::SetCurrentContext(engine::Scenes::Instance().FindObjectOfType<engine::ImmediateGui>(true)->Context());
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  ASSERT_FALSE(g.Windows.empty());
  EXPECT_NE(std::string(g.Windows.back()->Name).find("###window667"), std::string::npos) << g.Windows.back()->Name;
}

}  // namespace
}  // namespace debug
