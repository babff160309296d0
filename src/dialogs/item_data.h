// The reward item vocabulary of the dialogs, the shop and the side modes: the kinds (ItemType) and amounts
// (ItemData) of rewards, the counter behind each kind, and the item data assets and stacks of the reward pools.
// The names and numbers of ItemType are part of the tables and of the icon addresses (generic_item.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/event_channels.h"

namespace shop {
class Consumables;
}

namespace dialogs {

// Whether a reward's grant credits it when it is made, or its caller has credited it already (a purchase, whose
// grant reaches the saves before the store is told); reward_grant.h.
enum class Credit { OnGrant, Already };

enum class ItemType : int32_t {
  None = 0,
  Change = 1,
  Magic = 2,
  Shuffle = 3,
  Find = 4,
  Rocket = 5,
  Next = 6,
  Gold = 7,
  Golds1 = 8,  // the same coins, shown as a small pile (more than 10)
  Golds2 = 9,  // and as a large one (more than 20)
  Stone = 10,
  Wood = 11,
  Ice = 12,
  FeatherReward = 13,
  fragment0 = 14,
  fragment1 = 15,
  fragment2 = 16,
  fragment3 = 17,
  fragment4 = 18,
  fragment5 = 19,
  fragment6 = 20,
  fragment7 = 21,
  fragment8 = 22,
  fragment9 = 23,
  fragment10 = 24,
  fragment11 = 25,
  fragment12 = 26,
  fragment13 = 27,
  fragment14 = 28,
  fragment15 = 29,
  fragment16 = 30,
  fragment17 = 31,
  fragment18 = 32,
  fragment19 = 33,
  fragment20 = 34,
  fragment21 = 35,
  fragment22 = 36,
  fragment23 = 37,
  fragment24 = 38,
  fragment25 = 39,
  fragment26 = 40,
  fragment27 = 41,
  finalReward0 = 42,
  finalReward1 = 43,
};
inline constexpr int kItemTypeCount = 44;

// A kind and an amount. A row unpacks as `auto [kind, amount] = data;`.
struct ItemData {
  ItemType itemType = ItemType::None;
  int32_t Amount = 0;

  bool Stacking() const { return itemType == ItemType::Gold && Amount > 10; }
  bool operator==(const ItemData&) const = default;

  // A kind other than None, uniformly, with 1 or 2 of it, from the run's generator.
  static ItemData GetRandom();
};

// The enumeration name; nothing for a value without one.
std::optional<std::string_view> ItemTypeName(ItemType type);
// A name (exact) or a decimal number of a declared value.
std::optional<ItemType> ParseItemType(std::string_view text);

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
  // set 33 and the final reward; nullptr for None, Stone, Wood, Ice and any value outside the enumeration.
  static shop::Consumables* GetConsumables(ItemType type);
  static constexpr bool IsGold(ItemType type) {
    return type == ItemType::Gold || type == ItemType::Golds1 || type == ItemType::Golds2;
  }
  // Golds1 and Golds2 become Gold.
  static constexpr ItemType ToSingle(ItemType type) { return IsGold(type) ? ItemType::Gold : type; }
  // The icon kind that shows a coin amount: Golds2 only in group A of the home and shop experiment (above 20 with
  // `max` above 1), else Golds1 (above 10 with `max` above 0), else Gold. Other kinds come back unchanged.
  static ItemType ToMultiple(ItemType type, int32_t amount, int32_t max);
};

}  // namespace dialogs
