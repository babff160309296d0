// The one picture of each booster, wherever it stands: the tool bar, the tool lessons, the offers and the bundles
// set the booster's reward art of the home's look (`Function/<name>`, with "B" in the new look) in their words, the
// picture that the chest, the milestones and the final prize show large.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/day_counting.h"

namespace dialogs {
enum class ItemType : int32_t;
}

namespace play {

// The picture of a booster as words (an icon tag); empty for a kind that is no booster.
std::string_view ToolPicture(data::RewardType tool);
// The same for a reward item of a booster kind (a bundle's or a chest's); empty for coins and the rest.
std::string_view ToolPicture(dialogs::ItemType item);

}  // namespace play
