// The plugin manager's shared configuration, the preferences and the device values over the desktop's ad plugin,
// before the plugin has started; the resume time the plugin keeps; the AppLovin placement map.
#include "mediation/networks/plugin_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../mediation_fixture.h"
#include "device/desktop/ad_plugin_standin.h"
#include "mediation/prefs.h"
#include "mediation/utils.h"

namespace mediation::testing {
namespace {

class PluginManagerTest : public MediationTest {
 protected:
  // The base fixture has already set up its own classes by now, so these replace them before a
  // test body runs.
  PluginManagerTest() { UseDesktopPlugin(); }
  // The desktop's Java classes in place of the fixture's: nothing has initialised the plugin.
  void UseDesktopPlugin() {
    // The classes are registered before the manager and the mirror are made, so both find them
    // whenever they reach for Java.
    device::RegisterAdPluginClasses(App());
    PluginManagerHelper::SetPluginManager(std::make_shared<AndroidPluginManager>());
    AppInfo::SetDeviceMirror(std::make_shared<AndroidDeviceMirror>());
  }
  // The clock counts milliseconds while the resume time is in whole seconds, so the remainder is
  // dropped in the same way before the two are compared.
  int64_t NowSeconds() const { return MediationClock::GetTimestamps() / 1000; }
};

TEST_F(PluginManagerTest, TheSharedConfigurationReadsBackAsWrittenBeforeThePluginStarts) {
  EXPECT_FALSE(PluginManagerHelper::AdaptiveBanner());
  PluginManagerHelper::SetAdaptiveBanner(true);
  EXPECT_TRUE(PluginManagerHelper::AdaptiveBanner());
  // Writing false again shows that the stored value itself is read, and not merely whether one was
  // ever written.
  PluginManagerHelper::SetAdaptiveBanner(false);
  EXPECT_FALSE(PluginManagerHelper::AdaptiveBanner());

  PluginManagerHelper::SetVerticalMargins(ADSize(320, 50), 10, 20);
  // The size becomes the key, and the two margins take the second and fourth of four fields, with
  // zeros in the others.
  EXPECT_EQ(PluginManagerHelper::PluginManager().GetExtraParameter("banner_margins", "320_50"), "0,10,0,20");
  EXPECT_EQ(PluginManagerHelper::GetVerticalMargins(ADSize(320, 50)), std::make_pair(10, 20));
  // A size that was never written reads as no margins, whereas the text of two fields stored below
  // is too short to hold the second margin and makes the read throw.
  EXPECT_EQ(PluginManagerHelper::GetVerticalMargins(ADSize(728, 90)), std::make_pair(0, 0));
  PluginManagerHelper::PluginManager().SetExtraParameter("banner_margins", "728_90", "0,5");
  EXPECT_THROW(PluginManagerHelper::GetVerticalMargins(ADSize(728, 90)), std::out_of_range);

  // The anchored banner's 50 dp at the screen's density.
  EXPECT_EQ(PluginManagerHelper::GetAdaptiveBannerHeightInPx(), 131);
  EXPECT_EQ(AppInfo::GetDeviceBrand(), "Desktop");
  EXPECT_FALSE(AppInfo::GetAdID().empty());
}

TEST_F(PluginManagerTest, PreferencesKeepTheirTypesAndOutliveTheRun) {
  PrefsImpl prefs;
  prefs.SetString("s", "text");
  prefs.SetInt("i", 7);
  // This value needs more than 32 bits, so it would show any narrowing on the way. The cast comes
  // before the shift because an int cannot be shifted by 40.
  prefs.SetLong("l", int64_t(1) << 40);
  prefs.SetFloat("f", 0.5f);
  prefs.SetBool("b", true);
  Relaunch();
  // The desktop's classes are put in again after the relaunch, so the reads go through the same
  // kind of plugin as the writes did.
  UseDesktopPlugin();
  // The defaults here differ from the stored values, so a lost value cannot pass as a kept one.
  EXPECT_EQ(prefs.GetString("s", ""), "text");
  EXPECT_EQ(prefs.GetInt("i", 0), 7);
  EXPECT_EQ(prefs.GetLong("l", 0), int64_t(1) << 40);
  EXPECT_EQ(prefs.GetFloat("f", 0), 0.5f);
  EXPECT_TRUE(prefs.GetBool("b", false));
  // An absent key, or one read as another type, gives the default.
  EXPECT_EQ(prefs.GetString("missing", "d"), "d");
  EXPECT_EQ(prefs.GetInt("s", -3), -3);
}

TEST_F(PluginManagerTest, ThePluginKeepsTheStartAndEveryResumeAndTheTriggerWaitsFiveSeconds) {
  // With no focus change yet, the start itself counts as the last resume. An interstitial
  // therefore has to wait, while a rewarded ad does not.
  EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), NowSeconds());
  EXPECT_FALSE(BackgroundTriggerChecker::CanTrigger(ADStyle::Interstitial, false));
  EXPECT_TRUE(BackgroundTriggerChecker::CanTrigger(ADStyle::Reward, false));
  Wall().Advance(std::chrono::seconds(30));
  EXPECT_TRUE(BackgroundTriggerChecker::CanTrigger(ADStyle::Interstitial, false));
  // Losing and regaining the focus is a resume. It moves the stored time to the present, so the
  // wait that the 30 seconds had ended begins again.
  App().SetFocus(false);
  App().SetFocus(true);
  EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), NowSeconds());
  EXPECT_FALSE(BackgroundTriggerChecker::CanTrigger(ADStyle::Interstitial, false));
}

TEST_F(PluginManagerTest, AMissingOrDamagedResumeTimeReadsAsLongAgo) {
  auto simulated = std::make_shared<SimulatedClients::PluginManager>();
  PluginManagerHelper::SetPluginManager(simulated);
  // Nothing is stored in this manager, so the time reads as 0. That is far enough back for the
  // interstitial to be allowed at once.
  EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), 0);
  EXPECT_TRUE(BackgroundTriggerChecker::CanTrigger(ADStyle::Interstitial, false));
  // The text holds milliseconds and the answer is in whole seconds, rounded down: 999 gives 0,
  // 1000 gives 1. Text that is no number gives 0 and does not throw.
  for (auto [stored, seconds] : std::vector<std::pair<std::string, int64_t>>{
           {"999", 0}, {"1000", 1}, {"1766966400123", 1766966400}, {"soon", 0}, {"12x", 0}, {"", 0}}) {
    simulated->SetExtraParameter("configuration", "app_resumed_time", stored);
    EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), seconds) << stored;
  }
}

TEST_F(PluginManagerTest, TheSimulatedManagerAnswersAtOnceAndTheMirrorIsAskedAgainWhileAValueIsMissing) {
  auto simulated = std::make_shared<SimulatedClients::PluginManager>();
  auto callback = std::make_shared<InitializedCallback>();
  std::vector<bool> heard;
  // The listener is added first because the answer comes inside Initialize; no frame runs before
  // it is checked.
  callback->InitializeEvent().Add([&](bool ok) { heard.push_back(ok); });
  simulated->Initialize(true, false, callback);
  EXPECT_EQ(heard, std::vector<bool>{true});

  // A mirror that has no device ID and no install time for the first two asks and has both from
  // the third on. Its counters show how often it was really asked.
  class Counting final : public IDeviceMirror {
   public:
    std::string GetDeviceBrand() override { return "b"; }
    std::string GetDeviceModel() override { return "m"; }
    std::string GetDeviceVName() override { return "v"; }
    int32_t GetDeviceVCode() override { return 1; }
    int32_t GetAppVCode() override { return 2; }
    std::string GetDeviceID() override { return ++idAsks < 3 ? "" : "id"; }
    std::string GetAdID() override { return "ad"; }
    std::string GetFirebaseID() override { return ""; }
    std::string GetFirebaseDeviceID() override { return ""; }
    int64_t GetAppFirstInstallTime() override { return ++installAsks < 3 ? -1 : 42; }
    int64_t GetAppLastUpdateTime() override { return 5; }
    int idAsks = 0;
    int installAsks = 0;
  };
  auto mirror = std::make_shared<Counting>();
  AppInfo::SetDeviceMirror(mirror);
  EXPECT_EQ(AppInfo::GetAppFirstInstallTime(), -1);  // read at the first use, asked again
  // The first call used up two asks, both giving -1, so this one makes the third and gets 42. The
  // next call makes none, because a value once found is kept.
  EXPECT_EQ(AppInfo::GetAppFirstInstallTime(), 42);
  EXPECT_EQ(AppInfo::GetAppFirstInstallTime(), 42);
  EXPECT_EQ(mirror->installAsks, 3);
  EXPECT_EQ(AppInfo::GetDeviceId(), "");  // empty at the first read and the second ask
  EXPECT_EQ(AppInfo::GetDeviceId(), "id");
  // The two calls above account for three asks, since the ID had already been read once before the
  // first of them asked again.
  EXPECT_EQ(mirror->idAsks, 3);
  EXPECT_EQ(AppInfo::GetAppLastUpdateTime(), 5);
}

TEST_F(PluginManagerTest, TheApplovinPlacementMapListsEachStylesUnitsInOrder) {
  const auto max = [](std::string id) { return Unit(Platform::Applovin, std::move(id)); };
  const std::vector<MediationController> none{
      Controller(ConcurrentMode::Parallel, {Unit(Platform::Admob, "g")}, ADStyle::Interstitial)};
  // The Admob unit is left out, and a style without units still has its key with an empty list.
  EXPECT_EQ(PluginManagerHelper::GetApplovinPlatformInfo(none), R"({"0":[],"1":[],"2":[]})");

  const std::vector<MediationController> some{
      Controller(ConcurrentMode::CsMax, {max("r1"), Unit(Platform::Admob, "g"), max("r1"), max("r2")}, ADStyle::Reward),
      Controller(ConcurrentMode::Parallel, {max("b1")}, ADStyle::Banner)};
  PluginManagerHelper::SetApplovinPlacementIds(some);
  // The order is that of the controller, and "r1" appears twice because repeated units are not
  // merged. The Admob unit between them leaves no gap.
  EXPECT_EQ(PluginManagerHelper::PluginManager().GetExtraParameter("configuration", "key_applovin_placement_ids"),
            R"({"0":["b1"],"1":[],"2":["r1","r1","r2"]})");
}

}  // namespace
}  // namespace mediation::testing
