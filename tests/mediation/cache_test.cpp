// The ad cache: fullness by level, expiry, the ranking that hands out the best ad, and the only-MAX rewarded rule.
#include <gtest/gtest.h>

#include "mediation/ad_cache.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

class CacheTest : public MediationTest {
 protected:
  AdCacheHolder& Cache(ADStyle style = ADStyle::Interstitial) { return AdCacheHolder::GetInstance(style); }
  // An ad that entered the cache and was then marked as its load's result.
  std::shared_ptr<FakeFullScreenAd> PutL1(double value, ADStyle style = ADStyle::Interstitial) {
    auto ad = MakeAd(value, 0, 1, Platform::Admob, "u", style);
    Cache(style).Put(ad);
    ad->SetDispatchSource(DispatchSource::Result);
    return ad;
  }
};

TEST_F(CacheTest, RankingPrefersValueThenStepThenAgeAndAnEarlierUnvaluedUnit) {
  struct Row {
    double valuedValue, valuedStep, unvaluedStep;  // steps as a share of a list of 10
    bool unvaluedWins;
  };
  for (const Row& row : {Row{3, 5, 2, true}, Row{3, 5, 5, false}, Row{3, 2, 5, false}}) {
    auto valued = MakeAd(row.valuedValue, static_cast<int32_t>(row.valuedStep), 10);
    auto unvalued = MakeAd(0, static_cast<int32_t>(row.unvaluedStep), 10);
    auto best = AdFinder::FindBestAd(std::vector<std::shared_ptr<FakeFullScreenAd>>{valued, unvalued});
    EXPECT_EQ(best, row.unvaluedWins ? unvalued : valued) << row.valuedStep << " vs " << row.unvaluedStep;
  }
  // Equal values: the earlier unit in its list, then the older ad.
  auto late = MakeAd(2, 3, 10);
  auto early = MakeAd(2, 1, 10);
  EXPECT_EQ(AdFinder::FindBestAd(std::vector{late, early}), early);
  auto older = MakeAd(2, 1, 10);
  Wall().Advance(std::chrono::milliseconds(5));
  auto newer = MakeAd(2, 1, 10);
  EXPECT_EQ(AdFinder::FindBestAd(std::vector{newer, older}), older);
  // An ad without a controller list ranks after an equal ad that has one.
  auto listless = MakeAd(2, 0, 0);
  auto listed = MakeAd(2, 9, 10);
  EXPECT_DOUBLE_EQ(AdFinder::VirtualAdStep(*listless), 2147483647.0);
  EXPECT_EQ(AdFinder::FindBestAd(std::vector{listless, listed}), listed);
  EXPECT_EQ(AdFinder::FindBestAd(std::vector<std::shared_ptr<FakeFullScreenAd>>{}), nullptr);
}

TEST_F(CacheTest, FullWithTwoResultsAmongThreeReadyAds) {
  EXPECT_FALSE(Cache().IsReady());
  PutL1(1);
  PutL1(2);
  EXPECT_FALSE(Cache().IsReady());  // two L1 ads alone are not enough
  Cache().Put(MakeAd(3));
  EXPECT_TRUE(Cache().IsReady());
  EXPECT_EQ(Cache().GetCacheInfo(), "2_1");
  // An ad that is no longer ready does not count.
  auto stale = MakeAd(4);
  stale->ready = false;
  Cache(ADStyle::Reward).Put(stale);
  EXPECT_EQ(Cache(ADStyle::Reward).CachedCount(), 0);
}

TEST_F(CacheTest, AnOnlyMaxRewardedListIsFullWithOneResult) {
  auto maxUnit = [](const std::string& id) {
    PlatformMedium m;
    m.SetPlatform(Platform::Applovin);
    m.placement_id = id;
    return std::make_shared<AdParameter>(nullptr, id, m);
  };
  std::vector<AdParamPtr> onlyMax{maxUnit("a"), maxUnit("b")};
  RequestParameter reward(ADStyle::Reward, "s", "p");
  Cache(ADStyle::Reward).NotifyBeforeGroupRequestListStart(reward, &onlyMax);
  PutL1(1, ADStyle::Reward);
  EXPECT_TRUE(Cache(ADStyle::Reward).IsReady());
  auto mixed = onlyMax;
  mixed.push_back(std::make_shared<AdParameter>(nullptr, "g", PlatformMedium{.platform_id = 50002}));
  Cache(ADStyle::Reward).NotifyBeforeGroupRequestListStart(reward, &mixed);
  EXPECT_FALSE(Cache(ADStyle::Reward).IsReady());
  // Interstitial lists never change the rule.
  RequestParameter interstitial(ADStyle::Interstitial, "s", "p");
  Cache(ADStyle::Reward).NotifyBeforeGroupRequestListStart(interstitial, &onlyMax);
  EXPECT_FALSE(Cache(ADStyle::Reward).IsReady());
}

TEST_F(CacheTest, ExpiredAdsAreDisposedAndNeverHandedOut) {
  auto ad = PutL1(5);
  ad->SetCreatedTime(MediationClock::GetTimestamps() - 1799999);
  EXPECT_EQ(Cache().CachedCount(), 1);
  ad->SetCreatedTime(MediationClock::GetTimestamps() - 1800000);
  EXPECT_EQ(Cache().TryGetAd(), nullptr);
  EXPECT_TRUE(ad->disposed);
  EXPECT_EQ(Cache().Size(), 0u);
}

TEST_F(CacheTest, GettersTakeTheBestAdOfTheirLevelOut) {
  auto l2 = MakeAd(9);
  Cache().Put(l2);
  auto l1 = PutL1(4);
  EXPECT_EQ(Cache().TryGetL1CachedAd(), l1);
  EXPECT_EQ(Cache().TryGetL1CachedAd(), nullptr);
  EXPECT_EQ(Cache().TryGetAd(), l2);
  EXPECT_EQ(Cache().Size(), 0u);
}

TEST_F(CacheTest, ASecondRewardedMaxAdOfTheSameUnitStaysOut) {
  auto first = MakeAd(1, 0, 1, Platform::Applovin, "max", ADStyle::Reward);
  auto second = MakeAd(2, 0, 1, Platform::Applovin, "max", ADStyle::Reward);
  Cache(ADStyle::Reward).Put(first);
  second->SetDispatchSource(DispatchSource::Result);
  Cache(ADStyle::Reward).Put(second);
  EXPECT_EQ(Cache(ADStyle::Reward).Size(), 1u);
  EXPECT_EQ(second->GetDispatchSource(), DispatchSource::Result);  // left as it was
  // Putting marks an ad L2 until its load's result marks it again.
  auto resultAd = MakeAd(1);
  resultAd->SetDispatchSource(DispatchSource::Result);
  Cache().Put(resultAd);
  EXPECT_EQ(resultAd->GetDispatchSource(), DispatchSource::Unknown);
  // A not-ready rewarded MAX ad is dropped as stale.
  first->ready = false;
  EXPECT_EQ(Cache(ADStyle::Reward).CachedCount(), 0);
  EXPECT_TRUE(first->disposed);
}

TEST_F(CacheTest, TheTestRemovalDropsUnitsWithoutDisposingThem) {
  auto keep = MakeAd(1, 0, 1, Platform::Admob, "keep");
  auto drop = MakeAd(1, 0, 1, Platform::Admob, "drop");
  Cache().Put(keep);
  Cache().Put(drop);
  TestSupport::RemoveCachedAds({"drop"});
  EXPECT_EQ(Cache().Size(), 1u);
  EXPECT_FALSE(drop->disposed);
  EXPECT_TRUE(Logged("CS--OnlyUsed4Test remove cached ad for [drop]"));
  EXPECT_EQ(Cache().GetCachedAdMobUnits(), std::set<std::string>{"keep"});
}

}  // namespace
}  // namespace mediation::testing
