// Seeded play by taps through the real levels: each level is built by the level builder and played pair by pair
// through the pointer until it is won; it must never fail, never leave a picture behind and never stay stuck.
#include <gmock/gmock.h>

#include "board/board_probe.h"
#include "board/level_data.h"
#include "board/tile_factory.h"
#include "board_fixture.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/scene/assets.h"

namespace board::testing {
namespace {

struct Levels {
  int first, last;  // [first, last)
};

class PlaythroughTest : public BoardTest, public ::testing::WithParamInterface<Levels> {
 protected:
  void SetUp() override {
    auto& assets = engine::Assets::Instance();
    if (!assets.Has(data::GameAsset::kLevelDatas)) LevelDatas::Register();
    if (!assets.Has(TileCatalogue::kAddress)) TileCatalogue::Register();
    BoardTest::SetUp();
  }

  // Plays the board until it is won; the reason when it is not.
  std::string Play(int level) {
    auto& random = App().Rng();
    int stuck = 0;
    for (int step = 0; step < 4000; ++step) {
      if (board_->IsVictory()) return {};
      if (!callback_.failures.empty()) return "failed: " + callback_.failures.front();
      while (Item::InMove()) Frames(1);  // taps land where the tiles stand
      const auto pairs = probe::JoinablePairs();
      if (pairs.empty()) {
        if (++stuck > 20) return "stuck:\n" + probe::BoardText();
        RunFor(0.6f);  // the board's own check reshuffles it
        continue;
      }
      stuck = 0;
      const auto& [a, b] = pairs[static_cast<size_t>(random.Range(0, static_cast<int32_t>(pairs.size())))];
      probe::TapCell(a.X, a.Y);
      probe::TapCell(b.X, b.Y);
      // A tile still growing in takes no tap yet: the selection is let go and the pair tried again.
      if (const Item* selected = board_->SelectedItem()) probe::TapCell(selected->X, selected->Y);
      Frames(2);
    }
    return "too many steps on level " + std::to_string(level);
  }
};

TEST_P(PlaythroughTest, EveryLevelIsClearedByTaps) {
  auto& game = data::GameInstance::Instance();
  for (int level = GetParam().first; level < GetParam().last; ++level) {
    game.SetCurrentLevel(level);
    callback_.failures.clear();
    board_->CreateItem(false);
    ASSERT_TRUE(board_->CurrentLevelData) << level;
    ASSERT_GT(board_->LevelItemCount, 0) << "level " << level << " has tiles";
    RunFor(0.7f);
    const std::string result = Play(level);
    ASSERT_EQ(result, "") << "level " << level;
    for (const Item* tile : board_->ActiveItemList())
      EXPECT_TRUE(tile->IsObstacle()) << "level " << level << ": a tile is left at " << tile->X << "," << tile->Y;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PlaythroughTest,
                         ::testing::Values(Levels{0, 20}, Levels{20, 45}, Levels{45, 70}, Levels{70, 95},
                                           Levels{95, 120}, Levels{120, 145}, Levels{145, 170}, Levels{170, 195},
                                           Levels{195, 220}, Levels{220, 245}, Levels{245, 270}, Levels{270, 283},
                                           Levels{283, 295}, Levels{295, 311}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "_to_" + std::to_string(info.param.last - 1);
                         });

}  // namespace
}  // namespace board::testing
