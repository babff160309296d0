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
#include "experiments/exp16_func_interval.h"
#include "experiments/exp3_props.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_model.h"
#include "experiments/experiment_module.h"
#include "experiments/experiment_panel.h"
#include "experiments/experiment_switches.h"
#include "play/combo_controller.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/game_top.h"
#include "play/hand.h"
#include "play/star_level.h"
#include "play/tool_functions.h"
#include "play/tools_use_manage.h"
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

namespace {

static_assert(board::LevelData::RocketStyle == -1 && board::LevelData::NoneStyle == -2 &&
              board::LevelData::StoneStyle == -3 && board::LevelData::WoodStyle == -4);
static_assert(int(board::MoveMode::Shift_1) == 3);
static_assert(int(board::TileType::Activity) == 32 && int(board::TileType::MileStone) == 4);
static_assert(board::HasFlag(board::TileType::Normal | board::TileType::Ad, board::TileType::Ad));

static_assert(int(play::FunctionButton::ButtonState::Hide) == 5 && int(play::ComboType::unbelievable) == 3);

using shell::PanelType;
static_assert(shell::kPanelTypeCount == 80 && int(PanelType::IAPWaitingPanel) == 79);
static_assert(int(PanelType::Chest) == 4 && int(PanelType::Theme) == 36 && int(PanelType::BuyThings) == 48 &&
              int(PanelType::UnlockTile) == 52 && int(PanelType::DailyPuzzle) == 65 &&
              int(PanelType::VictoryDialog_MileStone_UI_Opt_B) == 78);
static_assert(shell::PanelTypeName(PanelType::LevelComplete_B) == "LevelComplete_B" &&
              shell::PanelTypeName(PanelType::NoAdChestPanel_MileStoneCupB) == "NoAdChestPanel_MileStoneCupB" &&
              shell::PanelTypeName(PanelType::IAPWaitingPanel) == "IAPWaitingPanel");
using Scene = shell::SceneController::Scene;
static_assert(int(Scene::Loading) == 0 && int(Scene::Home) == 1 && int(Scene::Game) == 2 &&
              int(Scene::HighHeelMiniGame) == 6 && int(Scene::WorldTripHome) == 8);
static_assert(int(shell::MiniGameType::iq) == 1 && int(shell::RequestState::Error) == 3);

static_assert(int(debug::MessageType::None) == 3 && int(debug::LogLevel::Assert) == 32);

static_assert(int(experiments::ExperimentGroup::C) == 3 && int(experiments::ExperimentGroup::Z) == 26);
static_assert(int(experiments::FunctionType::Rate) == 8 && int(experiments::KillTipAnimationType::ResetGame) == 4);

TEST(Headers, FreshLevelRecordHasTwoPairsPerPicture) {
  const board::LevelData level;
  EXPECT_EQ(level.Repeat, 2);
  EXPECT_TRUE(level.IsGuide());
  EXPECT_FALSE(level.NeedTime());
}

}  // namespace
