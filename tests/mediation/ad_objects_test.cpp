// The mediation ad objects: age and expiry, the first and later show calls, the bidding notices that only Meta
// Audience Network ads pass on, the dispatch source, and the revenue plugin ad with its test-mode value.
#include <gmock/gmock.h>

#include "base/errors.h"
#include "client_fixture.h"

namespace mediation::testing {
namespace {

using ::testing::ElementsAre;

// Checks the ad objects that sit between a request and a client, using a movable clock for their
// age and a recording bridge for what they send. Make builds the whole chain for a per-load ad:
// client, request parameter, unit, request and ad. The single ads are put together by hand,
// because they also need a plugin ad attached, which holds state they share.
class AdObjectTest : public MediationTest {
 protected:
  // A once ad of `network` loaded by a request of `style`, over a recording per-load client.
  template <class Ad, class Client>
  std::shared_ptr<Ad> Make(Platform network, ADStyle style, std::shared_ptr<Bridged<Client>>& client, double value = 1,
                           float ecpm = 0) {
    // The client goes back through the reference argument so that a test can read its bridge's
    // calls, which start with "init".
    client = MakeClient<Client>(style, network);
    // Banner requests carry their own parameter type, so the style decides which one is built.
    auto req = style == ADStyle::Banner ? std::make_shared<BannerRequestParameter>(style, "s", "27277")
                                        : std::make_shared<RequestParameter>(style, "s", "27276");
    auto request =
        std::make_shared<EmptyRequest>(client, req, UnitOf(platform_, network, "unit", ecpm), CancelToken::Create());
    return std::make_shared<Ad>(request, client, value);
  }
  std::shared_ptr<ClientPlatform> platform_ = std::make_shared<ClientPlatform>();
};

// Thirty minutes are 1,800,000 ms. At 1,799,999 the ad is still good, and one more millisecond
// reaches the limit, which already counts as expired.
TEST_F(AdObjectTest, AnAdExpiresThirtyMinutesAfterItsCreation) {
  std::shared_ptr<Bridged<TimesFullScreenClient>> client;
  auto ad = Make<OnceFullScreenAd>(Platform::Admob, ADStyle::Interstitial, client);
  Wall().Advance(std::chrono::milliseconds(1799999));
  EXPECT_FALSE(ad->Invalidate());
  Wall().Advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(ad->Invalidate());
}

TEST_F(AdObjectTest, TheFirstShowCallCountsOnceAndTheLastSceneStays) {
  std::shared_ptr<Bridged<TimesBannerClient>> client;
  auto ad = Make<OnceBannerAd>(Platform::Admob, ADStyle::Banner, client);
  int callShows = 0;
  ad->OnCallShowMethodEvent().Add([&] { ++callShows; });
  ad->Show("home");
  const int64_t first = ad->GetCallShowTime();
  // The clock moves on so that a second Show overwriting the first time would be noticed.
  Wall().Advance(std::chrono::seconds(3));
  ad->Show("play");
  EXPECT_EQ(callShows, 1);
  EXPECT_EQ(ad->GetCallShowTime(), first);
  EXPECT_GT(first, 0);
  EXPECT_EQ(ad->GetImpressionScene(), "play");
  // Only the event and the time are limited to the first call; each Show still reaches the bridge.
  EXPECT_THAT(client->bridge->calls, ElementsAre("init", "show unit", "show unit"));
}

// Both extras are sent again before each show, so a later scene replaces an earlier one. With
// nothing attached the custom data is sent empty; once a level is attached it becomes a small JSON
// object.
TEST_F(AdObjectTest, AnApplovinFullScreenShowTellsTheSceneAndTheLevel) {
  std::shared_ptr<Bridged<TimesFullScreenClient>> client;
  auto ad = Make<OnceFullScreenAd>(Platform::Applovin, ADStyle::Reward, client);
  ad->Show("revive");
  ExtraLocalParams::AttachAd(ad, std::make_shared<ExtraLocalParams>(ExtraLocalParams().CurrentLid("12")));
  ad->Show("double");
  EXPECT_THAT(client->bridge->calls,
              ElementsAre("init", "extra unit max_show_scene=revive", "extra unit max_custom_data=", "show unit",
                          "extra unit max_show_scene=double", "extra unit max_custom_data={\"current_lid\":\"12\"}",
                          "show unit"));
}

TEST_F(AdObjectTest, OnlyMetaAdsPassTheBiddingNoticesOn) {
  std::shared_ptr<Bridged<TimesFullScreenClient>> applovin, meta;
  auto a = Make<OnceFullScreenAd>(Platform::Applovin, ADStyle::Interstitial, applovin);
  auto m = Make<OnceFullScreenAd>(Platform::Facebook, ADStyle::Interstitial, meta);
  std::vector<RequestFacebookCreativeReason> reasons;
  m->OnBiddingCreativeRequestEvent().Add([&](RequestFacebookCreativeReason r) { reasons.push_back(r); });
  // Both ads get the same notices, so the difference in the bridge calls comes from the network
  // alone.
  for (const auto& ad : {a, m}) {
    ad->NotifyWin();
    ad->NotifyLoadAdCreative(RequestFacebookCreativeReason::AfterWaiting);
  }
  EXPECT_THAT(applovin->bridge->calls, ElementsAre("init"));
  EXPECT_THAT(meta->bridge->calls, ElementsAre("init", "win", "creative unit"));
  EXPECT_THAT(reasons, ElementsAre(RequestFacebookCreativeReason::AfterWaiting));
}

TEST_F(AdObjectTest, TheDispatchSourceChangeIsToldOnceOnTheWayToResult) {
  std::shared_ptr<Bridged<TimesFullScreenClient>> client;
  auto ad = Make<OnceFullScreenAd>(Platform::Admob, ADStyle::Interstitial, client);
  int changes = 0;
  ad->OnDispatchSourceChanged().Add([&](DispatchSource from, DispatchSource to) {
    EXPECT_EQ(from, DispatchSource::Unknown);
    EXPECT_EQ(to, DispatchSource::Result);
    ++changes;
  });
  // Of the three calls only the first, from Unknown to Result, raises the event. The repeat
  // changes nothing, and the return to Unknown is stored silently.
  ad->SetDispatchSource(DispatchSource::Result);
  ad->SetDispatchSource(DispatchSource::Result);
  ad->SetDispatchSource(DispatchSource::Unknown);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ad->GetDispatchSource(), DispatchSource::Unknown);
}

TEST_F(AdObjectTest, SingleFullScreenAdsOfOnePluginAdShareTheirDispatchSource) {
  auto client = MakeClient<RevenueRewardClient>(ADStyle::Reward, Platform::Applovin);
  auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27276");
  auto request =
      std::make_shared<EmptyRequest>(client, req, UnitOf(platform_, Platform::Applovin, "r"), CancelToken::Create());
  auto pluginAd = std::make_shared<RevenuePluginAd>(AdJson(2));
  auto first = std::make_shared<SingleFullScreenAd>(request, client, 2);
  auto second = std::make_shared<SingleFullScreenAd>(request, client, 2);
  // The two ads meet only in this plugin ad. Result set through the first is read back through the
  // second, and a later Unknown does not undo it, unlike on a per-load ad.
  first->AttachPluginAd(pluginAd);
  second->AttachPluginAd(pluginAd);
  first->SetDispatchSource(DispatchSource::Result);
  second->SetDispatchSource(DispatchSource::Unknown);  // ignored
  EXPECT_EQ(second->GetDispatchSource(), DispatchSource::Result);
  EXPECT_EQ(first->GetExtraData().NetworkName, "net");  // an AppLovin plugin ad names the network

  std::shared_ptr<Bridged<TimesFullScreenClient>> other;
  auto admobRequest = std::make_shared<EmptyRequest>(other = MakeClient<TimesFullScreenClient>(ADStyle::Reward), req,
                                                     UnitOf(platform_, Platform::Admob, "g"), CancelToken::Create());
  auto admob = std::make_shared<SingleFullScreenAd>(admobRequest, client, 2);
  // An AdMob request with no plugin ad attached leaves no place for a shared source, so setting
  // one throws.
  EXPECT_THROW(admob->SetDispatchSource(DispatchSource::Result), base::NotSupported);
}

TEST_F(AdObjectTest, AnAdsValueIsItsRevenueElseTheConfiguredPrice) {
  auto unit = UnitOf(platform_, Platform::Admob, "u", 2.5f);
  // The empty plugin ad has no revenue of its own, so the unit's price of 2.5 is used; in the next
  // check the ad's 0.75 wins over that price.
  EXPECT_EQ(AdValueTransformer::Transform(EmptyPluginAd::Instance(), *unit), 2.5);
  EXPECT_EQ(AdValueTransformer::Transform(std::make_shared<RevenuePluginAd>(AdJson(0.75)), *unit), 0.75);
  // The JSON text is cut off, and the constructor throws rather than making an ad without a value.
  EXPECT_THROW(RevenuePluginAd(std::string("{\"id\":")), std::exception);
}

TEST_F(AdObjectTest, InTestModeARevenueIsAWholeNumberDrawnOnce) {
  RelaunchInTestMode();
  RevenuePluginAd ad(0.5);
  // The 0.5 given to the constructor does not come through: the value lies from 1 to 99. Reading
  // it again below must give the same number, so that one ad is not worth two amounts.
  const double drawn = ad.GetRevenue();
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 99);
  EXPECT_EQ(drawn, static_cast<int>(drawn));
  EXPECT_EQ(ad.GetRevenue(), drawn);
}

}  // namespace
}  // namespace mediation::testing
