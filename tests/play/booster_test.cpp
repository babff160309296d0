// The boosters on the bar, tapped as a player does on a real level: each one acts on the board and takes one count,
// a tap at count 0 opens the offer without using anything, and the tools bought there arrive and close the offer.
#include <gmock/gmock.h>

#include <algorithm>

#include "data/day_counting.h"
#include "data/player_config.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"

namespace play::testing {
namespace {

using shell::PanelType;

struct Booster {
  const char* button;
  data::Counter counter;
  data::RewardType reward;
  int32_t GameController::* uses;
};
const Booster kBoosters[] = {
    {"ChangeButton", data::Counter::FUN_CHANGE, data::RewardType::Change, &GameController::Cloth_use},
    {"ShuffleButton", data::Counter::FUN_SHUFFLE, data::RewardType::Shuffle, &GameController::Shuffle_use},
    {"FindButton", data::Counter::FUN_FIND, data::RewardType::Find, &GameController::Find_use},
};

class BoosterTest : public PlayTest {
 protected:
  bool OfferOpen() {
    const auto& stack = shell::UIManager::Instance().PanelStack();
    return std::find_if(stack.begin(), stack.end(), [](PanelType t) {
             return t == PanelType::AdReward || t == PanelType::AdRewardB;
           }) != stack.end();
  }
};

TEST_F(BoosterTest, ABoosterActsOnceAndAtZeroOpensItsOffer) {
  for (const Booster& booster : kBoosters) {
    SCOPED_TRACE(booster.button);
    OpenPlay({{"key_level", "30"}});
    shop::Consumables& count = data::PlayerConfig::Count(booster.counter);
    count.SetCount(1);
    Harness().Wait(1);  // the board has looked for a joinable pair once

    ASSERT_TRUE(Harness().Tap(booster.button));
    Harness().Frames(2);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(Game().*booster.uses, 1);
    if (booster.counter == data::Counter::FUN_FIND) EXPECT_TRUE(Game().HadHint());
    EXPECT_FALSE(OfferOpen());

    Harness().Wait(2);
    ASSERT_TRUE(Harness().Tap(booster.button));
    Harness().Frames(2);
    EXPECT_TRUE(OfferOpen());
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(Game().*booster.uses, 1);

    // The offer has taken the coins and hands over three.
    Game().OnAdRewardBuyClick(booster.reward, 3, false);
    Harness().Wait(1);
    EXPECT_EQ(count.Count(), 3);
    EXPECT_FALSE(OfferOpen());
  }
}

TEST_F(BoosterTest, AnOfferClosedWithoutBuyingLeavesTheCountAtZero) {
  OpenPlay({{"key_level", "30"}});
  shop::Consumables& count = data::PlayerConfig::Count(data::Counter::FUN_SHUFFLE);
  count.SetCount(0);
  Harness().Frames(2);
  ASSERT_TRUE(Harness().Tap("ShuffleButton"));
  Harness().Frames(2);
  ASSERT_TRUE(OfferOpen());
  Game().OnAdRewardClose();
  Harness().Wait(1);
  EXPECT_FALSE(OfferOpen());
  EXPECT_EQ(count.Count(), 0);
  EXPECT_EQ(Game().Shuffle_use, 0);
}

}  // namespace
}  // namespace play::testing
