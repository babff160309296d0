// The mark that says "this plays an advert" is one picture on every dialog that has it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/level_reward_panel.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/panel_type.h"
#include "support/harness/game_harness.h"

namespace shop {
namespace {

TEST(AdvertMarkTest, EveryDialogMarksItsAdvertsWithOnePicture) {
  char pattern[] = "/tmp/tanglet-admark-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  {
    harness::GameHarness game(harness::HarnessOptions{.dataDir = dir});
    game.Start();
    game.Wait(3);
    std::vector<std::string> addresses{std::string(dialogs::LevelRewardPanel::kAddress)};
    for (auto name : shell::kPanelTypeNames) addresses.push_back("Panel/" + std::string(name));
    auto& assets = engine::Assets::Instance();
    int marks = 0;
    for (const std::string& address : addresses) {
      if (!assets.Has(address)) continue;
      SCOPED_TRACE(address);
      engine::Node* node = assets.Instantiate(address);
      ASSERT_NE(node, nullptr);
      // No glyph of a play sign stands in for the picture, in a button's icon or anywhere else.
      for (const auto* label : node->GetAllInChildren<engine::Label>(true))
        EXPECT_EQ(label->Text().find("▶"), std::string::npos) << label->Text();
      for (const auto* image : node->GetAllInChildren<engine::Image>(true)) marks += image->Sprite() == "ui/play_ad";
      node->Destroy();
      game.Frames(1);
    }
    EXPECT_GE(marks, 8);  // the chests, the wheel, free coins, the level reward, the revive and the time offers
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shop
