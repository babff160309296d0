// The board's effects that play skeleton animations: the cover break and a picture set's removal animation, played
// on the skeleton's track 0 in the order of its animation list.
#include "board/tile_destroy.h"

#include <gmock/gmock.h>

#include "board/board_fixture.h"
#include "board/tile_data.h"
#include "engine/anim/skeleton_tracks.h"
#include "engine/anim/skeleton_view.h"

namespace board::testing {
namespace {

class TileDestroyTest : public BoardTest {
 protected:
  engine::Node* Effect() { return effects_->Children().empty() ? nullptr : effects_->Children().back().get(); }
};

TEST_F(TileDestroyTest, TheCoverBreaksPlayOnceAndAreReleasedWhenTheyEnd) {
  for (auto play : {&TileDestroyLogic::PlayVineEffect, &TileDestroyLogic::PlayIceEffect}) {
    play(*effects_, {100, 200}, 1);
    Frames(2);
    engine::Node* effect = Effect();
    ASSERT_NE(effect, nullptr);
    auto* skeleton = effect->Get<engine::SkeletonView>();
    ASSERT_NE(skeleton, nullptr);
    const engine::TrackEntry* playing = engine::SkeletonTracks::Of(*skeleton).Current(0);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->animation, "break");
    EXPECT_FALSE(playing->loop);
    engine::Ref<engine::Node> ref(*effect);
    Frames(18);  // 0.3 s
    EXPECT_TRUE(ref) << "still breaking";
    Frames(24);  // 0.4 s more
    EXPECT_FALSE(ref) << "released when its animation completed";
  }
}

TEST_F(TileDestroyTest, ARemovalPlaysItsAnimationsInOrderAndMovesOffWhenTheLastOneBegins) {
  // Picture set 4 plays its removal with the effect moving left once its last (looping) animation begins.
  TileData data{"TileDestroy/SwishLeft", nullptr};
  TileDestroyLogic::PlayAnimationEffect(data, *effects_, {300, 400}, 1, 4, 0);
  Frames(2);
  engine::Node* effect = Effect();
  ASSERT_NE(effect, nullptr);
  auto& tracks = engine::SkeletonTracks::Of(*effect->Get<engine::SkeletonView>());
  ASSERT_NE(tracks.Current(0), nullptr);
  EXPECT_EQ(tracks.Current(0)->animation, "burst");
  EXPECT_EQ(tracks.QueuedCount(0), 1u);
  const float x = effect->RootPosition().x;
  Frames(12);  // 0.2 s
  EXPECT_FLOAT_EQ(effect->RootPosition().x, x) << "not before the last animation";
  Frames(24);  // 0.4 s more
  EXPECT_EQ(tracks.Current(0)->animation, "fly");
  EXPECT_TRUE(tracks.Current(0)->loop);
  EXPECT_LT(effect->RootPosition().x, x) << "moving left";
}

}  // namespace
}  // namespace board::testing
