// The milestone ladder's list on a bare viewport of 1000 x 1500 units: 99 rows of 300 under a final prize of 560,
// with the margin of 200 below them. Rows go where the ladder puts them, every row that meets the view is shown,
// a row is scrolled to the top, centre or bottom, and the buttons back to the current stage point the right way.
#include "progression/milestone_list.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"
#include "support/app_fixture.h"

namespace progression {
namespace {

using engine::Node;
using Pos = engine::RecyclingList::ScrollPos;

constexpr float kRow = 300, kFinal = 560, kView = 1500;
constexpr float kContent = 99 * kRow + kFinal + 200;  // 30460
constexpr float kRange = kContent - kView;            // 28960

class MileStoneListTest : public tanglet::testing::AppTest {
 protected:
  // A list of `rows` rows of the given kind on a fresh viewport.
  template <class List>
  List& Make(int rows = 99) {
    Node& view = Node::Create("view");
    view.size = {1000, kView};
    scroll_ = &view.Add<engine::ScrollView>();
    content_ = &view.AddChild("content");
    content_->anchorMin = {0, 1};
    content_->anchorMax = {1, 1};
    content_->pivot = {0.5f, 1};
    content_->size = {0, 0};
    scroll_->content = content_;
    Node& final = content_->AddChild("final");
    final.size.y = kFinal;
    auto& list = view.Add<List>();
    list.FinalItem = &final;
    list.create = [](Node& parent, int) -> Node& { return parent.AddChild("row"); };
    list.bind = [this](Node& row, int index) { boundTo_[&row] = index; };
    list.SetCount(rows);
    list_ = &list;
    return list;
  }
  void ScrollTo(float offset) {
    scroll_->ScrollToOffset(offset);
    Frames(1);
  }
  // The rectangle of a child of the content, in the content's space (its top is y = 0).
  static engine::Rect InContent(const Node& n) {
    const engine::Affine m = n.LocalToParent();
    const engine::Rect r = n.LocalRect();
    return {m.Apply(r.min), m.Apply(r.max)};
  }
  // The rows shown: index -> node.
  std::map<int, Node*> Shown() const {
    std::map<int, Node*> out;
    for (int i = 0; i < list_->Count(); ++i)
      if (Node* row = list_->RowAt(i); row && row->ActiveSelf()) out[i] = row;
    return out;
  }

  engine::ScrollView* scroll_ = nullptr;
  Node* content_ = nullptr;
  MileStoneList* list_ = nullptr;
  std::map<const Node*, int> boundTo_;
};

TEST_F(MileStoneListTest, RowsStandUnderTheFinalPrizeAndEveryRowThatMeetsTheViewIsShown) {
  Make<MileStoneListViewV2>();
  EXPECT_FLOAT_EQ(content_->LocalRect().Height(), kContent);
  const engine::Rect final = InContent(*list_->FinalItem);
  EXPECT_FLOAT_EQ(final.max.y, 0);
  EXPECT_FLOAT_EQ(final.min.y, -kFinal);

  // The first row the list shows starts up to two rows above the view's top: the margin below is taken off too.
  const struct {
    float offset;
    int first;
  } firsts[] = {{0, 0}, {1060, 0}, {1360, 1}, {14700, 45}, {kRange, 93}};
  for (const auto& c : firsts) {
    ScrollTo(c.offset);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().begin()->first, c.first) << "offset " << c.offset;
  }

  // A sweep down the whole ladder: each row meeting the view is shown, filled for its own index and in its place.
  for (float offset = 0; offset <= kRange; offset += 137) {
    ScrollTo(offset);
    const std::map<int, Node*> shown = Shown();
    for (int r = 0; r < 99; ++r) {
      const float top = kRow * float(r) + kFinal;
      if (top >= offset + kView || top + kRow <= offset) continue;
      ASSERT_TRUE(shown.contains(r)) << "row " << r << " at offset " << offset;
      EXPECT_EQ(boundTo_[shown.at(r)], r);
      const engine::Rect rect = InContent(*shown.at(r));
      EXPECT_FLOAT_EQ(rect.max.y, -top);
      EXPECT_FLOAT_EQ(rect.min.y, -(top + kRow));
      EXPECT_FLOAT_EQ(rect.min.x, -500);
      EXPECT_FLOAT_EQ(rect.max.x, 500);
    }
    EXPECT_LE(shown.size(), 8u) << "a ring of rows, not the whole ladder";
  }
}

TEST_F(MileStoneListTest, ARowIsScrolledToTheTopCentreOrBottomInsideTheContent) {
  auto& list = Make<MileStoneListViewV2>();
  const struct {
    int row;
    Pos type;
    float offset;
  } cases[] = {
      {0, Pos::Top, 0},         {1, Pos::Top, 0},         {2, Pos::Top, 600},
      {49, Pos::Top, 14700},    {98, Pos::Top, kRange},  // pulled back: the view stays full
      {0, Pos::Centre, 0},      {49, Pos::Centre, 14100}, {98, Pos::Centre, 28800},
      {0, Pos::Bottom, 0},  // above the top: the top
      {49, Pos::Bottom, 13500}, {98, Pos::Bottom, 28200},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(list.GetRowScrollPosition(c.row, c.type), c.offset / kRange)
        << "row " << c.row << " type " << int(c.type);
    list.ScrollToRow(c.row, c.type);
    EXPECT_NEAR(scroll_->Offset(), c.offset, 0.05f) << "row " << c.row << " type " << int(c.type);
    ASSERT_FALSE(Shown().empty()) << "the rows follow at once";
  }
}

TEST_F(MileStoneListTest, TheButtonsPointToTheCurrentStagesRowWhenItLeavesTheView) {
  auto& live = Make<MileStoneListViewV2>();
  // 1: the row lies below the view (DownBtn); 0: above it (UpBtn); 2: in view. Stage s is in row 98 - s.
  const struct {
    float offset;
    int stage, state;
  } cases[] = {
      {14700, 50, 2}, {15000, 50, 2}, {15300, 50, 0}, {13760, 50, 2}, {13460, 50, 1}, {13160, 50, 1},
      {0, 98, 2},     {700, 98, 2},   {860, 98, 0},   {kRange, 0, 2}, {27000, 0, 1},
  };
  for (const auto& c : cases) {
    ScrollTo(c.offset);
    EXPECT_EQ(live.ShowBtnState(c.stage), c.state) << "offset " << c.offset << " stage " << c.stage;
  }

  // The older screen's: 1 below, -1 above, 0 near; the two lowest stages count two rows nearer the bottom.
  auto& older = Make<MileStoneListView>();
  const struct {
    float offset;
    int stage, state;
  } olderCases[] = {
      {14700, 50, 0}, {13200, 50, 1}, {16500, 50, -1}, {15600, 50, 0}, {kRange, 1, 0}, {27000, 1, 1},
  };
  for (const auto& c : olderCases) {
    ScrollTo(c.offset);
    EXPECT_EQ(older.ShowBtnState(c.stage), c.state) << "offset " << c.offset << " stage " << c.stage;
  }

  // A shorter ladder counts from its own last row: at its end, stage 3 of ten is in view.
  auto& shorter = Make<MileStoneListViewV2>(10);
  ScrollTo(10 * kRow + kFinal + 200 - kView);
  EXPECT_EQ(shorter.ShowBtnState(3), 2);
  EXPECT_EQ(shorter.ShowBtnState(9), 0);
}

}  // namespace
}  // namespace progression
