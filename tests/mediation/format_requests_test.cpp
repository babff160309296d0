// Format requests over the real request base: the transformer picks and configures the client, a single client's
// one load answers every request waiting on the unit, a per-load client's bid and load become two ads; and the
// load sessions that tell the winner and mark it.
#include <gmock/gmock.h>

#include "base/errors.h"
#include "client_fixture.h"
#include "mediation/networks/sessions.h"

namespace mediation::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Collects what requests report, in order of arrival. Tests compare outcomes_ as text and use ads_
// to check the identity of the ads.
class FormatRequestTest : public MediationTest {
 protected:
  // Starts `request` and records its outcome.
  void Watch(const RequestPtr& request, std::string name) {
    // Attach before Start, so that an early outcome is not missed. std::to_string writes six
    // decimals, so a value of 2.5 reads "2.500000" in the expectations.
    request->OnAdLoadedEvent().Add([this, name](AdPtr ad) {
      outcomes_.push_back(name + " loaded " + std::to_string(ad->GetValue()));
      ads_.push_back(ad);
    });
    request->OnAdBiddingSuccessEvent().Add([this, name](AdPtr ad) {
      outcomes_.push_back(name + " bid " + std::to_string(ad->GetValue()));
      ads_.push_back(ad);
    });
    // A failure adds a line but no ad, so after one the indices of outcomes_ and ads_ no longer
    // match.
    request->OnAdFailToLoadEvent().Add(
        [this, name](ErrorPtr e) { outcomes_.push_back(name + " failed " + e->ToString()); });
  }
  // Holds one client factory per format, filled in by each test; a format left unset is one the
  // network does not offer.
  std::shared_ptr<ClientPlatform> platform_ = std::make_shared<ClientPlatform>();
  std::vector<std::string> outcomes_;
  std::vector<AdPtr> ads_;
};

TEST_F(FormatRequestTest, ABannerSizePicksTheClient) {
  // The two factories make different kinds of client, so the type of the request shows which
  // factory was asked.
  platform_->banner = [] { return std::make_shared<Bridged<SingleBannerClient>>(); };
  platform_->mrec = [] { return std::make_shared<Bridged<TimesBannerClient>>(); };
  struct Row {
    ADSize size;
    bool single;
  };
  for (const Row& row :
       {Row{ADSize::Banner, true}, Row{ADSize::LeaderBoard, true}, Row{ADSize::MediumRectangle, false}}) {
    auto req = std::make_shared<BannerRequestParameter>(ADStyle::Banner, "s", "27277", ADPosition::Bottom, row.size);
    auto request =
        NewBannerRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Applovin, "b"), CancelToken::Create());
    // Both casts are checked for each size, so a request that is neither kind, or both, fails as
    // well.
    EXPECT_EQ(std::dynamic_pointer_cast<SingleBannerRequest>(request) != nullptr, row.single) << row.size.ToString();
    EXPECT_EQ(std::dynamic_pointer_cast<OnceBannerRequest>(request) != nullptr, !row.single) << row.size.ToString();
  }
  // 468 by 60 is none of the three sizes above.
  auto odd =
      std::make_shared<BannerRequestParameter>(ADStyle::Banner, "s", "27277", ADPosition::Bottom, ADSize(468, 60));
  // A try block instead of EXPECT_THROW, because the message is checked too; ADD_FAILURE catches
  // the case where nothing is thrown.
  try {
    NewBannerRequestTransformer(odd)->ToRequest(UnitOf(platform_, Platform::Applovin, "b"), CancelToken::Create());
    ADD_FAILURE() << "an odd size was taken";
  } catch (const base::NotSupported& e) {
    EXPECT_THAT(e.what(), HasSubstr("Do not support"));
  }
}

TEST_F(FormatRequestTest, TheTransformerConfiguresTheClientForTheUnit) {
  auto client = std::make_shared<Bridged<TimesFullScreenClient>>();
  // The factory hands out the client the test holds, so its bridge can be inspected afterwards.
  platform_->interstitial = [client] { return client; };
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27275");
  auto request =
      NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Admob, "i"), CancelToken::Create());
  ASSERT_TRUE(std::dynamic_pointer_cast<OnceFullScreenRequest>(request));
  EXPECT_EQ(client->AdStyle(), ADStyle::Interstitial);
  EXPECT_EQ(client->Platform(), Platform::Admob);
  // ToRequest alone initialises and configures the client. The load is sent by Start, as the
  // longer list below shows.
  EXPECT_THAT(client->bridge->calls, ElementsAre("init", "config i"));
  request->Start();
  EXPECT_THAT(client->bridge->calls, ElementsAre("init", "config i", "load i"));
}

TEST_F(FormatRequestTest, ANetworkWithoutTheFormatFailsAtOnce) {
  auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27276");
  // A missing format does not stop ToRequest: a request is still made, and the refusal arrives
  // through its failure event after Start.
  auto request =
      NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Adx, "r"), CancelToken::Create());
  Watch(request, "r");
  request->Start();
  EXPECT_TRUE(RunUntil([this] { return !outcomes_.empty(); }));
  EXPECT_THAT(outcomes_, ElementsAre("r failed -1:<Reward Adx is not support.>"));
  // A banner style in the full-screen transformer is a misuse of the call, not a network's
  // refusal, so it throws from ToRequest instead of failing through the event.
  auto banner = std::make_shared<RequestParameter>(ADStyle::Banner, "s", "27277");
  EXPECT_THROW(
      NewFullScreenRequestTransformer(banner)->ToRequest(UnitOf(platform_, Platform::Adx, "r"), CancelToken::Create()),
      base::NotSupported);
}

TEST_F(FormatRequestTest, TwoRewardedLoadsOfOneUnitShareOneAnswer) {
  auto client = std::make_shared<Bridged<RevenueRewardClient>>();
  // Both requests get this one client, so both wait on the same unit "r" when the single answer
  // comes.
  platform_->reward = [client] { return client; };
  std::vector<RequestPtr> requests;
  for (const char* name : {"first", "second"}) {
    auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27276");
    requests.push_back(NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Applovin, "r"),
                                                                       CancelToken::Create()));
    Watch(requests.back(), name);
    requests.back()->Start();
  }
  // One callback from the network, after both starts, has to answer both requests, in the order
  // they started.
  client->OnAdLoaded("r", AdJson(2.5));
  EXPECT_TRUE(RunUntil([this] { return outcomes_.size() == 2; }));
  EXPECT_THAT(outcomes_, ElementsAre("first loaded 2.500000", "second loaded 2.500000"));
  ASSERT_EQ(ads_.size(), 2u);
  // Each request gets an ad object of its own, while both wrap the same plug-in ad.
  EXPECT_NE(ads_[0], ads_[1]);
  auto a = std::dynamic_pointer_cast<MediationAd>(ads_[0]);
  auto b = std::dynamic_pointer_cast<MediationAd>(ads_[1]);
  EXPECT_EQ(a->PluginAd(), b->PluginAd());
  // Once answered, the unit has no entry for waiting loads left, not merely an entry of zero.
  EXPECT_EQ(client->WaitingLoads("r"), std::nullopt);
}

TEST_F(FormatRequestTest, AStoppedSingleRequestTakesTheAdTheClientHoldsReady) {
  auto client = std::make_shared<Bridged<RevenueRewardClient>>();
  platform_->reward = [client] { return client; };
  auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27276");
  // Not watched, so its own result does not appear in outcomes_; it serves only to leave a loaded
  // ad in the client.
  auto earlier = NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Applovin, "r"),
                                                                 CancelToken::Create());
  earlier->Start();
  client->OnAdLoaded("r", AdJson(3.0));  // the shared client now holds a ready ad
  // The client has the ad from the callback, and the bridge must also call it ready before a
  // stopped request can take it.
  client->bridge->ready = true;
  auto request = NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Applovin, "r"),
                                                                 CancelToken::Create());
  Watch(request, "late");
  request->Start();
  // No answer to this second load has come, so the 3.0 reported below can only be the earlier ad's
  // value.
  request->Stop();
  EXPECT_TRUE(RunUntil([this] { return !outcomes_.empty(); }));
  EXPECT_THAT(outcomes_, ElementsAre("late loaded 3.000000"));

  // Without a ready ad it fails.
  client->bridge->ready = false;
  auto empty = NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Applovin, "r"),
                                                               CancelToken::Create());
  Watch(empty, "empty");
  empty->Start();
  empty->Stop();
  EXPECT_TRUE(RunUntil([this] { return outcomes_.size() == 2; }));
  EXPECT_THAT(outcomes_[1], HasSubstr("empty failed 40000"));
}

TEST_F(FormatRequestTest, APerLoadBidAndLoadAreTwoAds) {
  auto client = std::make_shared<Bridged<TimesFullScreenClient>>();
  platform_->interstitial = [client] { return client; };
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27275");
  // The unit carries the value 1.5. The callbacks below bring no price, only std::monostate, so
  // both ads report the unit's value.
  auto request = NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Facebook, "f", 1.5f),
                                                                 CancelToken::Create());
  Watch(request, "f");
  request->Start();
  client->OnAdBiddingSuccess("f", std::monostate{});
  client->OnAdLoaded("f", std::monostate{});
  EXPECT_TRUE(RunUntil([this] { return outcomes_.size() == 2; }));
  EXPECT_THAT(outcomes_, ElementsAre("f bid 1.500000", "f loaded 1.500000"));
  // The bid and the load must not share one ad object, although they come from the same request.
  EXPECT_NE(ads_[0], ads_[1]);
}

// A logic that reports what the test says.
class ScriptedLogic final : public IControllerLogic {
 public:
  explicit ScriptedLogic(RequestParamPtr req) : req_(std::move(req)) {}
  const RequestParamPtr& ReqParam() const override { return req_; }
  // transformer_ is never set, so this returns a null pointer; the logic fits only sessions that
  // do not use the transformer.
  const TransformerPtr& ReqTransformer() const override { return transformer_; }
  // The events are handed out by reference, so a test can invoke them itself and play the part of
  // the logic.
  Action<AdPtr>& OnSingleLoadedEvent() override { return single_; }
  Action<SessionResult>& OnResultEvent() override { return result_; }
  // Only counts the call and reports nothing, so a session stays waiting until the test invokes
  // the result event.
  void Start() override { ++starts; }
  void Stop() override { ++stops; }
  int starts = 0;
  int stops = 0;

 private:
  RequestParamPtr req_;
  TransformerPtr transformer_;
  Action<AdPtr> single_;
  Action<SessionResult> result_;
};

TEST_F(FormatRequestTest, AFullScreenSessionTellsAndMarksItsWinnerBeforeTheCallback) {
  auto client = std::make_shared<Bridged<TimesFullScreenClient>>();
  platform_->interstitial = [client] { return client; };
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27275");
  auto logic = std::make_shared<ScriptedLogic>(req);
  auto session = NewFullScreenSession(logic);
  std::vector<std::string> seen;
  session->OnSingleLoadedEvent().Add([&](AdPtr) { seen.push_back("single"); });
  session->OnSessionCallback().Add([&](SessionResult r) {
    // Both values are read inside the callback, which proves the order: by then the session has
    // stopped waiting and the ad already has its new source.
    seen.push_back(std::string("result waiting=") + (session->Waiting() ? "yes" : "no") +
                   " source=" + std::to_string(Number(r.GetResult()->GetDispatchSource())));
  });
  session->Open();
  EXPECT_EQ(logic->starts, 1);
  EXPECT_TRUE(session->Waiting());

  auto request = NewFullScreenRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Facebook, "f"),
                                                                 CancelToken::Create());
  // Built directly from the request and the client, without starting the request, so the bridge
  // sees no load from it.
  auto ad = std::make_shared<OnceFullScreenAd>(request, client, 1);
  int changes = 0;
  // Added before the result is sent, so it counts the change from 0 to 1 and would also reveal a
  // second marking.
  ad->OnDispatchSourceChanged().Add([&](DispatchSource, DispatchSource) { ++changes; });
  // The single load is passed on to the session's own event first; the result then ends the
  // session.
  logic->OnSingleLoadedEvent().Invoke(ad);
  logic->OnResultEvent().Invoke(SessionResult::WithSuccess(ad, req));
  EXPECT_THAT(seen, ElementsAre("single", "result waiting=no source=1"));
  EXPECT_EQ(changes, 1);
  // The bridge is told of the win exactly once; a single load that counted as a win would make it
  // two.
  EXPECT_EQ(std::count(client->bridge->calls.begin(), client->bridge->calls.end(), "win"), 1);
}

TEST_F(FormatRequestTest, PoppingARunningSessionEndsItsWaitAtOnce) {
  auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27276");
  auto logic = std::make_shared<ScriptedLogic>(req);
  auto session = NewFullScreenSession(logic);
  session->Open();
  // No result has been reported and no frame runs afterwards, so the wait must end inside this
  // call, which also stops the logic once.
  session->PopOptimalAdNow();
  EXPECT_FALSE(session->Waiting());
  EXPECT_EQ(logic->stops, 1);
}

TEST_F(FormatRequestTest, ABannerSessionPassesNoSingleLoadsAndLeavesTheSource) {
  auto client = std::make_shared<Bridged<TimesBannerClient>>();
  // The banner factory may also give a per-load client, which is why the ad below is a
  // OnceBannerAd.
  platform_->banner = [client] { return client; };
  auto req = std::make_shared<BannerRequestParameter>(ADStyle::Banner, "s", "27277");
  auto logic = std::make_shared<ScriptedLogic>(req);
  auto session = NewBannerSession(logic);
  std::vector<std::string> seen;
  session->OnSingleLoadedEvent().Add([&](AdPtr) { seen.push_back("single"); });
  session->OnSessionCallback().Add([&](SessionResult r) {
    seen.push_back("result source=" + std::to_string(Number(r.GetResult()->GetDispatchSource())));
  });
  session->Open();
  auto request =
      NewBannerRequestTransformer(req)->ToRequest(UnitOf(platform_, Platform::Facebook, "b"), CancelToken::Create());
  auto ad = std::make_shared<OnceBannerAd>(request, client, 1);
  // This must leave `seen` empty: unlike the full-screen session, a banner session drops single
  // loads.
  logic->OnSingleLoadedEvent().Invoke(ad);
  logic->OnResultEvent().Invoke(SessionResult::WithSuccess(ad, req));
  // The source stays 0, where a full-screen session would have set 1, yet the network is still
  // told of its win once.
  EXPECT_THAT(seen, ElementsAre("result source=0"));
  EXPECT_EQ(std::count(client->bridge->calls.begin(), client->bridge->calls.end(), "win"), 1);
}

}  // namespace
}  // namespace mediation::testing
