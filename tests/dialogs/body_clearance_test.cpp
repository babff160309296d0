// A dialog's words keep clear of the part under them (the stars of the rating, the button of an offer) in the
// languages whose words take the most lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/space.h"
#include "engine/render/text.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "shell/panel_type.h"
#include "support/harness/game_harness.h"

namespace dialogs {
namespace {

TEST(BodyClearanceTest, ADialogsWordsKeepClearOfThePartUnderThem) {
  constexpr float kClear = 16;
  for (const char* language : {"German", "Malay", "Vietnamese", "Russian"}) {
    SCOPED_TRACE(language);
    char pattern[] = "/tmp/tanglet-clear-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    {
      harness::GameHarness game(harness::HarnessOptions{.dataDir = dir});
      game.Set("key_user_language", language);
      game.Start();
      game.Wait(3);
      auto& assets = engine::Assets::Instance();
      engine::Node& canvas = kit::CanvasRoot("ClearanceCanvas", 90);
      for (auto name : shell::kPanelTypeNames) {
        const std::string address = "Panel/" + std::string(name);
        if (!assets.Has(address)) continue;
        SCOPED_TRACE(address);
        engine::Node* panel = assets.Instantiate(address, &canvas);
        ASSERT_NE(panel, nullptr);
        game.Frames(3);
        for (const engine::Label* label : panel->GetAllInChildren<engine::Label>()) {
          const engine::Node& box = label->GetNode();
          if (label->Text().empty() || !box.ActiveInHierarchy() || !box.Parent()) continue;
          const auto layout = label->Layout();
          if (layout->LineCount() < 2) continue;
          const engine::Rect at = engine::ScreenRect(box);
          const float perUnit = at.Width() / std::max(1.f, box.LocalRect().Width());
          // The lines stand in the middle of their box (y grows downwards on the screen).
          const float foot = at.Center().y + layout->Size().y * perUnit / 2;
          const float half = layout->Size().x * perUnit / 2;
          // The parts beside it in its group, and the dialog's buttons wherever they hang.
          std::vector<const engine::Node*> parts;
          for (const auto& sibling : box.Parent()->Children())
            if (!sibling->GetAllInChildren<engine::Graphic>().empty()) parts.push_back(sibling.get());
          for (const auto* button : panel->GetAllInChildren<engine::Button>()) parts.push_back(&button->GetNode());
          for (const engine::Node* each : parts) {
            const engine::Node& part = *each;
            bool holds = false;  // the words' own button, or a veil over the whole dialog
            for (const engine::Node* n = &box; n && !holds; n = n->Parent()) holds = n == &part;
            if (&part == &box || holds || !part.ActiveInHierarchy()) continue;
            const engine::Rect under = engine::ScreenRect(part);
            if (under.min.y < at.Center().y || under.max.x < at.Center().x - half || under.min.x > at.Center().x + half)
              continue;
            EXPECT_GE(under.min.y - foot, kClear * perUnit - 0.5f)
                << "\"" << label->Text() << "\" over " << part.Name() << ": " << (under.min.y - foot) / perUnit;
          }
        }
        panel->Destroy();
        game.Frames(1);
      }
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace dialogs
