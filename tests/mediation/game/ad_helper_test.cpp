// The game's ad glue in the running game: a rewarded show grants also when closed early and only a failed one
// cancels; interstitials keep their 60-second spacing and one-shot skip, every tenth trigger (shown or not) offers
// the removal of ads before the caller goes on; and the banner keeps out of the home screens and ad-free games.
#include <gtest/gtest.h>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/small_dialogs.h"
#include "glue_fixture.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"

namespace mediation::testing {
namespace {

using AdHelperTest = GlueTest;
constexpr double kSecond = 1.0 / 3600;  // in the harness's hours

TEST_F(AdHelperTest, ARewardedShowGrantsEvenWhenClosedEarlyAndOnlyAFailureCancels) {
  StartGame();
  enum class Player { EarnsThenCloses, ClosesEarly, ShowFails, NoAd };
  struct Row {
    Player player;
    bool rewarded;
  };
  for (const Row& row : {Row{Player::EarnsThenCloses, true}, Row{Player::ClosesEarly, true},
                         Row{Player::ShowFails, false}, Row{Player::NoAd, false}}) {
    SCOPED_TRACE(static_cast<int>(row.player));
    int rewards = 0, cancels = 0;
    auto ad = row.player == Player::NoAd ? nullptr : Cached(ADStyle::Reward);
    AdHelper::RewardWrapper([&] { ++rewards; }, "revive", [&] { ++cancels; });
    EXPECT_TRUE(Ads().RewardAdPlaying);
    EXPECT_FALSE(Ads().IsShowingRewardAD);  // it guards only the call itself
    if (ad) {
      EXPECT_EQ(ad->shows, 1);  // a load's result shows at once
      if (row.player == Player::EarnsThenCloses) ad->Earn();
      if (row.player == Player::ShowFails) {
        ad->FailToShow();
      } else {
        ad->Close();
      }
    } else {
      Wait(4);
      EXPECT_EQ(cancels, 0);  // still looking for an ad
      Wait(2);
    }
    EXPECT_EQ(rewards, row.rewarded ? 1 : 0);
    EXPECT_EQ(cancels, row.rewarded ? 0 : 1);
    EXPECT_EQ(Ads().RewardAdPlaying, !row.rewarded);  // a failure leaves it set
    if (auto* window = dialogs::AdLoadDialog::GetDlg()) EXPECT_EQ(window->ShowingFailure(), !row.rewarded);
    EXPECT_FALSE(AdHelper::GetBannerShow());  // not shown again on a home screen
    Wait(0.5f);
    if (auto* window = dialogs::AdLoadDialog::GetDlg(); window && window->ShowingFailure()) window->OnOkClick();
  }
}

TEST_F(AdHelperTest, ARewardedShowAskedForAgainFromInsideItsOwnStartIsIgnored) {
  StartGame();
  auto ad = Cached(ADStyle::Reward);
  int rewards = 0, cancels = 0;
  ad->onShow = [&] { AdHelper::RewardWrapper([&] { ++rewards; }, "revive", [&] { ++cancels; }); };
  AdHelper::RewardWrapper([&] { ++rewards; }, "revive", [&] { ++cancels; });
  ad->Close();
  Wait(6);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(cancels, 0);
}

TEST_F(AdHelperTest, OutsideTheHomeScreensTheBannerComesBackAfterARewardedShow) {
  StartGame();
  shell::SceneController::Instance().ToGame();
  Wait(3);
  ASSERT_EQ(shell::SceneController::Instance().CurrentScene, shell::SceneController::Scene::Game);
  auto ad = Cached(ADStyle::Reward);
  int rewards = 0;
  AdHelper::RewardWrapper([&] { ++rewards; }, "double_reward");
  EXPECT_FALSE(AdHelper::GetBannerShow());  // hidden while the ad shows
  ad->Close();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(AdHelper::GetBannerShow());
}

TEST_F(AdHelperTest, InterstitialsKeepMoreThanSixtySecondsApartAndASkipWaitsForADueOne) {
  StartGame();
  Wait(6);  // none in the first five seconds after the app came to the front
  int actions = 0;
  auto action = [&] { ++actions; };
  // The first one after the start is due at once; the caller goes on when it closes.
  auto first = Cached(ADStyle::Interstitial);
  AdHelper::InterstitialWrapper("back_home", action);
  ASSERT_EQ(first->shows, 1);
  EXPECT_TRUE(Ads().InterstitialAdPlaying);
  EXPECT_EQ(actions, 0);
  first->Close();
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(Ads().InterstitialAdPlaying);
  EXPECT_EQ(Ads().InterstitialShowTimes, 1);

  // Exactly 60 seconds later it is not due yet: the caller goes on without an ad.
  auto second = Cached(ADStyle::Interstitial);
  game_->Advance(60 * kSecond);
  AdHelper::InterstitialWrapper("back_home", action);
  EXPECT_EQ(second->shows, 0);
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(Ads().InterstitialShowTimes, 1);

  // A skip asked for meanwhile waits for the next due one, which it replaces.
  AdHelper::SkipNextInterstitial();
  AdHelper::InterstitialWrapper("back_home", action);
  EXPECT_EQ(actions, 3);
  EXPECT_TRUE(Ads().InterstitialSkipped);
  game_->Advance(kSecond);
  AdHelper::InterstitialWrapper("back_home", action);
  EXPECT_EQ(second->shows, 0);
  EXPECT_EQ(actions, 4);
  EXPECT_FALSE(Ads().InterstitialSkipped);

  // The one after that shows.
  AdHelper::InterstitialWrapper("back_home", action);
  EXPECT_EQ(second->shows, 1);
  second->Close();
  EXPECT_EQ(actions, 5);
  EXPECT_EQ(Ads().InterstitialShowTimes, 2);
}

TEST_F(AdHelperTest, EveryTenthTriggerOffersToRemoveAdsAndTheCallerGoesOnWhenThatCloses) {
  StartGame();
  int actions = 0;
  // Nine triggers that find no ad still count.
  for (int i = 1; i <= 9; ++i) {
    game_->Advance(61 * kSecond);
    AdHelper::InterstitialWrapper("level_complete", [&] { ++actions; });
    EXPECT_EQ(actions, i);
  }
  EXPECT_EQ(Ads().InterstitialShowTimes, 9);
  EXPECT_FALSE(AdHelper::IsNeedShowRemoveAdDialog());
  const auto ninth = Ads().mInterstitialTime;

  game_->Advance(61 * kSecond);
  AdHelper::InterstitialWrapper("level_complete", [&] { ++actions; });
  Wait(1);
  EXPECT_EQ(actions, 9);  // held by the offer
  EXPECT_TRUE(AdHelper::IsNeedShowRemoveAdDialog());
  EXPECT_EQ(Ads().mInterstitialTime, ninth);  // the tenth does not restart the spacing
  auto& panels = shell::UIManager::Instance();
  ASSERT_TRUE(panels.IsPanelStackNotEmpty());
  const auto top = panels.GetPeekType();
  EXPECT_TRUE(top == shell::PanelType::RemoveAds || top == shell::PanelType::RemoveAdsB);
  EXPECT_EQ(Count(Sent("analytics", "event"), "removeads_pv"), 1u);
  panels.Pop();
  Wait(1);
  EXPECT_EQ(actions, 10);
}

TEST_F(AdHelperTest, WithAdsRemovedNothingShowsAndTheCallerGoesOn) {
  StartGame();
  data::PlayerConfig::SetAdRemoved(true);
  auto ad = Cached(ADStyle::Interstitial);
  int actions = 0;
  AdHelper::InterstitialWrapper("back_home", [&] { ++actions; });
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(ad->shows, 0);
  EXPECT_EQ(Ads().InterstitialShowTimes, 0);
  AdHelper::ShowBanner("home");
  EXPECT_FALSE(AdHelper::GetBannerShow());
  data::PlayerConfig::SetAdRemoved(false);
  AdHelper::ShowBanner("home");
  EXPECT_TRUE(AdHelper::GetBannerShow());
  AdHelper::HideBanner();
  EXPECT_FALSE(AdHelper::GetBannerShow());
}

TEST_F(AdHelperTest, ANewPlayerBelowLevelSevenSeesNoInterstitialInTheNormalMode) {
  StartGame(3);
  data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::Normal;
  auto ad = Cached(ADStyle::Interstitial);
  int actions = 0;
  AdHelper::InterstitialWrapper("level_complete", [&] { ++actions; });
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(ad->shows, 0);
}

}  // namespace
}  // namespace mediation::testing
