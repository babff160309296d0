// The unlock progression on the play scene: a replay of a level already won, as the level controller reports it,
// neither unlocks a picture set nor shows the progress towards one.
#include <gtest/gtest.h>

#include "data/game_instance.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "play/play_fixture.h"

namespace experiments {
namespace {

class TileLockReplayTest : public play::testing::PlayTest {};

TEST_F(TileLockReplayTest, AReplayedLevelNeitherUnlocksNorShowsProgress) {
  OpenPlay();
  auto& tiles = Exp9TileLockManager::Instance();
  tiles.InitExp9();
  Harness().Frames(2);
  ASSERT_EQ(tiles.GetNextWaitingUnlockTileId(), 1);
  data::GameInstance::Instance().SetCurrentLevel(10);  // nine levels since the first set: set 1 is due

  Game().isRePlayCompletedLevel = true;
  EXPECT_FALSE(tiles.IsNeedUnlockOneTile());
  EXPECT_FALSE(tiles.IsNeedShowUnlockProgress());
  Game().isRePlayCompletedLevel = false;
  EXPECT_TRUE(tiles.IsNeedUnlockOneTile());
  EXPECT_TRUE(tiles.IsNeedShowUnlockProgress());
}

}  // namespace
}  // namespace experiments
