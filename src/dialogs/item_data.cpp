// The reward item kinds: their names (the tables' and icon addresses' spelling), the counter each kind is counted
// in (PlayerConfig's), and the icon step for coin amounts.
#include "dialogs/item_data.h"

#include <array>
#include <charconv>

#include "data/player_config.h"
#include "engine/core/application.h"
#include "experiments/experiment_switches.h"

namespace dialogs {

namespace {
// Indexed by the ItemType number, so the order must follow the enumeration: entry 7 is "Gold",
// entry 14 "fragment0". A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kItemTypeCount> kItemNames{
    "None",         "Change",      "Magic",      "Shuffle",    "Find",       "Rocket",     "Next",
    "Gold",         "Golds1",      "Golds2",     "Stone",      "Wood",       "Ice",        "FeatherReward",
    "fragment0",    "fragment1",   "fragment2",  "fragment3",  "fragment4",  "fragment5",  "fragment6",
    "fragment7",    "fragment8",   "fragment9",  "fragment10", "fragment11", "fragment12", "fragment13",
    "fragment14",   "fragment15",  "fragment16", "fragment17", "fragment18", "fragment19", "fragment20",
    "fragment21",   "fragment22",  "fragment23", "fragment24", "fragment25", "fragment26", "fragment27",
    "finalReward0", "finalReward1"};

constexpr bool Declared(int32_t value) { return value >= 0 && value < kItemTypeCount; }
}  // namespace

std::optional<std::string_view> ItemTypeName(ItemType type) {
  const auto i = int32_t(type);
  if (!Declared(i)) return std::nullopt;
  return kItemNames[size_t(i)];
}

// Names are tried first, then numbers: "Gold" and "7" both give Gold, while "44" is out of range
// and "7x" leaves a character unread, so both give nothing.
std::optional<ItemType> ParseItemType(std::string_view text) {
  for (size_t i = 0; i < kItemNames.size(); ++i)
    if (kItemNames[i] == text) return ItemType(int32_t(i));
  // from_chars accepts a minus sign, so "-0" would otherwise parse as None.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Three separate failures: no digits or a value too large for int32_t, trailing characters, and
  // a number outside 0 to 43.
  if (error != std::errc{} || end != text.data() + text.size() || !Declared(value)) return std::nullopt;
  return ItemType(value);
}

ItemData ItemData::GetRandom() {
  auto& random = engine::Application::Current().Rng();
  // The upper bounds are exclusive. Braces evaluate left to right, so the kind is drawn before the
  // amount; swapping them would change the results for a given generator state.
  return {ItemType(random.Range(1, kItemTypeCount)), random.Range(1, 3)};
}

shop::Consumables* ItemExtension::GetConsumables(ItemType type) {
  using data::Counter;
  using data::PlayerConfig;
  const auto value = int32_t(type);
  // Relies on the fragment values being consecutive: fragment27 is 41, and 41 - 14 gives fragment
  // 27.
  if (value >= int32_t(ItemType::fragment0) && value <= int32_t(ItemType::fragment27))
    return &PlayerConfig::Count(data::Fragment(value - int32_t(ItemType::fragment0)));
  switch (type) {
    case ItemType::Change: return &PlayerConfig::Count(Counter::FUN_CHANGE);
    case ItemType::Magic: return &PlayerConfig::Count(Counter::FUN_MAGIC);
    case ItemType::Shuffle: return &PlayerConfig::Count(Counter::FUN_SHUFFLE);
    case ItemType::Find: return &PlayerConfig::Count(Counter::FUN_FIND);
    case ItemType::Rocket: return &PlayerConfig::Count(Counter::FUN_ROCKET);
    case ItemType::Next: return &PlayerConfig::Count(Counter::FUN_Next);
    // The pile kinds are only ways of showing coins, so all three share one counter.
    case ItemType::Gold:
    case ItemType::Golds1:
    case ItemType::Golds2: return &PlayerConfig::Count(Counter::Gold);
    case ItemType::FeatherReward: return &PlayerConfig::Count(Counter::FUN_ACTIVITYBOX);
    case ItemType::finalReward0: return &PlayerConfig::Count(Counter::TILE_33);
    case ItemType::finalReward1: return &PlayerConfig::Count(Counter::FINAL_1);
    default: return nullptr;
  }
}

ItemType ItemExtension::ToMultiple(ItemType type, int32_t amount, int32_t max) {
  if (type != ItemType::Gold) return type;
  // The larger pile is tested first, since 25 passes both limits. With `max` 2, 25 coins give
  // Golds2 in group A and Golds1 elsewhere; exactly 10 stay Gold.
  if (experiments::Exp35Manager::Instance().IsExpA() && amount > 20 && max > 1) return ItemType::Golds2;
  if (max > 0 && amount > 10) return ItemType::Golds1;
  return ItemType::Gold;
}

}  // namespace dialogs
