// The ad clients: checks and the move to the main thread, the conversion of callback payloads, the revenue
// broadcast, who a single client's callbacks reach and what a per-load client's events keep.
#include <gmock/gmock.h>

#include <thread>

#include "base/errors.h"
#include "client_fixture.h"
#include "mediation/threading.h"

namespace mediation::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the ad clients over a recording bridge, calling them as the game and the ad networks
// would. What a client passes down is read from the bridge's call list, what it refuses from the
// app's recorded failures, and what it broadcasts as revenue from a list the fixture fills.
// Per-load and single clients get the same kinds of calls, because they differ in what they keep,
// destroy and answer. Callbacks made on the main thread take effect at once; those from another
// thread need a frame.
class AdClientTest : public MediationTest {
 protected:
  AdClientTest() { ListenToRevenue(); }
  // Each broadcast is kept as unit and micros, so 1200 micros on unit i becomes "i:1200". It is a
  // method of its own because the test-mode fixture has to register again after its relaunch.
  void ListenToRevenue() {
    Facade().OnAdRevenuePaidEvent().Add(engine::Owner(lifetime_), [this](std::shared_ptr<AdRevenuePaidInfo> info) {
      revenue_.push_back(info->UnitId + ":" + std::to_string(info->Value->Value));
    });
  }
  std::vector<std::string> revenue_;
};

TEST_F(AdClientTest, OnlyTheFirstInitialisationCounts) {
  auto client = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Admob);
  // MakeClient has already initialised the client, so this is the second call; the different style
  // and platform would show in the getters if it counted.
  client->OnInit(ImmutableConf{ADStyle::Reward, Platform::Facebook});
  EXPECT_EQ(client->AdStyle(), ADStyle::Interstitial);
  EXPECT_EQ(client->Platform(), Platform::Admob);
  EXPECT_EQ(client->GetProxyClient(), client->bridge);
  EXPECT_THAT(client->bridge->calls, ElementsAre("init"));
}

// Each row pairs a client's style with one call it must refuse, either because the style does not
// fit or because an argument is empty. The refusal is recorded as a failure rather than thrown at
// the caller, and the bridge sees nothing beyond its "init".
TEST_F(AdClientTest, RefusedCallsReachNeitherBridgeNorCaller) {
  struct Row {
    ADStyle style;
    std::function<void(BaseAdClient&)> call;
    std::string failure;
  };
  const std::vector<Row> rows = {
      {ADStyle::Banner, [](BaseAdClient& c) { c.LoadAd("u"); }, "Do not support Banner"},
      {ADStyle::Interstitial, [](BaseAdClient& c) { c.LoadAd("u", ADSize::Banner, ADPosition::Bottom); },
       "Do not support Interstitial"},
      {ADStyle::Reward, [](BaseAdClient& c) { c.Show(""); }, "unitId can not be null or empty."},
      {ADStyle::Reward, [](BaseAdClient& c) { c.SetExtraParameter("u", "", "v"); }, "key can not be null or empty."},
      {ADStyle::Reward, [](BaseAdClient& c) { c.OnAdClosed(""); }, "unitId can not be null or empty."},
  };
  for (const auto& row : rows) {
    auto client = MakeClient<TimesFullScreenClient>(row.style);
    EXPECT_NO_THROW(row.call(*client));
    EXPECT_THAT(client->bridge->calls, ElementsAre("init")) << row.failure;
    // Stops the test here if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(App().Failures().empty());
    EXPECT_THAT(App().Failures().back(), HasSubstr(row.failure));
  }
  // Failures pile up over the rows, so equal counts mean that each call was reported exactly once.
  EXPECT_EQ(App().Failures().size(), rows.size());
}

TEST_F(AdClientTest, IsReadyAnswersAtOnceOnTheMainThreadOnly) {
  auto interstitial = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  interstitial->bridge->ready = true;
  EXPECT_TRUE(interstitial->IsReady("u"));
  // An exception that leaves a std::thread's function ends the whole process, so it is caught
  // there and carried out to be checked after the join.
  std::exception_ptr offMain;
  std::thread([&] {
    try {
      interstitial->IsReady("u");
    } catch (...) {
      offMain = std::current_exception();
    }
  }).join();
  EXPECT_TRUE(offMain);
  auto banner = MakeClient<TimesBannerClient>(ADStyle::Banner);
  // The test itself runs on the main thread, so this refusal comes from the banner format and not
  // from the thread.
  EXPECT_THROW(banner->IsReady("u"), base::NotSupported);
}

TEST_F(AdClientTest, CallbacksFromTheNetworksThreadRunOnTheMainThread) {
  auto client = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  std::vector<bool> onMain;
  client->OnAdLoadedEvent().Add(
      [&](std::shared_ptr<IPluginAd> ad) { onMain.push_back(IsMainThread() && ad == EmptyPluginAd::Instance()); });
  // The join guarantees that OnAdLoaded has returned before the next check, so an empty list shows
  // the handler was put off to a later frame and not merely slow.
  std::thread([&] { client->OnAdLoaded("u", std::string(AdJson(1))); }).join();
  EXPECT_THAT(onMain, IsEmpty());
  Frames(1);
  EXPECT_THAT(onMain, ElementsAre(true));
  // The load events are emptied by the first result: a second one reaches nobody.
  client->OnAdLoaded("u", std::monostate{});
  // No frame is needed before this check: a callback made on the main thread is handled within the
  // call.
  EXPECT_EQ(onMain.size(), 1u);
}

TEST_F(AdClientTest, ErrorsArriveAsJsonTextAndAreCopied) {
  auto client = MakeClient<TimesFullScreenClient>(ADStyle::Reward);
  std::vector<std::string> errors;
  client->OnAdFailedToLoadEvent().Add([&](ErrorPtr e) { errors.push_back(e->ToString()); });
  client->OnAdFailedToLoad("u", std::string(R"({"code":204,"message":"no fill"})"));
  // ToString gives the code followed by the message in angle brackets, so both fields are seen to
  // survive the conversion from JSON.
  EXPECT_THAT(errors, ElementsAre("204:<no fill>"));
  // A failed load releases the Java-side ad.
  EXPECT_THAT(client->bridge->calls, ElementsAre("init", "destroy u"));
}

TEST_F(AdClientTest, PaidCallbacks) {
  // Meta Audience Network's are dropped before any check, even with an empty unit id.
  auto meta = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Facebook);
  int metaPaid = 0;
  meta->OnAdPaidEvent().Add([&](AdValuePtr, ExtraParamsPtr) { ++metaPaid; });
  meta->OnAdPaid("", 5000, "USD", "{}");
  meta->OnAdPaid("m", 5000, "USD", "{}");
  EXPECT_EQ(metaPaid, 0);
  EXPECT_TRUE(App().Failures().empty());

  // An interstitial's is handled, then broadcast once; "{}" gives empty extras, no text none at all.
  auto interstitial = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  std::vector<std::string> seen;
  interstitial->OnAdPaidEvent().Add([&](AdValuePtr value, ExtraParamsPtr extra) {
    // The number of broadcasts is read inside the handler to prove the order. The first callback
    // sees 0 and the second sees 1, so each broadcast follows its own handler.
    seen.push_back(
        std::to_string(value->Value) + " " + value->CurrencyCode + " " +
        (extra ? std::to_string(extra->NetworkId()) + (extra->NetworkName() ? " named" : " unnamed") : "none") +
        " broadcasts so far " + std::to_string(revenue_.size()));
  });
  interstitial->OnAdPaid("i", 1200, "USD", "{}");
  // With no text the handler gets a null pointer, while "{}" gives an object whose network id is
  // -1 and whose name is absent. Handlers have to test the pointer before reading it.
  interstitial->OnAdPaid("i", 800, "EUR", std::nullopt);
  EXPECT_THAT(seen, ElementsAre("1200 USD -1 unnamed broadcasts so far 0", "800 EUR none broadcasts so far 1"));
  EXPECT_THAT(revenue_, ElementsAre("i:1200", "i:800"));
}

TEST_F(AdClientTest, MalformedExtraParametersEndThePaidCallback) {
  auto interstitial = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  int paid = 0;
  interstitial->OnAdPaidEvent().Add([&](AdValuePtr, ExtraParamsPtr) { ++paid; });
  // The text is parsed before the handlers run, so bad JSON costs both the paid event and the
  // revenue broadcast and leaves one recorded failure.
  interstitial->OnAdPaid("i", 1200, "USD", "{not json");
  EXPECT_EQ(paid, 0);
  EXPECT_THAT(revenue_, IsEmpty());
  EXPECT_EQ(App().Failures().size(), 1u);
}

TEST_F(AdClientTest, ClosingDestroysAPerLoadAdButNotASingleOne) {
  auto once = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  // The handler writes into the bridge's own list, which puts its turn in order with the bridge
  // calls: handlers hear of the closing before the ad is destroyed.
  once->OnAdClosedEvent().Add([&] { once->bridge->calls.push_back("closed"); });
  once->OnAdClosed("u");
  EXPECT_THAT(once->bridge->calls, ElementsAre("init", "closed", "destroy u", "destroy u"));

  Facade().SetDebugMode(true);
  auto single = MakeClient<SingleFullScreenClient>(ADStyle::Reward, Platform::Applovin);
  single->OnAdClosed("u");
  // Even an explicit Destroy stops short of a single client's bridge; the refusal appears only as
  // a log line.
  single->Destroy("u");
  EXPECT_THAT(single->bridge->calls, ElementsAre("init"));
  EXPECT_TRUE(Logged("SingleAdClient can not be destroy."));
}

TEST_F(AdClientTest, EveryRewardIsTheSharedOneOfAmountZero) {
  auto client = MakeClient<TimesFullScreenClient>(ADStyle::Reward);
  // Raw pointers are kept so that identity can be compared, not just equal amounts: both callbacks
  // must hand out the one shared instance.
  std::vector<const Reward*> rewards;
  client->OnUserEarnedRewardEvent().Add([&](std::shared_ptr<const Reward> r) { rewards.push_back(r.get()); });
  client->OnUserEarnedReward("u");
  client->OnUserEarnedReward("u");
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0], rewards[1]);
  EXPECT_EQ(rewards[0]->Amount, 0);
  EXPECT_EQ(rewards[0], Reward::KReward().get());
}

TEST_F(AdClientTest, FormatFamiliesRefuseTheOthersCallbacks) {
  auto banner = MakeClient<TimesBannerClient>(ADStyle::Banner);
  banner->OnAdClosed("b");
  banner->OnUserEarnedReward("b");
  auto fullScreen = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  fullScreen->OnBannerDetailOpened("f");
  // Two refusals come from the banner, for closing and for the reward, and one from the
  // full-screen client, for the banner detail.
  EXPECT_EQ(App().Failures().size(), 3u);
}

class TestModeClientTest : public AdClientTest {
 protected:
  // The base constructor has already registered a listener before the relaunch. Registering again
  // afterwards leaves one working listener, as three paid callbacks giving three entries in the
  // test below show.
  TestModeClientTest() {
    RelaunchInTestMode();
    ListenToRevenue();
  }
};

TEST_F(TestModeClientTest, RevenueIsReportedUnderTheConfiguredUnit) {
  auto platform = std::make_shared<ClientPlatform>();
  auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27276");
  // Pairs the unit id a caller asks for with the id configured for it, which is the one revenue is
  // reported under.
  auto unit = [&](const std::string& requested, const std::string& configured) {
    auto m = Unit(Platform::Applovin, configured);
    return AdParameter(platform, requested, m);
  };
  auto single = MakeClient<SingleFullScreenClient>(ADStyle::Reward, Platform::Applovin);
  // A single client remembers the configured unit for each requested one, so b still gives p2 and
  // a still gives p1, in whichever order they are paid.
  single->OnInstantUpdate(*req, unit("a", "p1"));
  single->OnInstantUpdate(*req, unit("b", "p2"));
  single->OnAdPaid("b", 10, "USD", std::nullopt);
  single->OnAdPaid("a", 20, "USD", std::nullopt);

  auto once = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  once->OnInstantUpdate(*req, unit("a", "p1"));
  // A per-load client keeps just the latest update: after this one, a payment for a is reported
  // under p2.
  once->OnInstantUpdate(*req, unit("b", "p2"));
  once->OnAdPaid("a", 30, "USD", std::nullopt);
  // The broadcast of a test-mode run raises small values to 100000 micros.
  EXPECT_THAT(revenue_, ElementsAre("p2:100000", "p1:100000", "p2:100000"));
}

// A waiting load or watcher of a single client.
struct Waiter final : ILoadCallback, IBannerCallback {
  // Waiters hold the log by reference and share it, so the order between them can be checked; the
  // log has to outlive them.
  explicit Waiter(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnLoadSuccess(std::shared_ptr<IPluginAd>) override { log_.push_back(name_ + " loaded"); }
  void OnLoadFailed(ErrorPtr e) override { log_.push_back(name_ + " failed " + e->ToString()); }
  void OnAdPaid(AdValuePtr, ExtraParamsPtr) override { log_.push_back(name_ + " paid"); }
  void OnAdImpression() override { log_.push_back(name_ + " impression"); }
  void OnAdClicked() override {}
  void OnAdDetailOpened() override {}
  void OnAdDetailClosed() override {}
  std::vector<std::string>& log_;
  std::string name_;
};

// Three registrations less one stopped leave two, one for each waiter. The first loaded callback
// answers both and removes the unit's entry, so the second callback finds nobody waiting and only
// replaces the stored plugin ad.
TEST_F(AdClientTest, OneLoadedCallbackAnswersEveryLoadWaitingOnTheUnit) {
  auto client = MakeClient<RevenueRewardClient>(ADStyle::Reward, Platform::Applovin);
  std::vector<std::string> log;
  auto first = std::make_shared<Waiter>(log, "first");
  auto second = std::make_shared<Waiter>(log, "second");
  client->SetLoadCallback("u", first);
  client->SetLoadCallback("u", second);
  client->SetLoadCallback("u", second);
  client->StopLoad("u", second);  // one registration of two goes
  // An empty unit id is never queued: the callback fails at once with code -1, which is why that
  // line comes first in the log.
  client->SetLoadCallback("", first);
  client->Destroy("u");  // refused: the loads keep waiting
  EXPECT_EQ(client->WaitingLoads("u"), 2u);
  client->OnAdLoaded("u", AdJson(2.5));
  client->OnAdLoaded("u", AdJson(3.5));
  EXPECT_THAT(log, ElementsAre("first failed -1:<unitId is null>", "first loaded", "second loaded"));
  auto revenue = std::dynamic_pointer_cast<RevenuePluginAd>(client->GetPluginAd());
  ASSERT_TRUE(revenue);
  EXPECT_EQ(revenue->GetRevenue(), 3.5);  // the client keeps the last plugin ad
  // No value means the unit has no list at all, which differs from a list of length 0.
  EXPECT_EQ(client->WaitingLoads("u"), std::nullopt);
}

// What counts is whether the unit has a watcher list, not whether anyone is on it. The first
// payment finds no list and is not broadcast; the one after StopWatch finds an empty list and is.
// The watcher itself hears only the impression, since it has left by then.
TEST_F(AdClientTest, ABannerUnitBroadcastsRevenueOnlyOnceItHasBeenWatched) {
  auto client = MakeClient<SingleBannerClient>(ADStyle::Banner, Platform::Applovin);
  std::vector<std::string> log;
  auto watcher = std::make_shared<Waiter>(log, "ad");
  client->OnAdPaid("b", 10, "USD", std::nullopt);
  EXPECT_THAT(revenue_, IsEmpty());
  client->StartWatch("b", watcher);
  client->OnAdImpression("b");
  client->StopWatch("b", watcher);
  client->OnAdPaid("b", 10, "USD", std::nullopt);  // the list is present, though empty
  EXPECT_THAT(log, ElementsAre("ad impression"));
  EXPECT_THAT(revenue_, ElementsAre("b:10"));
  EXPECT_EQ(client->Watchers("b"), 0u);
}

TEST_F(AdClientTest, PerLoadClientsKeepTheirBiddingHandlersAsTheirFormatSays) {
  auto banner = MakeClient<TimesBannerClient>(ADStyle::Banner);
  banner->OnAdBiddingSuccessEvent().Add([](std::shared_ptr<IPluginAd>) {});
  banner->OnAdBiddingFailureEvent().Add([](ErrorPtr) {});
  banner->OnAdBiddingFailure("b", std::string(R"({"code":1,"message":"lost"})"));
  // For a banner, a bidding failure clears the success handlers but leaves its own in place.
  EXPECT_TRUE(banner->OnAdBiddingSuccessEvent().Empty());
  EXPECT_FALSE(banner->OnAdBiddingFailureEvent().Empty());

  auto fullScreen = MakeClient<TimesFullScreenClient>(ADStyle::Interstitial);
  fullScreen->OnAdBiddingSuccessEvent().Add([](std::shared_ptr<IPluginAd>) {});
  fullScreen->OnAdBiddingFailureEvent().Add([](ErrorPtr) {});
  fullScreen->OnAdBiddingSuccess("f", std::monostate{});
  fullScreen->OnAdBiddingFailure("f", std::monostate{});
  // A full-screen client keeps both kinds of handler, even after each of the two results has
  // arrived.
  EXPECT_FALSE(fullScreen->OnAdBiddingSuccessEvent().Empty());
  EXPECT_FALSE(fullScreen->OnAdBiddingFailureEvent().Empty());
}

}  // namespace
}  // namespace mediation::testing
