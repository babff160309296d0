// A vertical list over a ScrollView that keeps only the rows in view (and one to spare at each end) and hands a
// leaving row to the next index that comes into view. Rows may differ in height and kind. A list of another
// geometry (a fixed header above the rows, a margin below them) derives from it and replaces the hooks below.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {

class Node;
class ScrollView;

class RecyclingList : public Component {
 public:
  // Where a row is brought to in the view.
  enum class ScrollPos { Top, Centre, Bottom };

  // The height of row `index`, canvas units.
  std::function<float(int index)> extent = [](int) { return 100.f; };
  // Rows of one kind are recycled among themselves; a kind is any small number.
  std::function<int(int index)> kind = [](int) { return 0; };
  // Makes an empty row of a kind under the content node.
  std::function<Node&(Node& content, int kind)> create;
  // Fills a row for an index (called whenever a row comes into view).
  std::function<void(Node& row, int index)> bind;

  void SetCount(int count);
  int Count() const { return count_; }
  // Rebinds the rows in view (after their data changed).
  void Refresh();
  // The scroll view's normalised position (0 at the top) that brings row `index` to `type`'s place in the view,
  // and the move there, at once.
  virtual float GetRowScrollPosition(int index, ScrollPos type) const;
  virtual void ScrollToRow(int index, ScrollPos type = ScrollPos::Top);
  float RowTop(int index) const;  // from the content's top, canvas units
  // The row showing `index`, if it is in view.
  Node* RowAt(int index) const;

 protected:
  void Update() override;
  // Sizes the content to hold the rows.
  virtual void UpdateContentHeight();
  // Works out the rows the view needs and shows them (ShowRows); `clearContents` fills every one of them again.
  virtual void ReorganiseContent(bool clearContents);
  // Places a row shown for `index` and fills it through `bind`.
  virtual void UpdateChild(Node& row, int index);
  // Shows rows first to last (clamped to the list), reusing the rows of indices that left them; only a row that
  // takes a new index is handed to UpdateChild, unless `rebindAll`.
  void ShowRows(int first, int last, bool rebindAll);
  ScrollView* View() const;
  Node* Content() const;
  float ViewportHeight() const;

 private:
  int count_ = 0;
  std::vector<float> tops_;  // prefix sums of the extents
  struct Row {
    Ref<Node> node;
    int kind = 0;
    int index = -1;
  };
  std::vector<Row> rows_;
  float lastOffset_ = -1;
};

}  // namespace engine
