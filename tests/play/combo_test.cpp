// The combo display as the board drives it through the level controller: a streak shows, each new count drops
// its tier's banner and the display hides when the window closes, counting the streak's tier.
#include <gmock/gmock.h>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "play/combo_controller.h"
#include "play/play_fixture.h"

namespace play::testing {
namespace {

class ComboTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    OpenPlay();
    combo_ = &*Game().ComboController;
    Game().OnComboHidden(false);  // the first frame without a streak puts the display into its hidden state
    Harness().Wait(0.6f);
  }
  // One streak of `length` matches, as the board reports it, then the window closing.
  void Streak(int length) {
    for (int count = 2; count <= length; ++count) {
      combo_->AddAccumulateCombo();
      Game().OnComboShow(false);
      Game().OnComboUpdate(false, true, 1, count);
      Harness().Frames(2);
    }
    Game().OnComboHidden(false);
    Harness().Wait(0.6f);
  }
  size_t Banners() { return Game().ComboContiner ? Game().ComboContiner->ChildCount() : 0; }
  ComboController* combo_ = nullptr;
};

TEST_F(ComboTest, AStreakShowsItsCountAndTierBannersThenHides) {
  combo_->AddAccumulateCombo();
  Game().OnComboShow(false);
  Game().OnComboUpdate(false, true, 1, 2);
  Harness().Wait(0.35f);
  EXPECT_TRUE(combo_->GetNode().ActiveSelf());
  EXPECT_EQ(combo_->m_count->Text(), "X2");
  EXPECT_EQ(combo_->GetRewardIndex(), 0);
  EXPECT_EQ(Banners(), 1u);
  Game().OnComboUpdate(false, false, 0.4f, 2);  // the window draining
  EXPECT_FLOAT_EQ(combo_->m_progress->fillAmount, 0.4f);
  EXPECT_EQ(Banners(), 1u);
  Game().OnComboHidden(false);
  Harness().Wait(0.6f);
  EXPECT_FALSE(combo_->GetNode().ActiveSelf());
  Harness().Wait(1);
  EXPECT_EQ(Banners(), 0u);  // a banner ends itself
}

TEST_F(ComboTest, TiersFollowTheCountAndTheBackgroundFlashesFromFive) {
  combo_->AddAccumulateCombo();
  Game().OnComboShow(false);
  const std::pair<int, int> tiers[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {7, 3}};
  const char* words[] = {"Good!", "Great!", "Excellent!", "Unbelievable!"};
  for (auto [count, tier] : tiers) {
    Game().OnComboUpdate(false, true, 1, count);
    EXPECT_EQ(combo_->GetRewardIndex(), tier) << count;
    // The newest banner carries its tier's word, also once it has started.
    Harness().Frames(1);
    const auto& banner = Game().ComboContiner->Children().back();
    EXPECT_EQ(banner->FindDeep("what")->Get<engine::Label>()->Text(), words[tier]) << count;
    const float flash = combo_->m_bgImage->color.a;
    Harness().Frames(5);
    if (count > 4)
      EXPECT_GT(combo_->m_bgImage->color.a, flash) << count;
    else
      EXPECT_FLOAT_EQ(combo_->m_bgImage->color.a, flash) << count;
  }
}

TEST_F(ComboTest, StreakStatisticsOfALevel) {
  EXPECT_EQ(combo_->GetAccumulateCombo(), 0);  // a level without a streak
  Streak(2);
  Streak(3);
  Streak(6);
  EXPECT_EQ(combo_->GetComboCountStr(), "A1B1C0D1");
  EXPECT_EQ(combo_->GetAccumulateCombo(), 1 + 2 + 5 + 3);
  EXPECT_EQ(combo_->GetStageMaxCombo(), 6);
  EXPECT_EQ(combo_->GetStageMaxCombo(), 0);
  combo_->ClearComboCountList();
  EXPECT_EQ(combo_->GetComboCountStr(), "A0B0C0D0");
}

TEST_F(ComboTest, AGuidePairShowsNoComboAndAShownDisplayIsNotShownTwice) {
  Game().OnComboShow(true);
  Game().OnComboUpdate(true, true, 1, 2);
  EXPECT_TRUE(combo_->IsHidden());
  EXPECT_EQ(combo_->ComboOffset, 0);
  Game().OnComboShow(false);
  Game().OnComboShow(false);
  EXPECT_EQ(combo_->ComboOffset, 1);
}

}  // namespace
}  // namespace play::testing
