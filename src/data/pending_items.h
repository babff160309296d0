// Stand-in for the reward item vocabulary of the result dialogs (ItemType, ItemData), which the configuration
// asset's rows hold. The dialogs folder owns it: it moves this file to dialogs/ and data includes it from there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dialogs {

enum class ItemType : int32_t {
  None = 0,
  Change = 1,
  Magic = 2,
  Shuffle = 3,
  Find = 4,
  Rocket = 5,
  Next = 6,
  Gold = 7,
  Golds1 = 8,
  Golds2 = 9,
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

// A kind and an amount.
struct ItemData {
  ItemType itemType = ItemType::None;
  int32_t Amount = 0;
  bool Stacking() const { return itemType == ItemType::Gold && Amount > 10; }
  bool operator==(const ItemData&) const = default;
};

// The enumeration name; nothing for a value without one.
std::optional<std::string_view> ItemTypeName(ItemType type);
// A name (exact) or a decimal number of a declared value.
std::optional<ItemType> ParseItemType(std::string_view text);

}  // namespace dialogs
