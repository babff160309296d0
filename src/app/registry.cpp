// Every folder's RegisterViews, called in one order for each run.
#include "app/registry.h"

#include "app/desktop_views.h"
#include "board/level_data.h"
#include "board/tile_factory.h"
#include "board/tiles/views/tiles_views.h"
#include "board/views/board_views.h"
#include "data/game_asset.h"
#include "data/text_multilingual.h"
#include "debug/views/views.h"
#include "dialogs/views/views.h"
#include "engine/ui/label.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "kit/kit.h"
#include "mediation/networks/views/views.h"
#include "play/views/views.h"
#include "progression/views/views.h"
#include "purchasing/views/views.h"
#include "services/views.h"
#include "shell/views/views.h"
#include "shop/reward_pools.h"
#include "shop/shop_catalogue.h"
#include "shop/views/views.h"
#include "sidemodes/activity/views/activity_views.h"
#include "sidemodes/daily/views/views.h"
#include "sidemodes/minigame/views/views.h"

namespace app {

void RegisterEverything(const LaunchOptions&) {
  // Data assets first: views and scenes read them.
  data::GameAsset::Register();
  board::LevelDatas::Register();
  board::TileCatalogue::Register();
  experiments::TileLockDataSo::Register();  // the unlock progression's lock table, over the catalogue's rows
  shop::RewardPoolFactorySO::Register();
  shop::ShopCatalogue::Register();

  // Every label the kit makes follows the player's language.
  kit::SetTextBinder([](engine::Label& label, std::string key) {
    label.SetText(key);
    auto& text = label.GetNode().Add<data::TextMultilingual<engine::Label>>();
    text.label = label;
    text.MultilingualString.Set(std::move(key));
  });

  // Each game folder's views, in the order of the folders.
  board::RegisterViews();
  board::RegisterTileViews();
  play::RegisterViews();
  shell::RegisterViews();
  services::RegisterViews();
  dialogs::RegisterViews();
  shop::RegisterViews();
  progression::RegisterViews();
  purchasing::RegisterViews();
  mediation::RegisterViews();
  sidemodes::RegisterDailyViews();
  sidemodes::views::RegisterActivityViews();
  sidemodes::RegisterMiniGameViews();
  debug::RegisterViews();
  RegisterDesktopViews();
}

}  // namespace app
