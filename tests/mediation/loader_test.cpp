// The format loaders through the real facade, logics and cache: one result for every trigger under fill, no fill,
// a missing close callback and a cancel; the retry pauses; the banner's wanted state.
#include <gtest/gtest.h>

#include "device/network.h"
#include "mediation/loaders.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

using TriggerResult = RewardLoader::TriggerResult;
using InterResult = InterstitialLoader::TriggerResult;

// Starts the mediation layer over one fake network before each test body, so that a test builds
// just its loader, puts ads in the real cache or lets loads fetch them, and then plays the player
// through the fake ad's Earn, Close and FailToShow. Time passes when a test runs frames or
// advances the wall clock itself, which is why the pauses can be checked to fractions of a second.
class LoaderTest : public MediationTest {
 protected:
  LoaderTest() {
    InitializeWith(AllNetworks(), network_);
    // The provider reads units_ at the time of the call, not when it is installed. A test that
    // assigns units_ therefore steers the loads that follow, and a unit name of its own lets it
    // tell those loads from earlier ones.
    Facade().MediationApi().TestMediationControllerProvider = [this](const std::string& placement) {
      MediationController c;
      c.app_placement_id = placement;
      c.concurrent = Number(ConcurrentMode::Parallel);
      for (const auto& id : units_) {
        PlatformMedium m;
        m.SetPlatform(Platform::Admob);
        m.placement_id = id;
        c.ad.push_back(m);
      }
      return c;
    };
  }
  AdCacheHolder& Cache(ADStyle style) { return AdCacheHolder::GetInstance(style); }
  // Puts a ready ad in the format's cache, marked as a load's result when `l1`.
  std::shared_ptr<FakeFullScreenAd> Cached(ADStyle style, double value, bool l1) {
    auto ad = MakeAd(value, 0, 1, Platform::Admob, "cached", style);
    Cache(style).Put(ad);
    // The source is set after Put, the order in which a load leaves its ad. Without l1 the ad
    // stays cached but is not a load's result, which is the case the progress trigger waits on.
    if (l1) ad->SetDispatchSource(DispatchSource::Result);
    // The handler lives inside the ad, so it holds the ad weakly: a shared pointer here would be a
    // cycle, and the ad could never expire as the late close test demands. What it stores in
    // shown_ is a strong reference, though, and keeps the ad alive until a test resets it.
    ad->OnCallShowMethodEvent().Add([this, weak = std::weak_ptr<FakeFullScreenAd>(ad)] { shown_ = weak.lock(); });
    return ad;
  }
  // Records the starts and ends of a loader's single loads, in real seconds of the run.
  void Track(FullScreenLoader& loader, std::vector<double>& starts, std::vector<double>& ends) {
    // The flag is shared because it must outlive this call along with the step. The loader and
    // both vectors are held by reference, so they must still exist whenever a frame runs.
    auto was = std::make_shared<bool>(false);
    App().AddStep(engine::Phase::Layout, lifetime_, [&, was] {
      // Compares this frame with the last one: a change to requesting is a start, a change back is
      // an end. Times are thus exact to one frame, and ends[i] belongs to the load of starts[i].
      const bool now = loader.IsAdRequesting();
      if (now && !*was) starts.push_back(App().Time().realtime);
      if (!now && *was) ends.push_back(App().Time().realtime);
      *was = now;
    });
  }

  // Shared with the layer and kept here, so that a test can change the answers between loads and
  // read which units were started.
  std::shared_ptr<FakeNetwork> network_ = std::make_shared<FakeNetwork>();
  std::vector<std::string> units_{"u1"};
  // The ad from Cached() whose show was called last. An ad that came from a network load is not
  // recorded here.
  std::shared_ptr<FakeFullScreenAd> shown_;
};

TEST_F(LoaderTest, AnInterstitialTriggerWithAnEmptyCacheFailsAtOnceAndStartsLoading) {
  InterstitialLoader loader("27275", true);
  std::vector<InterResult> results;
  loader.Trigger("level_complete", [&](InterResult r) { results.push_back(r); });
  // No frame has run since the trigger, so this also proves that the failure is reported inside
  // the call and does not wait for the load it starts.
  EXPECT_EQ(results, std::vector<InterResult>{InterResult::Failure});
  EXPECT_TRUE(loader.IsAutoRetrying());
  ASSERT_TRUE(RunUntil([&] { return Cache(ADStyle::Interstitial).Size() > 0; }));

  // A shown interstitial succeeds on its close, without any reward.
  auto ad = Cached(ADStyle::Interstitial, 50, true);
  loader.Trigger("level_complete", [&](InterResult r) { results.push_back(r); });
  // The load above left its own ad in the cache as well; this checks that the one worth 50 was
  // chosen. Had the other been shown, shown_ would still be null.
  ASSERT_EQ(shown_, ad);
  EXPECT_EQ(ad->shownScenes, std::vector<std::string>{"level_complete"});
  ad->Close();
  EXPECT_EQ(results, (std::vector<InterResult>{InterResult::Failure, InterResult::Success}));
  ad->Close();  // a second close is dropped
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(LoaderTest, AnInterstitialRightAfterAResumeIsRefusedUnlessTheTriggerWaivesTheCheck) {
  auto plugin = std::make_shared<SimulatedClients::PluginManager>();
  PluginManagerHelper::SetPluginManager(plugin);
  const int64_t resumed = MediationClock::GetTimeSeconds();
  // The resume time is stored as text in milliseconds, while the clock here counts whole seconds,
  // hence the factor of 1000.
  plugin->SetExtraParameter("configuration", "app_resumed_time", std::to_string(resumed * 1000));
  InterstitialLoader interstitial("27275", false);
  RewardLoader reward("27276", false);
  auto ad = Cached(ADStyle::Interstitial, 5, true);
  std::vector<InterResult> results;
  auto trigger = [&](TriggerParams params = {}) {
    interstitial.Trigger("pause", [&](InterResult r) { results.push_back(r); }, {}, params);
  };

  Wall().Advance(std::chrono::seconds(5));  // exactly five whole seconds: still too soon
  ASSERT_EQ(MediationClock::GetTimeSeconds() - resumed, 5);
  trigger();
  EXPECT_EQ(results, std::vector<InterResult>{InterResult::Failure});
  EXPECT_EQ(shown_, nullptr);
  EXPECT_EQ(Cache(ADStyle::Interstitial).CachedCount(), 1);  // refused before the cache was asked

  // A rewarded trigger is never refused for this.
  auto rewardAd = Cached(ADStyle::Reward, 5, true);
  std::vector<TriggerResult> rewarded;
  reward.Trigger("revive", [&](TriggerResult r) { rewarded.push_back(r); });
  EXPECT_EQ(shown_, rewardAd);
  rewardAd->Earn();
  rewardAd->Close();
  EXPECT_EQ(rewarded, std::vector<TriggerResult>{TriggerResult::ShowAndRewarded});

  TriggerParams waive;
  waive.ignoreBackgroundTriggerCheck = true;
  // The trigger refused above left its ad in the cache, so the same ad is shown now, still at five
  // seconds, by the waiver alone.
  trigger(waive);
  EXPECT_EQ(shown_, ad);
  ad->Close();
  EXPECT_EQ(results, (std::vector<InterResult>{InterResult::Failure, InterResult::Success}));

  auto next = Cached(ADStyle::Interstitial, 5, true);
  // Brings the gap since the resume to six seconds. A plain trigger passes now, so the limit of
  // five seconds is inclusive.
  Wall().Advance(std::chrono::seconds(1));
  trigger();
  EXPECT_EQ(shown_, next);
}

TEST_F(LoaderTest, ARewardedShowReportsByItsCallbacksOnce) {
  RewardLoader loader("27276", false);
  struct Row {
    std::function<void(FakeFullScreenAd&)> play;
    TriggerResult result;
  };
  // The first deciding callback settles the result: a reward counts if it comes before the close,
  // a reward after the close is ignored, and a close after a failed show adds no second report.
  // One loader serves the three rows, so nothing of one show may leak into the next.
  for (const Row& row : {Row{[](FakeFullScreenAd& ad) {
                               ad.Earn();
                               ad.Close();
                             },
                             TriggerResult::ShowAndRewarded},
                         Row{[](FakeFullScreenAd& ad) {
                               ad.Close();
                               ad.Earn();
                             },
                             TriggerResult::ShowNotRewarded},
                         Row{[](FakeFullScreenAd& ad) {
                               ad.FailToShow(7, "gone");
                               ad.Close();
                             },
                             TriggerResult::ShowFailure}}) {
    auto ad = Cached(ADStyle::Reward, 10, true);
    std::vector<TriggerResult> results;
    loader.Trigger("revive", [&](TriggerResult r) { results.push_back(r); });
    ASSERT_EQ(shown_, ad);
    row.play(*ad);
    EXPECT_EQ(results, std::vector<TriggerResult>{row.result});
  }
}

TEST_F(LoaderTest, FocusBackWithoutACloseReportsFromTheFocusPath) {
  RewardLoader loader("27276", true);
  auto ad = Cached(ADStyle::Reward, 10, true);
  std::vector<TriggerResult> results;
  loader.Trigger("revive", [&](TriggerResult r) { results.push_back(r); });
  App().SetFocus(false);  // the ad's page takes the screen
  Frames(2);
  App().SetFocus(true);
  // Brackets the delay of the focus path: nothing after 1.4 seconds, a report by 1.6. Changing
  // that delay in the loader means changing these two runs, and the 1.6 seconds in the next test.
  RunFor(1.4f);
  EXPECT_TRUE(results.empty());
  RunFor(0.2f);
  EXPECT_EQ(results, std::vector<TriggerResult>{TriggerResult::ShowNotRewarded});
  // The late close changes nothing but loads again.
  units_ = {"late"};
  ad->Close();
  EXPECT_EQ(results.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return network_->Count("late") == 1; }));
}

TEST_F(LoaderTest, AShownAdOutlivesTheFocusReportSoThatItsLateCloseLoadsAgain) {
  // Nothing but the loader keeps a shown ad, as in the game: after the focus path has reported, the page may still
  // be up, and its close must still reach the loader.
  InterstitialLoader interstitial("27275", true);
  RewardLoader reward("27276", true);
  struct Row {
    ADStyle style;
    std::function<void()> trigger;
    std::string unit;
  };
  int results = 0;
  for (const Row& row :
       {Row{ADStyle::Reward, [&] { reward.Trigger("revive", [&](TriggerResult) { ++results; }); }, "late-reward"},
        Row{ADStyle::Interstitial, [&] { interstitial.Trigger("level_complete", [&](InterResult) { ++results; }); },
            "late-inter"}}) {
    SCOPED_TRACE(Name(row.style));
    // Holds the ad weakly, since the test is about who else keeps it alive. The cache owns it
    // until the trigger takes it out.
    std::weak_ptr<FakeFullScreenAd> ad = Cached(row.style, 10, true);
    row.trigger();
    ASSERT_EQ(shown_, ad.lock());
    // Drops the fixture's own reference; otherwise the ad would survive through shown_ and the
    // check after the report would prove nothing.
    shown_.reset();
    // The counter runs on across both rows, so each row compares with its value from before the
    // report.
    const int before = results;
    App().SetFocus(false);
    Frames(2);
    App().SetFocus(true);
    RunFor(1.6f);
    EXPECT_EQ(results, before + 1) << "reported from the focus path";
    auto page = ad.lock();
    ASSERT_NE(page, nullptr) << "the shown ad went with the report";
    units_ = {row.unit};
    page->Close();
    // Releases the test's last reference, so that the expiry check below depends on the loader
    // letting go.
    page.reset();
    EXPECT_EQ(results, before + 1);
    EXPECT_TRUE(RunUntil([&] { return network_->Count(row.unit) == 1; })) << "the late close loads again";
    EXPECT_TRUE(ad.expired()) << "let go once closed";
  }
}

TEST_F(LoaderTest, ACloseRightAfterTheFocusReportsByItself) {
  RewardLoader loader("27276", false);
  auto ad = Cached(ADStyle::Reward, 10, true);
  std::vector<TriggerResult> results;
  loader.Trigger("revive", [&](TriggerResult r) { results.push_back(r); });
  App().SetFocus(false);
  ad->Earn();
  App().SetFocus(true);
  Frames(3);
  // The close comes a few frames after the focus returned, well before the focus path would
  // report. The two seconds that follow run past that delay and show that it adds no second
  // result, and that the reward earned while unfocused is kept.
  ad->Close();
  RunFor(2);
  EXPECT_EQ(results, std::vector<TriggerResult>{TriggerResult::ShowAndRewarded});
}

TEST_F(LoaderTest, TheProgressTriggerShowsALoadResultAtOnceAndAnyAdAtItsTimeOut) {
  RewardLoader loader("27276", false);
  auto l1 = Cached(ADStyle::Reward, 10, true);
  std::vector<float> progress;
  std::vector<TriggerResult> results;
  loader.TriggerWithProgress(
      "double", 5, [&](float p) { progress.push_back(p); }, [&](TriggerResult r) { results.push_back(r); });
  EXPECT_EQ(shown_, l1);
  // An ad that is a load's result skips the wait, so progress jumps straight to 1 in a single
  // call.
  EXPECT_EQ(progress, std::vector<float>{1});

  units_ = {"never"};
  // The load never gets an answer, so no new result can enter the cache and end the wait early.
  // The trigger has to run to its time-out and then fall back on the cached ad.
  network_->answers["never"] = {.never = true};
  auto l2 = Cached(ADStyle::Reward, 10, false);
  shown_.reset();
  progress.clear();
  const double start = App().Time().realtime;
  loader.TriggerWithProgress(
      "double", 5, [&](float p) { progress.push_back(p); }, [&](TriggerResult r) { results.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return shown_ != nullptr; }, 10));
  EXPECT_EQ(shown_, l2);
  // Slightly under the five seconds asked for, to leave room for the frame on which the time-out
  // falls.
  EXPECT_GE(App().Time().realtime - start, 4.9);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(LoaderTest, CancellingAWaitingProgressTriggerFailsItOnce) {
  RewardLoader loader("27276", false);
  units_ = {"never"};
  network_->answers["never"] = {.never = true};
  std::vector<TriggerResult> results;
  auto token = loader.TriggerWithProgress("double", 5, {}, [&](TriggerResult r) { results.push_back(r); });
  RunFor(1);
  token->Cancel();
  token->Cancel();
  // One second before the cancel and six after it pass the five second time-out, so a timer left
  // running would show up as a second failure.
  RunFor(6);
  EXPECT_EQ(results, std::vector<TriggerResult>{TriggerResult::ShowFailure});

  // Without any ad the time-out fails the trigger, and a cancel after that does nothing.
  results.clear();
  token = loader.TriggerWithProgress("double", 1, {}, [&](TriggerResult r) { results.push_back(r); });
  RunFor(1.2f);
  token->Cancel();
  EXPECT_EQ(results, std::vector<TriggerResult>{TriggerResult::ShowFailure});
}

TEST_F(LoaderTest, AFailingFullScreenLoaderRetriesAfter2To32Seconds) {
  network_->answers["u1"] = {.fill = false};
  InterstitialLoader loader("27275", true);
  std::vector<double> starts, ends;
  Track(loader, starts, ends);
  loader.Load("open_app");
  ASSERT_TRUE(RunUntil([&] { return starts.size() >= 8; }, 30));
  // A start is always recorded before its end, so eight starts guarantee seven ends. The eighth
  // load may still be running, and the loop below reads ends no further than index 6.
  ASSERT_GE(ends.size(), 7u) << starts.size();
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const double pause = starts[i + 1] - ends[i];
    // Doubles from 2 and stops at 32: i = 0 gives 2, i = 4 gives 32, and i = 5 would give 64 but
    // is held at 32. The pause is counted from the end of a load, not from its start.
    const double expected = std::min(32.0, std::pow(2.0, double(i + 1)));
    EXPECT_NEAR(pause, expected, 0.05) << i;
  }
  // A Load during the loop's pause adds one load; the loop itself goes on.
  Frames(5);
  const size_t before = network_->started.size();
  loader.Load("home");
  Frames(2);
  EXPECT_EQ(network_->started.size(), before + 1);
}

TEST_F(LoaderTest, ALoadThatThrowsCountsAsFailedAndTheLoopGoesOn) {
  // A copy of the fixture's provider, taken before it is replaced, because the replacement passes
  // its later calls on to it.
  auto provider = Facade().MediationApi().TestMediationControllerProvider;
  int throws = 1;
  Facade().MediationApi().TestMediationControllerProvider = [&throws, provider](const std::string& placement) {
    // With throws at 1 the first call sees 1 and throws; the next sees 0 and goes through, as do
    // those after it.
    if (throws-- > 0) throw std::runtime_error("the controller list is unreadable");
    return provider(placement);
  };
  InterstitialLoader loader("27275", true);
  loader.Load("open_app");
  Frames(2);
  EXPECT_TRUE(network_->started.empty());
  EXPECT_FALSE(loader.IsAdRequesting());
  EXPECT_TRUE(loader.IsAutoRetrying());
  // The first pause follows, then the next load reaches the network.
  RunFor(1.8f);
  EXPECT_TRUE(network_->started.empty());
  ASSERT_TRUE(RunUntil([&] { return !network_->started.empty(); }));
  EXPECT_EQ(network_->started, std::vector<std::string>{"u1"});
}

TEST_F(LoaderTest, TheRetryLoopWaitsForTheNetworkTestingItEveryTwoSeconds) {
  struct Network final : device::Network {
    device::Reachability InternetReachability() const override { return state; }
    device::Reachability state = device::Reachability::NotReachable;
  };
  auto network = std::make_shared<Network>();
  App().Provide<device::Network>(network);
  EXPECT_EQ(NetworkUtils::GetNetworkStatus(), "None");
  InterstitialLoader loader("27275", true);
  loader.Load("open_app");
  RunFor(1.0f);
  // The network returns at 1 second, between two tests. Nothing may start by 1.9 seconds, and the
  // load must have started by 2.1, so the loop polls and does not react to the change itself.
  network->state = device::Reachability::ViaLocalAreaNetwork;
  EXPECT_EQ(NetworkUtils::GetNetworkStatus(), "WIFI");
  RunFor(0.9f);
  EXPECT_TRUE(network_->started.empty());  // the next test is due at 2 s
  RunFor(0.2f);
  EXPECT_EQ(network_->started, std::vector<std::string>{"u1"});
}

TEST_F(LoaderTest, APreShowHookHoldsTheShowUntilItIsCompletedFromAnyThread) {
  InterstitialLoader loader("27275", false);
  auto ad = Cached(ADStyle::Interstitial, 5, true);
  auto awaiter = std::make_shared<HLSyncContextAwaiter>();
  EXPECT_THROW(awaiter->GetResult(), std::logic_error);
  std::vector<bool> hookArgs;
  std::vector<InterResult> results;
  loader.Trigger(
      "pause", [&](InterResult r) { results.push_back(r); },
      [&](bool hasAd) {
        hookArgs.push_back(hasAd);
        return awaiter;
      });
  Frames(3);
  EXPECT_EQ(hookArgs, std::vector<bool>{true});
  EXPECT_EQ(shown_, nullptr);
  // The join makes sure the completion has been signalled before frames run again. The show is
  // then awaited over frames, not expected at once, since the signal came from another thread.
  std::thread([awaiter] { awaiter->NotifyCompletion(); }).join();
  ASSERT_TRUE(RunUntil([&] { return shown_ != nullptr; }));
  EXPECT_TRUE(awaiter->IsCompleted());
  EXPECT_EQ(shown_, ad);
  ad->Close();
  EXPECT_EQ(results, std::vector<InterResult>{InterResult::Success});
}

TEST_F(LoaderTest, ALoaderDoesNothingWhenItsCacheIsFullAndOneFormatHasOneAutoLoader) {
  InterstitialLoader loader("27275", true);
  // The first auto loader is still alive, so a second one for the same format is rejected in its
  // constructor. A loader without auto loading may stand beside it.
  EXPECT_THROW(InterstitialLoader("27275", true), std::invalid_argument);
  InterstitialLoader manual("27275", false);
  // Three ads fill this cache even though one of them is not a load's result, so the Load below
  // must not reach the network.
  Cached(ADStyle::Interstitial, 1, true);
  Cached(ADStyle::Interstitial, 1, true);
  Cached(ADStyle::Interstitial, 1, false);
  ASSERT_TRUE(loader.IsReady());
  loader.Load("home");
  Frames(3);
  EXPECT_TRUE(network_->started.empty());
}

TEST_F(LoaderTest, ABannerAppliesTheWantedStateOnceItExistsAndRetriesUpTo64Seconds) {
  network_->banner = true;
  network_->answers["u1"] = {.fill = false};
  BannerLoader loader("27277", ADPosition::Bottom);
  loader.ShowBanner("home");
  // The wish to show is remembered apart from what is on screen: it is already set here, before
  // any banner has been loaded.
  EXPECT_TRUE(loader.MeanBannerShown());
  EXPECT_FALSE(loader.BannerShown());
  loader.Load("home");
  std::vector<double> starts;
  size_t seen = 0;
  // The seven pauses add up to 190 seconds, so the limit of 400 ends the loop only if the retries
  // stall.
  while (starts.size() < 8 && App().Time().realtime < 400) {
    Frames(1);
    if (network_->started.size() > seen) {
      seen = network_->started.size();
      starts.push_back(App().Time().realtime);
    }
  }
  ASSERT_EQ(starts.size(), 8u);
  const std::vector<double> pauses{2, 4, 8, 16, 32, 64, 64};
  // Measured from start to start, so each value includes the short failed load as well; the
  // tolerance covers that.
  for (size_t i = 0; i < pauses.size(); ++i) EXPECT_NEAR(starts[i + 1] - starts[i], pauses[i], 0.1) << i;

  network_->answers["u1"] = {.value = 0.5};
  ASSERT_TRUE(RunUntil([&] { return loader.Banner() != nullptr; }, 10));
  Frames(1);  // the load loop applies the wanted state when it resumes
  EXPECT_TRUE(loader.BannerShown());
  auto banner = std::dynamic_pointer_cast<FakeBannerAd>(loader.Banner());
  EXPECT_EQ(banner->shownScenes, std::vector<std::string>{"home"});
  loader.HideBanner();
  EXPECT_EQ(banner->hides, 1);
  loader.Load("game");  // a banner exists: no new load
  Frames(2);
  // Eight failed loads and the one that filled.
  EXPECT_EQ(network_->started.size(), 9u);
}

// Derives from the plain fixture because the constructor of LoaderTest would already start the
// layer.
class UninitialisedLoaderTest : public MediationTest {};

TEST_F(UninitialisedLoaderTest, ATriggerBeforeTheLayerStartedFailsWith40006) {
  RewardLoader loader("27276", true);
  std::vector<TriggerResult> results;
  loader.Trigger("revive", [&](TriggerResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<TriggerResult>{TriggerResult::ShowFailure});
  loader.Load("home");  // not initialised: no load
  EXPECT_FALSE(loader.IsAdRequesting());
  std::vector<InterResult> inter;
  InterstitialLoader interstitial("27275", false);
  interstitial.Trigger(
      "home", [&](InterResult r) { inter.push_back(r); },
      [&](bool hasAd) {
        EXPECT_FALSE(hasAd);
        // The hook gives no awaiter to wait for, and the failure must still have arrived by the
        // time Trigger returns, as no frame runs before the check.
        return nullptr;
      });
  EXPECT_EQ(inter, std::vector<InterResult>{InterResult::Failure});
}

}  // namespace
}  // namespace mediation::testing
