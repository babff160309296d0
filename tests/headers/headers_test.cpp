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

namespace {

static_assert(board::LevelData::RocketStyle == -1 && board::LevelData::NoneStyle == -2 &&
              board::LevelData::StoneStyle == -3 && board::LevelData::WoodStyle == -4);
static_assert(int(board::MoveMode::Shift_1) == 3);
static_assert(int(board::TileType::Activity) == 32 && int(board::TileType::MileStone) == 4);
static_assert(board::HasFlag(board::TileType::Normal | board::TileType::Ad, board::TileType::Ad));

TEST(Headers, FreshLevelRecordHasTwoPairsPerPicture) {
  const board::LevelData level;
  EXPECT_EQ(level.Repeat, 2);
  EXPECT_TRUE(level.IsGuide());
  EXPECT_FALSE(level.NeedTime());
}

}  // namespace
