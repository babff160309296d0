#include "play/tool_pictures.h"

#include "dialogs/item_data.h"

namespace play {

std::string_view ToolPicture(data::RewardType tool) {
  switch (tool) {
    case data::RewardType::Change: return "🎨";  // new pictures for the tiles: the palette
    case data::RewardType::Magic: return "🪄";
    case data::RewardType::Shuffle: return "🔀";  // two crossing arrows; the circling arrows are the restart
    case data::RewardType::Find: return "🔎";
    case data::RewardType::Rocket: return "🚀";
    case data::RewardType::Next: return "⏭️";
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
