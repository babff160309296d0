// The mark that says "this plays an advert" is one picture on every dialog that has it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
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
    // The dialogs, and the theme list's entry, whose locked theme may be unlocked by an advert.
    std::vector<std::string> addresses{std::string(dialogs::LevelRewardPanel::kAddress), "Theme/Button"};
    for (auto name : shell::kPanelTypeNames) addresses.push_back("Panel/" + std::string(name));
    auto& assets = engine::Assets::Instance();
    int marks = 0;
    for (const std::string& address : addresses) {
      SCOPED_TRACE(address);
      if (!assets.Has(address)) {
        EXPECT_TRUE(address.starts_with("Panel/")) << "no such template";
        continue;
      }
      engine::Node* node = assets.Instantiate(address);
      ASSERT_NE(node, nullptr);
      // No glyph of a play sign or a film stands in for the picture, in a button's icon or anywhere else.
      for (const auto* label : node->GetAllInChildren<engine::Label>(true))
        for (const std::string_view glyph : {"▶", "🎬"})
          EXPECT_EQ(label->Text().find(glyph), std::string::npos) << label->Text();
      for (const auto* image : node->GetAllInChildren<engine::Image>(true)) marks += image->Sprite() == "ui/play_ad";
      node->Destroy();
      game.Frames(1);
    }
    EXPECT_GE(marks, 9);  // the chests, the wheel, free coins, the level reward, the revive, the time offers, the theme
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shop
