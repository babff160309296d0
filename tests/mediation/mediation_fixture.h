// The run for the mediation tests: the repository's assets, a fresh data folder, the Java side's preference store
// as an in-memory stand-in, a log recorder; and fake networks behind the real request engine: a table of delay,
// fill and value for each unit, answered on later frames as the device's stand-ins answer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "base/dispatch/main_thread.h"
#include "base/dispatch/main_thread_context.h"
#include "device/java_bridge.h"
#include "engine/core/log.h"
#include "mediation/ad_cache.h"
#include "mediation/halyard_mediation.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/networks/request_transformer.h"
#include "mediation/platform_settings.h"
#include "mediation/request.h"
#include "mediation/utils.h"
#include "support/app_fixture.h"

namespace mediation::testing {

// --- fake ads -------------------------------------------------------------------------------------------------

template <class Base>
class FakeAdOf : public Base {
 public:
  // The ad counts its age from here; SetCreatedTime moves that moment for tests of expiry.
  FakeAdOf(RequestParamPtr req, AdParamPtr unit, double value)
      : req_(std::move(req)), unit_(std::move(unit)), value_(value), created_(MediationClock::GetTimestamps()) {}

  // IAdController
  void Show(const std::string& scene) override {
    // Each call adds its scene, but the event and the call time belong to the first call alone:
    // showing in "a" and then in "b" leaves two scenes and one event.
    shownScenes.push_back(scene);
    if (!callShown_) {
      callShown_ = true;
      callShowTime_ = MediationClock::GetTimestamps();
      callShow_.Invoke();
    }
  }
  void Hide() override { ++hides; }
  void Dispose() override { disposed = true; }
  void Destroy() override { destroyed = true; }
  std::string GetImpressionScene() const override { return shownScenes.empty() ? "" : shownScenes.back(); }
  // IBiddingAdController
  bool IsInterceptAdCreativeRequest() override { return intercepted; }
  // For an ad made by FakeRequest::Bid this is the step that completes the load: the request
  // listens to the event and reports success with this ad.
  void NotifyLoadAdCreative(RequestFacebookCreativeReason reason) override {
    creativeReasons.push_back(reason);
    creative_.Invoke(reason);
  }
  void NotifyNotLoadAdCreative() override { ++notLoadNotices; }
  // IAdNotifier
  void NotifyWin() override { ++wins; }
  void NotifyLoss() override {}
  // IMediationAd
  Action<>& OnCallShowMethodEvent() override { return callShow_; }
  Action<RequestFacebookCreativeReason>& OnBiddingCreativeRequestEvent() override { return creative_; }
  Action<DispatchSource, DispatchSource>& OnDispatchSourceChanged() override { return sourceChanged_; }
  RequestPtr GetRequest() const override { return nullptr; }
  const RequestParamPtr& ReqParam() const override { return req_; }
  const AdParamPtr& AdParam() const override { return unit_; }
  mediation::ExtraData& GetExtraData() override { return extra_; }
  ClientPtr GetProxyClient() override { return nullptr; }
  bool IsReady() override { return ready; }
  int64_t GetCreatedTime() const override { return created_; }
  int64_t GetCallShowTime() const override { return callShowTime_; }
  // Only answers whether the ad is too old and changes nothing. An age of 1799999 still passes;
  // 1800000 does not.
  bool Invalidate() const override { return MediationClock::GetTimestamps() - created_ > 1799999; }
  double GetValue() const override { return value_; }
  mediation::DispatchSource GetDispatchSource() const override { return source_; }
  void SetDispatchSource(mediation::DispatchSource source) override {
    const auto old = source_;
    source_ = source;
    // Raised only on a real change that ends in Result: Unknown to Result raises it, a second
    // Result does not. The new source is stored first, so a handler that asks the ad already sees
    // it.
    if (old != source && source == DispatchSource::Result) sourceChanged_.Invoke(old, source);
  }
  std::string ToSimpleString() const override { return unit_ ? unit_->SdkUnitId() : ""; }
  // IAdContentEvent
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return paid_; }
  Action<>& OnAdImpressionEvent() override { return impression_; }
  Action<>& OnAdClickedEvent() override { return clicked_; }

  void SetCreatedTime(int64_t time) { created_ = time; }

  // Tests set ready to steer what the ad answers, while the counters and lists below it record
  // what was done to the ad.
  bool ready = true;
  bool intercepted = false;
  bool disposed = false;
  bool destroyed = false;
  int hides = 0;
  int wins = 0;
  int notLoadNotices = 0;
  std::vector<RequestFacebookCreativeReason> creativeReasons;
  std::vector<std::string> shownScenes;

 protected:
  RequestParamPtr req_;
  AdParamPtr unit_;
  double value_;
  int64_t created_;
  int64_t callShowTime_ = 0;
  bool callShown_ = false;
  mediation::DispatchSource source_ = DispatchSource::Unknown;
  mediation::ExtraData extra_;
  Action<> callShow_;
  Action<RequestFacebookCreativeReason> creative_;
  Action<DispatchSource, DispatchSource> sourceChanged_;
  Action<AdValuePtr, ExtraParamsPtr> paid_;
  Action<> impression_;
  Action<> clicked_;
};

// Show raises only the show-call event. A reward, a close or a failure to show happens when the
// test calls Earn, Close or FailToShow, so a test decides their order and whether they come at
// all.
class FakeFullScreenAd final : public FakeAdOf<IFullScreenAd> {
 public:
  using FakeAdOf::FakeAdOf;
  Action<ErrorPtr>& OnAdFailedToShowEvent() override { return failedToShow_; }
  Action<>& OnAdClosedEvent() override { return closed_; }
  Action<std::shared_ptr<const Reward>>& OnUserEarnedRewardEvent() override { return reward_; }

  // What the player and the network do with a shown ad.
  void Earn() { reward_.Invoke(Reward::KReward()); }
  void Close() { closed_.Invoke(); }
  void FailToShow(int32_t code, std::string message) { failedToShow_.Invoke(MakeError(code, std::move(message))); }

 private:
  Action<ErrorPtr> failedToShow_;
  Action<> closed_;
  Action<std::shared_ptr<const Reward>> reward_;
};

class FakeBannerAd final : public FakeAdOf<IBannerAd> {
 public:
  using FakeAdOf::FakeAdOf;
  Action<>& OnAdDetailOpenedEvent() override { return opened_; }
  Action<>& OnAdDetailClosedEvent() override { return closedDetail_; }

 private:
  Action<> opened_;
  Action<> closedDetail_;
};

// A ready ad of a load made by hand, for the cache and ranking tests.
inline std::shared_ptr<FakeFullScreenAd> MakeAd(double value, int32_t step = 0, size_t listSize = 1,
                                                Platform platform = Platform::Admob, std::string unit = "u",
                                                ADStyle style = ADStyle::Interstitial) {
  auto req = std::make_shared<RequestParameter>(style, "scene", "p");
  // Only the length of the unit list is set; its entries stay default. Together with the step it
  // places the ad in its waterfall: step 1 with a size of 4 is an ad at index 1 of four units.
  req->Controller.ad.resize(listSize);
  PlatformMedium medium;
  medium.SetPlatform(platform);
  medium.placement_id = unit;
  medium.Index = step;
  auto adParam = std::make_shared<AdParameter>(nullptr, unit, medium);
  return std::make_shared<FakeFullScreenAd>(req, adParam, value);
}

// --- fake networks --------------------------------------------------------------------------------------------

// How a unit answers a load: after `frames` frames, an ad of `value`, or a failure; or never; or the call throws.
// A bidding unit bids first and loads its creative only when told to.
struct Answer {
  // With 0 the answer comes without waiting for a frame.
  int frames = 1;
  bool fill = true;
  double value = 1;
  // Where several fields are set, throws is looked at first, then never, and only then the frames,
  // the bid and the fill.
  bool never = false;
  // Without a fill such a unit fails twice over, first as a bid with 1001 and then as a load with
  // 204.
  bool bidding = false;
  bool throws = false;  // the network call itself throws
};

// The client behind every fake request: it records what the request engine sets on it.
class FakeClient final : public IAccessProtocol,
                         public IProxyClient,
                         public IBiddingAdApi,
                         public std::enable_shared_from_this<FakeClient> {
 public:
  void OnInit(const ImmutableConf&) override {}
  void LoadAd(const std::string&, const ADSize&, ADPosition) override {}
  void LoadAd(const std::string&) override {}
  // Kept as one string, so setting key k to v for unit u1 is found as "u1|k|v".
  void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override {
    extras.push_back(unitId + "|" + key + "|" + value);
  }
  bool IsReady(const std::string&) override { return true; }
  void Show(const std::string&) override {}
  void Hide(const std::string&) override {}
  void Destroy(const std::string&) override {}
  // Needs a client owned by a shared_ptr, as FakeNetwork makes it.
  ClientPtr GetProxyClient() override { return shared_from_this(); }
  void SetInterceptAdCreativeRequest(const std::string& unitId, bool intercept) override {
    intercepts[unitId] = intercept;
  }
  // An id that was never set reads as false, and the lookup adds it to the map.
  bool IsInterceptAdCreativeRequest(const std::string& unitId) override { return intercepts[unitId]; }
  void NotifyLoadAdCreative(const std::string&) override {}
  void NotifyNotLoadAdCreative(const std::string&) override {}

  std::vector<std::string> extras;
  std::map<std::string, bool> intercepts;
};

class FakeNetwork;

// A request whose answer comes from a table. RequestImpl looks up the unit's row and starts
// Answering, which waits the frames out and ends in Load or in Bid. After a bid, the load succeeds
// only once the ad is asked for its creative.
class FakeRequest final : public BaseRequest {
 public:
  // Keeps a bare pointer to the network: the network holds its requests by shared_ptr, and a
  // second one back would make a cycle that frees neither.
  FakeRequest(std::shared_ptr<FakeClient> client, RequestParamPtr req, AdParamPtr unit, CancelTokenPtr token,
              std::shared_ptr<FakeNetwork> network)
      : BaseRequest(client, std::move(req), std::move(unit), std::move(token)), network_(network.get()) {}

  // Public so that a test can answer by hand, for instance for a unit whose row says never.
  void Load(bool fill, double value);
  void Bid(double value);
  using BaseRequest::OnBiddingFailure;
  // While empty, the request says that it has no ad held.
  std::optional<std::pair<bool, AdPtr>> heldAd;  // what TryGenerateAd answers
  const std::shared_ptr<FakeFullScreenAd>& BidAd() const { return bidAd_; }

 protected:
  void RequestImpl() override;
  std::pair<bool, AdPtr> TryGenerateAd() override { return heldAd.value_or(std::pair<bool, AdPtr>{false, nullptr}); }

 private:
  // Static, with the request passed as a shared_ptr: the coroutine keeps its parameters, so the
  // request stays alive over the frames it waits. The row is a copy too, and a change to the table
  // does not reach a load in flight.
  static engine::Task<> Answering(std::shared_ptr<FakeRequest> self, Answer answer);
  FakeNetwork* network_;  // the network keeps its requests, and lives for the test
  std::shared_ptr<FakeFullScreenAd> bidAd_;
};

// The units' answers, and the requests as they start.
class FakeNetwork final : public std::enable_shared_from_this<FakeNetwork> {
 public:
  std::map<std::string, Answer> answers;  // by configured unit id; a unit without a row fills after a frame at 1
  std::vector<std::string> started;       // unit ids, in start order
  std::vector<std::shared_ptr<FakeRequest>> requests;
  std::shared_ptr<FakeClient> client = std::make_shared<FakeClient>();
  // Chooses the kind of ad for all plain loads of this network. A bid makes a full-screen ad
  // whatever this says.
  bool banner = false;
  // Owns the running answers and the creative handlers, which are therefore tied to the network
  // and not to a single request.
  engine::Lifetime lifetime;

  Answer AnswerOf(const std::string& unit) const {
    auto it = answers.find(unit);
    return it == answers.end() ? Answer{} : it->second;
  }
  int Count(const std::string& unit) const {
    return static_cast<int>(std::count(started.begin(), started.end(), unit));
  }
};

class FakeTransformer final : public IRequestTransformer {
 public:
  FakeTransformer(RequestParamPtr req, std::shared_ptr<FakeNetwork> network)
      : req_(std::move(req)), network_(std::move(network)) {}
  RequestPtr ToRequest(const AdParamPtr& adp, const CancelTokenPtr& token) override {
    auto request = std::make_shared<FakeRequest>(network_->client, req_, adp, token, network_);
    // Noted when it is made, not when it starts: a waterfall that stops early can leave more
    // requests here than ids in the start list.
    network_->requests.push_back(request);
    return request;
  }

 private:
  RequestParamPtr req_;
  std::shared_ptr<FakeNetwork> network_;
};

inline void FakeRequest::RequestImpl() {
  // Comes before the throw below, so a call that throws still counts as a start.
  network_->started.push_back(AdParam()->SdkUnitId());
  // Thrown straight out of the call and not from the coroutine, so it reaches the request engine
  // as a failure of the network call itself.
  if (network_->AnswerOf(AdParam()->SdkUnitId()).throws) throw std::runtime_error("the network's software is missing");
  engine::Start(engine::Owner(network_->lifetime), Answering(std::static_pointer_cast<FakeRequest>(shared_from_this()),
                                                             network_->AnswerOf(AdParam()->SdkUnitId())));
}

inline engine::Task<> FakeRequest::Answering(std::shared_ptr<FakeRequest> self, Answer answer) {
  if (answer.never) co_return;
  for (int i = 0; i < answer.frames; ++i) co_await engine::NextFrame();
  // Without a bid no ad exists that could be asked for its creative, so the load is ended here as
  // well, after the bid's own failure.
  if (answer.bidding && !answer.fill) {
    self->OnBiddingFailure(MakeError(1001, "no bid"));
    self->Load(false, 0);
    co_return;
  }
  // Stops after the bid. The load stays open until the ad is told to load its creative.
  if (answer.bidding) {
    self->Bid(answer.value);
    co_return;
  }
  self->Load(answer.fill, answer.value);
}

inline void FakeRequest::Load(bool fill, double value) {
  if (!fill) {
    OnFailed(MakeError(204, "no fill"));
    return;
  }
  if (network_->banner) {
    OnSuccess(std::make_shared<FakeBannerAd>(ReqParam(), AdParam(), value));
  } else {
    OnSuccess(std::make_shared<FakeFullScreenAd>(ReqParam(), AdParam(), value));
  }
}

inline void FakeRequest::Bid(double value) {
  bidAd_ = std::make_shared<FakeFullScreenAd>(ReqParam(), AdParam(), value);
  // The flag is read once, when the bid is made; setting it on the client later does not change
  // this ad. It is looked up by ReqSdkUnitId, while the answers go by SdkUnitId.
  bidAd_->intercepted = network_->client->intercepts[AdParam()->ReqSdkUnitId];
  // The request holds the ad and the ad holds this handler, so a strong pointer in the handler
  // would keep both alive for good.
  std::weak_ptr<FakeRequest> weak = std::static_pointer_cast<FakeRequest>(shared_from_this());
  bidAd_->OnBiddingCreativeRequestEvent().Add(engine::Owner(network_->lifetime), [weak](RequestFacebookCreativeReason) {
    if (auto self = weak.lock()) self->OnSuccess(self->bidAd_);
  });
  // Announced last, with the handler already in place, so a listener that asks for the creative
  // straight away still completes the load.
  OnBiddingSuccess(bidAd_);
}

// A network as the facade initialises it: success, failure, a throw, or no answer at all.
class FakePlatformClient final : public IPlatformClient {
 public:
  enum class Init { Succeed, Fail, Throw, Silent };
  explicit FakePlatformClient(Init init = Init::Succeed) : init_(init) {}
  void Initialize(const PlatformInfo&, std::function<void(bool)> callback) override {
    // Counted before the outcome is chosen, so attempts that throw or stay silent count too.
    ++initializeCalls;
    if (init_ == Init::Throw) throw std::runtime_error("the network's software is missing");
    if (init_ == Init::Silent || !callback) return;
    // Worked out here so that the detached thread needs only copies and never touches this object,
    // which may be gone by the time it runs.
    const bool ok = init_ == Init::Succeed;
    // An answer on a thread of the network's own, as a phone's SDK gives it.
    std::thread([callback, ok] { callback(ok); }).detach();
  }
  std::optional<std::string> RetrieveAdClientClassName(ADStyle) override { return std::nullopt; }
  ClientPtr CreateBannerClient() override { return nullptr; }
  ClientPtr CreateMRecClient() override { return nullptr; }
  ClientPtr CreateInterstitialClient() override { return nullptr; }
  ClientPtr CreateRewardClient() override { return nullptr; }
  // Makes "test-u1" out of "u1", so a test can tell whether an id was exchanged.
  std::optional<std::string> GetTestUnitId(ADStyle, const std::string& unitId) override { return "test-" + unitId; }
  int initializeCalls = 0;

 private:
  Init init_;
};

// --- the fixture ----------------------------------------------------------------------------------------------

// The Java side's preference store as the plug-in keeps it: a map that outlives relaunches of the run.
using PrefsMap = std::map<std::string, device::JavaValue>;

// The handlers share ownership of the map, so it lives as long as they do, and registering it
// again after a relaunch brings the old values back.
inline void RegisterPrefs(std::shared_ptr<PrefsMap> prefs) {
  auto& prefsClass = device::JavaBridge::Instance().Register("com.gunwale.ads.plugins.PrefsManager");
  // All five kinds use the same map, so a key has one value whatever its kind: a putString
  // replaces what a putInt stored under that key.
  for (const char* kind : {"String", "Int", "Float", "Long", "Boolean"}) {
    prefsClass.Static(std::string("put") + kind, [prefs](const device::JavaArgs& args) {
      (*prefs)[device::Arg<std::string>(args, 0)] = args.at(1);
      return device::JavaValue{};
    });
    // A missing key gives back the caller's default, the second argument, without storing it.
    prefsClass.Static(std::string("get") + kind, [prefs](const device::JavaArgs& args) {
      auto it = prefs->find(device::Arg<std::string>(args, 0));
      return it == prefs->end() ? args.at(1) : it->second;
    });
  }
}

// Base of the mediation tests. An application is running before a test body begins, on a data
// folder, a seed and a preference map that stay the same through later relaunches. Threads of the
// fake networks answer in real time, so waits go through RunUntil, which mixes frames with short
// sleeps.
class MediationTest : public tanglet::testing::AppTest {
 protected:
  // Members are initialised before this body runs, so the asset folder and the preference map that
  // Relaunch reads already exist.
  MediationTest() { Relaunch(); }

  static std::filesystem::path AssetDir() { return tanglet::testing::RepositoryAssets(); }

  // A fresh run on the same data folder and preference store.
  void Relaunch(const std::string& identifier = "com.gunwale.tanglet") {
    // The previous run has to be down before the next application is made.
    Shutdown();
    // Lines and Logged then see the current run alone.
    log_.clear();
    engine::AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = true;
    options.seed = seed_;
    options.dataDir = dataDir_;
    options.assetDir = assetDir_;
    options.strict = true;
    app_ = std::make_unique<engine::Application>(std::move(options));
    // Added ahead of the rest of the set-up, so lines logged during it are recorded as well.
    app_->AddLogSink(lifetime_, [this](const engine::LogLine& line) { log_.push_back(line); });
    base::dispatch::MainThreadSyncContext::Install();
    base::dispatch::AppRuntime::SetApplicationIdentifier(identifier);
    // Passes the same map each time; this is how a value stored in one run is found by the next.
    RegisterPrefs(prefs_);
    // No Java ad plugin in these runs: its simulated twins answer.
    PluginManagerHelper::SetPluginManager(std::make_shared<SimulatedClients::PluginManager>());
    AppInfo::SetDeviceMirror(std::make_shared<SimulatedClients::DeviceMirror>());
  }
  // The identifier alone makes the difference; the rest of the launch is the same.
  void RelaunchInTestMode() { Relaunch(std::string(HalyardMediation::TestRunnerIdentifier)); }

  HalyardMediation& Facade() { return HalyardMediation::Instance(); }

  // Frames until `done`, sleeping a little between them for threads that run in real time.
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // The facade initialised over fake networks: every unit served by `network`.
  void InitializeWith(std::map<Platform, std::shared_ptr<FakePlatformClient>> clients,
                      std::shared_ptr<FakeNetwork> network) {
    // The clients must be in the table before initialisation starts, or the facade would not meet
    // the fakes.
    for (auto& [platform, client] : clients) PlatformExtension::PlatformClients()[platform] = client;
    UseNetwork(std::move(network));
    Facade().InitializeAsync([this](const std::vector<Platform>& started) { started_ = started; });
    // The clients may answer on threads of their own, hence the wait. A failed ASSERT leaves only
    // this function; the test that called it goes on.
    ASSERT_TRUE(RunUntil([this] { return Facade().IsInitialComplete(); }));
  }
  void UseNetwork(std::shared_ptr<FakeNetwork> network) {
    // The provider shares ownership of the network and serves every request parameter with it,
    // until another call puts a new provider in its place.
    Facade().MediationApi().TestTransformerProvider = [network](const RequestParamPtr& req) -> TransformerPtr {
      return std::make_shared<FakeTransformer>(req, network);
    };
  }
  static std::map<Platform, std::shared_ptr<FakePlatformClient>> AllNetworks() {
    std::map<Platform, std::shared_ptr<FakePlatformClient>> all;
    for (Platform p : {Platform::Facebook, Platform::Admob, Platform::Applovin, Platform::Aps, Platform::Adx})
      all[p] = std::make_shared<FakePlatformClient>();
    return all;
  }

  // Matches the whole category, while Logged looks for a piece of text in lines of any category.
  std::vector<std::string> Lines(std::string_view category) const {
    std::vector<std::string> out;
    for (const auto& line : log_)
      if (line.category == category) out.push_back(line.text);
    return out;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : log_)
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }

  // Read at each Relaunch, so a test can point it elsewhere and launch again.
  std::filesystem::path assetDir_ = AssetDir();
  std::shared_ptr<PrefsMap> prefs_ = std::make_shared<PrefsMap>();
  std::vector<Platform> started_;
  std::vector<engine::LogLine> log_;
  // Owns the log sink. Declared after log_, it is destroyed before it, so the sink does not
  // outlive the list it writes to.
  engine::Lifetime lifetime_;
};

// A load of one controller at a time through the real logics, over the fake networks.
inline PlatformMedium Unit(Platform platform, std::string id, float ecpm = 0) {
  PlatformMedium m;
  m.SetPlatform(platform);
  m.placement_id = std::move(id);
  // A value of 0, the default, makes a unit without a value, which keeps its place when a
  // waterfall is sorted.
  m.extra_data.ecpm = ecpm;
  return m;
}

inline MediationController Controller(ConcurrentMode mode, std::vector<PlatformMedium> units,
                                      ADStyle style = ADStyle::Interstitial) {
  MediationController c;
  // The same placement id that LoadTest::Start puts into its request.
  c.app_placement_id = "27275";
  c.concurrent = Number(mode);
  c.ad = std::move(units);
  // Any style other than Reward and Banner becomes "1".
  c.ad_style = style == ADStyle::Reward ? "3" : style == ADStyle::Banner ? "2" : "1";
  return c;
}

// Runs one controller at a time through the real logics, with the networks already initialised.
// Start leaves the load running for tests that step in midway; Run waits for its end. Results and
// single loads pile up over several loads of one test until the test clears them.
class LoadTest : public MediationTest {
 protected:
  LoadTest() { InitializeWith(AllNetworks(), network_); }

  // One load of `controller`, started; the result arrives later.
  LogicPtr Start(const MediationController& controller, ADStyle style = ADStyle::Interstitial) {
    // Holds a copy, so the caller's controller may be a temporary, and gives it out for whatever
    // id is asked.
    Facade().MediationApi().TestMediationControllerProvider = [controller](const std::string&) { return controller; };
    auto req = std::make_shared<RequestParameter>(style, "s", "27275");
    // Takes the network that network_ points to now. A test that exchanges it has to do so before
    // this call.
    logic_ = Facade().ProvideLogic(req, std::make_shared<FakeTransformer>(req, network_));
    // Both listeners are added before the start, because a load with nothing to request could end
    // at once.
    logic_->OnResultEvent().Add([this](SessionResult r) { results_.push_back(r); });
    logic_->OnSingleLoadedEvent().Add([this](AdPtr ad) { singles_.push_back(ad->AdParam()->SdkUnitId()); });
    logic_->Start();
    return logic_;
  }
  SessionResult Run(const MediationController& controller, ADStyle style = ADStyle::Interstitial) {
    Start(controller, style);
    // Looks only for a result that is there, so one from an earlier load ends the wait too early;
    // a second Run in a test needs results_ cleared first.
    EXPECT_TRUE(RunUntil([this] { return !results_.empty(); }, 60));
    // After a time-out the test has already failed, and a default result lets it go on to its
    // other checks.
    return results_.empty() ? SessionResult{} : results_.back();
  }
  std::vector<std::vector<std::string>> Groups() const {
    std::vector<std::vector<std::string>> out;
    // The list of groups belongs to BaseLogic and not to the interface, hence the cast. A load
    // must have been started, or there is no logic to ask.
    for (const auto& g : std::dynamic_pointer_cast<BaseLogic>(logic_)->GetGroupRequestList()) {
      out.emplace_back();
      for (const auto& u : g->GetRequests()) out.back().push_back(u->SdkUnitId());
    }
    return out;
  }
  // A load without a winner gives an empty string, so a comparison fails readably and no null ad
  // is touched.
  static std::string Winner(const SessionResult& r) {
    return r.GetResult() ? r.GetResult()->AdParam()->SdkUnitId() : "";
  }

  std::shared_ptr<FakeNetwork> network_ = std::make_shared<FakeNetwork>();
  LogicPtr logic_;
  std::vector<SessionResult> results_;
  // Ids in order of arrival, which need not be the order in which the units were started.
  std::vector<std::string> singles_;
};

}  // namespace mediation::testing
