// The kit's pieces on one screen, drawn offscreen for a person to compare with the look: counters, the logo,
// side buttons with a badge, a card with a bar, the big green button, a switch, stars and the tab bar.
#include <gmock/gmock.h>

#include "app/launch_options.h"
#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/node.h"
#include "kit/kit.h"
#include "support/app_fixture.h"
#include "support/pictures.h"

namespace kit {
namespace {

// Builds one busy screen from the kit's pieces, lets it run briefly and saves it as a picture. The
// backdrop and the interface hang from two separate canvas roots, and each piece is made first and
// then moved by setting its anchors and position. The shipped art has to be in place before the
// first piece is made, so the fixture sees to that in SetUp.
class KitPictureTest : public tanglet::testing::AppTest {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps googletest from running the test body, so no picture is taken
    // without the art.
    ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  }
};

TEST_F(KitPictureTest, AHomeLikeScreen) {
  Node& back = CanvasRoot("Backdrop", -10);
  Picture(Fill(back, "sky"), "backgrounds/home").preserveAspect = false;
  Node& ui = CanvasRoot("UI");
  Counter coins = CounterPill(ui, "ui/coin", true, {300, 96});
  // Anchor {0, 1} is the screen's top left corner, so the offset {200, -90} below leads right and
  // down from it.
  coins.root->anchorMin = coins.root->anchorMax = {0, 1};
  coins.root->position = {200, -90};
  coins.value->SetText("1265");
  Counter stars = CounterPill(ui, "ui/star_gold", false, {240, 96});
  stars.root->anchorMin = stars.root->anchorMax = {0, 1};
  stars.root->position = {500, -90};
  stars.value->SetText("41");
  auto& gear = IconButton(ui, "ui/gear", Teal);
  gear.GetNode().anchorMin = gear.GetNode().anchorMax = {1, 1};
  gear.GetNode().position = {-100, -90};
  Picture(Place(ui, "logo", {0.5f, 1}, {900, 214}, {0, -200}), "logo/tanglet");

  auto& free = IconButton(ui, "💰", Sky, {150, 150});
  free.GetNode().anchorMin = free.GetNode().anchorMax = {0, 0.5f};
  free.GetNode().position = {110, 300};
  auto& spin = IconButton(ui, "🎡", Sky, {150, 150});
  spin.GetNode().anchorMin = spin.GetNode().anchorMax = {0, 0.5f};
  spin.GetNode().position = {110, 100};
  Badge(spin.GetNode(), 0);

  Node& card = Place(ui, "card", {0.5f, 0.5f}, {560, 620}, {0, 80});
  Card(card);
  Picture(Place(card, "landmark", {0.5f, 1}, {480, 400}, {0, -40}), "trip/landmark_harbour_light");
  TextChild(card, "Harbour Light", {.size = type::Heading}, {480, 70}, {0.5f, 0}, {0, 110});
  Bar bar = ProgressBar(card, Leaf, {440, 48});
  bar.root->anchorMin = bar.root->anchorMax = {0.5f, 0};
  bar.root->position = {0, 60};
  // The fill and the caption are set separately: 13 / 20 fills 0.65 of the bar, and the text has
  // to be kept in step by hand.
  bar.Set(13.f / 20.f);
  bar.caption->SetText("13 / 20");

  auto& play = Button(ui, "LEVEL 25", Leaf, {.size = {620, 190}, .textSize = type::Hero});
  play.GetNode().anchorMin = play.GetNode().anchorMax = {0.5f, 0};
  play.GetNode().position = {0, 430};
  Switch(ui).GetNode().position = {360, -380};
  StarRow(ui, 2).position = {-300, -380};
  Tabs(ui, {{"🛍️", "Shop"}, {"🏠", "Home"}, {"🏆", "Cups"}, {"🖼️", "Themes"}}, 1, {1080, 200});
  Burst(ui, BurstKind::Confetti, 30);

  RunFor(0.4f);
  // The threshold is only a coarse check that something was drawn; layout and colours are judged
  // by eye.
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "kit_home"), 50000u);
}

}  // namespace
}  // namespace kit
