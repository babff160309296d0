// The reward item vocabulary of the dialogs, the shop and the side modes: the kinds (ItemType) and amounts
// (ItemData) of rewards, the counter behind each kind, and the item data assets and stacks of the reward pools.
// ItemType and ItemData are still defined by game data's stand-in, included here, until they move into this file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/pending_items.h"
#include "shell/event_channels.h"

namespace shop {
class Consumables;
}

namespace dialogs {

// The kinds of the item data assets.
enum class ItemActionType : int32_t {
  Gold = 0,
  Star = 1,
  Change = 2,
  Magic = 3,
  Shuffle = 4,
  Find = 5,
  Next = 6,
  Fragment = 7
};

// An item data asset.
class ItemSO : public shell::SerializableAssetObject {
 public:
  virtual int32_t Price() const { return price_; }

  std::string Name;
  std::string PreviewImage;  // picture address
  std::string Description;
  ItemActionType Type = ItemActionType::Gold;

 protected:
  int32_t price_ = 0;
};

// An item asset and an amount, as the reward pools draw them.
class ItemStack {
 public:
  ItemStack() = default;
  ItemStack(std::shared_ptr<const ItemSO> item, int32_t amount) : Item(std::move(item)), Amount(amount) {}

  std::shared_ptr<const ItemSO> Item;
  int32_t Amount = 0;
};

struct ItemExtension {
  // The counter behind a kind: the boosters, the coins (Gold, Golds1, Golds2), the event box and fragments, picture
  // set 33 and the final reward; nullptr for None, Stone, Wood and Ice.
  static shop::Consumables* GetConsumables(ItemType type);
  static constexpr bool IsGold(ItemType type) {
    return type == ItemType::Gold || type == ItemType::Golds1 || type == ItemType::Golds2;
  }
  // Golds1 and Golds2 become Gold.
  static constexpr ItemType ToSingle(ItemType type) { return IsGold(type) ? ItemType::Gold : type; }
  // The icon kind that shows a coin amount.
  static ItemType ToMultiple(ItemType type, int32_t amount, int32_t max);
};

}  // namespace dialogs
