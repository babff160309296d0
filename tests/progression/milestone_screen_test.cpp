// The milestone screen in the real game: claimable rows pay once, by a tap on their claim button, and the claim
// reaches the file at once; a locked stage pays nothing; the final prize leaves the claimable count alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/player_config.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "kit/kit.h"
#include "progression/milestone_views.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "shell/event_channels.h"
#include "shop/consumables.h"
#include "support/harness/game_harness.h"

namespace progression {
namespace {

class MileStoneScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_milestones_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Open(int32_t level, int32_t stars) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Set("key_level", std::to_string(level));
    game_->Set("normal_stars", std::to_string(stars));
    game_->Start();
    game_->Wait(3);
    engine::Node& canvas = kit::CanvasRoot("MilestoneTest", 40);
    view_ = engine::Assets::Instance().Instantiate("Milestone/View", &canvas)->Get<MileStoneView_V2>();
    game_->Frames(5);
  }
  void RaiseView(int32_t stage) {
    engine::Assets::Instance().Load<shell::IntEventChannelSO>(kMileStoneItemViewChannel)->RaiseEvent(stage);
    game_->Frames(2);
  }
  static int32_t Coins() { return data::PlayerConfig::Count(data::Counter::Gold).Count(); }
  static CollectState State(int32_t stage) { return MileStoneSaveManager::Instance().GetMIUnlockState(stage); }
  std::string File(const std::string& name) {
    auto text = game_->App().Environment().Read(dir_ / name);
    return text ? *text : std::string();
  }
  void Shot(const std::string& name) {
    EXPECT_TRUE(game_->Shot(dir_ / name));
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(dir_ / name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
  MileStoneView_V2* view_ = nullptr;
};

TEST_F(MileStoneScreenTest, StagesPayOnceAndTheClaimIsKeptAtOnce) {
  Open(20, 60);
  const int32_t claimable = view_->ActiveItemCount();
  EXPECT_EQ(claimable, 4);  // the stages up to 60 stars, stage 0 never counted
  Shot("milestones.png");

  const MileStoneItemData& coins = *Factory().Get(1);
  ASSERT_EQ(coins.Type, MileStoneItemData::BonusShowType::Gold);
  const int32_t before = Coins();
  RaiseView(1);
  EXPECT_EQ(Coins(), before + coins.BonusAmount);
  EXPECT_TRUE(Has(State(1), CollectState::Collect));
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);
  EXPECT_NE(File("MileStoneUnlock").find(R"("keys":[0,1,)"), std::string::npos) << File("MileStoneUnlock");
  EXPECT_NE(File("MileStoneUnlock").find(R"("values":[1,3,)"), std::string::npos) << File("MileStoneUnlock");

  RaiseView(1);   // a second raise for a collected stage
  RaiseView(20);  // a stage not reached: a recycled row must not pay it
  EXPECT_EQ(Coins(), before + coins.BonusAmount);
  EXPECT_EQ(State(20), CollectState::None);
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);

  // The final prize's claim was never among the claimable rows.
  engine::Assets::Instance().Load<shell::IntEventChannelSO>(kMileStoneItemChannel)->RaiseEvent(kFinalStage);
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);

  // By a tap: the first claim button in view pays its stage.
  game_->Frames(3);
  ASSERT_TRUE(game_->Tap("Claim")) << game_->Tree();
  game_->Frames(3);
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 2);
}

TEST_F(MileStoneScreenTest, BelowLevel13TheScreenIsCoveredAndCountsNothing) {
  Open(12, 100);
  EXPECT_EQ(view_->ActiveItemCount(), 0);
  EXPECT_TRUE(view_->LevelMask->ActiveSelf());
}

}  // namespace
}  // namespace progression
