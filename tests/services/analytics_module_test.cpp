// The analytics module with the desktop stand-ins behind it: readiness, the fan-out and its appended parameters,
// conditions, periodic windows, privacy, and that a late or failing service loses nothing and blocks nothing.
#include <gmock/gmock.h>

#include "analytics_fixture.h"
#include "device/java_bridge.h"
#include "engine/io/settings_store.h"
#include "services/analytics/facebook_service.h"
#include "services/analytics/firebase_service.h"
#include "services/analytics/service_base.h"

namespace services {
namespace {

using testing::AnalyticsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends events, properties and privacy answers through the analytics module and reads from the
// journal what each simulated service received. Boot() returns before the services are ready, so
// calls made then wait in queues until frames run; after Ready() an event reaches a working
// service within the call. The tests move the wall clock themselves, which makes timestamps and
// time windows exact. Journal and settings outlive Relaunch(), so counts carry over unless a test
// removes the journal. The link and referrer tests at the end call static functions and need no
// fixture.
TEST_F(AnalyticsTest, EventsBeforeReadinessArriveInOrderStampedWhenProcessed) {
  auto& module = Boot();
  const int64_t called = std::chrono::duration_cast<std::chrono::milliseconds>(Wall().Now().time_since_epoch()).count();
  AnalysisExtension::SendEvent(module, "first", {{"level", 12}, {"name", "x"}});
  AnalysisExtension::SendEvent(module, "second", {});
  EXPECT_THAT(Journal(), IsEmpty());  // nothing inside the call
  Wall().Advance(std::chrono::seconds(2));
  ASSERT_TRUE(FramesUntil([&] { return Events("analytics", "second").size() == 1; }));

  std::vector<std::string> order;
  for (auto& line : Sent("analytics", "event"))
    if (line["name"] == "first" || line["name"] == "second") order.push_back(line["name"]);
  EXPECT_THAT(order, ElementsAre("first", "second"));
  const auto first = Events("analytics", "first")[0];
  EXPECT_THAT(Keys(first), ElementsAre("level", "name", "lib_net_status", "lib_event_timestamp"));
  EXPECT_EQ(first["params"]["level"], 12);
  EXPECT_GE(first["params"]["lib_event_timestamp"].get<int64_t>(), called + 2000);
  const auto second = Events("analytics", "second")[0];
  EXPECT_THAT(Keys(second), ElementsAre("lib_net_status", "lib_event_timestamp"));
  // The network monitor had not reported yet when the queued events were processed.
  EXPECT_EQ(second["params"]["lib_net_status"], "null");
  // Both services carry the game's events.
  EXPECT_EQ(Events("app_events", "second").size(), 1u);

  AnalysisExtension::SendEvent(module, "later", {});
  EXPECT_EQ(Events("analytics", "later").at(0)["params"]["lib_net_status"], "WIFI");
}

TEST_F(AnalyticsTest, ConditionsPickPlatformsAndListenersHearEverything) {
  auto& module = Ready();
  std::vector<std::string> heard;
  engine::Lifetime life;
  // Listeners hear an event once, however many services take it: "to_nobody" reaches no service
  // and is still heard.
  module.OnSendEvent().Add(life, [&](const EventInfo& e) { heard.push_back(e.EventName); });
  auto firebaseOnly = module.CreateCondition([](Platform p) { return p == Platform::Firebase; });
  auto nobody = module.CreateCondition([](Platform) { return false; });
  // Without a predicate there is nothing to filter, so the module itself comes back instead of a
  // wrapper.
  EXPECT_EQ(module.CreateCondition(nullptr).get(), static_cast<ICondition*>(&module));
  AnalysisExtension::SendEvent(*firebaseOnly, "to_firebase", {});
  AnalysisExtension::SendEvent(*nobody, "to_nobody", {});
  EXPECT_EQ(Events("analytics", "to_firebase").size(), 1u);
  EXPECT_THAT(Events("app_events", "to_firebase"), IsEmpty());
  EXPECT_THAT(Events("analytics", "to_nobody"), IsEmpty());
  EXPECT_THAT(Events("app_events", "to_nobody"), IsEmpty());
  EXPECT_THAT(heard, ElementsAre("to_firebase", "to_nobody"));
}

TEST_F(AnalyticsTest, PeriodicRulesDropEventsOutsideTheirWindow) {
  // The rules include a duration of 0, a blank key and one key given twice, where the later
  // duration of 1 replaces the 48.
  const std::string asset = std::string(R"({"LogLevel": -1, "FirebaseSetting": {}, "FacebookSetting": {},
    "AdjustSetting": {"AppToken": "t"}, "PeriodicReportConfiguration": [
      {"Key": "opening", "TickType": 0, "Duration": 24},
      {"Key": "zero", "TickType": 0, "Duration": 0},
      {"Key": " ", "TickType": 0, "Duration": 5},
      {"Key": "first_send", "TickType": 3, "Duration": 48},
      {"Key": "first_send", "TickType": 3, "Duration": 1}]})");
  auto& module = Ready(std::nullopt, asset);
  int heard = 0;
  engine::Lifetime life;
  // Adds the comparison as 0 or 1, so it counts "opening" alone.
  module.OnSendEvent().Add(life, [&](const EventInfo& e) { heard += e.EventName == "opening"; });
  for (const char* name : {"opening", "zero", "first_send"}) AnalysisExtension::SendEvent(module, name, {});
  // Still inside the one-hour window that the first "first_send" opened, so the next one passes.
  Wall().Advance(std::chrono::minutes(59));
  AnalysisExtension::SendEvent(module, "first_send", {});
  Wall().Advance(std::chrono::hours(23) + std::chrono::minutes(1));  // exactly 24 h after the first run
  // The end of the window belongs to it: "opening" passes at exactly 24 h and is dropped one
  // second later, which makes two in all.
  AnalysisExtension::SendEvent(module, "opening", {});
  AnalysisExtension::SendEvent(module, "first_send", {});  // the later rule of one hour holds
  Wall().Advance(std::chrono::seconds(1));
  AnalysisExtension::SendEvent(module, "opening", {});
  EXPECT_EQ(Events("analytics", "opening").size(), 2u);
  EXPECT_EQ(heard, 2);                                // listeners lose the dropped ones too
  EXPECT_EQ(Events("analytics", "zero").size(), 1u);  // a rule of no duration is no rule
  EXPECT_EQ(Events("analytics", "first_send").size(), 2u);

  // The first-send window started for good, also after a restart.
  Relaunch();
  // The journal still holds the two events from before the restart. The count stays at two because
  // the stored window has long run out and the new event is dropped.
  auto& again = Ready(std::nullopt, asset);
  AnalysisExtension::SendEvent(again, "first_send", {});
  EXPECT_EQ(Events("analytics", "first_send").size(), 2u);
}

TEST_F(AnalyticsTest, PrivacyAnswerGatesSensitiveEventsWhenTheyLeave) {
  auto& module = Boot(R"({"fail": []})");
  EXPECT_FALSE(module.PrivacyIsRefused());
  // "Not refused" is not yet an answer: before the player decides, both questions are answered
  // with false.
  EXPECT_FALSE(AnalysisExtension::PrivacyIsProcessed(module));
  module.SendEvent("secret", true, {});
  module.SendEvent("plain", false, {});
  // The refusal comes after the call but still stops "secret", because the answer is looked up
  // when the queue is flushed, not when the event is sent.
  module.SetPrivacyIsRefused(true);  // before the services flush their queues
  // "plain" was queued behind "secret". Once it has arrived, the absence of "secret" means it was
  // dropped, not that it is late.
  ASSERT_TRUE(FramesUntil([&] { return !Events("analytics", "plain").empty(); }));
  EXPECT_THAT(Events("analytics", "secret"), IsEmpty());
  EXPECT_THAT(Events("app_events", "secret"), IsEmpty());
  EXPECT_TRUE(Logged("EVENT_NO_SEND    : secret => User disagrees with privacy"));
  EXPECT_TRUE(AnalysisExtension::PrivacyIsProcessed(module));
  module.SetPrivacyIsRefused(false);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("privacyIsAgreed"), 1);
  // The version is the PrivacyVersion of the settings, stored as a float.
  EXPECT_EQ(engine::SettingsStore::Instance().GetFloat("privacyAgreedVersion"), 1.f);
  module.SendEvent("secret", true, {});
  // Exactly one: agreeing later does not bring back the event that was dropped under the refusal.
  EXPECT_EQ(Events("analytics", "secret").size(), 1u);
}

TEST_F(AnalyticsTest, PropertiesAndCrashKeysQueuedEarlyLeaveBeforeQueuedEvents) {
  auto& module = Boot();
  // Sent first, yet it leaves after the crash key, the user ids and the properties, so that it
  // already carries them when it arrives.
  module.SendEvent("early", false, {});
  module.SetUserProperty("user_star", "3");
  module.SetCrashKey("scene", "home");
  module.SetUserId("player-1");
  // Both ids are delivered in order; a second id does not replace the one still queued.
  module.SetUserId("player-2");
  // The referrer event is the last of the expected list, so waiting for it makes the whole list
  // complete.
  ASSERT_TRUE(FramesUntil([&] { return !Events("analytics", "analysis_referrer").empty(); }));
  std::vector<std::string> order;
  // Leaves out the lines of the other services, which would mix into the order.
  for (auto& line : Journal())
    if (line["service"] == "analytics" || line["service"] == "crashlytics")
      order.push_back(line["kind"].get<std::string>() + ":" + line["name"].get<std::string>());
  // The module's own install-age properties were asked for after this test's calls, so they queue behind them.
  EXPECT_THAT(order, ElementsAre("key:scene", "user_id:player-1", "user_id:player-2", "user_property:user_star",
                                 "user_property:activedays", "user_property:lib_first_open_timestamp",
                                 "user_property:installDays", "event:early", "event:adjust_deeplink",
                                 "event:analysis_referrer"));
  EXPECT_THAT(Sent("app_events", "user_property"), IsEmpty());  // no user properties there
}

TEST_F(AnalyticsTest, AFailingServiceBlocksNothingAndKeepsItsNewestThousand) {
  auto& module = Ready(R"({"fail": ["analytics"]})");
  ASSERT_TRUE(module.InitSucceed());
  // Five more than the queue of the failed service holds: 1005 go in, 1000 remain, while the
  // working service receives them all.
  for (int i = 0; i < 1005; ++i) AnalysisExtension::SendEvent(module, "tap", {{"i", i}});
  EXPECT_THAT(Sent("analytics", "event"), IsEmpty());
  EXPECT_EQ(Events("app_events", "tap").size(), 1005u);
  // The position in the list is an assumption, which the name check below confirms before the
  // queue is counted.
  auto* firebase = dynamic_cast<analytics::AnalysisServiceBase*>(module.Services()[1].get());
  ASSERT_NE(firebase, nullptr);
  EXPECT_EQ(firebase->AnalysisName(), "FIREBASE");
  EXPECT_EQ(firebase->CurrentStatus(), ServiceStatus::InitializeFailed);
  EXPECT_EQ(firebase->QueuedEvents(), 1000u);
}

TEST_F(AnalyticsTest, AServiceOrProfileThatThrowsAtStartDoesNotHoldReadinessBack) {
  struct Row {
    std::string name;
    std::string asset;
    bool dropPackageHelper;
  };
  const std::vector<Row> rows = {
      {"attribution settings out of range",
       R"({"LogLevel": -1, "FirebaseSetting": {}, "FacebookSetting": {},
           "AdjustSetting": {"AppToken": "t", "AdjustLogLevel": 9}})",
       false},
      {"no package helper on the Java side", testing::kAnalysisSetting, true},
  };
  for (const auto& row : rows) {
    Relaunch();
    // The journal survives the relaunch; without this the second round would also count the
    // "waiting" event of the first.
    App().Environment().Remove(DataDir() / "journal.jsonl");
    auto& module = Boot(std::nullopt, row.asset);
    // Registers the class name without any members, so lookups on the helper fail. It has to come
    // after Boot() and before the first frames, in which the start goes on.
    if (row.dropPackageHelper) device::JavaBridge::Instance().Register("com.util.kit.AppPackageHelper");
    AnalysisExtension::SendEvent(module, "waiting", {});
    ASSERT_TRUE(FramesUntil([&] { return module.InitSucceed(); })) << row.name;
    Frames(5);
    EXPECT_EQ(Events("analytics", "waiting").size(), 1u) << row.name;
    EXPECT_EQ(Events("app_events", "waiting").size(), 1u) << row.name;
  }
  // The log spans both rounds: the first message stems from the log level 9 of the first row, the
  // other two from the missing helper of the second.
  EXPECT_TRUE(Logged("AdjustService failed to start: logLevel"));
  EXPECT_TRUE(Logged("UserProfile.Initialize failed"));
  EXPECT_TRUE(Logged("Error occurred while retrieving user profile async.error:"));
}

TEST_F(AnalyticsTest, AttributionCarriesTokensRevenueAndTheInstallAttribution) {
  auto& module = Ready();
  // The test did not send this event; the module reports the install attribution by itself during
  // its start.
  const auto deeplink = Events("analytics", "adjust_deeplink");
  ASSERT_EQ(deeplink.size(), 1u);
  EXPECT_THAT(Keys(deeplink[0]), ElementsAre("network", "campaign", "adgroup", "creative", "trackerName",
                                             "trackerToken", "lib_net_status", "lib_event_timestamp"));
  // An attribution field without a value is sent as the text "null", so the key is present all the
  // same.
  EXPECT_EQ(deeplink[0]["params"]["campaign"], "null");
  EXPECT_EQ(deeplink[0]["params"]["network"], "Organic");
  module.TrackEvent("abc123");
  module.TrackTransaction("order-1", "buy", 1.99, "USD");
  module.TrackRevenue("value", 0.5, "USD");
  module.TrackAdRevenue({.source = "mediation", .revenue = 0.01, .network = "sim", .unit = "u"});
  const auto tracked = Sent("attribution", "event");
  // Four calls but three events: the ad revenue is recorded under a kind of its own.
  ASSERT_EQ(tracked.size(), 3u);
  EXPECT_EQ(tracked[0]["name"], "abc123");
  EXPECT_EQ(tracked[1]["params"]["transaction_id"], "order-1");
  EXPECT_EQ(tracked[2]["params"]["revenue"], 0.5);
  EXPECT_EQ(Sent("attribution", "ad_revenue").size(), 1u);
  // Also part of the start; the test never asks for a push token.
  EXPECT_EQ(Sent("attribution", "push_token").size(), 1u);
  EXPECT_TRUE(Logged("TRACK_TRANSACTION : {TransactionId:order-1, EventToken:buy, Revenue:1.99, Currency:USD}"));
}

TEST_F(AnalyticsTest, ReferrerArrivesAsAnEventOnEveryPlatform) {
  Ready();
  const auto referrer = Events("analytics", "analysis_referrer");
  ASSERT_EQ(referrer.size(), 1u);
  // The referrer has 39 characters and fits into one piece, hence the single key ending in 0.
  EXPECT_EQ(referrer[0]["params"]["referrer_0"], "utm_source=desktop&utm_medium=simulated");
  EXPECT_EQ(Events("app_events", "analysis_referrer").size(), 1u);
}

TEST_F(AnalyticsTest, AppEventsSumNumericValuesAndLogPurchases) {
  auto& module = Ready();
  // A floating-point "value" is passed on as the sum as well; the integer 2 in the next event is
  // not.
  AnalysisExtension::SendEvent(module, "double_value", {{"value", 1.5}});
  AnalysisExtension::SendEvent(module, "integer_value", {{"value", 2}});
  // This name is recorded as a purchase instead of a plain event. Without a "value" the amount is
  // 0.0, and the currency 3 is no text, so it becomes null.
  AnalysisExtension::SendEvent(module, "fb_mobile_purchase", {{"currency", 3}});
  // The event names "a" twice, which one service refuses while the other accepts it.
  AnalysisExtension::SendEvent(module, "twice", {{"a", 1}, {"a", 2}});
  EXPECT_EQ(Events("app_events", "double_value").at(0)["params"]["_valueToSum"], 1.5);
  EXPECT_FALSE(Events("app_events", "integer_value").at(0)["params"].contains("_valueToSum"));
  const auto purchase = Sent("app_events", "purchase");
  ASSERT_EQ(purchase.size(), 1u);
  EXPECT_EQ(purchase[0]["params"]["_amount"], 0.0);
  EXPECT_TRUE(purchase[0]["params"]["_currency"].is_null());
  EXPECT_THAT(Events("app_events", "twice"), IsEmpty());  // a repeated key fails there, and only there
  EXPECT_EQ(Events("analytics", "twice").size(), 1u);
}

TEST(DeferredLinkTest, OnlyTheAnalysisAuthorityAddressCounts) {
  using analytics::FacebookService;
  // Scheme and authority match in any letter case. "a%201" and "b+2" decode to "a 1" and "b 2",
  // and a repeated key joins its values with a comma.
  auto query = FacebookService::DeferredLinkQuery("ANALYSIS://Authority?campaign=c1&ad=a%201&ad=b+2");
  ASSERT_TRUE(query);
  EXPECT_EQ((*query)["campaign"], "c1");
  EXPECT_EQ((*query)["ad"], "a 1,b 2");
  EXPECT_FALSE(query->contains("adset"));
  // In turn: empty, a wrong scheme, a wrong authority, and no "//" and therefore no authority at
  // all.
  for (const char* other : {"", "https://authority?campaign=c", "analysis://other?campaign=c", "analysis:authority"})
    EXPECT_FALSE(FacebookService::DeferredLinkQuery(other)) << other;
}

TEST(ReferrerTest, PiecesOfAHundredUnits) {
  using analytics::FirebaseService;
  // 250 units make pieces of 100, 100 and 50, numbered from 0.
  const auto pieces = FirebaseService::ReferrerParameters(std::string(250, 'r'));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2].Key, "referrer_2");
  EXPECT_EQ(std::get<std::string>(pieces[1].Value).size(), 100u);
  EXPECT_EQ(std::get<std::string>(pieces[2].Value).size(), 50u);
  EXPECT_THAT(FirebaseService::ReferrerParameters(""), IsEmpty());
  // 99 units and an emoji of two: the emoji moves whole to the next piece.
  const auto split = FirebaseService::ReferrerParameters(std::string(99, 'r') + "\xF0\x9F\x98\x80");
  // 99 + 2 = 101 units would put the cut inside the emoji. The first piece therefore ends at 99,
  // and the second holds the four UTF-8 bytes unbroken.
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(std::get<std::string>(split[1].Value), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace services
