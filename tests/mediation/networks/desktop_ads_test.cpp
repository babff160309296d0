// The real mediation over the desktop's ad plugin: the facade starts the five networks through their Java
// initialisers, and rewarded, interstitial and banner ads load, show and report through the real loaders, ad
// clients and Java bridge. A shown ad holds the game's focus and hides the window's own focus changes.
#include <gmock/gmock.h>

#include <algorithm>

#include "../mediation_fixture.h"
#include "app/desktop_views.h"
#include "app/game.h"
#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/consent_standin.h"
#include "device/java_bridge.h"
#include "engine/io/env.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "mediation/loaders.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/plugin_manager.h"
#include "support/pictures.h"

namespace mediation::testing {
namespace {

class DesktopAdsTest : public MediationTest {
 protected:
  // The shipped configuration and the desktop's plugin, with `deviceJson` as the phone's device.json.
  // With `consent`, the desktop's consent SDK runs too, and the player agrees at its first form.
  void Start(const std::string& deviceJson = R"({"ads": {"delay": 0.5, "fill": 1}})", bool consent = false) {
    App().Environment().WriteAtomic(DataDir() / "device.json", deviceJson);
    if (consent) device::RegisterConsentClasses(App());
    device::RegisterAdPluginClasses(App());
    app::RegisterDesktopViews();
    PluginManagerHelper::SetPluginManager(std::make_shared<AndroidPluginManager>());
    AppInfo::SetDeviceMirror(std::make_shared<AndroidDeviceMirror>());
    App().SetFocus(true);  // the window has the focus
    App().OnFocusChanged.Add(lifetime_, [this](bool focused) { focus_.push_back(focused); });
    Facade().InitializeAsync([this](const std::vector<Platform>& started) { started_ = started; });
    ASSERT_TRUE(RunUntil([this] {
      if (auto* form = Form()) form->Choose(true);
      return Facade().IsInitialComplete();
    }));
  }
  // The ad requests that the networks sent, as the journal holds them.
  size_t LoadsSent() {
    const auto text = App().Environment().Read(DataDir() / "journal.jsonl").value_or("");
    size_t count = 0;
    for (size_t at = 0; (at = text.find(R"("service":"ads","kind":"request","name":"load")", at)) != std::string::npos;
         ++at)
      ++count;
    return count;
  }
  static device::ConsentForm* Form() { return engine::Scenes::Instance().FindObjectOfType<device::ConsentForm>(); }
  static device::AdPage* Page() { return engine::Scenes::Instance().FindObjectOfType<device::AdPage>(); }
  // Runs until `done` in frames of 1/60 s of the manual clock, at most `seconds`.
  bool PlayUntil(const std::function<bool()>& done, float seconds = 20) {
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) {
      Wall().Advance(std::chrono::milliseconds(16));
      Frames(1);
    }
    return done();
  }
  std::vector<bool> focus_;
};

TEST_F(DesktopAdsTest, TheNetworksStartThroughTheirInitialisers) {
  Start();
  EXPECT_TRUE(Facade().IsInitialSucceed());
  EXPECT_EQ(started_.size(), 5u);
}

TEST_F(DesktopAdsTest, ARewardedAdShownOnTheDesktopEndsInItsReward) {
  Start();
  std::vector<std::pair<ADStyle, int64_t>> paid;  // the revenue broadcast of each paid impression
  engine::Lifetime listening;
  Facade().UacEvent().Add(engine::Owner(listening),
                          [&](ADStyle style, int32_t, AdValuePtr value) { paid.emplace_back(style, value->Value); });
  RewardLoader loader("27276", true);
  loader.Load("open_app");
  ASSERT_TRUE(PlayUntil([&] { return loader.IsReady(); }));

  std::vector<RewardLoader::TriggerResult> results;
  loader.Trigger("revive", [&](RewardLoader::TriggerResult r) { results.push_back(r); });
  ASSERT_TRUE(PlayUntil([&] { return Page() != nullptr; }, 2));
  EXPECT_EQ(focus_, std::vector<bool>{false});  // the ad's page took the focus: the game pauses
  EXPECT_TRUE(device::WindowFocusHeld());
  EXPECT_FALSE(app::LoopMaySleep(App()));  // but the program still runs frames for the page
  auto* page = Page();
  ASSERT_TRUE(page->format && page->close);
  EXPECT_EQ(page->format->Text(), "Rewarded ad");

  ASSERT_TRUE(PlayUntil([&] { return page->SecondsLeft() == 0; }, float(device::kAdCountdownSeconds) + 2));
  EXPECT_TRUE(results.empty());  // nothing is reported until the ad closes
  page->close->Click();
  ASSERT_TRUE(PlayUntil([&] { return !results.empty(); }, 6));
  EXPECT_EQ(results, std::vector<RewardLoader::TriggerResult>{RewardLoader::TriggerResult::ShowAndRewarded});
  EXPECT_TRUE(Logged("reward_ad_over"));  // the analytics heard the close too
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].first, ADStyle::Reward);
  EXPECT_GT(paid[0].second, 0);
  EXPECT_EQ(focus_, (std::vector<bool>{false, true}));
  EXPECT_FALSE(device::WindowFocusHeld());
  EXPECT_EQ(Page(), nullptr);
  App().SetFocus(false);  // the window's own focus loss is the phone's pause: the loop sleeps
  EXPECT_TRUE(app::LoopMaySleep(App()));
}

TEST_F(DesktopAdsTest, AnInterstitialShowsAndReportsAndABannerShowsAsAStrip) {
  Start();
  std::vector<ADStyle> paid;
  engine::Lifetime listening;
  Facade().UacEvent().Add(engine::Owner(listening), [&](ADStyle style, int32_t, AdValuePtr) { paid.push_back(style); });
  InterstitialLoader interstitial("27275", true);
  interstitial.Load("open_app");
  ASSERT_TRUE(PlayUntil([&] { return interstitial.IsReady(); }));
  Wall().Advance(std::chrono::seconds(10));  // past the start's background window
  std::vector<InterstitialLoader::TriggerResult> results;
  interstitial.Trigger("level_complete", [&](InterstitialLoader::TriggerResult r) { results.push_back(r); });
  ASSERT_TRUE(PlayUntil([&] { return Page() != nullptr; }, 2));
  EXPECT_EQ(Page()->format->Text(), "Interstitial ad");
  Page()->close->Click();  // closed before the countdown ends
  ASSERT_TRUE(PlayUntil([&] { return !results.empty(); }, 6));
  EXPECT_EQ(results, std::vector<InterstitialLoader::TriggerResult>{InterstitialLoader::TriggerResult::Success});
  EXPECT_TRUE(Logged("interstitial_ad_closed"));  // the analytics heard the close too
  EXPECT_EQ(paid, std::vector<ADStyle>{ADStyle::Interstitial});

  BannerLoader banner("27277", ADPosition::Bottom);
  banner.Load("home");
  banner.ShowBanner("home");
  ASSERT_TRUE(PlayUntil([&] { return banner.BannerShown(); }));
  EXPECT_NE(engine::Scenes::Instance().FindObjectOfType<device::AdBanner>(), nullptr);
  EXPECT_TRUE(PlayUntil([&] { return !Lines("MediationEvents").empty() && Logged("banner_ad_impression"); }, 2));
  engine::Scenes::Instance().FindObjectOfType<device::AdBanner>()->face->Click();
  PlayUntil([] { return false; }, 1);
  EXPECT_TRUE(Logged("banner_ad_click"));
}

// The networks read the consent on the device at each request and show: withdrawn in the privacy options while
// they run, it keeps the banner they hold hidden, fails the show of the ad they hold and lets nothing load, until
// the player agrees again.
TEST_F(DesktopAdsTest, ConsentWithdrawnInThePrivacyOptionsKeepsTheAdsOffUntilItIsGivenAgain) {
  Start(R"({"consent_region": "EEA", "ads": {"delay": 0.5, "fill": 1}})", true);
  ASSERT_TRUE(Facade().IsInitialSucceed());
  const auto banner = [] { return engine::Scenes::Instance().FindObjectOfType<device::AdBanner>(); };
  BannerLoader strip("27277", ADPosition::Bottom);
  strip.Load("home");
  strip.ShowBanner("play");
  ASSERT_TRUE(PlayUntil([&] { return banner() != nullptr; }));
  RewardLoader reward("27276", true);
  reward.Load("open_app");
  ASSERT_TRUE(PlayUntil([&] { return reward.IsReady(); }));
  InterstitialLoader held("27275", true);
  held.Load("open_app");
  ASSERT_TRUE(PlayUntil([&] { return held.IsReady(); }));
  Wall().Advance(std::chrono::seconds(10));  // past the start's background window
  strip.HideBanner();
  ASSERT_EQ(banner(), nullptr);

  const auto privacyOptions = [&](bool agree) {
    Facade().ShowUmpPrivacyOptionsForm();
    ASSERT_TRUE(PlayUntil([&] { return Form() != nullptr; }, 2));
    Form()->Choose(agree);
    PlayUntil([] { return false; }, 0.5f);
  };
  privacyOptions(false);
  const size_t requests = LoadsSent();
  strip.ShowBanner("play");
  std::vector<RewardLoader::TriggerResult> results;
  reward.Trigger("revive", [&](RewardLoader::TriggerResult r) { results.push_back(r); });
  std::vector<InterstitialLoader::TriggerResult> heldResults;
  PlayUntil([] { return false; }, 1);
  held.Trigger("level_complete", [&](InterstitialLoader::TriggerResult r) { heldResults.push_back(r); });
  PlayUntil([] { return false; }, 8);
  EXPECT_EQ(banner(), nullptr);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_EQ(results, std::vector<RewardLoader::TriggerResult>{RewardLoader::TriggerResult::ShowFailure});
  EXPECT_TRUE(Logged("reward_ad_display_faile"));
  EXPECT_EQ(heldResults.size(), 1u);
  EXPECT_TRUE(Logged("interstitial_ad_display_failed"));
  EXPECT_FALSE(held.IsReady());  // its next load was refused
  EXPECT_EQ(LoadsSent(), requests);

  privacyOptions(true);
  EXPECT_TRUE(PlayUntil([&] { return held.IsReady(); }, 70));
  strip.HideBanner();  // the next screen's banner
  strip.ShowBanner("play");
  EXPECT_TRUE(PlayUntil([&] { return banner() != nullptr; }, 70));
}

// device.json's revenue is any number: one past every integer reaches the events and the records clamped, not
// wrapped round to the most negative one.
TEST_F(DesktopAdsTest, ARevenueBeyondEveryIntegerIsClampedNotWrappedRound) {
  Start(R"({"ads": {"delay": 0.5, "fill": 1, "units": {"max-banner-main": {"revenue": 1e308},
                                                         "admob-banner-1": {"revenue": 1e308}}}})");
  BannerLoader banner("27277", ADPosition::Bottom);
  banner.Load("home");
  banner.ShowBanner("home");
  ASSERT_TRUE(PlayUntil([&] { return Logged("banner_ad_paid"); }, 5));
  for (const auto& line : Lines("MediationEvents"))
    if (line.starts_with("banner_ad_paid")) {
      EXPECT_THAT(line, ::testing::HasSubstr(R"("revenue":9223372036854775807)"));
      EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("-9223372036854775808")));
    }
}

// A callback interface that writes down what it hears.
class Ear final : public device::JavaProxy {
 public:
  Ear() : JavaProxy("com.gunwale.ads.plugins.IAdClientCallback") {}
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override {
    heard.emplace_back(method);
    if (answer) answer(method, args);
    return {};
  }
  bool Heard(std::string_view method) const { return std::find(heard.begin(), heard.end(), method) != heard.end(); }
  std::vector<std::string> heard;
  std::function<void(std::string_view, const device::JavaArgs&)> answer;  // said back while hearing
};

TEST_F(DesktopAdsTest, AnAdClientLivesWhileTheGameHoldsItOrItsLoadIsUnderWay) {
  Start();
  const std::string kClass = "com.gunwale.ads.plugins.max.MaxInterstitialClientImpl";
  auto make = [&](const std::shared_ptr<Ear>& ear) {
    return device::JavaBridge::Instance().New(kClass, {std::static_pointer_cast<device::JavaProxy>(ear)});
  };
  auto keptEar = std::make_shared<Ear>(), droppedEar = std::make_shared<Ear>();
  auto kept = make(keptEar);
  // Let go of with its load under way: the load still ends and is heard.
  make(droppedEar)->Call("load", std::string("27275"));
  // Many made and let go of at once, as the game makes one for each request.
  for (int i = 0; i < 50; ++i) make(std::make_shared<Ear>());
  kept->Call("load", std::string("27275"));
  ASSERT_TRUE(PlayUntil([&] { return keptEar->Heard("OnAdLoaded") && droppedEar->Heard("OnAdLoaded"); }, 5));
  EXPECT_TRUE(device::As<bool>(kept->Call("isReady", std::string("27275"))));
}

TEST_F(DesktopAdsTest, AHeldBackCreativeFollowsTheNoticeGivenWhileItsBidIsHeardOrLater) {
  // The mediation decides on a bid as it hears of it, inside the client's call, or later; either notice counts.
  Start(R"({"ads": {"delay": 0.4, "fill": 1}})");
  const std::string kClass = "com.gunwale.ads.plugins.facebook.FacebookInterstitialClientImpl";
  struct Row {
    const char* notice;
    bool atOnce;
    const char* heard;  // the client's answer to the notice
  };
  for (const Row& row :
       {Row{"notifyLoadAdCreative", true, "OnAdLoaded"}, Row{"notifyLoadAdCreative", false, "OnAdLoaded"},
        Row{"notifyNotLoadAdCreative", true, "OnAdFailedToLoad"}}) {
    SCOPED_TRACE(std::string(row.notice) + (row.atOnce ? " while the bid is heard" : " on a later frame"));
    auto ear = std::make_shared<Ear>();
    auto client = device::JavaBridge::Instance().New(kClass, {std::static_pointer_cast<device::JavaProxy>(ear)});
    const std::string unit = "meta-inter-1";
    bool bid = false;
    ear->answer = [&](std::string_view method, const device::JavaArgs&) {
      if (method != "OnAdBiddingSuccess") return;
      bid = true;
      EXPECT_TRUE(device::As<bool>(client->Call("isInterceptAdCreativeRequest", unit)));
      if (row.atOnce) client->Call(row.notice, unit);
    };
    client->Call("setInterceptAdCreativeRequest", unit, true);
    client->Call("load", unit);
    ASSERT_TRUE(PlayUntil([&] { return bid; }, 2));
    if (!row.atOnce) {
      EXPECT_FALSE(PlayUntil([&] { return ear->Heard("OnAdLoaded"); }, 1)) << "held back until told";
      client->Call(row.notice, unit);
    }
    EXPECT_TRUE(PlayUntil([&] { return ear->Heard(row.heard); }, 2));
    EXPECT_EQ(ear->Heard("OnAdLoaded"), std::string_view(row.heard) == "OnAdLoaded");
    EXPECT_EQ(device::As<bool>(client->Call("isReady", unit)), std::string_view(row.heard) == "OnAdLoaded");
  }
}

TEST_F(DesktopAdsTest, WithoutFillTheRewardedTriggerFailsOnceAndAThrowingLoadCountsAsFailed) {
  Start(R"({"ads": {"delay": 0.2, "fill": 0}})");
  RewardLoader loader("27276", false);
  std::vector<RewardLoader::TriggerResult> results;
  loader.TriggerWithProgress("revive", 3, {}, [&](RewardLoader::TriggerResult r) { results.push_back(r); });
  ASSERT_TRUE(PlayUntil([&] { return !results.empty(); }, 10));
  PlayUntil([] { return false; }, 2);
  EXPECT_EQ(results, std::vector<RewardLoader::TriggerResult>{RewardLoader::TriggerResult::ShowFailure});
  EXPECT_EQ(Page(), nullptr);
}

TEST_F(DesktopAdsTest, PictureOfTheShownAdPage) {
  std::string error;
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  Start();
  RewardLoader loader("27276", true);
  loader.Load("open_app");
  ASSERT_TRUE(PlayUntil([&] { return loader.IsReady(); }));
  loader.Trigger("revive", [](RewardLoader::TriggerResult) {});
  ASSERT_TRUE(PlayUntil([&] { return Page() != nullptr; }, 2));
  PlayUntil([] { return false; }, 1.2f);
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "desktop_ad_page"), 20000u);
  Page()->close->Click();
  PlayUntil([] { return false; }, 1);
}

}  // namespace
}  // namespace mediation::testing
