#include "engine/ui/recycling_list.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace engine {

ScrollView* RecyclingList::View() const { return GetNode().Get<ScrollView>(); }

void RecyclingList::SetCount(int count) {
  count_ = std::max(0, count);
  tops_.assign(static_cast<size_t>(count_) + 1, 0.f);
  for (int i = 0; i < count_; ++i) tops_[i + 1] = tops_[i] + std::max(0.f, extent(i));
  if (ScrollView* v = View())
    if (Node* content = v->content.Get())
      content->size.y = tops_.back() - (content->LocalRect().Height() - content->size.y);
  Layout(true);
}

float RecyclingList::RowTop(int index) const {
  if (tops_.empty()) return 0;
  return tops_[static_cast<size_t>(std::clamp(index, 0, count_))];
}

void RecyclingList::Refresh() { Layout(true); }

void RecyclingList::ScrollTo(int index, bool center) {
  ScrollView* v = View();
  if (!v || count_ == 0) return;
  index = std::clamp(index, 0, count_ - 1);
  float target = RowTop(index);
  if (center) target -= (GetNode().LocalRect().Height() - extent(index)) * 0.5f;
  v->ScrollToOffset(target);
  Layout(false);
}

Node* RecyclingList::RowAt(int index) const {
  for (const auto& r : rows_)
    if (r.index == index) return r.node.Get();
  return nullptr;
}

void RecyclingList::Update() {
  if (ScrollView* v = View(); v && v->Offset() != lastOffset_) Layout(false);
}

void RecyclingList::Layout(bool rebindAll) {
  ScrollView* v = View();
  Node* content = v ? v->content.Get() : nullptr;
  if (!content || !create || !bind) return;
  const float offset = v->Offset();
  lastOffset_ = offset;
  const float height = GetNode().LocalRect().Height();
  // Rows from the one at the top edge to the one at the bottom edge, one spare either side.
  auto first =
      static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), std::max(0.f, offset)) - tops_.begin()) - 2;
  auto last = static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), offset + height) - tops_.begin());
  first = std::max(0, first);
  last = std::min(count_ - 1, last);

  std::erase_if(rows_, [](const Row& r) { return !r.node; });
  std::vector<Row*> spare;
  for (auto& r : rows_)
    if (r.index < first || r.index > last || r.index >= count_) {
      r.index = -1;
      spare.push_back(&r);
    }
  for (int i = first; i <= last; ++i) {
    Row* row = nullptr;
    bool fresh = rebindAll;
    for (auto& r : rows_)
      if (r.index == i) row = &r;
    if (!row) {
      const int k = kind(i);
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
    n.pivot = {0.5f, 1};
    PlaceInSlot(n, 0, RowTop(i), {content->LocalRect().Width(), extent(i)});
    n.anchorMin = {0, 1};
    n.anchorMax = {1, 1};
    n.size.x = 0;
    n.position.x = 0;
    if (fresh) bind(n, i);
  }
  for (Row* r : spare)
    if (Node* n = r->node.Get()) n->SetActive(false);
}

}  // namespace engine
