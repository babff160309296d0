#include "play/tool_pictures.h"

#include "dialogs/item_data.h"

namespace play {

std::string_view ToolPicture(data::RewardType tool) {
  // The booster's own art, the picture its rewards show, set in the words as an icon.
  switch (tool) {
    case data::RewardType::Change: return "<icon=Function/Change>";  // new pictures for the tiles: the palette
    case data::RewardType::Magic: return "<icon=Function/Magic>";
    case data::RewardType::Shuffle: return "<icon=Function/Shuffle>";  // two crossing arrows
    case data::RewardType::Find: return "<icon=Function/Find>";
    case data::RewardType::Rocket: return "<icon=Function/Rocket>";
    case data::RewardType::Next: return "<icon=Function/Next>";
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
