// The simulated networks of a test build: with the ad-monitor mode at simulated ads, clients take the simulated
// bridges, which play each unit's monitor values (delays, outcomes, price) and draw their own test ads; and a
// rewarded ad of the simulated AppLovin network shown through the real loaders.
#include "mediation/networks/simulated.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "../mediation_fixture.h"
#include "base/errors.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "mediation/debugger.h"
#include "mediation/loaders.h"
#include "mediation/networks/views/views.h"
#include "support/pictures.h"

namespace mediation::testing {
namespace {

using SimulatedClients::BannerComponent;
using SimulatedClients::FullScreenComponent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Monitor values of a unit whose stages all succeed; the failure tests turn one flag off. The
// expected times and prices come from here: a bid after 0.2 s, a load of 0.5 s, a reported price
// of 1.5 from returnECpm. Changing a number here changes the strings the tests expect.
MediumExtras Monitored() {
  MediumExtras extras;
  extras.ecpm = 0.8f;
  extras.biddingLoadTime = 0.2f;
  extras.biddingMonitorSuccess = true;
  extras.loadTime = 0.5f;
  extras.monitorSuccess = true;
  extras.returnECpm = 1.5f;
  extras.showSuccess = true;
  return extras;
}

class SimulatedAdsTest : public MediationTest {
 protected:
  SimulatedAdsTest() {
    RelaunchInTestMode();
    MediationDebugger::ChangeAdMonitorMode(AdMonitorMode::SimulatedAd);
    RelaunchInTestMode();  // the mode is read once a run
    RegisterViews();
  }

  // A client of `Client` initialised for `unit` as a format request does it.
  template <class Client>
  std::shared_ptr<Client> Simulated(ADStyle style, Platform platform, const std::string& unit,
                                    MediumExtras extras = Monitored()) {
    // OnInit comes first because it gives the client the bridge that Editor looks up. ConfigParams
    // then hands over the extras under the unit id, the key that LoadAd, Show and MonitorData are
    // later called with.
    auto client = std::make_shared<Client>();
    client->OnInit(ImmutableConf{style, platform});
    PlatformMedium medium = Unit(platform, unit);
    medium.extra_data = extras;
    auto req = std::make_shared<RequestParameter>(style, "s", "p");
    Editor(*client).ConfigParams(req, std::make_shared<AdParameter>(nullptr, unit, medium));
    return client;
  }
  // Throws when the client's proxy is missing or of another kind, so a wrong mode ends a test with
  // a message and not with a null dereference. The reference does not keep the bridge alive; the
  // caller has to hold the client.
  static SimulatedClients::BaseEditorAdClientBridge& Editor(BaseAdClient& client) {
    auto* bridge = dynamic_cast<SimulatedClients::BaseEditorAdClientBridge*>(client.GetProxyClient().get());
    if (!bridge) throw std::logic_error("the client has no simulated bridge");
    return *bridge;
  }

  // Frames of 1/32 s, the wall clock going along, until `done`, at most `seconds`.
  bool PlayUntil(const std::function<bool()>& done, float seconds) {
    // The condition is asked before each frame, so one that already holds plays no frame, and 1.5
    // s is at most 48 frames. A step of 1/32 s is exact both as a float and as 31250 microseconds,
    // so the two clocks do not drift apart.
    for (int i = 0; i < int(seconds * 32) && !done(); ++i) {
      // The wall clock moves first, so that events raised during the frame are stamped with the
      // time the frame reaches.
      Wall().Advance(std::chrono::microseconds(31250));
      App().Frame(1.f / 32);
    }
    // Asked once more, because the last frame may be the one that fulfilled the condition.
    return done();
  }
  void Play(float seconds) {
    PlayUntil([] { return false; }, seconds);
  }

  // What a client reported, as "event[ detail]@seconds since Mark()".
  void Mark() { mark_ = MediationClock::GetTimestamps(); }
  void Note(const std::string& event) {
    // Timestamps are in milliseconds, and one decimal hides the frame grid: the first frame past a
    // delay of 0.2 s is the seventh, at 0.21875 s, which is written as 0.2.
    const double seconds = double(MediationClock::GetTimestamps() - mark_) / 1000;
    heard_.push_back(fmt::format("{}@{:.1f}", event, seconds));
  }
  static std::string Text(const ErrorPtr& e) { return fmt::format("{} {}", e->GetCode(), e->GetMessage()); }
  void Listen(TimesFullScreenClient& c) {
    // The handlers capture the fixture, so they are registered under an owner made from lifetime_.
    // Clients listened to together write into the one heard_ list in order of arrival, without
    // their unit's name.
    const engine::Owner owner(lifetime_);
    c.OnAdBiddingSuccessEvent().Add(owner, [this](std::shared_ptr<IPluginAd>) { Note("bid"); });
    c.OnAdBiddingFailureEvent().Add(owner, [this](ErrorPtr e) { Note("bid failed " + Text(e)); });
    c.OnAdLoadedEvent().Add(owner, [this](std::shared_ptr<IPluginAd>) { Note("loaded"); });
    c.OnAdFailedToLoadEvent().Add(owner, [this](ErrorPtr e) { Note("load failed " + Text(e)); });
    c.OnAdFailedToShowEvent().Add(owner, [this](ErrorPtr e) { Note("show failed " + Text(e)); });
    c.OnAdImpressionEvent().Add(owner, [this] { Note("impression"); });
    c.OnAdPaidEvent().Add(
        owner, [this](AdValuePtr v, ExtraParamsPtr) { Note(fmt::format("paid {} {}", v->Value, v->CurrencyCode)); });
    c.OnAdClickedEvent().Add(owner, [this] { Note("clicked"); });
    c.OnUserEarnedRewardEvent().Add(owner, [this](std::shared_ptr<const Reward>) { Note("reward"); });
    c.OnAdClosedEvent().Add(owner, [this] { Note("closed"); });
  }
  void Listen(TimesBannerClient& c) {
    // No handler here hears a failed show, so a banner that refuses to show leaves no such entry
    // in heard_ and has to be checked another way.
    const engine::Owner owner(lifetime_);
    c.OnAdBiddingSuccessEvent().Add(owner, [this](std::shared_ptr<IPluginAd>) { Note("bid"); });
    c.OnAdBiddingFailureEvent().Add(owner, [this](ErrorPtr e) { Note("bid failed " + Text(e)); });
    c.OnAdLoadedEvent().Add(owner, [this](std::shared_ptr<IPluginAd>) { Note("loaded"); });
    c.OnAdFailedToLoadEvent().Add(owner, [this](ErrorPtr e) { Note("load failed " + Text(e)); });
    c.OnAdImpressionEvent().Add(owner, [this] { Note("impression"); });
    c.OnAdPaidEvent().Add(
        owner, [this](AdValuePtr v, ExtraParamsPtr) { Note(fmt::format("paid {} {}", v->Value, v->CurrencyCode)); });
    c.OnAdClickedEvent().Add(owner, [this] { Note("clicked"); });
    c.OnAdDetailOpenedEvent().Add(owner, [this] { Note("detail opened"); });
    c.OnAdDetailClosedEvent().Add(owner, [this] { Note("detail closed"); });
  }
  static FullScreenComponent* Page() { return engine::Scenes::Instance().FindObjectOfType<FullScreenComponent>(); }

  int64_t mark_ = 0;
  std::vector<std::string> heard_;
};

TEST_F(SimulatedAdsTest, TheSimulatedModeGivesClientsTheSimulatedBridges) {
  ASSERT_TRUE(HalyardMediation::UseSimulatedAd());
  auto banner = std::make_shared<TimesBannerClient>();
  banner->OnInit(ImmutableConf{ADStyle::Banner, Platform::Admob});
  auto reward = std::make_shared<TimesFullScreenClient>();
  reward->OnInit(ImmutableConf{ADStyle::Reward, Platform::Admob});
  EXPECT_NE(dynamic_cast<SimulatedClients::EditorBannerAdClientBridge*>(banner->GetProxyClient().get()), nullptr);
  EXPECT_NE(dynamic_cast<SimulatedClients::EditorFullScreenAdClientBridge*>(reward->GetProxyClient().get()), nullptr);
  // The price is the monitored one, a thousand times for the paid value; Meta, AppLovin and ADX carry it in a
  // revenue plugin ad.
  auto meta = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Facebook, "m");
  // 1.5 is returnECpm, not the 0.8 of ecpm.
  EXPECT_FLOAT_EQ(Editor(*meta).GetECpm("m"), 1.5f);
  EXPECT_DOUBLE_EQ(Editor(*meta).GetPaid("m"), 1500);
  auto plugin = std::dynamic_pointer_cast<IRevenuePluginAd>(Editor(*meta).CreatePluginAd("m"));
  ASSERT_TRUE(plugin);
  EXPECT_DOUBLE_EQ(plugin->GetRevenue(), 1.5);
  auto google = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Admob, "g");
  EXPECT_EQ(Editor(*google).CreatePluginAd("g"), EmptyPluginAd::Instance());
  // Monitor values exist only for units handed over through ConfigParams; another id throws and
  // gets no defaults.
  EXPECT_THROW(Editor(*google).MonitorData("unknown"), base::KeyNotFound);
}

TEST_F(SimulatedAdsTest, AShownPageCountsDownToItsImpressionRevenueAndReward) {
  struct Row {
    Platform platform;
    std::vector<std::string> load;
    std::vector<std::string> shown;
  };
  const std::vector<Row> rows = {
      {Platform::Admob, {"loaded@0.5"}, {"impression@4.0", "paid 1500 USD@7.0", "reward@7.0"}},
      // Meta bids first and reports no revenue of its own: the reward follows the impression.
      {Platform::Facebook, {"bid@0.2", "loaded@0.7"}, {"impression@4.0", "reward@4.0"}},
  };
  for (const auto& row : rows) {
    heard_.clear();
    auto client = Simulated<TimesFullScreenClient>(ADStyle::Reward, row.platform, "u");
    Listen(*client);
    Mark();
    client->LoadAd("u");
    Play(1.5f);
    EXPECT_EQ(heard_, row.load);
    EXPECT_TRUE(client->IsReady("u"));

    heard_.clear();
    Mark();
    client->Show("u");
    EXPECT_FALSE(client->IsReady("u"));  // no longer ready from the show on
    auto* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->adContent->Text(), "激励视频广告\n广告平台：" + Name(row.platform) + "\n广告单元：u");
    Play(1.5f);
    // The text announces the impression in 3 seconds: at 1.5 s, the 2.5 s left until 4.0 s are
    // shown as 3.
    EXPECT_EQ(page->adDescription->Text(), "3秒后回调展示记录");
    Play(7);
    EXPECT_EQ(heard_, row.shown);
    EXPECT_EQ(page->adDescription->Text(), "点击右上角关闭");

    page->closeButton->Click();
    // The close is reported within the click, at 1.5 + 7 = 8.5 s. A frame is then played before
    // the page is expected to be gone, and the page pointer must not be used after it.
    EXPECT_EQ(heard_.back(), "closed@8.5");
    Frames(1);
    EXPECT_EQ(Page(), nullptr);
  }
}

TEST_F(SimulatedAdsTest, TheMonitorValuesFailBidsLoadsAndShows) {
  // Meta's bid refused: the bid and the load fail with the same message.
  auto noBid = Monitored();
  noBid.biddingMonitorSuccess = false;
  auto meta = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Facebook, "m", noBid);
  Listen(*meta);
  Mark();
  meta->LoadAd("m");
  Play(2);
  // Both come at 0.2 s: the load fails together with the bid, without waiting for its own 0.5 s.
  EXPECT_THAT(heard_, ElementsAre("bid failed -1 Monitor biddingMonitorSuccess : false@0.2",
                                  "load failed -1 Monitor biddingMonitorSuccess : false@0.2"));

  heard_.clear();
  auto noFill = Monitored();
  noFill.monitorSuccess = false;
  auto unfilled = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Admob, "a", noFill);
  Listen(*unfilled);
  Mark();
  unfilled->LoadAd("a");
  Play(2);
  EXPECT_THAT(heard_, ElementsAre("load failed -1 Monitor loadSuccess : false@0.5"));
  EXPECT_FALSE(unfilled->IsReady("a"));

  heard_.clear();
  auto noShow = Monitored();
  noShow.showSuccess = false;
  auto unshown = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Admob, "s", noShow);
  Listen(*unshown);
  unshown->LoadAd("s");
  Play(1);
  heard_.clear();
  unshown->Show("s");
  // The last Mark belongs to the client before, so the time says nothing about this show and only
  // the text is compared.
  EXPECT_THAT(heard_, ElementsAre(HasSubstr("show failed -1 Monitor showSuccess : false")));
  EXPECT_EQ(Page(), nullptr);

  // The page's own buttons: a click, then a failed show, which ends the page and its countdown.
  heard_.clear();
  auto shown = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Admob, "p");
  Listen(*shown);
  shown->LoadAd("p");
  Play(1);
  heard_.clear();
  Mark();
  shown->Show("p");
  Play(1);
  Page()->triggerClickButton->Click();
  Page()->triggerFailToShowButton->Click();
  // Goes on to 9.0 s, past the 4.0 and 7.0 s of a page left open; a countdown still running would
  // add its impression and revenue to the list.
  Play(8);
  EXPECT_THAT(heard_, ElementsAre("clicked@1.0", "show failed -1 Monitor click fail to show@1.0"));
  EXPECT_EQ(Page(), nullptr);
}

// Closing at 2.0 s comes before the impression at 4.0 s and the reward at 7.0 s, so neither is
// reported. Playing on to 10 s shows that they do not arrive late.
TEST_F(SimulatedAdsTest, ClosingDuringTheCountdownStopsIt) {
  auto client = Simulated<TimesFullScreenClient>(ADStyle::Reward, Platform::Admob, "u");
  Listen(*client);
  client->LoadAd("u");
  Play(1);
  heard_.clear();
  Mark();
  client->Show("u");
  Play(2);
  Page()->closeButton->Click();
  Play(8);
  EXPECT_THAT(heard_, ElementsAre("closed@2.0"));
  EXPECT_EQ(Page(), nullptr);
}

TEST_F(SimulatedAdsTest, AHeldMetaCreativeWaitsForTheMediationsWord) {
  auto held = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Facebook, "h");
  auto refused = Simulated<TimesFullScreenClient>(ADStyle::Interstitial, Platform::Facebook, "r");
  for (auto* client : {held.get(), refused.get()}) {
    // Set before LoadAd, so that the hold is in place when the bid arrives.
    Editor(*client).SetInterceptAdCreativeRequest("", true);
    Listen(*client);
  }
  Mark();
  held->LoadAd("h");
  refused->LoadAd("r");
  // Without the hold both units would be loaded at 0.2 + 0.5 = 0.7 s; 3 s with nothing but bids
  // show that they wait.
  Play(3);
  EXPECT_THAT(heard_, ElementsAre("bid@0.2", "bid@0.2"));
  heard_.clear();
  Mark();
  Editor(*held).NotifyLoadAdCreative("h");
  Editor(*refused).NotifyNotLoadAdCreative("r");
  Play(1);
  // The refusal is reported at once and so stands first, though it was given second. The other
  // load starts its 0.5 s only when told to go on; the 3 s spent waiting do not count.
  EXPECT_THAT(heard_, ElementsAre("load failed -1 Monitor NotifyNotLoadAdCreative@0.0", "loaded@0.5"));
}

// A banner reports its impression and revenue within Show, without the countdown of a full screen
// page. Here it is shown and clicked at 1.0 s, its detail page has opened about 0.6 s later, and
// both the close and Destroy happen at 2.0 s.
TEST_F(SimulatedAdsTest, ABannerShowsItsStripAndOpensAndClosesItsDetailPage) {
  auto client = Simulated<TimesBannerClient>(ADStyle::Banner, Platform::Admob, "b");
  Listen(*client);
  auto& editor = dynamic_cast<SimulatedClients::EditorBannerAdClientBridge&>(Editor(*client));
  Mark();
  client->LoadAd("b", ADSize::Banner, ADPosition::Bottom);
  Play(1);
  auto* view = editor.BannerObject();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->ActiveSelf());  // made hidden; the show brings it up
  client->Show("b");
  EXPECT_TRUE(view->ActiveSelf());

  auto* detail = view->Find("BannerDetailPage");
  auto* close = detail->Find("Button")->Get<engine::Button>();
  view->Find("BannerView")->Get<engine::Button>()->Click();
  EXPECT_TRUE(detail->ActiveSelf());
  EXPECT_FALSE(close->Interactable());  // until the page has opened
  Play(1);
  EXPECT_TRUE(close->Interactable());
  close->Click();
  EXPECT_FALSE(detail->ActiveSelf());
  // Destroying the banner closes its detail page again, whether it was open or not.
  client->Destroy("b");
  EXPECT_EQ(editor.BannerObject(), nullptr);
  EXPECT_THAT(heard_, ElementsAre("loaded@0.5", "impression@1.0", "paid 1500 USD@1.0", "clicked@1.0",
                                  "detail opened@1.6", "detail closed@2.0", "detail closed@2.0"));

  // In the monitor mode a unit that may not show refuses the show.
  auto noShow = Monitored();
  noShow.showSuccess = false;
  auto refused = Simulated<TimesBannerClient>(ADStyle::Banner, Platform::Admob, "n", noShow);
  refused->LoadAd("n", ADSize::Banner, ADPosition::Top);
  Play(1);
  refused->Show("n");
  // The refusal reaches the app's list of failures. That list is checked first, because back() on
  // an empty one is undefined.
  ASSERT_FALSE(App().Failures().empty());
  EXPECT_THAT(App().Failures().back(), HasSubstr("Banner ShowSuccess must be true"));
}

// The stored margins are 10 at the top and 20 at the bottom. The expected y is that of the
// banner's lower edge, measured from its anchor. At the top it lies the margin plus the height
// below the screen's upper edge, at the bottom 20 above the lower one. In the centre it lies half
// the height below the middle, moved up by 20 - 10, the difference of the margins.
TEST_F(SimulatedAdsTest, TheBannerStandsAtItsEdgeClearOfTheStoredMargins) {
  PluginManagerHelper::SetVerticalMargins(ADSize::Banner, 10, 20);
  auto* root = engine::Assets::Instance().Instantiate(SimulatedClients::kBannerViewTemplate);
  ASSERT_NE(root, nullptr);
  auto& banner = *root->Find("BannerView")->Get<BannerComponent>();
  auto& node = banner.GetNode();
  const bool pad = Facade().IsPadDevice();
  const auto units = [pad](float dp) { return float(Utils::Dp2CanvasDimension(dp, pad)); };
  // The size goes first, since the positions at the top and in the centre depend on the height.
  banner.SetADSize(ADSize::Banner);
  EXPECT_EQ(node.size, engine::Vec2(units(320), units(50)));
  const float height = node.size.y;
  struct Row {
    ADPosition position;
    float anchorY, y;
  };
  for (const Row& row : {Row{ADPosition::Top, 1, -units(10) - height}, Row{ADPosition::Bottom, 0, units(20)},
                         Row{ADPosition::Center, 0.5f, units(20) - units(10) - height / 2}}) {
    banner.SetAdPosition(ADSize::Banner, row.position);
    EXPECT_EQ(node.anchorMin, engine::Vec2(0.5f, row.anchorY)) << Name(row.position);
    EXPECT_FLOAT_EQ(node.position.y, row.y) << Name(row.position);
    EXPECT_FLOAT_EQ(node.position.x, 0);
  }
  EXPECT_THROW(banner.SetAdPosition(ADSize::Banner, static_cast<ADPosition>(3)), std::out_of_range);
  // Another size has no margins; an adaptive standard banner spans the screen.
  EXPECT_FLOAT_EQ(BannerComponent::GetAdVerticalMargins(ADSize::LeaderBoard, ADPosition::Top), 0);
  PluginManagerHelper::SetAdaptiveBanner(true);
  banner.SetADSize(ADSize::LeaderBoard);
  EXPECT_FLOAT_EQ(node.size.x, 1080);
  // Adaptive banners are still switched on, but the rectangle is not stretched and keeps its width
  // of 300.
  banner.SetADSize(ADSize::MediumRectangle);
  EXPECT_FLOAT_EQ(node.size.x, units(300));
}

// Applovin hands out one shared client for banners and one for rewards, but a new one for each
// interstitial. The banner and reward clients of Admob are new on each call, and IsSingleAdClient
// tells the two kinds apart.
TEST_F(SimulatedAdsTest, TheEditorNetworkClientSharesOnlyAppLovinsSingleClients) {
  SimulatedClients::PlatformClientEditor applovin(Platform::Applovin, "ApplovinClient");
  SimulatedClients::PlatformClientEditor google(Platform::Admob, "GoogleAdsClient");
  EXPECT_EQ(applovin.CreateBannerClient(), applovin.CreateBannerClient());
  EXPECT_NE(applovin.CreateBannerClient(), applovin.CreateMRecClient());
  EXPECT_EQ(applovin.CreateRewardClient(), SimulatedClients::PlatformClientEditor::SingleRewardClient());
  EXPECT_NE(applovin.CreateInterstitialClient(), applovin.CreateInterstitialClient());
  EXPECT_TRUE(HalyardMediation::IsSingleAdClient(applovin.CreateRewardClient().get()));
  for (auto make : {&IPlatformClient::CreateBannerClient, &IPlatformClient::CreateRewardClient}) {
    auto first = (google.*make)();
    EXPECT_NE(first, (google.*make)());
    EXPECT_FALSE(HalyardMediation::IsSingleAdClient(first.get()));
  }
  std::vector<bool> heard;
  google.Initialize(PlatformInfo{}, [&](bool ok) { heard.push_back(ok); });
  // The callback has already run within Initialize; no frame is played in between.
  EXPECT_THAT(heard, ElementsAre(true));
  EXPECT_EQ(google.GetTestUnitId(ADStyle::Reward, "unit-7"), "unit-7");
  EXPECT_EQ(google.RetrieveAdClientClassName(ADStyle::Reward), std::nullopt);
}

TEST_F(SimulatedAdsTest, ARewardedAdOfTheSimulatedNetworkShowsThroughTheLoaders) {
  std::string error;
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  // The network clients are replaced before InitializeAsync, so that the start-up finds the
  // simulated ones.
  for (Platform p : {Platform::Facebook, Platform::Admob, Platform::Applovin, Platform::Aps, Platform::Adx})
    PlatformExtension::PlatformClients()[p] = std::make_shared<SimulatedClients::PlatformClientEditor>(
        p, p == Platform::Applovin ? "ApplovinClient" : "OtherClient");
  // Answers any placement with a single Applovin unit that succeeds, and writes the requested id
  // into the controller so that the two match.
  Facade().MediationApi().TestMediationControllerProvider = [](const std::string& placement) {
    PlatformMedium unit = Unit(Platform::Applovin, "max-reward");
    unit.extra_data = Monitored();
    auto c = Controller(ConcurrentMode::Parallel, {unit}, ADStyle::Reward);
    c.app_placement_id = placement;
    return c;
  };
  Facade().InitializeAsync([this](const std::vector<Platform>& started) { started_ = started; });
  ASSERT_TRUE(RunUntil([this] { return Facade().IsInitialComplete(); }));
  ASSERT_TRUE(Facade().IsInitialSucceed());

  RewardLoader loader("27276", true);
  loader.Load("open_app");
  ASSERT_TRUE(PlayUntil([&] { return loader.IsReady(); }, 5));
  // Captured by reference in the callback, which runs only after the ad closes, so the list has to
  // outlive the frames played below.
  std::vector<RewardLoader::TriggerResult> results;
  loader.Trigger("revive", [&](RewardLoader::TriggerResult r) { results.push_back(r); });
  ASSERT_TRUE(PlayUntil([] { return Page() != nullptr; }, 1));
  EXPECT_THAT(Page()->adContent->Text(), HasSubstr("广告平台：Applovin"));
  // Takes the page past 7.0 s, the latest report of the countdown, so the ad has run its course
  // while the loader still keeps its result back.
  Play(8);
  EXPECT_THAT(results, IsEmpty());  // nothing is reported until the ad closes
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "simulated_ad_page"), 20000u);
  Page()->closeButton->Click();
  ASSERT_TRUE(PlayUntil([&] { return !results.empty(); }, 2));
  EXPECT_THAT(results, ElementsAre(RewardLoader::TriggerResult::ShowAndRewarded));
}

}  // namespace
}  // namespace mediation::testing
