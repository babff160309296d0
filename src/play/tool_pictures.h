// The one picture of each booster, wherever it stands: the tool bar in both looks, the tool lessons, the offers and
// the bundles. The boosters' art (`Function/<name>`, shown large in rewards and milestones) draws the same things.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/day_counting.h"

namespace dialogs {
enum class ItemType : int32_t;
}

namespace play {

// The colour glyph of a booster; empty for a kind that is no booster.
std::string_view ToolPicture(data::RewardType tool);
// The same for a reward item of a booster kind (a bundle's or a chest's); empty for coins and the rest.
std::string_view ToolPicture(dialogs::ItemType item);

}  // namespace play
