// The play scene as a player sees it: on every screen shape the board lies between the top bar and the bottom bar,
// inside the screen, for a small board and the largest (7 by 12); and a picture of each is taken for a person to
// compare with the look.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "board/level_data.h"
#include "engine/scene/scene.h"
#include "engine/ui/shape_graphic.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"
#include "support/contrast.h"

namespace play::testing {
namespace {

TEST_F(PlayTest, TheBoardFitsBetweenTheBarsOnEveryScreen) {
  const app::ScreenSize screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};
  for (const app::ScreenSize& screen : screens) {
    for (int32_t level : {24, 101}) {
      const std::string name = fmt::format("play_{}x{}_level{}.png", screen.width, screen.height, level);
      SCOPED_TRACE(name);
      OpenPlay({{"key_level", std::to_string(level)}}, screen);
      Harness().Wait(1.5f);
      const auto seen = Harness().Visible();
      float barBottom = 0, toolsTop = float(screen.height);
      for (const auto& item : seen) {
        if (item.label) continue;
        if (item.text == "star_bar" || item.text == "pause" || item.text == "clock")
          barBottom = std::max(barBottom, item.rect.max.y);
        if (item.text.ends_with("Button")) toolsTop = std::min(toolsTop, item.rect.min.y);
      }
      int tiles = 0;
      for (const auto& item : seen) {
        if (item.label || item.text != "bg") continue;
        ++tiles;
        EXPECT_GE(item.rect.min.x, 0);
        EXPECT_LE(item.rect.max.x, float(screen.width));
        EXPECT_GE(item.rect.min.y, barBottom) << "a tile under the top bar";
        EXPECT_LE(item.rect.max.y, toolsTop) << "a tile under the booster bar";
      }
      EXPECT_GE(tiles, Game().CurrentLevel()->Column * Game().CurrentLevel()->Row / 2);
      Shot(name);
    }
  }
}

// The star bar's track keeps a seen edge on the event's night sky, where its dark face alone all but vanishes.
TEST_F(PlayTest, TheStarBarsTrackStandsOutOnTheNightSky) {
  OpenPlay({{"key_level", "24"}});
  Harness().Wait(1.5f);
  const engine::Node* bar = engine::Scenes::Instance().FindByName("star_bar");
  ASSERT_NE(bar, nullptr);
  const auto& style = bar->Get<engine::ShapeGraphic>()->style;
  constexpr auto kNight = engine::Color::Hex(0x3E3F7D);  // the night sky about the bar
  const engine::Color face = style.face.WithAlpha(1);
  EXPECT_LT(tanglet::testing::Contrast(face, kNight), 3.f) << "the fixture needs a face that vanishes";
  EXPECT_GE(style.outline, 3);
  const engine::Color rim = engine::Lerp(face, style.outlineColor.WithAlpha(1), style.outlineColor.a);
  EXPECT_GE(tanglet::testing::Contrast(rim, kNight), 3.f);
}

}  // namespace
}  // namespace play::testing
