// Item cells: the small views of one reward entry in lists (ItemUI, ItemUINew) and on the lucky wheel (SpinItem).
// Each writes the amount through a formatter and loads the kind's icon.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/item_data.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace dialogs {

using CountFormatter = std::function<std::string(int32_t)>;

class ItemUI {
 public:
  void Init(const ItemData& data, CountFormatter formatter = {});
  engine::Ref<engine::Image> IconImage;
};

class ItemUINew {
 public:
  // Magic shows as Change in group B of the bomb-removal experiment.
  void Init(const ItemData& data, CountFormatter formatter = {});
  engine::Ref<engine::Image> IconImage;
};

class SpinItem : public engine::Component {
 public:
  // Magic shows as Find in group B of the bomb-removal experiment.
  void Init(const ItemData& data, CountFormatter formatter = {});
  engine::Ref<engine::Image> IconImage;
  engine::Ref<engine::Node> SelectionMark;  // switched by the owning panel
};

}  // namespace dialogs
