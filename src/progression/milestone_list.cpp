/*
 * Lays out a vertical list of equal-height rows beneath one final item and tells which rows a
 * scroll offset brings into view. The arithmetic sits in a geometry value that touches no nodes.
 * The list builds it afresh from its own fields and the view on every call, so no measurement can
 * go stale. Scrolling turns the offset into a row range, and each row is then placed and bound by
 * index.
 */
#include "progression/milestone_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"
#include "progression/milestones.h"

namespace progression {

namespace {
// Rows from the content's top, whole rows toward zero, as the ladder counts them.
int RowsDown(float distance, float step) { return step > 0 ? static_cast<int>(distance / step) : 0; }
}  // namespace

// A gap lies only between rows: three rows of 100 with spacing 10 take 320, plus the final item
// and the bottom margin. With no rows just those two remain.
float MileStoneListGeometry::ContentHeight() const {
  const float gaps = rows > 1 ? spacing * static_cast<float>(rows - 1) : 0.f;
  return rowHeight * static_cast<float>(std::max(rows, 0)) + gaps + finalHeight + bottomOffset;
}

engine::Vec2 MileStoneListGeometry::RowPosition(int row, engine::Vec2 pivot, float rowWidth) const {
  return {pivot.x * rowWidth, -(Step() * static_cast<float>(row) + finalHeight + (1 - pivot.y) * rowHeight)};
}

// The bottom margin is taken off as well, so that the list starts up to a row earlier than the top of the view;
// RowsShown reaches far enough down for that.
int MileStoneListGeometry::FirstRowShown(float offset) const {
  // Near the top this goes negative: step 100, final item 200, margin 50 and offset 0 give -2 - 1
  // = -3.
  return RowsDown(offset - finalHeight - bottomOffset, Step()) - 1;
}

int MileStoneListGeometry::RowsShown() const {
  if (Step() <= 0) return 0;
  // With step 100, viewport 1000 and margin 50 this is 11 + 2 = 13 rows.
  return static_cast<int>(std::ceil((viewport + bottomOffset) / Step())) + 2;
}

float MileStoneListGeometry::RowScrollOffset(int row, ScrollPos type) const {
  const float h = Step();
  const auto r = static_cast<float>(row);
  float offset = 0;
  switch (type) {
    case ScrollPos::Top: offset = row <= 1 ? 0 : h * r; break;
    case ScrollPos::Centre: offset = std::max(0.f, (r + 0.5f) * h - viewport / 2); break;
    case ScrollPos::Bottom: offset = h * (r + 1) - viewport; break;
  }
  // Never past the end: the view stays full.
  if (ContentHeight() - offset < viewport) offset = std::max(0.f, ContentHeight() - viewport);
  // Bottom can still be negative here for an early row; RowScrollPosition clamps it.
  return offset;
}

float MileStoneListGeometry::RowScrollPosition(int row, ScrollPos type) const {
  const float range = ContentHeight() - viewport;
  if (range <= 0) return 0;
  return std::clamp(RowScrollOffset(row, type) / range, 0.f, 1.f);
}

// Returns 1 when the stage's row lies below the view, 0 when above it, otherwise 2. With step 100,
// viewport 800 and b = 4, rows from 12 on give 1, rows up to 3 give 0, and 4 to 11 give 2.
int MileStoneListGeometry::ShowBtnState(float offset, int stage) const {
  if (Step() <= 0) return 2;
  const int b = RowsDown(offset - finalHeight, Step());  // the row at the top of the view
  const int row = RowOfStage(stage);
  if (viewport / Step() + static_cast<float>(b) - 1 < static_cast<float>(row)) return 1;
  if (b + 1 > row && b != 0 && b != row) return 0;
  return 2;
}

// The codes differ from ShowBtnState: 0 here means near the view (k from -2 to 2), 1 further down
// and -1 further up.
int MileStoneListGeometry::ShowBtnStateOlder(float offset, int stage) const {
  const int b = RowsDown(offset - finalHeight - bottomOffset, Step());
  int k = RowOfStage(stage) - 1 - b;
  if (stage < 2) k -= 2;
  if (k >= 3) return 1;
  return k >= -2 ? 0 : -1;
}

MileStoneListGeometry MileStoneList::Geometry() const {
  MileStoneListGeometry g;
  g.rowHeight = rowHeight;
  g.spacing = rowSpacing;
  g.finalHeight = FinalItem ? FinalItem->LocalRect().Height() : 0.f;
  g.bottomOffset = BottomOffset;
  g.viewport = ViewportHeight();
  g.rows = Count();
  return g;
}

float MileStoneList::GetRowScrollPosition(int row, ScrollPos type) const {
  return Geometry().RowScrollPosition(row, type);
}

int MileStoneList::ShowBtnState() const { return ShowBtnState(_so ? _so->CurrentIndex() : 0); }

void MileStoneList::UpdateContentHeight() {
  engine::Node* content = Content();
  if (!content) return;
  // size.y adds to the height the anchors give, so that share is taken off: anchors giving 800 and
  // a content height of 2000 leave 1200.
  content->size.y = Geometry().ContentHeight() - (content->LocalRect().Height() - content->size.y);
  if (engine::Node* final = FinalItem.Get()) {
    // Across the content's top, at the height it was built with.
    final->anchorMin = {0, 1};
    final->anchorMax = {1, 1};
    final->pivot = {0.5f, 1};
    final->position = {0, 0};
    final->size.x = 0;
  }
}

void MileStoneList::ReorganiseContent(bool clearContents) {
  engine::ScrollView* view = View();
  if (!view) return;
  const MileStoneListGeometry g = Geometry();
  const int first = g.FirstRowShown(view->Offset());
  ShowRows(first, first + g.RowsShown() - 1, clearContents);
  if (ScrollChangedCallback) ScrollChangedCallback();
}

void MileStoneList::UpdateChild(engine::Node& row, int index) {
  engine::Node* content = Content();
  if (!content) return;
  const float width = content->LocalRect().Width();
  row.pivot = {0.5f, 1};
  row.anchorMin = row.anchorMax = {0, 1};
  row.size = {width, rowHeight};
  row.position = Geometry().RowPosition(index, row.pivot, width);
  // Then stretched across the content, its pivot where it was.
  row.anchorMax = {1, 1};
  row.size.x = 0;
  // The position was measured from the left edge, but a stretched row's is measured from its
  // pivot's place between the anchors: at width 600, 300 - 300 = 0.
  row.position.x -= row.pivot.x * width;
  if (bind) bind(row, index);
}

int MileStoneListViewV2::ShowBtnState(int stage) const {
  return Geometry().ShowBtnState(View() ? View()->Offset() : 0.f, stage);
}

int MileStoneListView::ShowBtnState(int stage) const {
  return Geometry().ShowBtnStateOlder(View() ? View()->Offset() : 0.f, stage);
}

}  // namespace progression
