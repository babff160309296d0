// Row, column and grid layouts, and the size fitter, run in the Layout phase of every frame (cheap, and so never
// stale). A layout places its active children from its top-left corner; a child with LayoutElement::ignore is left
// where it is. Rebuild() lays out at once, for code that needs the placement in the same frame.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class Align { Start, Center, End };

class LayoutElement : public Component {
 public:
  float preferredWidth = -1;  // -1: the child's own size
  float preferredHeight = -1;
  float flexibleWidth = 0;  // shares of the space left over, when the layout expands
  float flexibleHeight = 0;
  bool ignore = false;
};

// The size a child asks for: its LayoutElement's, or its layout's content, or its own size.
Vec2 PreferredSize(const Node& node);

class LinearLayout : public Component {
 public:
  explicit LinearLayout(bool vertical) : vertical_(vertical) {}
  Padding padding;
  float spacing = 0;
  Align mainAlign = Align::Start;
  Align crossAlign = Align::Center;
  bool stretchCross = false;  // children take the layout's full width (column) or height (row)
  bool expand = false;        // leftover space goes to children with a flexible share
  bool reverse = false;

  void Rebuild();
  Vec2 ContentSize() const;
  bool Vertical() const { return vertical_; }

 protected:
  void Awake() override;

 private:
  bool vertical_;
};

class RowLayout final : public LinearLayout {
 public:
  RowLayout() : LinearLayout(false) {}
};
class ColumnLayout final : public LinearLayout {
 public:
  ColumnLayout() : LinearLayout(true) {}
};

class GridLayout final : public Component {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Padding padding;
  int columns = 3;              // fixed column count; rows follow from the child count
  Align align = Align::Center;  // of the whole block of cells across the layout's width
  bool rightToLeft = false;     // each row fills from its right end (a calendar in a right-to-left language)

  void Rebuild();
  Vec2 ContentSize() const;

 protected:
  void Awake() override;
};

// Sizes its node to its layout's content (for scroll contents and badges that grow with their text).
class ContentSizeFitter final : public Component {
 public:
  bool fitWidth = false;
  bool fitHeight = true;
  void Apply();

 protected:
  void Awake() override;
};

// Places `child` so that its rectangle fills the slot with top-left corner (x, y) below its parent's top-left corner.
void PlaceInSlot(Node& child, float x, float y, Vec2 size);

}  // namespace engine
