// The idle tool tip in its shipped group C: the idle seconds it waits for by level, and which operations stop a
// running tip (a tool press does not; a removed pair does, and stops the idle clock with it).
#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "data/game_instance.h"
#include "engine/scene/node.h"
#include "experiments/exp3_props.h"

namespace experiments {
namespace {

class IdleTipTest : public data::testing::DataTest {
 protected:
  Exp3Props& Tip() {
    auto& tip = Exp3Props::Instance();
    tip.InitExp3();
    return tip;
  }
  void Idle(int seconds) { Wall().Advance(std::chrono::seconds(seconds)); }
};

TEST_F(IdleTipTest, ItWaitsFiveIdleSecondsUpToLevelTwentyAndTenAbove) {
  auto& tip = Tip();
  ASSERT_TRUE(tip.IsGroupC());
  EXPECT_FALSE(tip.IsNeedPropsTip()) << "no operation yet: the clock is stopped";
  for (const auto [level, wait] : {std::pair{20, 5}, std::pair{21, 10}}) {
    auto& game = data::GameInstance::Instance();
    game.CurrentChallengeMode = data::ChallengeMode::Normal;
    game.SetCurrentLevel(level);
    tip.UpdateUserOperateInterval(true);
    Idle(wait - 1);
    EXPECT_FALSE(tip.IsNeedPropsTip()) << level;
    Idle(1);
    EXPECT_TRUE(tip.IsNeedPropsTip()) << level;
  }
  tip.UpdateUserOperateInterval(false);  // a wrong move does not restart the clock in group C
  EXPECT_TRUE(tip.IsNeedPropsTip());
}

TEST_F(IdleTipTest, AToolPressLeavesTheTipAndARemovedPairEndsIt) {
  auto& tip = Tip();
  engine::Node& button = engine::Node::Create("shuffle button");
  tip.UpdateUserOperateInterval(true);
  Idle(5);
  ASSERT_TRUE(tip.IsNeedPropsTip());
  tip.PlayTipAnimation(button, GamePropsType::Shuffle);
  Frames(3);
  EXPECT_TRUE(tip.IsPlayingTipAnimation());
  EXPECT_FALSE(tip.IsNeedPropsTip()) << "one tip at a time";

  tip.UpdateUserOperateIntervalForFunctionButton();
  Frames(1);
  EXPECT_TRUE(tip.IsPlayingTipAnimation());

  tip.StopTipAnimation(KillTipAnimationType::DeathSuccess);
  Frames(1);
  EXPECT_FALSE(tip.IsPlayingTipAnimation());
  EXPECT_EQ(tip.UserOperateInterval(), -1) << "the next tip waits for the next operation";
}

}  // namespace
}  // namespace experiments
