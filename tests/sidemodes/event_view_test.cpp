// The Events view's parts on their real templates: the route's pieces, their shifts and the scroll past the last
// level; the awards entries' badge rows; and the badge panel's claim without an action.
#include <gtest/gtest.h>

#include "data/settings_access.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/kit.h"
#include "shell/panel_type.h"
#include "shell/shell_fixture.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"
#include "sidemodes/activity/views/activity_views.h"

namespace sidemodes {
namespace {

using engine::Node;

// An empty component. The route and the awards parts under test take a component by reference when
// they are built, and this one stands in for the view that would own them.
class Host : public engine::Component {};

class EventPartsTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    views::RegisterActivityViews();
    canvas_ = &kit::CanvasRoot("Canvas");
    host_ = &canvas_->Add<Host>();
  }
  // A scroll area with a growing column, as the view's template makes them.
  std::pair<engine::ScrollView*, Node*> Area() {
    // The area is 900 high, and its column hangs from the top edge with its pivot there, so it
    // grows downward as pieces are added. The bottom padding makes the content taller than the
    // area whatever the number of pieces; without that there would be nothing to scroll.
    Node& area = kit::Place(*canvas_, "area", {0.5f, 0.5f}, {1000, 900});
    auto& scroll = area.Add<engine::ScrollView>();
    Node& column = kit::Place(area, "Content", {0.5f, 1}, {1000, 100});
    column.pivot = {0.5f, 1};
    column.Add<engine::ColumnLayout>().padding.bottom = 2000;  // room to scroll
    column.Add<engine::ContentSizeFitter>();
    scroll.content = column;
    return {&scroll, &column};
  }
  // The list runs from the highest level down to 1, while the tests find the low levels in the
  // first pieces of the route.
  static std::vector<EventItemData> Levels(int count) {
    std::vector<EventItemData> out;
    for (int id = count; id >= 1; --id) out.push_back({.LevelId = id});
    return out;
  }

  Node* canvas_ = nullptr;
  Host* host_ = nullptr;
};

// Five levels give four pieces: a head piece, then levels 1 and 2, 3 and 4, and 5 alone. The test
// follows one route through its build, its scroll and a second entry that changes nothing.
TEST_F(EventPartsTest, TheRouteIsBuiltInPairsWithItsPicturesShiftedDown) {
  auto [scroll, column] = Area();
  EventRouteComponent route(*host_);
  route.EventItemParent = column;
  route.ScrollRect = scroll;
  route.center = {0, -100000};  // every point stands above it
  route.Awake(Levels(5));
  data::settings::SetInt(ActivityManager::KeyCurrentActivityLevel, 6);  // past the last of the five
  int scrolled = 0;
  route.UpdateEventItem([&scrolled] { ++scrolled; });
  // The pieces are looked at only after some frames have run, and the count of one shows that
  // those frames did not build the route twice.
  Frames(8);
  ASSERT_EQ(route.RebuildCount, 1);

  std::vector<std::string> names;
  for (const auto& child : column->Children()) names.push_back(child->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"InAppActivityRoute_1(Clone)", "InAppActivityRoute_2(Clone)",
                                             "InAppActivityRoute_3(Clone)", "InAppActivityRoute_3(Clone)"}));
  ASSERT_EQ(route._inAppActivityRoutes.size(), 4u);
  // Each pair moves 26 further down than the one before, counted by its even level: level 2 gives
  // 0, level 4 gives 26, level 6 gives 52, and level 86 gives 42 * 26 = 1092. ShiftFor returns the
  // positive distance, and the container's y is its negative.
  const auto shift = [&route](size_t piece) { return route._inAppActivityRoutes[piece]->Container->position.y; };
  EXPECT_EQ(shift(1), 0) << "level 2";
  EXPECT_EQ(shift(2), -26) << "level 4";
  EXPECT_EQ(shift(3), -52) << "the single last piece, as level 6";
  EXPECT_EQ(InAppActivityRoute::ShiftFor(86), 1092);
  // The last piece is built for a pair, but level 6 does not exist here, so its second point and
  // its picture are switched off. Its shift is still that of a full pair.
  EXPECT_FALSE(route._inAppActivityRoutes[3]->SecondLevelPoint->GetNode().ActiveSelf());
  EXPECT_FALSE(route._inAppActivityRoutes[3]->RouteImg->ActiveSelf());
  EXPECT_EQ(route.GetTargetEventPoint(5), route._inAppActivityRoutes[3]->FirstLevelPoint.Get());
  EXPECT_EQ(route.GetTargetEventPoint(4), route._inAppActivityRoutes[2]->SecondLevelPoint.Get());
  // A level outside the list has no point. The current level is 6 at this moment, so the scroll
  // below has to work without one.
  EXPECT_EQ(route.GetTargetEventPoint(6), nullptr);

  // Past the last level the route still scrolls, to its last point, and then runs the badge check.
  RunFor(0.5f);
  EXPECT_EQ(scrolled, 1);
  // ScrollPercent is measured from the opposite end to NormalizedPosition, hence the 1 minus. For
  // level 6 it is about 0.96.
  EXPECT_NEAR(1 - scroll->NormalizedPosition(), EventRouteComponent::ScrollPercent(6), 1e-4);

  // Entering again without a level won keeps the pieces and runs no check.
  route.UpdateEventItem([&scrolled] { ++scrolled; });
  // The same half second that was enough for the first scroll passes again, so a second callback
  // would have had time to show.
  RunFor(0.5f);
  EXPECT_EQ(route.RebuildCount, 1);
  EXPECT_EQ(scrolled, 1);
}

// The counterpart of the route test: with the centre far above the points the route is still built
// once, but it does not scroll, and the callback that belongs to the end of the scroll does not
// run.
TEST_F(EventPartsTest, ThePointOfALevelBelowTheMiddleDoesNotScroll) {
  auto [scroll, column] = Area();
  EventRouteComponent route(*host_);
  route.EventItemParent = column;
  route.ScrollRect = scroll;
  route.center = {0, 100000};
  route.Awake(Levels(4));
  int scrolled = 0;
  route.UpdateEventItem([&scrolled] { ++scrolled; });
  RunFor(0.5f);
  EXPECT_EQ(route.RebuildCount, 1);
  EXPECT_EQ(scrolled, 0);
}

// The target falls by about 0.0124 a level and is 0.5 at level 43. Level 83 leaves 0.0024, and
// level 84 would drop below zero, so it is held at 0. The upper end is not held: level 1 gives
// slightly more than 1.
TEST_F(EventPartsTest, TheScrollTargetFollowsTheLevel) {
  for (auto [level, percent] : {std::pair{43, 0.5f}, {1, 1.0224f}, {83, 0.0024f}, {84, 0.f}, {86, 0.f}})
    EXPECT_NEAR(EventRouteComponent::ScrollPercent(level), percent, 1e-4) << level;
}

// A row holds at most five badges. A single short row goes into the second container, a full five
// into the first, and anything beyond five goes on into the second: 7 becomes 5 and 2.
TEST_F(EventPartsTest, AwardsAreDrawnInRowsOfUpToFive) {
  auto [scroll, column] = Area();
  EventBadgeComponent awards(*host_);
  awards.EventBadgeItemParent = column;
  struct Case {
    int badges;
    const char* entry;
    std::vector<int> one, two;  // places of the groups in each row
  };
  const Case cases[] = {
      {3, "InAppActivityAwardItemOneLine(Clone)", {}, {3}},
      {5, "InAppActivityAwardItemOneLine(Clone)", {5}, {}},
      {7, "InAppActivityAwardItemTwoLine(Clone)", {5}, {2}},
      {10, "InAppActivityAwardItemTwoLine(Clone)", {5}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badges);
    EventBadgeItemData entry{.ActivityId = 100, .ActivityDate = "1 Dec - 15 Dec ,2021"};
    for (int i = 0; i < c.badges; ++i) entry.BadgeImgPaths.push_back(BadgeAddress(3 + i));
    awards.UpdateList({entry});
    Frames(6);
    // A count of one also shows that the entry of the case before has left the column by now, so
    // Child(0) is the entry of this case.
    ASSERT_EQ(column->ChildCount(), 1u);
    Node& item = column->Child(0);
    EXPECT_EQ(item.Name(), c.entry);
    auto* award = item.Get<InAppAwardItem>();
    ASSERT_NE(award, nullptr);
    // Children without a badge group are passed over. The result has one number for each group in
    // the row, so an unused container gives an empty list.
    const auto places = [](Node& row) {
      std::vector<int> out;
      for (const auto& group : row.Children())
        if (auto* g = group->Get<OwnedBadgeGroup>()) out.push_back(int(g->Places.size()));
      return out;
    };
    EXPECT_EQ(places(*award->ContainerOne), c.one);
    EXPECT_EQ(places(*award->ContainerTwo), c.two);
  }
  // A second rebuild without new data builds nothing.
  const int built = awards.RebuildCount;
  awards.UpdateEventItem();
  Frames(4);
  EXPECT_EQ(awards.RebuildCount, built);
}

TEST_F(EventPartsTest, TheBadgePanelWithoutAClaimActionStillFliesAndCloses) {
  // The stack needs both canvases before the push, as the panel is created under them.
  auto& stack = shell::UIManager::Instance();
  stack.PanelCanvas = &shell::views::PanelCanvas();
  stack.PopupCanvas = &shell::views::PopupCanvas();
  ExpBadgeBPanel* panel = nullptr;
  // The panel is set up inside the push callback. The null first argument is the claim action: the
  // tap below has to carry on without calling it.
  stack.Push(shell::PanelType::InAppActivityExpBadgeBPanel, [&panel](shell::BasePanel& p) {
    panel = dynamic_cast<ExpBadgeBPanel*>(&p);
    if (panel) panel->Init(nullptr, {300, 600}, EventArt(BadgeAddress(3)));
  });
  // The badge's entrance runs first, and the claim button is checked and tapped only after it.
  RunFor(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->ClaimBtn->Interactable());
  EXPECT_EQ(panel->BadgeImg->Sprite(), "sidemodes/badge_snowflake");
  Tap(CentreOf(panel->ClaimBtn->GetNode()));
  RunFor(1.5f);
  EXPECT_FALSE(stack.IsPanelStackNotEmpty());
}

// The time left keeps its full size in every language: the longest of them fit the pill beside its clock.
TEST_F(EventPartsTest, TheTimeLeftFitsItsPillInEveryLanguage) {
  Node* root = engine::Assets::Instance().Instantiate("Panel/InAppActivityInfoDialog", canvas_);
  ASSERT_NE(root, nullptr);
  engine::Label* time = root->Get<InAppActivityInfoDialog>()->CountDown->CountDownText.Get();
  ASSERT_NE(time, nullptr);
  for (const char* text : {"13d23h", "13 ngày 23 giờ", "13 يوم 23 ساعة", "13T 23Std", "13д 23год", "13ว. 23ชม."}) {
    // The layout holds the font size after fitting and the label holds the size asked for. They
    // are equal only when the text was not shrunk to fit.
    time->SetText(text);
    EXPECT_FLOAT_EQ(time->Layout()->FontSize(), time->size) << text;
  }
}

}  // namespace
}  // namespace sidemodes
