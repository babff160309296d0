// A booster is pictured one way wherever it stands: the tool bar, the lessons, the bundles and offers set the art
// that its rewards show (the chest, the milestones, the wheel, the final prize), and that art is one drawing in
// either look of the home.
#include "play/tool_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/launch_options.h"
#include "data/game_asset.h"
#include "dialogs/item_data.h"

namespace play {
namespace {

std::string Source(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ToolPicturesTest, EveryBoosterShowsTheArtOfItsRewardsInBothLooks) {
  std::string error;
  const auto assets = app::FindAssets(error);
  ASSERT_TRUE(assets) << error;
  using dialogs::ItemType;
  for (ItemType kind :
       {ItemType::Change, ItemType::Magic, ItemType::Shuffle, ItemType::Find, ItemType::Rocket, ItemType::Next}) {
    const std::string reward = data::GameAsset::GetPath(kind);
    SCOPED_TRACE(reward);
    EXPECT_EQ(ToolPicture(kind), "<icon=" + reward + ">");
    const std::string plain = Source(*assets / "art" / (reward + ".svg"));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(Source(*assets / "art" / (reward + "B.svg")), plain) << "the new look's reward shows the same drawing";
  }
  EXPECT_EQ(ToolPicture(ItemType::Gold), "");
}

}  // namespace
}  // namespace play
