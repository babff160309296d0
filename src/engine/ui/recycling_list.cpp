/*
 * Shows a long list with only as many row nodes as the viewport needs. SetCount turns the row
 * extents into a table of row tops, from which come the content's height, the scroll targets and
 * the range of visible rows. Scrolling leads through ReorganiseContent to ShowRows, which hands
 * nodes that have left the range to rows that have entered it.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace engine {

ScrollView* RecyclingList::View() const { return GetNode().Get<ScrollView>(); }

Node* RecyclingList::Content() const {
  ScrollView* v = View();
  return v ? v->content.Get() : nullptr;
}

float RecyclingList::ViewportHeight() const { return GetNode().LocalRect().Height(); }

void RecyclingList::SetCount(int count) {
  count_ = std::max(0, count);
  // One entry more than there are rows: extents 50, 30 and 40 give 0, 50, 80, 120, the last being
  // the total height.
  tops_.assign(static_cast<size_t>(count_) + 1, 0.f);
  for (int i = 0; i < count_; ++i) tops_[i + 1] = tops_[i] + std::max(0.f, extent(i));
  UpdateContentHeight();
  ReorganiseContent(true);
}

void RecyclingList::UpdateContentHeight() {
  // Subtracts the part of the height that comes from the anchors, so that the rectangle itself
  // ends up as high as all the rows.
  if (Node* content = Content()) content->size.y = tops_.back() - (content->LocalRect().Height() - content->size.y);
}

float RecyclingList::RowTop(int index) const {
  if (tops_.empty()) return 0;
  return tops_[static_cast<size_t>(std::clamp(index, 0, count_))];
}

void RecyclingList::Refresh() { ReorganiseContent(true); }

float RecyclingList::GetRowScrollPosition(int index, ScrollPos type) const {
  ScrollView* v = View();
  if (!v || count_ == 0 || v->Range() <= 0) return 0;
  index = std::clamp(index, 0, count_ - 1);
  // In a viewport 300 high, a row 60 high at 600 leaves 240 free: Centre scrolls to 480 and Bottom
  // to 360. The result is that offset as a share of the scroll range.
  const float free = ViewportHeight() - extent(index);
  float offset = RowTop(index);
  if (type == ScrollPos::Centre) offset -= free * 0.5f;
  if (type == ScrollPos::Bottom) offset -= free;
  return std::clamp(offset / v->Range(), 0.f, 1.f);
}

void RecyclingList::ScrollToRow(int index, ScrollPos type) {
  ScrollView* v = View();
  if (!v || count_ == 0) return;
  v->SetNormalizedPosition(GetRowScrollPosition(index, type));
  ReorganiseContent(false);
}

Node* RecyclingList::RowAt(int index) const {
  for (const auto& r : rows_)
    if (r.index == index) return r.node.Get();
  return nullptr;
}

void RecyclingList::Update() {
  if (ScrollView* v = View(); v && v->Offset() != lastOffset_) ReorganiseContent(false);
}

void RecyclingList::ReorganiseContent(bool clearContents) {
  ScrollView* v = View();
  if (!v) return;
  const float offset = v->Offset();
  const float height = ViewportHeight();
  // Rows from the one at the top edge to the one at the bottom edge, one spare either side.
  auto first =
      static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), std::max(0.f, offset)) - tops_.begin()) - 2;
  // With tops 0, 50, 80, 120, offset 60 and height 30, row 1 is at the top edge and row 2 at the
  // bottom, and the searches give 0 and 3. ShowRows cuts off indices outside the list.
  auto last = static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), offset + height) - tops_.begin());
  ShowRows(first, last, clearContents);
}

void RecyclingList::UpdateChild(Node& row, int index) {
  Node* content = Content();
  if (!content) return;
  row.pivot = {0.5f, 1};
  PlaceInSlot(row, 0, RowTop(index), {content->LocalRect().Width(), extent(index)});
  // Must follow PlaceInSlot, which collapses the anchors. Stretched across with size.x 0, the row
  // follows the content's width from then on.
  row.anchorMin = {0, 1};
  row.anchorMax = {1, 1};
  row.size.x = 0;
  row.position.x = 0;
  bind(row, index);
}

void RecyclingList::ShowRows(int first, int last, bool rebindAll) {
  ScrollView* v = View();
  Node* content = Content();
  if (!content) return;
  lastOffset_ = v->Offset();
  if (!create || !bind) return;
  first = std::max(0, first);
  last = std::min(count_ - 1, last);

  std::erase_if(rows_, [](const Row& r) { return !r.node; });
  std::vector<Row*> spare;
  for (auto& r : rows_)
    if (r.index < first || r.index > last || r.index >= count_) {
      // An index of -1 marks a node as free. It stays active for now, since a row below may take
      // it over.
      r.index = -1;
      spare.push_back(&r);
    }
  for (int i = first; i <= last; ++i) {
    Row* row = nullptr;
    // A row that stays in range keeps its contents unless a rebind is asked for; one given a new
    // index is always bound.
    bool fresh = rebindAll;
    for (auto& r : rows_)
      if (r.index == i) row = &r;
    if (!row) {
      const int k = kind(i);
      // A node is reused only for a row of the kind it was created for.
      auto it = std::find_if(spare.begin(), spare.end(), [k](Row* r) { return r->kind == k; });
      if (it != spare.end()) {
        row = *it;
        spare.erase(it);
      } else {
        rows_.push_back(Row{Ref<Node>(&create(*content, k)), k, -1});
        row = &rows_.back();
        spare.clear();  // the vector may have moved; recollect
        for (auto& r : rows_)
          if (r.index == -1 && &r != row) spare.push_back(&r);
      }
      row->index = i;
      fresh = true;
    }
    Node& n = *row->node;
    n.SetActive(true);
    if (fresh) UpdateChild(n, i);
  }
  // Nodes left over are hidden, not destroyed, and wait in rows_ for a later row of their kind.
  for (Row* r : spare)
    if (Node* n = r->node.Get()) n->SetActive(false);
}

}  // namespace engine
