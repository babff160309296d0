// The facade: loads before initialisation, the initialisation of its modules over networks that succeed, fail,
// throw or stay silent, the configuration it starts with, the revenue and winner broadcasts and its host's queue.
#include <gtest/gtest.h>

#include <fstream>

#include "mediation/debugger.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/prefs.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

// Holds the outcome of the initialisations a test starts: the callback given to InitializeAsync
// writes started_ and completions_, so a test polls completions_ with RunUntil and reads started_
// afterwards.
class FacadeTest : public MediationTest {
 protected:
  // A build whose resource lists `platforms` ("platformId" values), with the shipped default list.
  void UseBuild(const std::vector<int32_t>& platforms) {
    namespace fs = std::filesystem;
    const fs::path dir = dataDir_ / "build-assets";
    fs::create_directories(dir / "settings");
    // The two shipped settings files are copied so that the platform list is the part a test
    // varies. Without overwrite_existing, copy_file would fail on a file already there.
    for (const char* name : {"mediation_default_controller.json", "mediation_server.json"})
      fs::copy_file(AssetDir() / "settings" / name, dir / "settings" / name, fs::copy_options::overwrite_existing);
    // The comma goes before each entry but the first, so the list stays valid JSON: {50027, 50025}
    // gives two objects with one comma between them, and an empty vector gives "platforms":[].
    std::string list;
    for (int32_t p : platforms)
      list += (list.empty() ? "" : ",") + std::string(R"({"platformId":)") + std::to_string(p) +
              R"(,"androidVersionName":"1.0"})";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the relaunch below.
    std::ofstream(dir / "settings" / "halyard_mediation_config.json")
        << R"({"appId":"a-27270","platforms":[)" << list << "]}";
    assetDir_ = dir;
    Relaunch();
  }
  // Returns without waiting for the end of the initialisation; the caller has to run frames until
  // completions_ rises. Clients are registered first, and one already registered for the same
  // platform is replaced.
  void Initialize(std::map<Platform, std::shared_ptr<FakePlatformClient>> clients) {
    for (auto& [platform, client] : clients) PlatformExtension::PlatformClients()[platform] = client;
    UseNetwork(network_);
    Facade().InitializeAsync([this](const std::vector<Platform>& started) {
      started_ = started;
      ++completions_;
    });
  }
  using Init = FakePlatformClient::Init;
  std::shared_ptr<FakeNetwork> network_ = std::make_shared<FakeNetwork>();
  // Counts over the whole test, across relaunches. A test that initialises twice must reset it or
  // wait for a higher number.
  int completions_ = 0;
};

TEST_F(FacadeTest, LoadsBeforeInitialisationAnswerAtOnce) {
  // Filled by the callback. No frame runs between the load and the assertion, so a callback put
  // off to a later frame would fail the test.
  std::optional<SessionResult> result;
  auto popper = Facade().LoadReward("revive", "27276", [&](const SessionResult& r) { result = r; });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->GetError()->GetCode(), 10000);
  EXPECT_EQ(result->GetError()->GetMessage(), "NotInitMediation");
  EXPECT_EQ(popper, EmptyAdPopper::Instance());
  EXPECT_FALSE(popper->Waiting());
  // No size is given here, and the parameters in the result show the default that was filled in.
  // The second callback overwrites the first result.
  Facade().LoadBanner("home", "27277", std::nullopt, ADPosition::Bottom, [&](const SessionResult& r) { result = r; });
  auto banner = std::dynamic_pointer_cast<BannerRequestParameter>(result->ReqParam());
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->Size, ADSize::Banner);
  EXPECT_EQ(banner->Style, ADStyle::Banner);
}

// The start value itself is not handed out: a generator made with 5 gives 6 first.
TEST_F(FacadeTest, IdsCountUpFromTheStart) {
  IdGenerator ids(5);
  EXPECT_EQ(ids.Generate(), 6);
  EXPECT_EQ(ids.Generate(), 7);
}

TEST_F(FacadeTest, OnlyTheNetworksThatMustSucceedAreWaitedFor) {
  // The three numbers are Facebook, Admob and Applovin in that order; Aps is left out, which is
  // why it is unsupported below.
  UseBuild({50001, 50002, 50027});
  auto facebook = std::make_shared<FakePlatformClient>(Init::Throw);
  // Admob never answers, so a layer that waited for it would keep completions_ at 0.
  auto admob = std::make_shared<FakePlatformClient>(Init::Silent);
  auto applovin = std::make_shared<FakePlatformClient>(Init::Succeed);
  Facade().SetDebugMode(true);
  Initialize({{Platform::Facebook, facebook}, {Platform::Admob, admob}, {Platform::Applovin, applovin}});
  ASSERT_TRUE(RunUntil([this] { return completions_ > 0; }));
  EXPECT_EQ(Facade().MediationInitializeState(), MediationState::Initialized);
  // The two that need not succeed count whatever they do, even a throw.
  EXPECT_EQ(started_, (std::vector<Platform>{Platform::Facebook, Platform::Admob, Platform::Applovin}));
  EXPECT_TRUE(Facade().Valid(Platform::Admob));
  EXPECT_FALSE(Facade().IsPlatformSupported(Platform::Aps));
  // The exception from Facebook's initialiser does not reach the caller of InitializeAsync; it
  // ends as this log line, with the exception's text after the colon.
  EXPECT_TRUE(Logged("Facebook初始化失败:the network's software is missing"));

  // A second call returns at once; its callback never runs.
  bool second = false;
  Facade().InitializeAsync([&](const std::vector<Platform>&) { second = true; });
  // Five frames give a late callback its chance to run before its absence is checked.
  Frames(5);
  EXPECT_FALSE(second);
  EXPECT_EQ(completions_, 1);
}

TEST_F(FacadeTest, WhenEveryRequiredNetworkFailsTheLayerFailsAndMayStartAgain) {
  UseBuild({50027, 50025});
  auto applovin = std::make_shared<FakePlatformClient>(Init::Fail);
  auto adx = std::make_shared<FakePlatformClient>(Init::Throw);  // a throwing initialiser counts as a failure
  Facade().SetDebugMode(true);
  Initialize({{Platform::Applovin, applovin}, {Platform::Adx, adx}});
  // The completion callback runs after a failure too, with an empty list, so a caller must look at
  // the state or the list to tell success from failure.
  ASSERT_TRUE(RunUntil([this] { return completions_ > 0; }));
  EXPECT_EQ(Facade().MediationInitializeState(), MediationState::InitializeFailed);
  EXPECT_TRUE(started_.empty());
  // Complete means finished, not succeeded: it is true here although the state is
  // InitializeFailed.
  EXPECT_TRUE(Facade().IsInitialComplete());

  // Trying again runs the plug-in module again (its completion callback was used up).
  Facade().InitializeUmpModule(false);
  // The first call came from Initialize and the second from the retry.
  ASSERT_TRUE(RunUntil([&] { return applovin->initializeCalls == 2; }));
  // Whole lines are compared, so a line from the first run, which carries the prefix, does not
  // match; the single match belongs to the retry.
  const auto lines = Lines("Mediation::d");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "初始化UMP模块 -> 开始"), 1);  // no "InitializeAsync " prefix
}

TEST_F(FacadeTest, TheLayerStartsWithTheBuiltInListWhenTheCacheIsMissingOrDamaged) {
  // The second text breaks off inside the controller array and the third parses but has no
  // controllers. Both must lead to the same list as no cache at all.
  for (const char* cache : {"", "{\"status\":\"ok\",\"data\":{\"controller\":[", "{\"status\":\"ok\",\"data\":{}}"}) {
    // An empty text leaves the file unwritten, which is the missing cache.
    if (*cache) std::ofstream(dataDir_ / "_cache_m") << cache;
    Relaunch();
    Initialize(AllNetworks());
    ASSERT_TRUE(RunUntil([this] { return completions_ > 0; })) << cache;
    const auto controller = Facade().MediationApi().FindControllerForPlacementId("27276");
    EXPECT_EQ(controller.AdStyle(), ADStyle::Reward) << cache;
    EXPECT_EQ(Facade().MediationApi().SessionAdsGlobalConfig().adx_switch, "NONE") << cache;
    EXPECT_EQ(Facade().AppId(), "27270");
    // Without this reset the next round's RunUntil would be satisfied by this round's completion
    // and would check a layer still starting.
    completions_ = 0;
  }
}

TEST_F(FacadeTest, AGoodCacheIsTheListTheLayerRunsWith) {
  // One controller under a placement id of its own, and the switch in lower case, so both can be
  // told from the built-in values.
  std::ofstream(dataDir_ / "_cache_m")
      << R"({"status":"ok","data":{"app_id":"27270","controller":[{"app_placement_id":"cached","ad_style":"1",
         "ad":[{"platform_id":50002,"placement_id":"x"}]}],"config_global":{"adx_switch":"on"}}})";
  Relaunch();
  Initialize(AllNetworks());
  ASSERT_TRUE(RunUntil([this] { return completions_ > 0; }));
  EXPECT_EQ(Facade().MediationApi().FindControllerForPlacementId("cached").ad.size(), 1u);
  // The cache replaces the built-in list instead of adding to it: 27276, found in the test above,
  // is gone. An unknown id gives an empty controller, not an exception.
  EXPECT_TRUE(Facade().MediationApi().FindControllerForPlacementId("27276").IsEmpty());
  EXPECT_EQ(Facade().MediationApi().SessionAdsGlobalConfig().GetAdxSwitch(), AdxSwitch::ON);
}

TEST_F(FacadeTest, TheFirstOpenIsReportedOnceAndWithoutAServerTheRefreshFailsAtOnce) {
  Initialize(AllNetworks());
  ASSERT_TRUE(RunUntil([this] { return completions_ > 0; }));
  const auto events = Lines("MediationEvents");
  ASSERT_EQ(events.size(), 2u);
  // Only the beginning is compared because the rest holds the time of the first open.
  EXPECT_TRUE(events[0].starts_with("lib_ad_fot {\"first_install_time\":"));
  EXPECT_EQ(events[1], R"(lib_ad_config_result {"load_time":0,"firstSend":"true","isSuccess":"false",)"
                       R"("reason":"The mediation server's host is not set"})");
  EXPECT_FALSE(AdPrefs::IsFirstOpen());
  EXPECT_EQ(AdPrefs::GetFirstOpenTime(), MediationClock::GetTimestamps());
  Relaunch();
  Initialize(AllNetworks());
  // completions_ still holds 1 from the first run, so the second run is over when it passes 1.
  ASSERT_TRUE(RunUntil([this] { return completions_ > 1; }));
  EXPECT_FALSE(Logged("lib_ad_fot"));
}

TEST_F(FacadeTest, PaidImpressionsAreBroadcastWithTheNetworkBehindMax) {
  struct Row {
    Platform platform;
    std::optional<std::string> extras;
    int32_t uacId;
  };
  // A usable network_id replaces the platform's number, but only for Applovin: "12" gives 12,
  // while "-1", a missing field and missing extras fall back to 50027. Admob keeps 50002 even with
  // a network_id of 12.
  for (const Row& row :
       {Row{Platform::Applovin, R"({"network_id":"12","network_name":"n","placement_name":"pl"})", 12},
        Row{Platform::Applovin, R"({"network_id":"-1"})", 50027}, Row{Platform::Applovin, "{}", 50027},
        Row{Platform::Applovin, std::nullopt, 50027}, Row{Platform::Admob, R"({"network_id":"12"})", 50002}}) {
    int32_t uac = 0;
    std::shared_ptr<AdRevenuePaidInfo> info;
    // Both handlers write to locals of this round, so they are removed at its end; left in place,
    // the next round's broadcast would write to variables that no longer exist.
    auto a = Facade().UacEvent().Add([&](ADStyle, int32_t id, AdValuePtr) { uac = id; });
    auto b = Facade().OnAdRevenuePaidEvent().Add([&](std::shared_ptr<AdRevenuePaidInfo> i) { info = i; });
    auto value = std::make_shared<AdValue>(AdValue{42, "USD"});
    auto extras = row.extras ? std::make_shared<const ExtraParams>(*row.extras) : nullptr;
    HalyardMediation::OnAdPaidEvent("unit", ADStyle::Reward, row.platform, value, extras);
    EXPECT_EQ(uac, row.uacId);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->PlatformId, row.platform);
    EXPECT_EQ(info->NetworkId, row.uacId);
    EXPECT_EQ(info->Value->Value, 42);  // outside test mode the value stays
    Facade().UacEvent().Remove(a);
    Facade().OnAdRevenuePaidEvent().Remove(b);
  }
}

TEST_F(FacadeTest, TestBuildsRaiseSmallPaidValues) {
  RelaunchInTestMode();
  Facade().SetDebugMode(true);
  auto value = std::make_shared<AdValue>(AdValue{42, "USD"});
  HalyardMediation::OnAdPaidEvent("unit", ADStyle::Interstitial, Platform::Admob, value, nullptr);
  // The value is raised inside the caller's own AdValue, from 42 to 100000; the log line below
  // still shows the original.
  EXPECT_EQ(value->Value, 100000);
  EXPECT_TRUE(Logged("Uac broadcast => style:Interstitial,platform:Admob,value:100000,originValue:42"));
}

TEST_F(FacadeTest, WinnersAreAnnouncedInMicrosExceptFacebooks) {
  std::vector<std::shared_ptr<AdInfo>> winners;
  Facade().OnWinnerAdLoadedEvent().Add([&](std::shared_ptr<AdInfo> info) { winners.push_back(info); });
  // The value is multiplied by 1000, so 2.5 is announced as 2500. Facebook's winner below it
  // brings no announcement, hence two entries for three calls.
  HalyardMediation::InvokeWinnerAdLoaded(MakeAd(2.5, 0, 1, Platform::Admob, "g"));
  HalyardMediation::InvokeWinnerAdLoaded(MakeAd(9, 0, 1, Platform::Facebook, "f"));
  auto max = MakeAd(0.0125, 0, 1, Platform::Applovin, "m");
  // The network id is text in the ad's extra data and arrives as the number 33 in the
  // announcement.
  max->GetExtraData().NetworkId = "33";
  HalyardMediation::InvokeWinnerAdLoaded(max);
  ASSERT_EQ(winners.size(), 2u);
  EXPECT_EQ(winners[0]->Value->Value, 2500);
  EXPECT_EQ(winners[0]->UnitId, "g");
  EXPECT_EQ(winners[1]->NetworkId, 33);
  EXPECT_EQ(winners[1]->Value->Value, 12);  // 12.5 to the even neighbour
}

void Count(int* n) { ++*n; }
// A plain function can capture nothing, so its runs are counted in a global, which the test sets
// back to 0 before use.
int plainRuns = 0;
void CountPlain() { ++plainRuns; }

TEST_F(FacadeTest, QueuedActionsRunOnTheNextFrameWhateverTheyAreBoundTo) {
  int runs = 0;
  plainRuns = 0;
  MediationBehavior::ExecuteInUpdate(&CountPlain);               // a plain function: no receiver at all
  MediationBehavior::ExecuteInUpdate(std::bind(&Count, &runs));  // bound to no object
  MediationBehavior::ExecuteInUpdate([&runs] { ++runs; });
  // The join makes sure the action is queued before frames run, so the count below does not depend
  // on thread timing.
  std::thread([&runs] { MediationBehavior::ExecuteInUpdate([&runs] { ++runs; }); }).join();
  auto event = std::make_shared<Action<>>();
  event->Add([&runs] { ++runs; });
  MediationBehavior::InvokeInUpdate(event);
  // Nothing runs inside the queueing call, even for actions queued from the test's own thread.
  EXPECT_EQ(runs, 0);
  Frames(2);
  // The four are the bound function, the lambda, the lambda queued by the thread and the event's
  // handler; the plain function counts apart.
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(plainRuns, 1);
  // An empty action is refused in the call itself, not later when the queue runs.
  EXPECT_THROW(MediationBehavior::RunOnMainThread({}), std::invalid_argument);
}

TEST_F(FacadeTest, AControllerOfNoKnownStrategyRunsTheBiddingNonBiddingLogic) {
  auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "p");
  // The logic follows the number the controller holds at the moment of the call, so one request
  // serves both cases: CsMaxV6 falls through to BnbLogic and 1033 gets ParallelLogic.
  req->Controller.concurrent = Number(ConcurrentMode::CsMaxV6);
  EXPECT_NE(std::dynamic_pointer_cast<BnbLogic>(Facade().ProvideLogic(req, nullptr)), nullptr);
  req->Controller.concurrent = 1033;
  EXPECT_NE(std::dynamic_pointer_cast<ParallelLogic>(Facade().ProvideLogic(req, nullptr)), nullptr);
}

}  // namespace
}  // namespace mediation::testing
