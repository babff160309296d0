// The public headers of the game folders compile together, and the numbered enumerations keep the numbers that
// stored data, analytics and asset addresses depend on.
#include <gtest/gtest.h>

#include "board/cube_click_listener.h"
#include "board/cube_way_finder.h"
#include "board/game_time.h"
#include "board/item.h"
#include "board/item_base.h"
#include "board/item_manager.h"
#include "board/level_data.h"
#include "board/level_manager.h"
#include "board/line_or_point.h"
#include "board/move_mode.h"
#include "board/player_ability_manager.h"
#include "board/tile_data.h"
#include "board/tile_destroy.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "board/tile_type.h"
#include "board/tiles_component.h"
#include "board/time_controller.h"
#include "debug/debug_box.h"
#include "debug/debug_controller.h"
#include "debug/log_cache.h"
#include "dialogs/amount_column.h"
#include "dialogs/fail_type.h"
#include "dialogs/generic_item.h"
#include "dialogs/item_cells.h"
#include "dialogs/item_data.h"
#include "dialogs/revive_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/victory_dialogs.h"
#include "experiments/exp16_func_interval.h"
#include "experiments/exp3_props.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_model.h"
#include "experiments/experiment_module.h"
#include "experiments/experiment_panel.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "mediation/game/revenue_util.h"
#include "play/combo_controller.h"
#include "play/function_button.h"
#include "play/function_item_so.h"
#include "play/game_controller.h"
#include "play/game_top.h"
#include "play/hand.h"
#include "play/star_level.h"
#include "play/tool_functions.h"
#include "play/tools_use_manage.h"
#include "progression/milestone_views.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "progression/tile_button_states.h"
#include "progression/world_trip.h"
#include "purchasing/iap_util.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing/product.h"
#include "purchasing/purchase_data.h"
#include "purchasing/purchasing.h"
#include "services/ad_revenue_condition.h"
#include "services/analysis/analysis.h"
#include "services/analysis/user_profile.h"
#include "services/analysis_util.h"
#include "services/feed_back.h"
#include "services/framework/firebase_util.h"
#include "services/framework/json_storage.h"
#include "services/framework/logging.h"
#include "services/framework/modules.h"
#include "services/framework/panel.h"
#include "services/framework/service_locator.h"
#include "services/framework/sync_context.h"
#include "services/game_analysis_handler.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config_util.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/base_panel.h"
#include "shell/change_scene_complete.h"
#include "shell/daily_end_callback.h"
#include "shell/event_channels.h"
#include "shell/game_function_button_event.h"
#include "shell/global_connector.h"
#include "shell/guide_type.h"
#include "shell/home_button.h"
#include "shell/home_controller.h"
#include "shell/level_guide_error_manager.h"
#include "shell/load_module.h"
#include "shell/new_themes_panel.h"
#include "shell/panel_type.h"
#include "shell/progress_bar.h"
#include "shell/scene_controller.h"
#include "shell/theme_component.h"
#include "shell/theme_factory.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/reward_pools.h"
#include "shop/shop_catalogue.h"
#include "shop/shop_dialogs.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"
#include "sidemodes/mini_game_manager.h"

namespace {

// The compiler itself checks these assertions, so a changed number stops this file from building
// and no test has to run. Every value named in them must therefore stay a constant expression.
static_assert(board::LevelData::RocketStyle == -1 && board::LevelData::NoneStyle == -2 &&
              board::LevelData::StoneStyle == -3 && board::LevelData::WoodStyle == -4);
// Where an enumeration's numbers follow from the order of its names, one pinned name catches an
// insertion or removal before it. A name added after it goes unnoticed.
static_assert(int(board::MoveMode::Shift_1) == 3);
// Both values are single bits, 4 = 1 << 2 and 32 = 1 << 5, so tile types can be combined in one
// number without running into each other.
static_assert(int(board::TileType::Activity) == 32 && int(board::TileType::MileStone) == 4);
static_assert(board::HasFlag(board::TileType::Normal | board::TileType::Ad, board::TileType::Ad));

static_assert(int(play::FunctionButton::ButtonState::Hide) == 5 && int(play::ComboType::unbelievable) == 3);

using shell::PanelType;
// Counting from 0, 80 panel types end at 79. A type added after IAPWaitingPanel changes the count,
// and both numbers here have to follow.
static_assert(shell::kPanelTypeCount == 80 && int(PanelType::IAPWaitingPanel) == 79);
// These samples are spread over the range, so the first one to fail shows roughly where the order
// moved. If the numbers follow the order, a type inserted between Theme (36) and BuyThings (48)
// leaves the first two right and moves the others up by one.
static_assert(int(PanelType::Chest) == 4 && int(PanelType::Theme) == 36 && int(PanelType::BuyThings) == 48 &&
              int(PanelType::UnlockTile) == 52 && int(PanelType::DailyPuzzle) == 65 &&
              int(PanelType::VictoryDialog_MileStone_UI_Opt_B) == 78);
// The names are compared letter by letter, so a renamed type, or a name out of step with its
// number, fails here. The last type is among them because a slip anywhere earlier in an ordered
// list of names would reach it.
static_assert(shell::PanelTypeName(PanelType::LevelComplete_B) == "LevelComplete_B" &&
              shell::PanelTypeName(PanelType::NoAdChestPanel_MileStoneCupB) == "NoAdChestPanel_MileStoneCupB" &&
              shell::PanelTypeName(PanelType::IAPWaitingPanel) == "IAPWaitingPanel");
using Scene = shell::SceneController::Scene;
static_assert(int(Scene::Loading) == 0 && int(Scene::Home) == 1 && int(Scene::Game) == 2 &&
              int(Scene::HighHeelMiniGame) == 6 && int(Scene::WorldTripHome) == 8);
static_assert(int(shell::MiniGameType::iq) == 1 && int(shell::RequestState::Error) == 3);

// MessageType::None is 3, not 0, so a zeroed message type does not mean none.
static_assert(int(debug::MessageType::None) == 3 && int(debug::LogLevel::Assert) == 32);

// Groups are numbered by their letter's place in the alphabet counted from 1: C is third and Z
// twenty-sixth. A zeroed group is neither of them.
static_assert(int(experiments::ExperimentGroup::C) == 3 && int(experiments::ExperimentGroup::Z) == 26);
static_assert(int(experiments::FunctionType::Rate) == 8 && int(experiments::KillTipAnimationType::ResetGame) == 4);

// All is -1, which has every bit set, so masking a level with it leaves that level unchanged: 16 &
// -1 is 16. This LogLevel is a different type from debug::LogLevel, and numbers should not be
// carried from one to the other.
static_assert(int(services::framework::LogLevel::Fatal) == 16 && int(services::framework::LogLevel::All) == -1);
static_assert(int(services::remote_config::RemoteSource::Firebase) == 1 &&
              int(services::TurnOffTileFrom::unlock_tile) == 1);

static_assert(int(dialogs::FailType::Bomb) == 1 && int(dialogs::ItemActionType::Fragment) == 7);
// Gold has several item types. IsGold accepts a variant as it is, while a comparison with
// ItemType::Gold matches a variant such as Golds1 only after ToSingle has folded it.
static_assert(dialogs::ItemExtension::IsGold(dialogs::ItemType::Golds2) &&
              dialogs::ItemExtension::ToSingle(dialogs::ItemType::Golds1) == dialogs::ItemType::Gold);
// Exact comparison of floats holds here because 0.875 is 7/8, which binary stores without
// rounding.
static_assert(dialogs::VictoryDialog::StarTarget[2] == 0.875f);

static_assert(int(progression::CollectState::Unlock | progression::CollectState::Collect) == 3);
static_assert(int(progression::MileStoneItemData::BonusShowType::Final) == 8 &&
              int(progression::BonusType::Hint) == 32);

static_assert(int(shop::ViewKind::FreeGold) == 5 && int(shop::ViewKind::Hide) == 6);

// NetWorkError is negative, so this state needs a signed type and cannot serve as an array index.
static_assert(int(purchasing::IAPUIStateEnum::NetWorkError) == -2 && int(purchasing::IAPPanelType::Restore) == 1);
static_assert(int(purchasing::PurchaseType::Theme) == 1 && int(purchasing::ProductType::Subscription) == 2);

static_assert(int(sidemodes::ActivityState::NotStart) == 1 && int(sidemodes::ActivityState::Completed) == 4);

TEST(Headers, FreshLevelRecordHasTwoPairsPerPicture) {
  const board::LevelData level;
  EXPECT_EQ(level.Repeat, 2);
  // A record that nobody has filled in answers as a guide level without a clock, so its fields
  // must be set before these questions mean anything for a real level.
  EXPECT_TRUE(level.IsGuide());
  EXPECT_FALSE(level.NeedTime());
}

TEST(Headers, ChapterRowCountsItsMapRows) {
  progression::CsvWorldTripChapter chapter;
  chapter.contain_lv = 30;
  chapter.landmark_amount = 3;
  // 36 / 4 leaves no remainder, so the row gives 9 + 2 = 11 and does not show which way a
  // remainder would round.
  EXPECT_EQ(chapter.GetContentCount(), 11);  // (30 + 6) / 4 + 2
  EXPECT_EQ(progression::WorldTripData{}.unlockLandmarkID, 1);
}

TEST(Headers, MissingParameterTextIsSentAsNull) {
  // The cast picks the text constructor. Building a std::string from a null pointer is undefined,
  // so that constructor has to test the pointer before it copies.
  const services::analysis::EventParameter missing("from", static_cast<const char*>(nullptr));
  // std::get throws when the variant holds another type, so this checks the stored type as well as
  // the text.
  EXPECT_EQ(std::get<std::string>(missing.Value), "null");
  const services::analysis::EventParameter count("rid", 12);
  EXPECT_EQ(std::get<int64_t>(count.Value), 12);
}

}  // namespace
