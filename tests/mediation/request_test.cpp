// Single requests: one outcome whatever the network does, cancellation before and after the start, the time-outs
// in real time, and what a request hands its client before it loads.
#include "mediation/request.h"

#include <gtest/gtest.h>

#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

// Every test follows the same order: Make builds the request, Watch attaches the counters, and
// only then does Start run, because events may be raised inside Start itself.
class RequestTest : public MediationTest {
 protected:
  struct Seen {
    int requested = 0, loaded = 0, failed = 0, completed = 0;
    ErrorPtr error;
  };

  // The unit name doubles as the placement id and as the key under which a test scripts the
  // network's answer. Each call builds its own request parameter and unit, while network_ and its
  // client are shared by all requests of the test.
  std::shared_ptr<FakeRequest> Make(Platform platform, CancelTokenPtr outer = nullptr, std::string unit = "unit") {
    auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "p");
    PlatformMedium medium;
    medium.SetPlatform(platform);
    medium.placement_id = unit;
    auto adParam = std::make_shared<AdParameter>(nullptr, unit, medium);
    return std::make_shared<FakeRequest>(network_->client, req, adParam, std::move(outer), network_);
  }
  // The handlers write to the fixture's seen_, so two watched requests add to the same counters. A
  // test that watches a second request must reset seen_ or allow for the earlier counts.
  void Watch(FakeRequest& request) {
    request.OnAdRequestEvent().Add([this] { ++seen_.requested; });
    request.OnAdLoadedEvent().Add([this](AdPtr) { ++seen_.loaded; });
    request.OnAdFailToLoadEvent().Add([this](ErrorPtr e) {
      ++seen_.failed;
      seen_.error = e;
    });
    request.OnCompletedEvent().Add([this] { ++seen_.completed; });
  }

  std::shared_ptr<FakeNetwork> network_ = std::make_shared<FakeNetwork>();
  Seen seen_;
};

TEST_F(RequestTest, AnOuterTokenCancelledBeforeTheStartFailsWithoutCallingTheNetwork) {
  auto outer = CancelToken::Create();
  outer->Cancel();
  auto request = Make(Platform::Admob, outer);
  Watch(*request);
  // The request event is still raised once although the network is never started. The failure and
  // the completion follow before Start returns, since no frame is run in between.
  request->Start();
  EXPECT_EQ(seen_.requested, 1);
  EXPECT_EQ(seen_.failed, 1);
  EXPECT_EQ(seen_.error->GetCode(), 40000);
  EXPECT_EQ(seen_.completed, 1);
  EXPECT_TRUE(request->IsCanceled());
  EXPECT_TRUE(network_->started.empty());
}

TEST_F(RequestTest, OnlyTheFirstOutcomeCounts) {
  network_->answers["unit"] = {.never = true};
  auto request = Make(Platform::Admob);
  Watch(*request);
  request->Start();
  // The scripted network never answers, so these three calls are the only outcomes. The first
  // success ends the request, and the second success and the late failure must leave the counters
  // as they are.
  request->Load(true, 2);
  request->Load(true, 3);
  request->Load(false, 0);
  EXPECT_EQ(seen_.loaded, 1);
  EXPECT_EQ(seen_.failed, 0);
  EXPECT_EQ(seen_.completed, 1);
  EXPECT_TRUE(request->IsFinished());
  EXPECT_THROW(request->Start(), std::logic_error);  // "Request had already started!"
}

TEST_F(RequestTest, AnOutcomeFromAnotherThreadIsReportedOnTheMainThread) {
  network_->answers["unit"] = {.never = true};
  auto request = Make(Platform::Admob);
  Watch(*request);
  bool onMain = false;
  request->OnAdLoadedEvent().Add([&](AdPtr) { onMain = App().IsMainThread(); });
  request->Start();
  std::thread([request] { request->Load(true, 1); }).join();
  // The thread has been joined, so its outcome already exists here. A count of zero shows that it
  // is waiting for the main thread, and one frame delivers it.
  EXPECT_EQ(seen_.loaded, 0);
  Frames(1);
  EXPECT_EQ(seen_.loaded, 1);
  EXPECT_TRUE(onMain);
}

TEST_F(RequestTest, TimeOutsRunInRealTimeAndAppLovinWaitsTenMinutes) {
  network_->answers["slow"] = {.never = true};
  network_->answers["max"] = {.frames = 45 * 60, .value = 2};
  // With the time scale at zero, scaled time stands still, so a time-out that counted it would
  // never fire.
  App().SetTimeScale(0);
  auto slow = Make(Platform::Admob, nullptr, "slow");
  Watch(*slow);
  auto max = Make(Platform::Applovin, nullptr, "max");
  int maxLoaded = 0;
  // This request is counted apart from seen_, which belongs to the slow one. Its answer comes
  // after 45 * 60 frames, or 45 s; the checks end at 29.9 + 0.2 + 15.1 = 45.2 s, well past the 30
  // s that stop the other request.
  max->OnAdLoadedEvent().Add([&](AdPtr) { ++maxLoaded; });
  slow->Start();
  max->Start();
  RunFor(29.9f);
  EXPECT_EQ(seen_.failed, 0);
  RunFor(0.2f);
  ASSERT_EQ(seen_.failed, 1);
  EXPECT_EQ(seen_.error->GetCode(), 40001);
  // A time-out is a failure with its own code, 40001, and does not count as a cancellation, which
  // reports 40000.
  EXPECT_FALSE(slow->IsCanceled());
  RunFor(15.1f);
  EXPECT_EQ(maxLoaded, 1);
}

TEST_F(RequestTest, StopReportsAnAdTheClientStillHoldsAndDoesNothingBeforeTheStart) {
  network_->answers["unit"] = {.never = true};
  auto unstarted = Make(Platform::Admob);
  Watch(*unstarted);
  unstarted->Stop();
  EXPECT_EQ(seen_.completed, 0);

  auto request = Make(Platform::Admob);
  Watch(*request);
  // An ad the client already holds turns Stop into a success: it is reported as loaded and the
  // request is not marked as cancelled.
  request->heldAd = std::pair<bool, AdPtr>{true, MakeAd(3)};
  request->Start();
  request->Stop();
  EXPECT_EQ(seen_.loaded, 1);
  EXPECT_EQ(seen_.failed, 0);
  EXPECT_FALSE(request->IsCanceled());

  auto cancelled = Make(Platform::Admob);
  // The counts and the error of the earlier requests are dropped, so the error read below can only
  // come from this one.
  seen_ = {};
  Watch(*cancelled);
  cancelled->Start();
  cancelled->Stop();
  EXPECT_EQ(seen_.error->GetCode(), 40000);
  EXPECT_TRUE(cancelled->IsCanceled());
}

TEST_F(RequestTest, LongTimeOutsUseTheSystemTimer) {
  RequestToken longToken(nullptr);
  longToken.CancelAfter(1800000);
  // The cast gives null for any other type, so it tells which kind of timer was chosen. The
  // boundary is inclusive: 1800000 takes the TimerToken, 1799999 still the TimerCoroutine.
  EXPECT_NE(dynamic_cast<const TimerToken*>(longToken.Seed()), nullptr);
  RequestToken shortToken(nullptr);
  shortToken.CancelAfter(1799999);
  EXPECT_NE(dynamic_cast<const TimerCoroutine*>(shortToken.Seed()), nullptr);
  RequestToken fast(nullptr);
  fast.CancelAfter(1800000);
  bool cancelled = false;
  fast.Register([&] { cancelled = true; });
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(fast.IsTimeout());
}

TEST_F(RequestTest, AnUnsupportedNetworkFailsAtOnceNamingFormatAndNetwork) {
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "p");
  PlatformMedium medium;
  medium.SetPlatform(Platform::Aps);
  auto request =
      std::make_shared<EmptyRequest>(nullptr, req, std::make_shared<AdParameter>(nullptr, "u", medium), nullptr);
  ErrorPtr error;
  request->OnAdFailToLoadEvent().Add([&](ErrorPtr e) { error = e; });
  request->Start();
  // No frame has run since Start, so the error must arrive inside that call. The assertion ends
  // the test before a null error could be dereferenced.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetCode(), -1);
  EXPECT_EQ(error->GetMessage(), "Interstitial Aps is not support.");
}

TEST_F(RequestTest, AppLovinUnitsGetTheirApsUnitAndUnderCsV10TheFloorPrice) {
  ApsUnitIdForApplovin mapping{.unit_id = "max", .aps_unit_id = "aps-1"};
  // The provider captures the mapping by value, so it does not depend on this local variable.
  Facade().MediationApi().TestAdsGlobalConfigProvider = [mapping] {
    AdsGlobalConfig global;
    global.applovin_2_aps_mapping = {mapping, {.unit_id = "other", .aps_unit_id = "x"}, mapping};
    return global;
  };
  AdCacheHolder::GetInstance(ADStyle::Interstitial).Put(MakeAd(1));
  auto request = Make(Platform::Applovin, nullptr, "max");
  request->ReqParam()->Controller.concurrent = Number(ConcurrentMode::CsV10);
  request->ReqParam()->FloorPrice = 1.35;
  request->Start();
  // The matching row stands twice in the mapping and is sent twice, while the row for "other" is
  // skipped. The floor price comes last, written as text.
  EXPECT_EQ(network_->client->extras,
            (std::vector<std::string>{"max|aps_unit_id|aps-1", "max|aps_unit_id|aps-1", "max|dH5Re|1.35"}));
}

}  // namespace
}  // namespace mediation::testing
