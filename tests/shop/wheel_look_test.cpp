// The lucky wheel's slots in each look.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/game_asset.h"
#include "engine/render/space.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "kit/palette.h"
#include "shop/lucky_wheel.h"
#include "shop_fixture.h"
#include "support/contrast.h"

namespace shop {
namespace {

class WheelLookTest : public testing::ShopTest {};

// Each variant's slots wear its own look: the plain pictures on A's wheel, the new look's ("B") on B's, as its
// reward view does, with the Magic slot showing Find where the bomb-removal experiment takes Magic away.
TEST_F(WheelLookTest, EachWheelShowsItsSlotsInItsOwnLook) {
  const bool noMagic = experiments::Exp1Manager::Instance().IsExpB();
  const std::string gold = data::GameAsset::GetPath(dialogs::ItemType::Gold);
  struct Row {
    shell::PanelType type;
    std::vector<std::string> icons;  // in the order of the draw table: Gold, Change, Magic, Golds1, Shuffle, Find,
                                     // Golds2, Rocket
  };
  const Row rows[] = {
      {shell::PanelType::HappyDraw,
       {gold, "Function/Change", "Function/Magic", "Item/Golds1", "Function/Shuffle", "Function/Find", "Item/Golds2",
        "Function/Rocket"}},
      {shell::PanelType::HappyDrawB,
       {gold, "Function/ChangeB", noMagic ? "Function/FindB" : "Function/MagicB", "Item/Golds1B", "Function/ShuffleB",
        "Function/FindB", "Item/Golds2B", "Function/RocketB"}},
  };
  for (const Row& row : rows) {
    Panels().Push(row.type);
    RunFor(1.2f);
    auto* panel = Top<HappyDrawPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->itemList.size(), row.icons.size());
    for (size_t i = 0; i < row.icons.size(); ++i) {
      EXPECT_EQ(panel->itemList[i].icon->Sprite(), row.icons[i]) << shell::PanelTypeName(row.type) << " slot " << i;
      EXPECT_EQ(panel->itemList[i].count->Text(), std::to_string(panel->DataList[i].Amount));
    }
    panel->OnCloseClick();
    RunFor(1);
  }
}

// Each slot's amount stands on its own band beside its picture, not over the picture's disc, in both looks. The
// slots that stand square to the screen with the wheel at rest are measured; the others are the same slot turned.
TEST_F(WheelLookTest, AnAmountKeepsClearOfItsPicture) {
  for (shell::PanelType type : {shell::PanelType::HappyDraw, shell::PanelType::HappyDrawB}) {
    Panels().Push(type);
    RunFor(1.2f);
    auto* panel = Top<HappyDrawPanel>();
    ASSERT_NE(panel, nullptr);
    engine::Node* wheel = panel->itemList[0].icon->GetNode().Parent()->Parent();
    ASSERT_NE(wheel, nullptr);
    wheel->rotation = 0;  // the wheel at rest as it was built, whatever turn it stopped at
    for (size_t i = 0; i < panel->itemList.size(); i += 2) {
      const engine::Rect picture = engine::ScreenRect(panel->itemList[i].icon->GetNode());
      const engine::Rect amount = engine::ScreenRect(panel->itemList[i].count->GetNode());
      EXPECT_FALSE(picture.Overlaps(amount)) << shell::PanelTypeName(type) << " slot " << i;
    }
    panel->OnCloseClick();
    RunFor(1);
  }
}

// However the wheel has turned, every amount stands upright on the screen: turned with its slot it once read "0ς"
// on the lower half, and a "1" lying along a side slot's spoke read like "7". Its box stays clear of its picture in
// every stand.
TEST_F(WheelLookTest, EveryAmountStandsUprightClearOfItsPictureHoweverTheWheelStands) {
  Panels().Push(shell::PanelType::HappyDraw);
  RunFor(1.2f);
  auto* panel = Top<HappyDrawPanel>();
  ASSERT_NE(panel, nullptr);
  engine::Node* wheel = panel->itemList[0].icon->GetNode().Parent()->Parent();
  ASSERT_NE(wheel, nullptr);
  // The disc's radius on the screen, from a picture square to it (the top slot with the wheel at rest).
  wheel->rotation = 0;
  Frames(1);
  const engine::Node& top = panel->itemList[0].icon->GetNode();
  const float radius = engine::ScreenRect(top).Width() / 2;
  ASSERT_NEAR(engine::ScreenRect(top).Width(), engine::ScreenRect(top).Height(), 0.5f);
  for (float stands : {0.f, 45.f, 135.f, 180.f, 292.5f}) {
    wheel->rotation = stands;
    Frames(1);
    for (size_t i = 0; i < panel->itemList.size(); ++i) {
      float turned = 0;
      for (const engine::Node* n = &panel->itemList[i].count->GetNode(); n; n = n->Parent()) turned += n->rotation;
      EXPECT_LE(std::abs(std::remainder(turned, 360.f)), 0.5f) << "wheel at " << stands << ", slot " << i;
      // The picture's disc and the amount's box: the box's nearest point lies outside the disc.
      const engine::Rect picture = engine::ScreenRect(panel->itemList[i].icon->GetNode());
      const engine::Rect amount = engine::ScreenRect(panel->itemList[i].count->GetNode());
      const engine::Vec2 centre = picture.Center();
      const float nx = std::clamp(centre.x, amount.min.x, amount.max.x);
      const float ny = std::clamp(centre.y, amount.min.y, amount.max.y);
      EXPECT_GT(std::hypot(centre.x - nx, centre.y - ny), radius) << "wheel at " << stands << ", slot " << i;
    }
  }
}

// The white amounts stand on every slot's face, the pale cream one too, where white letters alone read at 1.05:1:
// their edge is what reads there, full ink and wide enough to see.
TEST_F(WheelLookTest, EveryAmountReadsOnThePaleSlotByItsEdge) {
  for (shell::PanelType type : {shell::PanelType::HappyDraw, shell::PanelType::HappyDrawB}) {
    Panels().Push(type);
    RunFor(1.2f);
    auto* panel = Top<HappyDrawPanel>();
    ASSERT_NE(panel, nullptr);
    for (size_t i = 0; i < panel->itemList.size(); ++i) {
      const engine::Label& amount = *panel->itemList[i].count;
      EXPECT_GE(tanglet::testing::Contrast(amount.outlineColor, kit::Cream), 4.5f)
          << shell::PanelTypeName(type) << " slot " << i;
      EXPECT_GE(amount.outline, 4) << shell::PanelTypeName(type) << " slot " << i;
    }
    panel->OnCloseClick();
    RunFor(1);
  }
}

}  // namespace
}  // namespace shop
