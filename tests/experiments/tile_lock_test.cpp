// The picture-set unlock progression on the shipped lock table: a new player owns set 0 at once, counts won levels
// from level 0 and keeps that count across a relaunch; a due set is shown in the very next level; the sets that
// levels do not hand out are never due.
#include <gtest/gtest.h>

#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/data_fixture.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/io/settings_store.h"
#include "experiments/exp9_tile_lock_manager.h"

namespace experiments {
namespace {

class TileLockTest : public data::testing::DataTest {
 protected:
  // Starts the progression as the loading does, with the player on `level`.
  Exp9TileLockManager& StartAt(int32_t level) {
    data::GameAsset::Register();
    board::TileCatalogue::Register();
    TileLockDataSo::Register();
    SetLevel(level);
    auto& tiles = Exp9TileLockManager::Instance();
    tiles.InitExp9();
    Frames(2);
    return tiles;
  }
  static void SetLevel(int32_t level) {
    auto& game = data::GameInstance::Instance();
    game.CurrentChallengeMode = data::ChallengeMode::Normal;
    game.SetCurrentLevel(level);
  }
  // The board has advanced the current level past the level just won.
  static void Won(int32_t level) { SetLevel(level + 1); }
};

TEST_F(TileLockTest, ANewPlayerCountsFromLevelZeroAndKeepsTheCountAcrossARelaunch) {
  auto& tiles = StartAt(0);
  EXPECT_TRUE(tiles.CheckZeroCondition()) << "the first set is owned at once";
  EXPECT_EQ(tiles.GetNextWaitingUnlockTileId(), 1);
  EXPECT_EQ(tiles.GetUserLastUnlockTileLevel(), 0) << "-1 would read as never stored at the next start";

  Won(2);  // levels 1 and 2 won; set 1 wants 3
  EXPECT_FALSE(tiles.IsNeedUnlockOneTile());
  EXPECT_EQ(tiles.GetTileUnlockProgressText(), "2/3");

  Relaunch();
  auto& again = StartAt(3);
  EXPECT_EQ(again.GetUserLastUnlockTileLevel(), 0) << "the count towards set 1 survives";
  Won(3);
  EXPECT_TRUE(again.IsNeedUnlockOneTile());
}

TEST_F(TileLockTest, ADueSetUnlocksAndIsShownInTheNextLevel) {
  auto& tiles = StartAt(0);
  EXPECT_EQ(tiles.GetOneTileForCurrentLevel(), 0) << "the tutorial's set is the only one";
  Won(3);
  ASSERT_TRUE(tiles.IsNeedUnlockOneTile());
  tiles.DoUnlockTile();
  EXPECT_TRUE(board::TileSaveManager::Instance().GetTileUnLockState(1));
  EXPECT_EQ(tiles.GetUserLastUnlockTileLevel(), 3);
  EXPECT_EQ(tiles.GetNextWaitingUnlockTileId(), 2);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt(Exp9TileLockManager::NextWaitingUnlockTileIdKey, -1), 2);
  EXPECT_FALSE(tiles.IsNeedUnlockOneTile()) << "the count starts again";
  EXPECT_EQ(tiles.GetOneTileForCurrentLevel(), 1) << "a new set is shown in the very next level";
}

TEST_F(TileLockTest, SetsThatLevelsDoNotHandOutAreNeverDue) {
  // A stored next set that only milestones or the shop give is forgotten at the start.
  engine::SettingsStore::Instance().SetInt(Exp9TileLockManager::NextWaitingUnlockTileIdKey, 26);
  auto& tiles = StartAt(0);
  EXPECT_EQ(tiles.GetNextWaitingUnlockTileId(), 0);

  // With every level set owned, the rest wait for good and each won level only moves the count on.
  tiles.UnlockTiles(100000, false);
  EXPECT_EQ(tiles.GetNextWaitingUnlockTileId(), Exp9TileLockManager::ErrorTileID);
  EXPECT_FALSE(board::TileSaveManager::Instance().GetTileUnLockState(26));
  Won(500);
  EXPECT_FALSE(tiles.IsNeedUnlockOneTile());
  EXPECT_FALSE(tiles.IsNeedShowUnlockProgress());
  EXPECT_EQ(tiles.GetUserLastUnlockTileLevel(), 500);
}

}  // namespace
}  // namespace experiments
