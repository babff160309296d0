#include "play/tool_pictures.h"

#include "dialogs/item_data.h"
#include "experiments/experiment_switches.h"

namespace play {

std::string_view ToolPicture(data::RewardType tool) {
  // The booster's own art in the home's look, the picture its rewards show, set in the words as an icon.
  const bool newLook = experiments::Exp35Manager::Instance().IsExpB();
  switch (tool) {
    case data::RewardType::Change:  // new pictures for the tiles: the palette
      return newLook ? "<icon=Function/ChangeB>" : "<icon=Function/Change>";
    case data::RewardType::Magic: return newLook ? "<icon=Function/MagicB>" : "<icon=Function/Magic>";
    case data::RewardType::Shuffle:  // two crossing arrows
      return newLook ? "<icon=Function/ShuffleB>" : "<icon=Function/Shuffle>";
    case data::RewardType::Find: return newLook ? "<icon=Function/FindB>" : "<icon=Function/Find>";
    case data::RewardType::Rocket: return newLook ? "<icon=Function/RocketB>" : "<icon=Function/Rocket>";
    case data::RewardType::Next: return newLook ? "<icon=Function/NextB>" : "<icon=Function/Next>";
    default: return {};
  }
}

std::string_view ToolPicture(dialogs::ItemType item) {
  switch (item) {
    case dialogs::ItemType::Change: return ToolPicture(data::RewardType::Change);
    case dialogs::ItemType::Magic: return ToolPicture(data::RewardType::Magic);
    case dialogs::ItemType::Shuffle: return ToolPicture(data::RewardType::Shuffle);
    case dialogs::ItemType::Find: return ToolPicture(data::RewardType::Find);
    case dialogs::ItemType::Rocket: return ToolPicture(data::RewardType::Rocket);
    case dialogs::ItemType::Next: return ToolPicture(data::RewardType::Next);
    default: return {};
  }
}

}  // namespace play
