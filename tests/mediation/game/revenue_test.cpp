// Ad revenue in the running game: paid impressions add up in the stored record and send each milestone once,
// inside its window of hours from the first start; the chosen game events also go out as attribution tokens and
// as the social network's standard events.
#include <gtest/gtest.h>

#include <fstream>

#include "../mediation_fixture.h"
#include "data/game_instance.h"
#include "glue_fixture.h"
#include "mediation/game/advertising_events.h"
#include "mediation/game/revenue_util.h"
#include "services/analysis_util.h"

namespace mediation::testing {
namespace {

using RevenueTest = GlueTest;

void Paid(int64_t micros) {
  HalyardMediation::OnAdPaidEvent("unit", ADStyle::Reward, Platform::Admob,
                                  std::make_shared<AdValue>(AdValue{micros, "USD"}), nullptr);
}

TEST_F(RevenueTest, MilestonesAreNamedByTheirHoursAndTenTimesTheirRevenue) {
  struct Row {
    double revenue;
    const char* text;
  };
  for (const Row& row :
       {Row{0.05, "05"}, Row{0.15, "15"}, Row{0.1, "1"}, Row{1.2, "12"}, Row{0.07, "07"}, Row{0.2, "2"}})
    EXPECT_EQ(RevenueAmountText(row.revenue), row.text) << row.revenue;
}

TEST_F(RevenueTest, ATotalThatPassesMilestonesSendsEachOnceInTheirOrder) {
  StartGame();
  Paid(30000);  // 0.03: below every milestone
  Paid(90000);  // 0.12: past 0.04 and 0.1 at once
  Paid(80000);  // 0.2: a milestone equal to the new total is reached
  Paid(0);
  Wait(1);
  auto events = Sent("analytics", "event");
  std::vector<std::string> milestones;
  for (const auto& name : events)
    if (name.starts_with("user_ad_value_")) milestones.push_back(name);
  EXPECT_EQ(milestones, (std::vector<std::string>{"user_ad_value_24h_ac25_04", "user_ad_value_24h_ac25_1",
                                                  "user_ad_value_24h_ac25_2"}));
  // Two of them are conversion signals for the social network.
  EXPECT_EQ(Count(events, "fb_mobile_achievement_unlocked"), 1u);
  EXPECT_EQ(Count(events, "fb_mobile_add_to_wishlist"), 1u);

  // The total is kept: after a restart the milestone of the old total does not fire again. On the first day the
  // two-day rows count too.
  Relaunch();
  Paid(100000);  // 0.3
  Wait(1);
  events = Sent("analytics", "event");
  EXPECT_EQ(Count(events, "user_ad_value_24h_ac25_2"), 1u);
  EXPECT_EQ(Count(events, "user_ad_value_48h_ac25_3"), 1u);

  // On the third day no row's window is open any more.
  game_->Advance(49);
  Paid(300000);  // 0.6, past 0.5
  Wait(1);
  EXPECT_EQ(Count(Sent("analytics", "event"), "user_ad_value_48h_ac25_5"), 0u);
}

TEST_F(RevenueTest, AStartTimeThatDoesNotReadCountsTheWindowsFromTheLoading) {
  StartGame();
  Paid(10000);
  game_->Advance(100);
  game_->Quit();
  const auto path = dir_ / "AdRevenueRecord";
  std::ifstream in(path);
  auto record = nlohmann::json::parse(in);
  in.close();
  EXPECT_EQ(record["<TotalRevenue>k__BackingField"]["value"], 0.01);
  record["<TotalRevenue>k__BackingField"]["value"] = 0.45;
  record["<StartDateTimeString>k__BackingField"] = "not a time";
  std::ofstream(path) << record.dump();
  Relaunch();
  Paid(100000);  // 0.55: past the two-day 0.5, whose window counts from now
  Wait(1);
  EXPECT_EQ(Count(Sent("analytics", "event"), "user_ad_value_48h_ac25_5"), 1u);
}

TEST_F(RevenueTest, ChosenEventsGoOnAsAttributionTokensAndSocialNetworkEvents) {
  StartGame();
  const size_t tokensBefore = Sent("attribution", "event").size();
  const size_t eventsBefore = Sent("analytics", "event").size();
  auto& analytics = services::AnalysisUtil::Instance();
  analytics.SendEvent("retention_24h_ac25_winpv");    // both
  analytics.SendEvent("ecpm_user_ad_value_ac25_15");  // attribution only
  analytics.SendEvent("user_ad_value_24h_ac25_04");   // social network only
  analytics.SendEvent("retention_24h_ac25_nextlv");   // with the level
  analytics.SendEvent("level_start");                 // neither
  Wait(1);
  auto tokens = Sent("attribution", "event");
  tokens.erase(tokens.begin(), tokens.begin() + static_cast<ptrdiff_t>(tokensBefore));
  EXPECT_EQ(tokens, (std::vector<std::string>{"m4aibr", "rj2seb", "t3rafk"}));
  auto events = Sent("analytics", "event");
  events.erase(events.begin(), events.begin() + static_cast<ptrdiff_t>(eventsBefore));
  EXPECT_EQ(Count(events, "fb_mobile_tutorial_completion"), 1u);
  EXPECT_EQ(Count(events, "fb_mobile_achievement_unlocked"), 1u);
  size_t standard = 0;
  for (const auto& name : events) standard += name.starts_with("fb_mobile_") ? 1 : 0;
  EXPECT_EQ(standard, 3u);
  for (const auto& line : SentLines("analytics", "event"))
    if (line["name"] == "fb_mobile_level_achieved")
      EXPECT_EQ(line["params"]["fb_level"], data::GameInstance::Instance().CurrentLevel());

  // A mapping that was stopped forwards nothing more.
  AdvertisingEvents second;
  second.Start();
  second.Destroy();
  analytics.SendEvent("retention_24h_ac25_winpv");
  Wait(1);
  EXPECT_EQ(Sent("attribution", "event").size(), tokensBefore + 4);
}

using TokenFileTest = MediationTest;

TEST_F(TokenFileTest, TheAttributionTokensAreThoseOfTheSettingsFileAndNoneWithoutIt) {
  EXPECT_EQ(ApplovinAdvertising().TrackDict.size(), 16u);  // the shipped file
  namespace fs = std::filesystem;
  const fs::path dir = dataDir_ / "other-assets";
  fs::create_directories(dir / "settings");
  std::ofstream(dir / ApplovinAdvertising::kTokenFile) << R"({"retention_24h_ac25_winpv": "q1w2e3", "odd": 7})";
  assetDir_ = dir;
  Relaunch();
  EXPECT_EQ(ApplovinAdvertising().TrackDict,
            (std::map<std::string, std::string, std::less<>>{{"retention_24h_ac25_winpv", "q1w2e3"}}));
  fs::remove(dir / ApplovinAdvertising::kTokenFile);
  EXPECT_TRUE(ApplovinAdvertising().TrackDict.empty());
  EXPECT_TRUE(Logged("The attribution tokens are missing"));
}

}  // namespace
}  // namespace mediation::testing
