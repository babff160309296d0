// GenericItem: one reward item view ("Item/Generic"): it shows a kind and an amount and grants them by flying to
// the kind's counter column, adding the amount to the counter on arrival. Its static forms fly several small views.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/item_data.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace dialogs {

class AmountColumn;

class GenericItem : public engine::Component {
 public:
  // Hidden (alpha 0, scale 0); loads the kind's picture (for coins the pile that fits the amount).
  void Init(int32_t amount, ItemType itemType, bool showLightRing, int32_t maxMultiple, bool bchangeImage);
  void Init(const ItemStack& stack, bool ischange);
  void ShowWithScale(float target);
  // Fades in, grows to 1.5 and flies along a curve to `target`, on real time.
  void ShowWithCurve(engine::Vec2 target);
  // Doubles when adDouble, opens the kind's column under `parent`, flies there, adds the amount, then onComplete.
  void Accept(engine::Node& parent, std::function<void()> onComplete, bool adDouble);
  // The same as eight small flights 0.1 s apart, the last carrying the remainder.
  void MultipleAccept(engine::Node& columnParent, engine::Node& itemParent, std::function<void()> onComplete,
                      bool adDouble);
  static void MultipleAccept(int32_t amount, ItemType itemType, engine::Node& columnParent, engine::Node& itemParent,
                             std::function<void()> onComplete, bool adDouble);
  // Into a column the caller opened (not closed afterwards), at most ten small flights.
  static void MultipleAccept(int32_t amount, ItemType itemType, AmountColumn& amountColumn, engine::Node& itemParent,
                             std::function<void()> onComplete, bool adDouble);
  // Adds at once (doubled when asked) and fades out after 1 s, then onComplete.
  void ShowWithoutDoing(std::function<void()> onComplete, bool adDouble);
  // One icon from itemParent to the column after `delay`, in `duration` s (along a curve when useCurve).
  static void SingleAccept(ItemType itemType, engine::Node& itemParent, AmountColumn& target, int32_t amount,
                           std::function<void()> onComplete, float duration, float delay, bool useCurve);

  int32_t Amount() const;
  void SetAmount(int32_t amount);  // "X{0}"; kept only by a view with an amount text
  bool ShowAmount() const;
  void SetShowAmount(bool show);
  ItemType CurrentItemType() const;
  // The icon's and the amount text's nodes; nullptr when the view has none.
  engine::Node* ContentImageTransform() const;
  engine::Node* AmountTextTransform() const;
};

}  // namespace dialogs
