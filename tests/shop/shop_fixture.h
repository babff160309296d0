// A run for the shop's tests: the shell's harness (manual clock, fresh data folder, the repository's assets) with
// the game's data assets and the shop's templates registered, a panel and a pop-up canvas, and small stand-ins for
// the reward item view and the counter column when their own templates are not registered.
#pragma once

#include <string>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/generic_item.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/shell_fixture.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"
#include "shop/consumables.h"
#include "shop/reward_pools.h"
#include "shop/shop_catalogue.h"
#include "shop/views/views.h"

namespace shop::testing {

class ShopTest : public shell::testing::ShellTest {
 protected:
  ShopTest() { Prepare(); }

  void Prepare() {
    data::GameAsset::Register();
    RewardPoolFactorySO::Register();
    ShopCatalogue::Register();
    auto& assets = engine::Assets::Instance();
    if (!assets.Has(dialogs::GenericItem::kAddress))
      assets.RegisterTemplate(std::string(dialogs::GenericItem::kAddress), BuildItem);
    for (const char* column : {"Item/AmoutColumn", "Item/AmoutColumnB"})
      if (!assets.Has(column)) assets.RegisterTemplate(column, BuildColumn);
    shop::RegisterViews();
    auto& panels = shell::UIManager::Instance();
    panels.PanelCanvas = &shell::views::PanelCanvas();
    panels.PopupCanvas = &shell::views::PopupCanvas();
  }

  static void BuildItem(engine::Node& root) {
    engine::BuildScope scope;
    root.size = {160, 160};
    auto& item = root.Add<dialogs::GenericItem>();
    item.canvasGroup = &root.Add<engine::CanvasGroup>();
    item.iconImage = &root.AddChild("Icon").Add<engine::Image>();
    item.amountText = &root.AddChild("Amount").Add<engine::Label>();
  }
  static void BuildColumn(engine::Node& root) {
    engine::BuildScope scope;
    root.Add<engine::CanvasGroup>();
    auto& column = root.Add<dialogs::AmountColumn>();
    column.countText = &root.AddChild("Count").Add<engine::Label>();
    column.icon = &root.AddChild("Icon").Add<engine::Image>();
  }

  static shell::UIManager& Panels() { return shell::UIManager::Instance(); }
  static shop::Consumables& Count(data::Counter counter) { return data::PlayerConfig::Count(counter); }
  // Runs frames until `done` holds or `seconds` have passed; answers whether it held.
  template <class F>
  bool RunUntil(F done, float seconds = 10) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  template <class T>
  T* Top() {
    auto& panels = Panels();
    return panels.IsPanelStackNotEmpty() ? dynamic_cast<T*>(panels.Panel(panels.GetPeekType())) : nullptr;
  }
};

}  // namespace shop::testing
