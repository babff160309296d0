/*
 * Measures child nodes and places them in rows, columns or grids, and sizes nodes to their
 * content. Layouts and fitters join a shared pass when they wake; once a frame it gathers the
 * active ones, sorts them by depth and runs them. Measuring goes down the tree through
 * PreferredSize and ContentSize, which call each other for nested layouts, so a parent knows a
 * child's size before that child has laid itself out. Placing writes the child's anchors, size and
 * position, and the child's own layout then reads the resulting rectangle as its box.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// The layouts and fitters that have woken, in the order they did. Each frame the pass runs those that are active in
// a shown scene, parents before children, so a child sees its parent's final size; it visits them, not every
// component of the scene.
struct LayoutPass {
  enum class Kind { Linear, Grid, Fitter };
  struct Member {
    Ref<Component> component;
    Kind kind;
  };
  // The raw pointer is used only within the run that collected it. `order` settles ties, since
  // std::sort does not keep equal elements in place.
  struct Due {
    size_t depth, order;
    Component* component;
    Kind kind;
  };
  Lifetime lifetime;
  std::vector<Member> members;
  std::vector<Due> due;  // this frame's, kept for its capacity
  size_t dead = 0;       // members destroyed since the list was last swept
  LayoutPass();
  void Add(Component& c, Kind kind) { members.push_back({Ref<Component>(c), kind}); }
  void Run();
};
RunLocal<LayoutPass> layoutPass;

void LayoutPass::Run() {
  auto& scenes = Scenes::Instance();
  const Scene* active = scenes.Active();
  const Scene* persistent = &scenes.Persistent();
  due.clear();
  dead = 0;
  for (const Member& m : members) {
    Component* c = m.component.Alive();
    if (!c) {
      ++dead;
      continue;
    }
    if (!c->IsActiveAndEnabled()) continue;
    const Node& node = c->GetNode();
    if (node.GetScene() != active && node.GetScene() != persistent) continue;
    size_t depth = 0;
    for (const Node* p = node.Parent(); p; p = p->Parent()) ++depth;
    due.push_back({depth, due.size(), c, m.kind});
  }
  // Sweeps only when more than half are dead (6 of 10, but not 5), so the cost is spread over many
  // frames. erase_if keeps the survivors in waking order, which the sort relies on.
  if (dead > members.size() / 2) std::erase_if(members, [](const Member& m) { return !m.component.Alive(); });
  // Parents before children; on one node (and among nodes of one depth, which never read each other's placing)
  // in the order they woke, which is their order on the node.
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
  // The casts are unchecked: the kind given in each Awake must match the component's class. Rows
  // and columns both come in as Linear.
  for (const Due& d : due) switch (d.kind) {
      case Kind::Linear: static_cast<LinearLayout*>(d.component)->Rebuild(); break;
      case Kind::Grid: static_cast<GridLayout*>(d.component)->Rebuild(); break;
      case Kind::Fitter: static_cast<ContentSizeFitter*>(d.component)->Apply(); break;
    }
}

// Negative free space is allowed: at -20, Center gives -10, so the content sticks out equally on
// both sides, and End gives -20, so it sticks out at the start.
float AlignOffset(Align a, float free) {
  switch (a) {
    case Align::Start: return 0;
    case Align::Center: return free * 0.5f;
    case Align::End: return free;
  }
  return 0;
}

// Measuring and placing both filter through this test, so a content size counts exactly the
// children that will get a slot.
bool Laid(const Node& n) {
  if (!n.ActiveInHierarchy()) return false;
  const auto* e = n.Get<LayoutElement>();
  return !(e && e->ignore);
}
}  // namespace

LayoutPass::LayoutPass() {
  Application::Current().AddStep(Phase::Layout, lifetime, [this] { Run(); });
}

// Later answers override earlier ones: the node's rectangle, then the content of an enabled
// layout, then the LayoutElement. The element overrides one axis at a time, so a preferredWidth of
// 200 with a preferredHeight of -1 leaves the height found so far.
Vec2 PreferredSize(const Node& node) {
  Vec2 size = node.LocalRect().Size();
  if (const auto* l = node.Get<LinearLayout>(); l && l->Enabled()) size = l->ContentSize();
  if (const auto* g = node.Get<GridLayout>(); g && g->Enabled()) size = g->ContentSize();
  if (const auto* e = node.Get<LayoutElement>()) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

// Pins both anchors to the parent's top-left corner, replacing whatever anchors the child had.
// Position is that of the pivot, with y up: a centred pivot in a 100 by 40 slot at (10, 20) gives
// (60, -40).
void PlaceInSlot(Node& child, float x, float y, Vec2 size) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.size = size;
  child.position = {x + child.pivot.x * size.x, -(y + (1 - child.pivot.y) * size.y)};
}

void LinearLayout::Awake() { layoutPass->Add(*this, LayoutPass::Kind::Linear); }

Vec2 LinearLayout::ContentSize() const {
  float main = 0, cross = 0;
  int count = 0;
  for (auto& child : GetNode().Children()) {
    if (!Laid(*child)) continue;
    const Vec2 s = PreferredSize(*child);
    main += vertical_ ? s.y : s.x;
    cross = std::max(cross, vertical_ ? s.x : s.y);
    ++count;
  }
  if (count > 1) main += spacing * static_cast<float>(count - 1);
  const float padMain = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
  const float padCross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
  return vertical_ ? Vec2{cross + padCross, main + padMain} : Vec2{main + padMain, cross + padCross};
}

void LinearLayout::Rebuild() {
  Node& self = GetNode();
  const Vec2 box = self.LocalRect().Size();
  std::vector<Node*> kids;
  for (auto& child : self.Children())
    if (Laid(*child)) kids.push_back(child.get());
  if (reverse) std::reverse(kids.begin(), kids.end());

  // "Main" is the axis along which children follow one another, "cross" the other one; padding
  // comes off both before any space is shared out.
  const float innerMain = vertical_ ? box.y - padding.top - padding.bottom : box.x - padding.left - padding.right;
  const float innerCross = vertical_ ? box.x - padding.left - padding.right : box.y - padding.top - padding.bottom;
  std::vector<Vec2> sizes;
  float used = 0, flex = 0;
  for (Node* k : kids) {
    Vec2 s = PreferredSize(*k);
    // A stretched child has no free cross space left, so crossAlign no longer moves it.
    if (stretchCross) (vertical_ ? s.x : s.y) = innerCross;
    sizes.push_back(s);
    used += vertical_ ? s.y : s.x;
    if (const auto* e = k->Get<LayoutElement>()) flex += vertical_ ? e->flexibleHeight : e->flexibleWidth;
  }
  // The check for no children matters because size() - 1 is unsigned and would wrap round to a
  // huge gap.
  if (!kids.empty()) used += spacing * static_cast<float>(kids.size() - 1);
  float free = innerMain - used;
  // Shares are relative to their sum: 90 units left over with flexible shares 1 and 2 add 30 and
  // 60. Testing flex first also avoids a division by zero. The space is then used up, so mainAlign
  // has no effect.
  if (expand && flex > 0 && free > 0) {
    for (size_t i = 0; i < kids.size(); ++i)
      if (const auto* e = kids[i]->Get<LayoutElement>()) {
        const float share = (vertical_ ? e->flexibleHeight : e->flexibleWidth) / flex * free;
        (vertical_ ? sizes[i].y : sizes[i].x) += share;
      }
    free = 0;
  }
  // Children too long for the box start at the leading padding and run out past the far end,
  // whatever mainAlign says.
  float cursor = AlignOffset(mainAlign, std::max(0.f, free));
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vec2 s = sizes[i];
    const float crossOffset = AlignOffset(crossAlign, innerCross - (vertical_ ? s.x : s.y));
    if (vertical_) {
      PlaceInSlot(*kids[i], padding.left + crossOffset, padding.top + cursor, s);
      cursor += s.y + spacing;
    } else {
      PlaceInSlot(*kids[i], padding.left + cursor, padding.top + crossOffset, s);
      cursor += s.x + spacing;
    }
  }
}

void GridLayout::Awake() { layoutPass->Add(*this, LayoutPass::Kind::Grid); }

Vec2 GridLayout::ContentSize() const {
  int count = 0;
  for (auto& child : GetNode().Children()) count += Laid(*child) ? 1 : 0;
  // At least one column, since the row count divides by it.
  const int cols = std::max(1, columns);
  const int usedCols = std::min(cols, count);
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (count + cols - 1) / cols;
  const float w = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
  const float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayout::Rebuild() {
  Node& self = GetNode();
  const Vec2 box = self.LocalRect().Size();
  const int cols = std::max(1, columns);
  int count = 0;
  for (auto& child : self.Children()) count += Laid(*child) ? 1 : 0;
  // With fewer children than columns the block is only as wide as the cells in use, so alignment
  // centres what is there and not empty columns.
  const int usedCols = std::min(cols, count);
  const float blockWidth = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
  const float left = padding.left + AlignOffset(align, box.x - padding.left - padding.right - blockWidth);
  int i = 0;
  for (auto& child : self.Children()) {
    if (!Laid(*child)) continue;
    // From right to left with 3 columns in use, child 0 takes column 2 and child 3 starts the next
    // row at column 2, so a short last row hugs the right side.
    const int row = i / cols, col = rightToLeft ? usedCols - 1 - i % cols : i % cols;
    PlaceInSlot(*child, left + static_cast<float>(col) * (cellSize.x + spacing.x),
                padding.top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    ++i;
  }
}

void ContentSizeFitter::Awake() { layoutPass->Add(*this, LayoutPass::Kind::Fitter); }

void ContentSizeFitter::Apply() {
  Node& self = GetNode();
  // Without a layout on the node this stays the current size, the differences below are zero and
  // nothing changes.
  Vec2 want = self.LocalRect().Size();
  if (const auto* l = self.Get<LinearLayout>()) want = l->ContentSize();
  if (const auto* g = self.Get<GridLayout>()) want = g->ContentSize();
  // With anchors collapsed the node's size is its rectangle; with stretched anchors only the fitted axis changes.
  const Vec2 current = self.LocalRect().Size();
  // Adds the difference because `size` is relative to the anchors' span when they are stretched: a
  // rectangle 200 high with size.y -40 that wants 260 ends with size.y 20.
  if (fitWidth) self.size.x += want.x - current.x;
  if (fitHeight) self.size.y += want.y - current.y;
}

}  // namespace engine
