// A vertical list over a ScrollView that keeps only the rows in view (and one to spare at each end) and hands a
// leaving row to the next index that comes into view. Rows may differ in height and kind.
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
  // Scrolls so that row `index` starts at the top, or is centred.
  void ScrollTo(int index, bool center = false);
  float RowTop(int index) const;  // from the content's top, canvas units
  // The row showing `index`, if it is in view.
  Node* RowAt(int index) const;

 protected:
  void Update() override;

 private:
  void Layout(bool rebindAll);
  ScrollView* View() const;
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
