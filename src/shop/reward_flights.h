// What the reward dialogs share: the item views made one after another, the claim's flights into the item-amount
// pop-up (or the dialog itself when no pop-up can be made), and the reward analytics of a claim.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace data {
enum class PopupType : int32_t;
}
namespace dialogs {
class GenericItem;
}
namespace engine {
class Component;
class Node;
}  // namespace engine

namespace shop::flights {

// "Item/Generic" under `parent`; none when the template is missing or carries no view.
engine::Task<engine::Ref<dialogs::GenericItem>> MakeView(engine::Ref<engine::Node> parent);

enum class Mode {
  Plain,      // every view flies whole
  ManyCoins,  // coins above 1 fly as small copies
  Final,      // boosters and coins fly, every other kind is counted at once and fades
};

// Every view flies to its counter (doubled when adDouble); when the last has landed the pop-up goes and `done`
// runs. Views that are gone count as landed; with no view `done` runs at once. The whole claim is counted at once
// (unless `credit` says its caller counted it), in the frame that marks it claimed; the counters show it as it
// lands.
void Fly(std::vector<engine::Ref<dialogs::GenericItem>> views, engine::Node& fallback, bool adDouble, Mode mode,
         std::function<void()> done, data::PopupType popup, dialogs::Credit credit = dialogs::Credit::OnGrant);

// "coin_get" for coins and "tools_get" for the four boosters, with "current" the count expected after the claim
// (the amount counted `times` times); other kinds are only logged.
void SendRewardEvents(const std::vector<engine::Ref<dialogs::GenericItem>>& views, std::string_view from, int times);
void SendRewardEvent(dialogs::ItemType type, int32_t amount, std::string_view from, int times);

// The kind's name as the events write it.
std::string_view KindName(dialogs::ItemType type);

}  // namespace shop::flights
