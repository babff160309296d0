// The steps of a milestone claim that both milestone screens take: filling a box's chest panel, pushing the final
// cup's chest, and the claim's analytics event.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "dialogs/item_data.h"

namespace engine {
class Component;
}
namespace shell {
class BasePanel;
}

namespace progression {

struct MileStoneItemData;

// The milestones open above level 12.
inline constexpr int32_t kMileStoneOpenLevel = 13;

// Fills the chest panel of a box stage (or of the final cup): it grants the items and raises the milestone item
// channel with the stage when claimed.
void InitBox(shell::BasePanel& panel, int32_t stage, std::span<const dialogs::ItemData> items);
// The final cup's chest with the four positions of stage 99's box, unless the cup is collected or not reached;
// onEnd runs when the chest has closed.
void PushFinalPrize(std::function<void()> onEnd);
// A won picture set: unlocked, owned and switched on, and the picture-set screens told through their refresh
// channels.
void GrantMileStoneTile(int32_t set);
// The victory's floating widget comes in (its node scales up from nothing), then `armed` runs.
void ComeIn(engine::Component& widget, std::function<void()> armed);
// "milestone_claim" of a stage, with the type text of its reward ("gift" for a box).
void SendClaim(const MileStoneItemData& row);

}  // namespace progression
