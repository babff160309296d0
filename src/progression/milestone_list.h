// The milestone ladder's list: rows of one height under the final prize, which stands above them at the top of the
// content, with a margin below the last row. It also tells whether the current stage's row is in view, above it or
// below it, for the buttons that scroll back to it. Both milestone screens (milestone_views.h) use it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_list.h"

namespace progression {

class MileStoneItemFactory;

// The ladder's geometry in canvas units: the content's top is 0 and offsets grow downward. Row 0 is the highest
// listed stage, so stage s stands in row (rows - 1 - s).
struct MileStoneListGeometry {
  using ScrollPos = engine::RecyclingList::ScrollPos;
  float rowHeight = 300;     // a row's own height
  float spacing = 0;         // between two rows
  float finalHeight = 0;     // the final prize above the rows
  float bottomOffset = 200;  // the margin under the last row
  float viewport = 0;
  int rows = 0;

  // From one row's top to the next one's.
  float Step() const { return rowHeight + spacing; }
  float ContentHeight() const;
  // The position of row r's pivot, from the content's top-left corner (y up).
  engine::Vec2 RowPosition(int row, engine::Vec2 pivot, float rowWidth) const;
  // The first row the list shows at a scroll offset, and how many rows it keeps shown from there on.
  int FirstRowShown(float offset) const;
  int RowsShown() const;
  // The scroll offset that brings a row to the top, centre or bottom of the view, kept inside the content, and as
  // the scroll view's normalised position (0 at the top).
  float RowScrollOffset(int row, ScrollPos type) const;
  float RowScrollPosition(int row, ScrollPos type) const;
  int RowOfStage(int stage) const { return rows - 1 - stage; }
  // The live screen's buttons for the stage's row at an offset: 1 when it lies below the view, 0 above, 2 in view.
  int ShowBtnState(float offset, int stage) const;
  // The older screen's: 1 when the row lies below the view, -1 above, 0 near.
  int ShowBtnStateOlder(float offset, int stage) const;
};

// The list of both screens: the engine's list with the ladder's geometry. The final prize is a node of the content
// that the list keeps above the rows; the screen fills the rows through `bind` and hears of every reorganisation
// (a scroll, a rebuild) through ScrollChangedCallback.
class MileStoneList : public engine::RecyclingList {
 public:
  engine::Ref<engine::Node> FinalItem;
  float BottomOffset = 200;
  float rowHeight = 300;
  float rowSpacing = 0;
  MileStoneItemFactory* _so = nullptr;  // for the current stage
  std::function<void()> ScrollChangedCallback;

  MileStoneListGeometry Geometry() const;
  float GetRowScrollPosition(int row, ScrollPos type) const override;
  // The buttons' state for the current stage, or for `stage`.
  int ShowBtnState() const;
  virtual int ShowBtnState(int stage) const = 0;

 protected:
  void UpdateContentHeight() override;
  void ReorganiseContent(bool clearContents) override;
  void UpdateChild(engine::Node& row, int index) override;
};

// The live screen's list: ShowBtnState answers 0, 1 or 2.
class MileStoneListViewV2 : public MileStoneList {
 public:
  using MileStoneList::ShowBtnState;
  int ShowBtnState(int stage) const override;
};

// The older screen's list: ShowBtnState answers -1, 0 or 1.
class MileStoneListView : public MileStoneList {
 public:
  using MileStoneList::ShowBtnState;
  int ShowBtnState(int stage) const override;
};

}  // namespace progression
