// Layouts place children from the top-left; scroll views clamp, spring back and report a normalised position.
#include "engine/ui/layout.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using LayoutTest = AppTest;

// A node's rectangle in its parent's space, y pointing up, so min is the bottom-left corner. Only
// two opposite corners are mapped, which is enough as long as the node is not rotated or mirrored.
Rect InParent(const Node& n) {
  const Affine m = n.LocalToParent();
  const Rect r = n.LocalRect();
  return {m.Apply(r.min), m.Apply(r.max)};
}

TEST_F(LayoutTest, ColumnStacksDownwardWithPaddingSpacingAndSkipsInactiveAndIgnored) {
  Node& col = Node::Create("col");
  col.size = {200, 400};
  auto& layout = col.Add<ColumnLayout>();
  layout.padding = {10, 10, 20, 0};
  layout.spacing = 5;
  layout.crossAlign = Align::Start;
  Node& a = col.AddChild("a");
  a.size = {50, 30};
  col.AddChild("hidden").SetActive(false);
  Node& free = col.AddChild("free");
  free.Add<LayoutElement>().ignore = true;
  free.position = {77, 77};
  Node& b = col.AddChild("b");
  b.size = {60, 40};
  Frames(1);
  // The column's top-left corner is (-100, 200) in its own space.
  EXPECT_EQ(InParent(a).min, (Vec2{-90, 150}));
  // Child a ends at 150 (200 - 20 top padding - 30 height); the spacing of 5 puts b's top at 145.
  // The hidden and ignored children between them take neither room nor spacing.
  EXPECT_EQ(InParent(b).max.y, 145.f);
  EXPECT_EQ(free.position, (Vec2{77, 77}));
  // Width is the widest child plus the side padding, 10 + 60 + 10; height is 20 + 30 + 5 + 40.
  EXPECT_EQ(layout.ContentSize(), (Vec2{80, 95}));
}

TEST_F(LayoutTest, RowExpandsFlexibleChildrenAndGridWrapsByColumns) {
  Node& row = Node::Create("row");
  row.size = {300, 50};
  auto& layout = row.Add<RowLayout>();
  layout.expand = true;
  Node& fixed = row.AddChild("fixed");
  fixed.size = {100, 50};
  Node& grow = row.AddChild("grow");
  grow.size = {0, 50};
  grow.Add<LayoutElement>().flexibleWidth = 1;
  Node& grid = Node::Create("grid");
  grid.size = {300, 300};
  auto& g = grid.Add<GridLayout>();
  g.columns = 2;
  g.cellSize = {100, 100};
  for (int i = 0; i < 3; ++i) grid.AddChild("cell" + std::to_string(i));
  Frames(1);
  // The fixed child keeps its 100 of the row's 300, and the only flexible child takes the
  // remaining 200.
  EXPECT_FLOAT_EQ(InParent(grow).Width(), 200.f);
  EXPECT_EQ(g.ContentSize(), (Vec2{200, 200}));
  // The 200-wide block is centred across the 300, from -100 to 100, but its rows start at the top
  // edge: 150 to 50, then 50 to -50.
  EXPECT_EQ(InParent(grid.Child(2)).min, (Vec2{-100, -50}));  // centred block, second row
  g.rightToLeft = true;
  // Rebuild places the cells at once, so the checks below need no frame.
  g.Rebuild();
  EXPECT_EQ(InParent(grid.Child(0)).min, (Vec2{0, 50}));   // the first cell at the right end
  EXPECT_EQ(InParent(grid.Child(2)).min, (Vec2{0, -50}));  // and so each row's first
  EXPECT_EQ(InParent(grid.Child(1)).min, (Vec2{-100, 50}));
}

TEST_F(LayoutTest, AParentLaysOutBeforeItsChildrenWhicheverWokeFirstAndAGoneLayoutPlacesNothing) {
  // The inner row wakes before the column that sizes it; the row still splits the width the column gave it.
  Node& col = Node::Create("col");
  col.size = {300, 200};
  Node& inner = col.AddChild("inner");
  inner.size = {10, 40};
  // Added before the column's layout, which is what makes the row wake first. Laid out in that
  // order, it would split its old width of 10 instead of 300.
  auto& row = inner.Add<RowLayout>();
  row.expand = true;
  Node& half = inner.AddChild("half");
  half.Add<LayoutElement>().flexibleWidth = 1;
  inner.AddChild("other").Add<LayoutElement>().flexibleWidth = 1;
  auto& column = col.Add<ColumnLayout>();
  column.stretchCross = true;
  Frames(1);
  EXPECT_FLOAT_EQ(InParent(inner).Width(), 300.f);
  EXPECT_FLOAT_EQ(InParent(half).Width(), 150.f);

  row.Destroy();
  column.SetEnabled(false);
  // Lets the destroyed row go before new sizes are set. These differ from the 150 and 300 the
  // layouts gave, so a layout still at work would show.
  Frames(1);
  half.size = {20, 20};
  inner.size = {50, 40};
  Frames(2);
  EXPECT_EQ(half.size, (Vec2{20, 20}));
  EXPECT_EQ(inner.size, (Vec2{50, 40}));
}

TEST_F(LayoutTest, ScrollViewClampsByWheelAndSpringsBackPastAnEdge) {
  Node& view = Node::Create("view");
  view.size = {100, 200};
  auto& scroll = view.Add<ScrollView>();
  Node& content = view.AddChild("content");
  // Anchor and pivot both sit at the top edge, so position.y 0 means the top edges meet, and
  // position.y equals the scroll offset.
  content.anchorMin = content.anchorMax = {0.5f, 1};
  content.pivot = {0.5f, 1};
  content.size = {100, 1000};
  scroll.content = content;
  EXPECT_FLOAT_EQ(scroll.Range(), 800.f);
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), 0.f);
  scroll.SetNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll.Offset(), 400.f);
  PointerEventData wheel;
  wheel.wheel = -100;  // far past the end
  scroll.OnScroll(wheel);
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), 1.f);
  // Set on the node directly, so nothing clamps it: the offset is 850 in a range of 800. The float
  // comparison below allows only rounding error, so the spring must arrive at the edge, not just
  // come near it.
  content.position.y += 50;  // pulled past the end, as a drag would leave it
  Frames(60);
  EXPECT_FLOAT_EQ(scroll.Offset(), 800.f);
}

TEST_F(LayoutTest, ScrollViewPlacesItsContentAlongTheOtherAxisWhenAsked) {
  Node& view = Node::Create("view");
  view.size = {100, 200};
  auto& scroll = view.Add<ScrollView>();  // scrolls vertically
  Node& content = view.AddChild("content");
  content.size = {300, 1000};
  scroll.content = content;
  std::vector<float> reported;
  scroll.OnValueChanged.Add(view, [&](float t) { reported.push_back(t); });
  EXPECT_FLOAT_EQ(scroll.Range(ScrollView::Axis::Horizontal), 200.f);
  scroll.SetNormalizedPosition(ScrollView::Axis::Horizontal, 0);
  EXPECT_FLOAT_EQ(InParent(content).min.x, -50.f);  // left edges meet
  scroll.SetNormalizedPosition(ScrollView::Axis::Horizontal, 0.75f);
  // The horizontal range is 300 - 100 = 200, so 0.75 moves the content 150 to the left of its
  // start at -50.
  EXPECT_FLOAT_EQ(InParent(content).min.x, -200.f);
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(ScrollView::Axis::Horizontal), 0.75f);
  EXPECT_TRUE(reported.empty());                                // the scrolling axis did not move
  scroll.SetNormalizedPosition(ScrollView::Axis::Vertical, 2);  // clamped to the end
  EXPECT_FLOAT_EQ(InParent(content).min.y, -100.f);             // bottom edges meet
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), 1.f);
  // One report, carrying the clamped 1 and not the requested 2.
  EXPECT_THAT(reported, ::testing::ElementsAre(1.f));
  EXPECT_FLOAT_EQ(InParent(content).min.x, -200.f);  // the other axis stays where it was put
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LayoutTest, RecyclingListKeepsOnlyRowsInViewAndRebindsOnScroll) {
  Node& view = Node::Create("view");
  view.size = {300, 500};
  auto& scroll = view.Add<ScrollView>();
  Node& content = view.AddChild("content");
  content.anchorMin = content.anchorMax = {0.5f, 1};
  content.pivot = {0.5f, 1};
  content.size = {300, 0};
  scroll.content = content;
  auto& list = view.Add<RecyclingList>();
  int created = 0;
  // Keyed by node, so a reused row holds the index it was bound to last.
  std::map<const Node*, int> boundTo;
  list.extent = [](int i) { return i % 10 == 0 ? 200.f : 100.f; };  // a taller header every ten rows
  // The index is ignored, so one node may serve any row, header or not. Whatever depends on the
  // row therefore belongs in `bind`.
  list.create = [&](Node& parent, int) -> Node& {
    ++created;
    return parent.AddChild("row");
  };
  list.bind = [&](Node& row, int i) { boundTo[&row] = i; };
  // Comes after the three callbacks because it uses them: the content's height is checked right
  // below, without a frame in between.
  list.SetCount(1000);
  EXPECT_FLOAT_EQ(content.LocalRect().Height(), 100 * 200 + 900 * 100);
  EXPECT_LE(created, 9);
  list.ScrollToRow(500);
  Frames(1);
  Node* row = list.RowAt(500);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(boundTo[row], 500);
  EXPECT_EQ(list.RowAt(0), nullptr);
  // A jump of 500 rows may add only a few nodes; the others are bound again to the rows now in
  // view.
  EXPECT_LE(created, 12);
  // Rows 0 to 10 lie above: eleven times 100, plus 100 more for each of the headers 0 and 10,
  // which makes 1300.
  EXPECT_FLOAT_EQ(list.RowTop(11), 11 * 100 + 2 * 100);
}

}  // namespace
}  // namespace engine
