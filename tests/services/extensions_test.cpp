// The framework's two extensions on the desktop stand-ins: compound events from counted events, value events from
// revenue, eCPM thresholds, and what their records keep across relaunches.
#include <gmock/gmock.h>

#include <limits>

#include "game_fixture.h"
#include "mediation/results.h"
#include "purchasing/purchasing.h"
#include "services/ad_revenue_condition.h"
#include "services/analysis_util.h"
#include "services/extensions/core_event.h"
#include "services/extensions/minute_ticker.h"
#include "services/extensions/user_value.h"
#include "services/framework/packages.h"
#include "services/remote_config_util.h"

namespace services {
namespace {

using namespace services::framework;
using analysis::EventValue;
using extensions::UserValueEventReporter;
using ::testing::ElementsAre;
using testing::GameServicesTest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Install starts a complete run and the other helpers act on the run that is current. Tests about
// stored records call Install, Relaunch and Install again, and clear heard in between so that only
// events of the second run are checked.
class ExtensionsTest : public GameServicesTest {
 protected:
  // The framework with both extensions, on a phone whose remote values are `remote` (none: offline).
  void Install(std::optional<std::string> remote, std::function<void()> beforeTheFetch = {}) {
    // The settings and the device's answers are put in place before the packages are added and
    // installed.
    Setting("AnalysisSetting", testing::kAnalysisSetting);
    Setting("RemoteConfigSetting", "{}");
    Setting("CoreEventSetting", R"({"LogLevel": -1})");
    Setting("UserValueEventSetting", R"({"LogLevel": -1})");
    Device(remote ? R"({"remote_config": )" + *remote + "}" : std::string(R"({"reachable": false})"));
    AddCorePackage(K::Types());
    AddAnalysisPackage(K::Types());
    AddRemoteConfigPackage(K::Types());
    AddExtensionsPackage(K::Types());
    InstallUtil::Install();
    extensions::CoreEventTicker::Init();
    extensions::UserValueTicker::Init();
    // The container hands out the interface, while Record and InitSucceed are used on the concrete
    // module. The ASSERT below leaves only this helper, not the calling test.
    auto* module = dynamic_cast<analysis::AnalysisModule*>(K::Resolve<analysis::IAnalysis>());
    ASSERT_NE(module, nullptr);
    Record(*module);
    // Runs after the tickers exist but before any frame has been driven towards the end of
    // initialisation. Events sent from here therefore reach extensions that do not have the
    // fetched rules yet.
    if (beforeTheFetch) beforeTheFetch();
    FramesUntil([&] { return module->InitSucceed(); });
    Frames(10);
  }
  void Send(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) AnalysisUtil::Instance().SendEvent(name);
  }
  // Resolved on every call, so after a relaunch it yields the reporter of the new run and not one
  // kept from the old.
  UserValueEventReporter& Values() { return *K::Resolve<UserValueEventReporter>(); }
  // A paid impression of `dollars` on `platform`.
  void Impression(double dollars, int32_t platform = 1, int32_t style = 1) {
    auto value = std::make_shared<mediation::AdValue>();
    // AdValue counts in millionths: 0.02 dollars becomes 20000. Rounding matters because a product
    // can fall just under the whole number in binary, and a plain cast would then cut off one
    // unit.
    value->Value = int64_t(std::llround(dollars * 1e6));
    value->CurrencyCode = "USD";
    Values().OnUacEvent(style, platform, value);
  }
  std::vector<double> ValuesOf(const std::string& name) const {
    std::vector<double> out;
    // std::get throws if "value" is not a double, so this helper also checks the form of the
    // parameter.
    for (const auto& e : Heard(name)) out.push_back(std::get<double>(e.At("value")));
    return out;
  }
  // A file that does not exist reads as an empty string, so a HasSubstr check on it fails instead
  // of the read.
  std::string File(const std::string& name) { return App().Environment().Read(DataDir() / name).value_or(""); }
};

// --- counted events ----------------------------------------------------------------------------------------------

TEST_F(ExtensionsTest, ARuleFiresWithItsCountsAndTokenAndEventsSentBeforeTheFetchCount) {
  // Sent while the extension still waits for the fetch: queued, then counted against the fetched rules.
  Install(R"({"core_event_config": [{"event_name": "ce_wins", "adjust_key": "abc123",
    "event_group": [{"event_name": "game_win_pv", "send_threshold": 2}, {"event_name": "game_start_pv",
    "send_threshold": 1}]}]})",
          [&] {
            // The start is sent before the wins on purpose. The report must list its counts in the
            // order of the rule's event_group, wins first, whatever order they arrived in.
            Send("game_start_pv");
            Send("game_win_pv", 2);
            EXPECT_THAT(Heard("ce_wins"), IsEmpty());
          });
  ASSERT_EQ(Heard("ce_wins").size(), 1u);
  EXPECT_EQ(Heard("ce_wins")[0].params,
            (std::vector<std::pair<std::string, EventValue>>{{"game_win_pv", 2}, {"game_start_pv", 1}}));
  // The attribution token is looked for only after two more frames, and as the last one sent,
  // since other tokens may come before it.
  Frames(2);
  auto tokens = Sent("attribution", "event");
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back()["name"], "abc123");
  // Not single: it counts again from zero.
  Send("game_start_pv");
  // One start and two wins are again exactly the thresholds, so the total rises from one report to
  // two. Counts carried over from the first round would have fired earlier, but the total here
  // would not show it.
  Send("game_win_pv", 2);
  EXPECT_EQ(Heard("ce_wins").size(), 2u);
  // Its record has a name of its own: the game's tracker keeps "CoreEventRecord".
  EXPECT_THAT(File("K_Storage_CoreEventRecord"), HasSubstr("\"eventKey\":\"ce_wins\""));
  EXPECT_THAT(File("CoreEventConditions"), HasSubstr("ce_wins"));
}

TEST_F(ExtensionsTest, ARuleThatCountsItsOwnReportFiresOncePerOutsideEvent) {
  Install(R"({"core_event_config": [{"event_name": "echo",
    "event_group": [{"event_name": "echo", "send_threshold": 1}]}]})");
  // One event from the test plus one report makes 2. The second send adds the same again, giving
  // 4. If the report could fire the rule it came from, the sending would never end.
  Send("echo");  // the report is an "echo" too: counted, but it cannot fire from inside the firing
  EXPECT_EQ(Heard("echo").size(), 2u);
  Send("echo");
  EXPECT_EQ(Heard("echo").size(), 4u);
}

TEST_F(ExtensionsTest, SingleRulesFireOnceAndLateReportsWaitForTheirWindowWithTheirCounts) {
  Install(R"({"core_event_config": [
    {"event_name": "once", "single_event": true, "event_group": [{"event_name": "a", "send_threshold": 1}]},
    {"event_name": "later", "time_limit_begin": 24, "time_limit": 48, "adjust_key": "tok999",
     "event_group": [{"event_name": "b", "send_threshold": 2}]}]})");
  // Three events against a threshold of 1 would give three reports from a repeating rule;
  // single_event holds it to one.
  Send("a", 3);
  EXPECT_EQ(Heard("once").size(), 1u);
  Send("b", 2);  // fires at hour 0, before its report window
  EXPECT_THAT(Heard("later"), IsEmpty());
  // Hour 10 is still before time_limit_begin (24), so the time check must hold the finished report
  // back.
  Wall().Advance(std::chrono::hours(10));
  extensions::CoreEventTicker::Instance().CheckTime();
  EXPECT_THAT(Heard("later"), IsEmpty());
  // 10 + 38 = 48, exactly time_limit. A waiting report may still go out at that hour, while a new
  // event at the same hour is no longer counted, as the last send shows. The two comparisons treat
  // the limit differently.
  Wall().Advance(std::chrono::hours(38));  // hour 48: still inside
  extensions::CoreEventTicker::Instance().CheckTime();
  ASSERT_EQ(Heard("later").size(), 1u);
  // The counts are those from the moment the rule was met at hour 0, kept with the waiting report.
  EXPECT_EQ(Heard("later")[0].At("b"), EventValue(int64_t(2)));
  Frames(2);
  for (const auto& token : Sent("attribution", "event")) EXPECT_NE(token["name"], "tok999");  // deferred: no token
  Send("b", 2);  // hour 48: no longer counted
  EXPECT_EQ(Heard("later").size(), 1u);
}

TEST_F(ExtensionsTest, AFailedFetchKeepsTheStoredRulesAndTheirCountsAcrossARelaunch) {
  Install(R"({"core_event_config": [{"event_key": "k", "event_name": "first_name",
    "event_group": [{"event_name": "c", "send_threshold": 3}]}]})");
  // Two of the three needed events, so the rule is unfinished when the run ends. The next run is
  // offline and can only know the rule and its count from storage.
  Send("c", 2);
  Relaunch();
  heard.clear();
  Install(std::nullopt);
  Send("c");
  ASSERT_EQ(Heard("first_name").size(), 1u);
  // 2 stored + 1 new = 3. The report also uses event_name, although the rule has a separate
  // event_key "k".
  EXPECT_EQ(Heard("first_name")[0].At("c"), EventValue(int64_t(3)));
}

TEST_F(ExtensionsTest, TheGamesOwnRecordsAndTheExtensionsKeepTheirCountsApartAcrossARelaunch) {
  // The game's key-event tracker and the extension count the same event, the game's own value events and the
  // extension's advertisement collector the same impressions. Each record must come back with its own counts.
  auto play = [&](std::optional<std::string> remote, int wins) {
    Install(std::move(remote));
    // The game reads the remote values through its own reader, separate from the extension's
    // packages. Both trackers must have their rules before the wins are sent, hence the wait for
    // FetchEnd.
    RemoteConfigUtil reader;
    reader.Start();
    // Declared outside the call so that it outlives the frames in which the fetch runs.
    engine::Lifetime fetch;
    engine::Start(fetch, reader.Fetch());
    ASSERT_TRUE(FramesUntil([] { return RemoteConfigUtil::FetchEnd(); }));
    UserValueUtil gameValues;
    // The game's condition is set directly and before Start, so it is the same in both runs, also
    // in the offline one.
    gameValues.LocalUserValueConditions = std::make_unique<UserValueConditions>();
    gameValues.LocalUserValueConditions->DataList.push_back({.value_threshold = 0.05, .event_name = "gv_five"});
    gameValues.Start();
    Send("game_win_pv", wins);
    Impression(0.03);
    auto paid = std::make_shared<mediation::AdValue>();
    // 30000 millionths are the same 0.03 dollars that the extension has just received. The two
    // collectors get equal amounts through different entrances.
    paid->Value = 30000;
    paid->CurrencyCode = "USD";
    gameValues.OnAdDisplayed(1, 1, paid);
    // Both game-side objects are stopped at the end of each run, before the relaunch that follows.
    gameValues.Destroy();
    reader.Destroy();
  };
  play(R"({"core_event_config": [{"event_name": "ce_three",
      "event_group": [{"event_name": "game_win_pv", "send_threshold": 3}]}],
    "core_events": {"<DataList>k__BackingField": [{"<AcEventName>k__BackingField": "ac_three",
      "<MaxTime>k__BackingField": 48, "<EventList>k__BackingField": [{"<EventName>k__BackingField": "game_win_pv",
      "<EventTimes>k__BackingField": 3}]}]},
    "user_value_event_config": [{"event_name": "uv_five", "value_threshold": 0.05}]})",
       2);
  // After the first run each rule is short of its threshold: 2 of 3 wins, and 0.03 of 0.05.
  for (const char* name : {"ce_three", "ac_three", "uv_five", "gv_five"}) EXPECT_THAT(Heard(name), IsEmpty()) << name;
  Relaunch();
  heard.clear();
  // The second run adds one win and another 0.03, so every rule must arrive at 2 + 1 = 3 or 0.03 +
  // 0.03 = 0.06. A record overwritten by its neighbour, or counted twice, would give another
  // number or no event.
  play(std::nullopt, 1);  // offline: every one of them goes on from what it stored
  for (const char* name : {"ce_three", "ac_three"}) {
    std::vector<EventValue> wins;
    for (const auto& e : Heard(name)) wins.push_back(e.At("game_win_pv"));
    EXPECT_THAT(wins, ElementsAre(EventValue(int64_t(3)))) << name;
  }
  // ElementsAre also fixes the number of reports at one per name.
  for (const char* name : {"uv_five", "gv_five"})
    EXPECT_THAT(ValuesOf(name), ElementsAre(::testing::DoubleNear(0.06, 1e-9))) << name;
}

TEST_F(ExtensionsTest, AStoredCountAtTheLargestValueStaysThere) {
  // A damaged or very old record: one more event must not overflow its count.
  App().Environment().WriteAtomic(DataDir() / "K_Storage_CoreEventRecord",
                                  R"({"<CoreEventInfos>k__BackingField": [{"eventKey": "ce_pair",
    "<EventName>k__BackingField": "ce_pair", "<CoreDict>k__BackingField": {"keys": ["a"], "values": [2147483647]}}]})");
  Install(R"({"core_event_config": [{"event_name": "ce_pair", "event_group": [{"event_name": "a", "send_threshold": 1},
    {"event_name": "b", "send_threshold": 1}]}]})");
  // The stored count is already 2147483647, the largest int32_t. The rule also needs "b", so this
  // event is added without firing, which lets the full count be tested before it is reported and
  // reset.
  Send("a");
  EXPECT_THAT(Heard("ce_pair"), IsEmpty());
  Send("b");
  ASSERT_EQ(Heard("ce_pair").size(), 1u);
  // The maximum itself is reported; a wrapped count would be negative.
  EXPECT_EQ(Heard("ce_pair")[0].At("a"), EventValue(int64_t(std::numeric_limits<int32_t>::max())));
}

// --- revenue -----------------------------------------------------------------------------------------------------

TEST_F(ExtensionsTest, ImpressionsAddUpToAValueEventThatStartsAgainFromZero) {
  Install(R"({"user_value_event_config": [{"event_name": "uv_5c", "value_threshold": 0.05, "time_limit": 24},
    {"event_name": "uv_half", "value_threshold": 0.05, "value_rate": 0.5}]})");
  // The total goes 0.02, 0.04, 0.06 and passes 0.05 at the third impression. The event carries the
  // whole 0.06, not the threshold. With value_rate 0.5 the other rule has only 0.03 by then.
  for (int i = 0; i < 3; ++i) Impression(0.02);
  ASSERT_EQ(ValuesOf("uv_5c").size(), 1u);
  EXPECT_NEAR(ValuesOf("uv_5c")[0], 0.06, 1e-9);
  EXPECT_EQ(Heard("uv_5c")[0].At("currency"), EventValue(std::string("USD")));
  EXPECT_THAT(ValuesOf("uv_half"), IsEmpty());  // half of 0.06
  // uv_5c starts from zero and needs all three again. uv_half adds 0.01 per impression and fires
  // at the fifth overall with 0.05, so the sixth already belongs to its next total.
  for (int i = 0; i < 3; ++i) Impression(0.02);
  EXPECT_EQ(ValuesOf("uv_5c").size(), 2u);
  ASSERT_EQ(ValuesOf("uv_half").size(), 1u);
  EXPECT_NEAR(ValuesOf("uv_half")[0], 0.05, 1e-9);
  EXPECT_THAT(File("K_Storage_UserValueRecord"), HasSubstr("uv_5c"));
}

TEST_F(ExtensionsTest, AnUnknownFormatIsLoggedAndSkippedAndANegativeRevenueIgnored) {
  Install(R"({"user_value_event_config": [{"event_name": "uv_any", "value_threshold": 0}]})");
  // The threshold is 0, so any impression that was counted at all would fire the rule. Silence
  // here means that the impression was rejected and not merely too small.
  Impression(0.5, 1, /*style*/ 9);  // no such format: nothing counted, nothing thrown
  Impression(-0.5);
  EXPECT_THAT(Heard("uv_any"), IsEmpty());
  EXPECT_TRUE(Logged("adStyle 9"));
  EXPECT_TRUE(Logged("RevenueWarn"));
  // Zero revenue is accepted, and a total equal to the threshold is enough. It also proves that
  // the rule was active during the two rejected impressions.
  Impression(0.0);
  EXPECT_EQ(Heard("uv_any").size(), 1u);
}

TEST_F(ExtensionsTest, StoredValuesAreSentOnceEvenWhenASendActivatesTheirOwnRule) {
  // uv_a reports from hour 1; uv_b waits for uv_a, so each uv_a sent asks every rule to activate.
  Install(R"({"user_value_event_config": [{"event_name": "uv_a", "value_threshold": 0.01, "time_limit_begin": 1},
    {"event_name": "uv_b", "value_threshold": 100, "activate_event_name": "uv_a"}]})");
  // Each impression reaches 0.01 by itself, but hour 0 lies before time_limit_begin (1). Two
  // separate values are kept, and they must not be merged into 0.05.
  Impression(0.02);
  Impression(0.03);
  EXPECT_THAT(Heard("uv_a"), IsEmpty());
  Wall().Advance(std::chrono::hours(2));
  // Hour 2 releases both values. Each uv_a sent re-enters the rules while the stored values are
  // still being worked through, so a value must not be picked up a second time from inside its own
  // send.
  extensions::UserValueTicker::Instance().CheckTime();
  EXPECT_EQ(ValuesOf("uv_a").size(), 2u);
  EXPECT_NEAR(ValuesOf("uv_a")[0], 0.02, 1e-9);
  EXPECT_NEAR(ValuesOf("uv_a")[1], 0.03, 1e-9);
  // A further check finds nothing left to send, so the total stays at 2.
  extensions::UserValueTicker::Instance().CheckTime();
  EXPECT_EQ(ValuesOf("uv_a").size(), 2u);
}

TEST_F(ExtensionsTest, ARuleWithoutPlatformsCountsEveryNetworkAlsoFromTheStoredRules) {
  Install(R"({"user_value_event_config": [{"event_name": "uv_all", "value_threshold": 0.01},
    {"event_name": "uv_none", "value_threshold": 0.01, "target_platforms": []}],
    "user_value_iap_config": [{"event_name": "iap_none", "value_threshold": 0.5, "target_platforms": []}]})");
  // A missing platform list means every network, an empty list means none. The missing one is
  // stored as null, because if it came back as an empty list, uv_all would match nothing after the
  // relaunch.
  EXPECT_THAT(File("K_Storage_UserValueConditions"), HasSubstr("\"target_platforms\":null"));
  Relaunch();
  heard.clear();
  Install(std::nullopt);  // the fetch fails: the stored rules stand
  // Platform 7 is named in no rule, so only the rule without a list may count it.
  Impression(0.02, 7);
  EXPECT_EQ(Heard("uv_all").size(), 1u);
  EXPECT_THAT(Heard("uv_none"), IsEmpty());
  // 0.99 is above the threshold of 0.5. The rule has an empty platform list, which blocks
  // impressions but not purchases.
  purchasing::RevenuePaidEventArgs purchase{"USD", purchasing::Decimal::FromDouble(0.99)};
  Values().OnPurchasingRevenuePaid(nullptr, purchase);
  EXPECT_EQ(Heard("iap_none").size(), 1u);  // a purchase passes the platform test
}

TEST_F(ExtensionsTest, EachECpmThresholdFiresOncePerInstall) {
  const std::string remote = R"({"ecpm_event_config": {"interstitial_ecpm_threshold": [0.01, 0.05, 0.1],
    "ecpm_threshold": [1]}})";
  Install(remote);
  // 0.06 lies above two of the three interstitial thresholds, so one impression raises two events,
  // lowest threshold first. Both carry the impression's own value.
  Impression(0.06);
  std::vector<std::string> names;
  // Other events may be heard in the same run, so only the threshold names are collected.
  for (const auto& e : heard)
    if (e.name.find("_exceed_") != std::string::npos) names.push_back(e.name);
  EXPECT_THAT(names, ElementsAre("interstitial_ecpm_exceed_0_01", "interstitial_ecpm_exceed_0_05"));
  EXPECT_NEAR(ValuesOf("interstitial_ecpm_exceed_0_05").at(0), 0.06, 1e-9);
  Impression(0.1);  // equal: not above
  EXPECT_THAT(Heard("interstitial_ecpm_exceed_0_1"), IsEmpty());
  // Two dollars exceed the general threshold of 1. They also exceed 0.1, but the interstitial list
  // applies only to its own format.
  Impression(2, 1, /*reward*/ 2);
  EXPECT_EQ(Heard("ecpm_exceed_1").size(), 1u);
  EXPECT_THAT(Heard("interstitial_ecpm_exceed_0_1"), IsEmpty());  // a rewarded impression
  Relaunch();
  heard.clear();
  Install(remote);
  // 0.5 is above all three interstitial thresholds. Only 0.1 has not fired yet in this install, so
  // 0.01 stays silent although the process is new.
  Impression(0.5);
  EXPECT_EQ(Heard("interstitial_ecpm_exceed_0_1").size(), 1u);
  EXPECT_THAT(Heard("interstitial_ecpm_exceed_0_01"), IsEmpty());
}

// The name is the key, "_exceed_" and the threshold with its point turned into an underscore.
// Number formatting is therefore part of the event's identity: a different spelling of the same
// threshold would be a different event.
TEST(ECpmEventNameTest, ThresholdsAreWrittenInPlainDecimalsUntilTheyGetVeryLargeOrSmall) {
  extensions::ECpmInfo info;
  info.key = "ecpm";
  // The cases bracket the switch to exponents: 0.0005 is plain and 0.00005 is not, fifteen digits
  // are plain and 1e15 is not. Exponents have a sign and at least two digits. 0.1 + 0.2 keeps all
  // the digits needed to tell it from 0.3.
  const std::pair<double, const char*> cases[] = {{0.01, "ecpm_exceed_0_01"},
                                                  {0.0005, "ecpm_exceed_0_0005"},
                                                  {0.00005, "ecpm_exceed_5E-05"},
                                                  {1, "ecpm_exceed_1"},
                                                  {2.5, "ecpm_exceed_2_5"},
                                                  {0.1 + 0.2, "ecpm_exceed_0_30000000000000004"},
                                                  {0.000012, "ecpm_exceed_1_2E-05"},
                                                  {1e-7, "ecpm_exceed_1E-07"},
                                                  {123456789012345, "ecpm_exceed_123456789012345"},
                                                  {1e15, "ecpm_exceed_1E+15"}};
  for (const auto& [threshold, name] : cases) EXPECT_EQ(info.GetEventName(threshold), name) << threshold;
}

TEST_F(ExtensionsTest, MalformedRemoteValuesAreLoggedAndLeaveNoRules) {
  // The values fail in different ways: text that is not JSON, valid JSON of the wrong kind, a
  // wrong field type, the text "null" and a list cut short. Each must end in a log entry and no
  // rule, without an exception reaching the test.
  for (const char* remote :
       {R"({"core_event_config": "{broken", "user_value_event_config": "[{\"value_threshold\": \"x\"}]",
         "ecpm_event_config": "[1, 2]"})",
        R"({"core_event_config": {"event_name": 3}, "user_value_event_config": "null",
         "user_value_iap_config": "[1,", "ecpm_event_config": {"ecpm_threshold": "high"}})"}) {
    Relaunch();
    heard.clear();
    Install(remote);
    // Wins, an impression of 5 dollars and a purchase of 9.99 give each kind of rule something to
    // answer, so a half-read rule would show itself as an extra event name.
    Send("game_win_pv", 3);
    Impression(5);
    Values().OnPurchasingRevenuePaid(nullptr,
                                     purchasing::RevenuePaidEventArgs{"USD", purchasing::Decimal::FromDouble(9.99)});
    // Only what was sent and the framework's own install events: no rule survived to answer.
    for (const auto& e : heard)
      EXPECT_THAT(e.name, ::testing::AnyOf("game_win_pv", "adjust_deeplink", "analysis_referrer")) << remote;
    EXPECT_TRUE(Logged("error|")) << remote;
  }
}

}  // namespace
}  // namespace services
