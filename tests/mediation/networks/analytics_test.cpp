// Ad analytics and the ads log over the real request engine and fake networks: event names, the common
// parameters of a load, the Meta revenue estimate, and the ads log's events leaving one a frame.
#include "mediation/networks/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../mediation_fixture.h"
#include "mediation/group.h"
#include "mediation/networks/ads_log.h"

namespace mediation::testing {
namespace {

// The table pairs a style and an action with the full event name. The names are compared as exact
// text, so the shortened "reward_ad_display_faile" must stay as it is, while the interstitial's
// name for the same action is spelled in full.
TEST(AdAnalyticsNames, EachStyleNamesItsEventsAndTheRewardedDisplayFailureKeepsItsOldSpelling) {
  struct Row {
    ADStyle style;
    const char* action;
    const char* name;
  };
  for (const Row& row :
       {Row{ADStyle::Reward, "display_failed", "reward_ad_display_faile"},
        Row{ADStyle::Interstitial, "display_failed", "interstitial_ad_display_failed"},
        Row{ADStyle::Banner, "request", "banner_ad_request"}, Row{ADStyle::Reward, "over", "reward_ad_over"}})
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(row.style, row.action), row.name);
  // A style without a name of its own must throw. A made-up prefix would send events under a name
  // that nobody expects.
  EXPECT_THROW(AnalyticsEventHandler::GenerateEventName(ADStyle::UnKnown, "request"), std::invalid_argument);
}

// A neighbour counts only when it is above zero. With both, as in 2 and 1, the value 1.375 falls
// between them. With only the higher, 2 gives 1. With only the lower, 1 gives 2.125, which lies
// between it and the ecpm of 9. With neither, the ecpm itself comes back, and the last row shows
// that 0 is treated like -1.
TEST(AdAnalyticsNames, AMetaBidIsValuedFromItsNeighbours) {
  struct Row {
    double higher, lower, ecpm, value;
  };
  for (const Row& row :
       {Row{2, 1, 9, 1.375}, Row{2, -1, 9, 1}, Row{-1, 1, 9, 2.125}, Row{-1, -1, 9, 9}, Row{0, -1, 9, 9}})
    EXPECT_DOUBLE_EQ(AnalyticsEventHandler::EstimateMetaRevenue(row.higher, row.lower, row.ecpm), row.value)
        << row.higher << " " << row.lower;
}

// Reads back what the analytics wrote to the MediationEvents log, so the tests check the final
// event text and not the calls that led to it.
class AdEventsTest : public LoadTest {
 protected:
  // The events the layer reported, in order, as "name {json}".
  std::vector<std::string> Events(std::string_view prefix) const {
    std::vector<std::string> out;
    // A match counts only at the start of the line, so a name that appears inside another event's
    // JSON is not picked up. A short prefix such as "banner_ad_" gathers a whole family of events.
    for (const auto& line : Lines("MediationEvents"))
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  // The name holds no space, so the first space marks where the JSON begins. A line without one
  // makes substr throw, which fails the test.
  static nlohmann::json Params(const std::string& event) {
    return nlohmann::json::parse(event.substr(event.find(' ')));
  }
};

TEST_F(AdEventsTest, ARewardedLoadReportsItsRequestAndFillWithTheCommonParameters) {
  // The provider supplies the controller for the placement, so the load runs on one known unit and
  // the conf_id checked below can come only from here.
  Facade().MediationApi().TestMediationControllerProvider = [](const std::string& placement) {
    auto c = Controller(ConcurrentMode::Parallel, {Unit(Platform::Admob, "g1", 2)}, ADStyle::Reward);
    c.app_placement_id = placement;
    c.conf_id = "conf-7";
    return c;
  };
  std::vector<SessionResult> results;
  Facade().LoadReward("victory", "27276", [&](const SessionResult& r) { results.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  // The result can be heard before its events are in the log, so two more frames pass before the
  // log is read.
  Frames(2);
  const auto request = Events("reward_ad_request");
  const auto fill = Events("reward_ad_fill");
  // These stop the test when an event is missing, since request[0] and fill[0] would otherwise
  // read past an empty vector.
  ASSERT_EQ(request.size(), 1u);
  ASSERT_EQ(fill.size(), 1u);
  const auto r = Params(request[0]);
  EXPECT_EQ(r["request_scene"], "cache");  // not asked for by the player
  EXPECT_EQ(r["load_method"], Number(ConcurrentMode::Parallel));
  EXPECT_EQ(r["conf_id"], "conf-7");
  EXPECT_EQ(r["sdk_vcode"], 2149);
  EXPECT_EQ(r["sdk_vname"], "HL_6.6.0-beta.3");
  EXPECT_FALSE(r.contains("unit_id"));  // a request has no ad yet
  const auto f = Params(fill[0]);
  EXPECT_EQ(f["unit_id"], "g1");
  EXPECT_EQ(f["platform"], Number(Platform::Admob));
  EXPECT_TRUE(f.contains("request_time"));
  // The shared key is what ties a fill to the request that it answers.
  EXPECT_EQ(f["request_key"], r["request_key"]);
}

TEST_F(AdEventsTest, TheFirstTriggerCarriesNoLastTimesAndAFailedBannerReportsOnlyItsRequest) {
  // Two identical triggers run in a row, so the only difference between them is that the second
  // has an earlier one to tell of. No ad is shown in between, so the time of the last impression
  // stays absent from the second as well.
  MediationAnalyticApi::Handler().OnFullScreenTrigger("0_0", false, ADStyle::Interstitial, "level", "27275", nullptr,
                                                      nullptr);
  MediationAnalyticApi::Handler().OnFullScreenTrigger("0_0", false, ADStyle::Interstitial, "level", "27275", nullptr,
                                                      nullptr);
  Frames(1);
  const auto triggers = Events("interstitial_ad_trigger");
  ASSERT_EQ(triggers.size(), 2u);
  // A time that is not known is left out of the JSON altogether and not sent as zero.
  EXPECT_FALSE(Params(triggers[0]).contains("last_trigger_time"));
  EXPECT_TRUE(Params(triggers[1]).contains("last_trigger_time"));
  EXPECT_FALSE(Params(triggers[1]).contains("last_imp_time"));

  auto banner = std::make_shared<BannerRequestParameter>(ADStyle::Banner, "home", "27277");
  MediationAnalyticApi::Handler().OnAdRequest(banner);
  MediationAnalyticApi::Handler().OnAdLoadFailed(banner, 12, MakeError(204, "no fill"));
  Frames(1);
  // The wide prefix counts the banner's events of all kinds and the next line counts its requests.
  // Both give one, so the failure added nothing.
  EXPECT_EQ(Events("banner_ad_").size(), 1u);
  EXPECT_EQ(Events("banner_ad_request").size(), 1u);
}

TEST_F(AdEventsTest, AnErrorTextIsCutToAHundredCharacters) {
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27275");
  MediationAnalyticApi::Handler().OnAdLoadFailed(req, 1, MakeError(7, std::string(150, 'x')));
  Frames(1);
  const auto failed = Events("interstitial_ad_failed");
  ASSERT_EQ(failed.size(), 1u);
  const std::string text = Params(failed[0])["error_massage"];
  // The cut is made after the code is put in front: "7_" and 150 letters make 152 characters, of
  // which the first 100 remain, the two of the prefix and 98 letters.
  EXPECT_EQ(text, "7_" + std::string(98, 'x'));
}

TEST_F(AdEventsTest, TheAdsLogFollowsEachSingleRequestAndSendsOneEventAFrameInOrder) {
  network_->answers["a"] = Answer{.frames = 2, .fill = true, .value = 3};
  network_->answers["b"] = Answer{.frames = 1, .fill = false};
  auto controller = Controller(ConcurrentMode::Parallel, {Unit(Platform::Admob, "a", 3), Unit(Platform::Admob, "b")});
  // Set before the provider below captures the controller by value; a later change would not reach
  // its copy.
  controller.conf_id = "c1";
  Facade().MediationApi().TestMediationControllerProvider = [controller](const std::string&) { return controller; };
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27275");
  auto logic = Facade().ProvideLogic(req, std::make_shared<FakeTransformer>(req, network_));
  auto group = std::make_shared<ParallaxRequest>(
      logic, AbsGroupRequestGenerator::PlatformMediums2AdParameters(*req, controller.ad), CancelToken::Create());
  AdsLogEventHandler handler(req);
  // The handler must be attached before Start, or the requests that Start sends would go by
  // unheard.
  handler.BeforeGroupRequestListStart({group});
  group->Start();
  ASSERT_TRUE(RunUntil([&] { return group->IsFinished(); }));

  // Four events were queued within a few frames; they leave one a frame.
  const size_t queued = AdsLogAnalyticsExecutor::PendingCount() + Events("adslog_").size();
  // Some events may already have left while the group ran, so those still waiting and those
  // already logged are added together. The sum is four however many frames the run took.
  ASSERT_EQ(queued, 4u);
  while (AdsLogAnalyticsExecutor::PendingCount() > 0) {
    const size_t before = Events("adslog_").size();
    Frames(1);
    // Exactly one more each time: a frame that sent none or two would fail here.
    EXPECT_EQ(Events("adslog_").size(), before + 1);
  }
  const auto events = Events("adslog_");
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.substr(0, e.find(' ')));
  // Both requests come first, then the fill of "a" before the error of "b", although the answer of
  // "b" is set to fewer frames.
  EXPECT_EQ(names, (std::vector<std::string>{"adslog_request", "adslog_request", "adslog_filled", "adslog_error"}));
  const auto filled = Params(events[2]);
  EXPECT_EQ(filled["config_id"], "c1");
  EXPECT_EQ(filled["sdk_unit_id"], "a");
  EXPECT_DOUBLE_EQ(filled["filled_value"].get<double>(), 3);
  // The error text has the same form as in the analytics: the code, an underscore and the message.
  EXPECT_EQ(Params(events[3])["err_msg"], "204_no fill");
  EXPECT_EQ(Params(events[3])["err_type"], 0);
  EXPECT_EQ(Params(events[3])["sdk_unit_id"], "b");
}

TEST_F(AdEventsTest, ABannerLoadIsNotLoggedAndEveryQueuedActionRuns) {
  auto banner = std::make_shared<BannerRequestParameter>(ADStyle::Banner, "home", "27277");
  auto logic = Facade().ProvideLogic(banner, std::make_shared<FakeTransformer>(banner, network_));
  // The group needs no ad parameters, because it is never started; only the listeners on its event
  // are counted.
  auto group = std::make_shared<ParallaxRequest>(logic, std::vector<AdParamPtr>{}, CancelToken::Create());
  AdsLogEventHandler handler(banner);
  handler.BeforeGroupRequestListStart({group});
  EXPECT_EQ(group->OnSingleRequestEvent().Count(), 0u);

  // Static, so that the lambda and the local struct's function can reach it without a capture. It
  // is set to 0 again below because it keeps its value when the test is repeated in one process.
  static int ran = 0;
  ran = 0;
  struct Plain {
    static void Count() { ++ran; }
  };
  // The three actions are alike and hold no state, yet each must run; merging equal ones or
  // dropping those without an object would leave the count short of 4.
  for (int i = 0; i < 3; ++i) AdsLogAnalyticsExecutor::Execute([] { ++ran; });  // nothing captured
  AdsLogAnalyticsExecutor::Execute(&Plain::Count);                              // a function of no object
  // Four actions at one a frame need four frames, and the fifth is to spare.
  Frames(5);
  EXPECT_EQ(ran, 4);
}

}  // namespace
}  // namespace mediation::testing
