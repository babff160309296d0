// The strategies behind the controller modes: the CS level window of CS V10 and V11, the bidding win-rate
// optimisation of their Facebook units, and the AppLovin upward groups of CsMax, CS V5 and CS V7.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "mediation/cs.h"
#include "mediation/fill_records.h"
#include "mediation/upward.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

// Levels and pending preferences live in prefs_ and carry over from one load to the next within a
// test. That is what lets a test build up two loads in a row.
class StrategiesTest : public LoadTest {
 protected:
  // Ten Admob units c0..c9 of one CS list.
  static std::vector<PlatformMedium> CsUnits(int count = 10) {
    std::vector<PlatformMedium> units;
    for (int i = 0; i < count; ++i) units.push_back(Unit(Platform::Admob, "c" + std::to_string(i)));
    return units;
  }
  // The key is built from the ids in their order, so this list must match the one CsUnits makes;
  // otherwise the lookups below would find nothing.
  static std::string Key(int count = 10) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("c" + std::to_string(i));
    return CsConfProvider::LevelKey(ids);
  }
  std::optional<int32_t> StoredLevel(int count = 10) const {
    auto it = prefs_->find("cs_level_" + Key(count));
    // No value means that nothing was stored, which must stay distinct from the valid level 0.
    return it == prefs_->end() ? std::nullopt : std::optional<int32_t>(std::get<int32_t>(it->second));
  }
  // The stored text joins the level at which the preference arose and the preference itself, such
  // as "2_PreferDowngrade". An empty result means none is pending.
  std::string Pending(int count = 10) const {
    auto it = prefs_->find("prefer_flag_" + Key(count));
    return it == prefs_->end() ? "" : std::get<std::string>(it->second);
  }
  // The CS units a load requested, in order.
  std::vector<std::string> LoadCs(std::map<std::string, Answer> answers, ConcurrentMode mode = ConcurrentMode::CsV10) {
    // Starts and results are cleared so that the returned list covers this load alone. The stored
    // level is left in place, because it decides the next window.
    network_->started.clear();
    network_->answers = std::move(answers);
    results_.clear();
    Run(Controller(mode, CsUnits()));
    return network_->started;
  }
  void Fill(ADStyle style, Platform platform, std::string unit, double value) {
    AdFillRecord record;
    record.AdStyle = style;
    record.Platform = platform;
    record.UnitId = std::move(unit);
    record.Value = value;
    DataLayer::GetInstance().SaveAdFillRecord(record);
    // The frames give the save time to go through before the test relies on the record.
    Frames(3);
  }
  // The search runs from the newest request back, so a unit requested in several loads yields its
  // latest request. A unit that was never requested yields null.
  std::shared_ptr<FakeRequest> RequestOf(const std::string& unit) const {
    for (auto it = network_->requests.rbegin(); it != network_->requests.rend(); ++it)
      if ((*it)->AdParam()->SdkUnitId() == unit) return *it;
    return nullptr;
  }
};

TEST_F(StrategiesTest, TheLevelMovesOnlyWhenTwoLoadsInARowAgree) {
  const auto fail = Answer{.fill = false};
  // Nothing stored: the default window 3, 5, 9; unit 3 loads first.
  EXPECT_EQ(LoadCs({{"c3", {.frames = 1}}, {"c5", fail}, {"c9", fail}}), (std::vector<std::string>{"c3", "c5", "c9"}));
  // The hit, c3, is the first unit of the window, which asks for an upgrade. A single load only
  // notes this, with -1 standing for the level not yet stored.
  EXPECT_EQ(Pending(), "-1_PreferUpgrade");
  EXPECT_EQ(StoredLevel(), std::nullopt);
  // The same preference again: the window with the hit unit in its middle.
  LoadCs({{"c3", {.frames = 1}}, {"c5", fail}, {"c9", fail}});
  // A level is the index of the window's first unit: level 2 gives c2, c3 and c4, with the hit c3
  // in the middle. Applying it also clears the pending preference.
  EXPECT_EQ(StoredLevel(), 2);
  EXPECT_EQ(Pending(), "");
  EXPECT_EQ(LoadCs({{"c2", fail}, {"c3", fail}, {"c4", {.frames = 3}}}), (std::vector<std::string>{"c2", "c3", "c4"}));
  // This time only c4, the last unit of the window, fills, so the preference turns downward. It is
  // noted against level 2.
  EXPECT_EQ(Pending(), "2_PreferDowngrade");
  // A different preference replaces the pending one and changes nothing.
  LoadCs({{"c2", fail}, {"c3", {.frames = 3}}, {"c4", fail}});
  EXPECT_EQ(Pending(), "2_PreferMiddleMapping");
  EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(StrategiesTest, ALevelAtEitherEndStaysAndKeepsItsPreference) {
  (*prefs_)["cs_level_" + Key()] = int32_t{0};
  // The hit is the very first unit. Centring the window on it would need a start of -1, so the
  // level stays at 0 even after the second load agrees.
  EXPECT_EQ(LoadCs({{"c0", {.frames = 1}}}), (std::vector<std::string>{"c0", "c1", "c2"}));
  LoadCs({{"c0", {.frames = 1}}});
  EXPECT_EQ(StoredLevel(), 0);
  EXPECT_EQ(Pending(), "0_PreferUpgrade");  // the new level equals the old: nothing is cleared

  (*prefs_)["cs_level_" + Key()] = int32_t{7};
  (*prefs_)["prefer_flag_" + Key()] = std::string("7_PreferDowngrade");
  const auto fail = Answer{.fill = false};
  // The pending preference was seeded by hand, so this single load can act as the second in a row.
  // Starting at 7, three units reach c9, the end of the list, and the window has nowhere further
  // to go.
  EXPECT_EQ(LoadCs({{"c7", fail}, {"c8", fail}, {"c9", fail}}), (std::vector<std::string>{"c7", "c8", "c9"}));
  EXPECT_EQ(StoredLevel(), 7);  // the hit is the last unit: n - 3
}

TEST_F(StrategiesTest, FewerThanFourCsUnitsAreAllRequestedWithoutALevel) {
  // Only the last unit fills, a result that would leave a preference behind if a window were in
  // use.
  network_->answers = {{"c0", {.fill = false}}, {"c1", {.fill = false}}, {"c2", {.frames = 2}}};
  Run(Controller(ConcurrentMode::CsV10, CsUnits(3)));
  EXPECT_EQ(network_->started.size(), 3u);
  EXPECT_EQ(StoredLevel(3), std::nullopt);
  EXPECT_EQ(Pending(3), "");
}

TEST_F(StrategiesTest, CsV11ShiftsTheWindowAwayFromCachedUnits) {
  (*prefs_)["cs_level_" + Key()] = int32_t{3};
  auto cached = MakeAd(1, 4, 10, Platform::Admob, "c4");
  AdCacheHolder::GetInstance(ADStyle::Interstitial).Put(cached);
  cached->SetDispatchSource(DispatchSource::Result);
  auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27275");
  req->Controller = Controller(ConcurrentMode::CsV11, CsUnits());
  auto units = AbsGroupRequestGenerator::PlatformMediums2AdParameters(*req, req->Controller.ad);
  auto conf = CsConfProvider::GenerateCsConf(req, units, Platform::Admob);
  // Level 3 gives the window c3, c4, c5. An ad for c4 is already cached, so the optimised window
  // skips it and takes c2, the next unit upward, instead.
  EXPECT_EQ(conf.NormalSelectCsPlatformUnits, (std::vector<std::string>{"c3", "c4", "c5"}));
  EXPECT_EQ(conf.OptimizedSelectCsPlatformUnits, (std::vector<std::string>{"c2", "c3", "c5"}));
  EXPECT_TRUE(conf.ChosenCsV11OptimizeStrategy);
  // CS V10 keeps the normal window.
  req->Controller.concurrent = Number(ConcurrentMode::CsV10);
  // The units and the cache are unchanged, so the mode alone switches the optimisation off.
  EXPECT_FALSE(CsConfProvider::GenerateCsConf(req, units, Platform::Admob).ChosenCsV11OptimizeStrategy);
}

TEST_F(StrategiesTest, TheOptimisedRuleDecidesFromTheShiftedUnits) {
  struct Row {
    std::vector<std::string> optimized, upgrade, downgrade;
  };
  const std::vector<std::string> origin{"u0", "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"};
  // The rows follow from this window. Upgrade units are the shifted units no lower than u3, its
  // first; downgrade units are those that are u3 or u4, its first two. For u2, u3, u5 this gives
  // u2 and u3 for the upgrade and u3 for the downgrade. A unit can be in both lists, and u5 is in
  // neither.
  const std::vector<std::string> normal{"u3", "u4", "u5"};
  for (const Row& row : {
           Row{{"u0", "u1", "u2"}, {"u0", "u1", "u2"}, {}},
           Row{{"u1", "u2", "u3"}, {"u1", "u2", "u3"}, {"u3"}},
           Row{{"u1", "u2", "u4"}, {"u1", "u2"}, {"u4"}},
           Row{{"u1", "u2", "u5"}, {"u1", "u2"}, {}},
           Row{{"u2", "u3", "u4"}, {"u2", "u3"}, {"u3", "u4"}},
           Row{{"u2", "u3", "u5"}, {"u2", "u3"}, {"u3"}},
           Row{{"u2", "u4", "u5"}, {"u2"}, {"u4"}},
           Row{{"u3", "u4", "u5"}, {"u3"}, {"u3", "u4"}},
       }) {
    OptimizedCsLevelDecisionMaker maker(origin, normal, row.optimized);
    EXPECT_EQ(maker.DetermineUpgradeUnits, row.upgrade) << row.optimized[0] << row.optimized[1] << row.optimized[2];
    EXPECT_EQ(maker.DetermineDowngradeUnits, row.downgrade) << row.optimized[0] << row.optimized[1] << row.optimized[2];
    // The flag follows from the list: without a downgrade unit there is no downgrade, as in the
    // row u1, u2, u5.
    EXPECT_EQ(maker.CanDowngrade, !row.downgrade.empty());
  }
}

// --- bidding win rate -----------------------------------------------------------------------------------------

TEST_F(StrategiesTest, TheBestBidDownloadsOnlyOnceItBeatsWhatIsStillLoading) {
  network_->answers = {
      {"F1", {.frames = 60, .value = 2.0, .bidding = true}}, {"F2", {.never = true}}, {"A", {.never = true}}};
  Start(Controller(ConcurrentMode::CsV10,
                   {Unit(Platform::Facebook, "F1"), Unit(Platform::Facebook, "F2"), Unit(Platform::Admob, "A", 1.5)}));
  // The clock for the checks below starts once F1 has been requested. Its bid arrives 60 frames,
  // or 1 s, later, while F2 and A never answer.
  ASSERT_TRUE(RunUntil([&] { return network_->Count("F1") == 1; }));
  EXPECT_TRUE(network_->client->intercepts["F1"]);  // held back from its start
  RunFor(2.8f);
  EXPECT_TRUE(singles_.empty());  // the other bid is still expected: no decision before 3 s
  // About 3.2 s have passed, and the silent F2 is no longer waited for. The bid of 2.0 beats the
  // 1.5 of the unit still loading, so it may download.
  RunFor(0.4f);
  ASSERT_EQ(singles_, (std::vector<std::string>{"F1"}));
  EXPECT_EQ(RequestOf("F1")->BidAd()->creativeReasons,
            std::vector<RequestFacebookCreativeReason>{RequestFacebookCreativeReason::WinBeforeWaiting});
}

TEST_F(StrategiesTest, ABidBelowALoadedComparedAdIsToldNotToLoad) {
  // A loads at 1.2 on the first frame and the bid of 1.0 comes later. It cannot win, so its ad
  // gets the notice and only A is reported as a single result.
  network_->answers = {{"A", {.frames = 1, .value = 1.2}}, {"F", {.frames = 20, .value = 1.0, .bidding = true}}};
  Run(Controller(ConcurrentMode::CsV10, {Unit(Platform::Admob, "A", 1.2), Unit(Platform::Facebook, "F")}));
  EXPECT_EQ(Winner(results_.back()), "A");
  EXPECT_EQ(singles_, (std::vector<std::string>{"A"}));
  EXPECT_EQ(RequestOf("F")->BidAd()->notLoadNotices, 1);
}

TEST_F(StrategiesTest, AfterSevenSecondsTheBidDownloadsWhateverStillLoads) {
  // The floor is nine tenths of the recorded value, so 1.4 / 0.9 gives a floor of 1.4. That lies
  // above the bid of 1.0 on purpose.
  Fill(ADStyle::Interstitial, Platform::Applovin, "old", 1.4 / 0.9);
  network_->answers = {{"F", {.frames = 5 * 60, .value = 1.0, .bidding = true}}, {"M", {.never = true}}};
  Start(Controller(ConcurrentMode::CsV10, {Unit(Platform::Facebook, "F"), Unit(Platform::Applovin, "M", 0)}));
  // The floor is filled in while the load is running, so the test waits for it before comparing.
  ASSERT_TRUE(RunUntil([&] { return logic_->ReqParam()->FloorPrice > 0; }));
  EXPECT_NEAR(logic_->ReqParam()->FloorPrice, 1.4, 1e-9);
  RunFor(6.5f);
  EXPECT_TRUE(singles_.empty());  // 1.0 does not beat the floor of the AppLovin unit still loading
  // This takes the time past seven seconds. M is still loading and its floor still beats the bid,
  // but the bid is now let through, with AfterWaiting as its reason.
  RunFor(1.0f);
  EXPECT_EQ(singles_, (std::vector<std::string>{"F"}));
  EXPECT_EQ(RequestOf("F")->BidAd()->creativeReasons,
            std::vector<RequestFacebookCreativeReason>{RequestFacebookCreativeReason::AfterWaiting});
}

TEST_F(StrategiesTest, AFloorPriceQueryThatFailsLeavesTheFloorAtZeroAndTheLoadGoesOn) {
  // With a working query this record would give a floor of 1.8, so the zero checked at the end
  // shows that the query failed.
  Fill(ADStyle::Interstitial, Platform::Applovin, "old", 2.0);
  {
    // The table goes from under the layer's open connection: its next query throws.
    SQLite::Database db((dataDir_ / std::string(DatabaseHandler::FileName)).string(), SQLite::OPEN_READWRITE);
    db.exec("DROP TABLE AdFillRecord");
  }
  network_->answers = {{"M", {.frames = 2, .value = 1.0}}};
  auto result = Run(Controller(ConcurrentMode::CsV10, {Unit(Platform::Applovin, "M")}));
  // Exactly one result shows that the failed query neither ended the load early nor reported a
  // second outcome.
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(Winner(result), "M");
  EXPECT_EQ(logic_->ReqParam()->FloorPrice, 0);
}

TEST_F(StrategiesTest, TheLowerOfTwoBidsIsDeclinedAtOnce) {
  network_->answers = {{"F1", {.frames = 2, .value = 3.0, .bidding = true}},
                       {"F2", {.frames = 3, .value = 2.5, .bidding = true}},
                       {"A", {.frames = 1, .fill = false}}};
  Start(Controller(ConcurrentMode::CsV10,
                   {Unit(Platform::Facebook, "F1"), Unit(Platform::Facebook, "F2"), Unit(Platform::Admob, "A")}));
  ASSERT_TRUE(RunUntil([&] { return !singles_.empty(); }));
  // A has failed and both bids are in, so nothing is left to wait for: 3.0 beats 2.5. F2 gets a
  // single notice and never a reason to download.
  EXPECT_EQ(singles_, (std::vector<std::string>{"F1"}));
  EXPECT_EQ(RequestOf("F2")->BidAd()->notLoadNotices, 1);
  EXPECT_TRUE(RequestOf("F2")->BidAd()->creativeReasons.empty());
}

TEST_F(StrategiesTest, AFailedOnlyBidLeavesNothingToDecide) {
  network_->answers = {{"F", {.frames = 2, .fill = false, .bidding = true}}, {"A", {.frames = 1, .value = 0.5}}};
  auto result = Run(Controller(ConcurrentMode::CsV10, {Unit(Platform::Facebook, "F"), Unit(Platform::Admob, "A")}));
  // Without a bid there is nothing to compare, and A wins even at the low value of 0.5.
  EXPECT_EQ(Winner(result), "A");
}

// --- AppLovin upward groups -----------------------------------------------------------------------------------

class UpwardTest : public StrategiesTest {
 protected:
  UpwardTest() {
    Facade().MediationApi().TestAdsGlobalConfigProvider = [] {
      AdsGlobalConfig global;
      // Only A and B have a configured value, given as text. M has none, which makes it the main
      // unit in the tests below; A at 8.0 is the dearer step upward and B at 4.0 the cheaper.
      global.cs_id_value = {{"A", "8.0"}, {"B", "4.0"}};
      return global;
    };
  }
  static std::vector<PlatformMedium> MaxUnits() {
    return {Unit(Platform::Applovin, "A"), Unit(Platform::Applovin, "B"), Unit(Platform::Applovin, "M")};
  }
  std::string TagOf(const std::string& unit) const {
    // The tag is read from the logic of the latest load, so it has to be checked before another
    // Run. A unit without a request type and an unknown unit both give an empty string.
    for (const auto& u : std::dynamic_pointer_cast<BaseLogic>(logic_)->GetAdParameterList())
      if (u->SdkUnitId() == unit) return u->RequestType.value_or("");
    return "";
  }
};

TEST_F(UpwardTest, CsMaxTriesTheCheapestUnitAboveTheMainAdOnce) {
  // M loads at 3.0, so both A and B lie above it, and B at 4.0 is the cheaper. It returns 5.0 and
  // replaces the main ad; A is not tried.
  network_->answers = {{"M", {.frames = 1, .value = 3.0}}, {"B", {.frames = 1, .value = 5.0}}};
  auto result = Run(Controller(ConcurrentMode::CsMax, MaxUnits()));
  EXPECT_EQ(network_->started, (std::vector<std::string>{"M", "B"}));
  EXPECT_EQ(Winner(result), "B");
  EXPECT_EQ(result.GetResult()->GetExtraData().MaxAdImpressionType4CsMax, MaxAdImpressionType4CsMax::UpwardSuccess);

  // At 9.0 the main ad is already above both configured values, 4.0 and 8.0, so no upward request
  // is made and the ad says why.
  network_->answers = {{"M", {.frames = 1, .value = 9.0}}};
  network_->started.clear();
  results_.clear();
  result = Run(Controller(ConcurrentMode::CsMax, MaxUnits()));
  EXPECT_EQ(network_->started, (std::vector<std::string>{"M"}));
  EXPECT_EQ(result.GetResult()->GetExtraData().MaxAdImpressionType4CsMax,
            MaxAdImpressionType4CsMax::NotUpwardBecauseValue);

  // The upward attempt is made but does not fill. The main ad is kept as the result and marked
  // with the failure.
  network_->answers = {{"M", {.frames = 1, .value = 3.0}}, {"B", {.fill = false}}};
  network_->started.clear();
  results_.clear();
  result = Run(Controller(ConcurrentMode::CsMax, MaxUnits()));
  EXPECT_EQ(Winner(result), "M");
  EXPECT_EQ(result.GetResult()->GetExtraData().MaxAdImpressionType4CsMax, MaxAdImpressionType4CsMax::UpwardFailure);
}

TEST_F(UpwardTest, CsV7ClimbsWhileEveryAttemptWinsAndCsV5StopsAfterOne) {
  network_->answers = {{"M", {.value = 3.0}}, {"B", {.value = 5.0}}, {"A", {.value = 10.0}}};
  auto result = Run(Controller(ConcurrentMode::CsMaxV7, MaxUnits()));
  // Each win raises the bar: 3.0 from M leads to B at 4.0, and the 5.0 that B returns leads to A
  // at 8.0.
  EXPECT_EQ(network_->started, (std::vector<std::string>{"M", "B", "A"}));
  EXPECT_EQ(Winner(result), "A");
  // The second number of the tag counts the steps away from the first unit, here 0, 1 and 2.
  EXPECT_EQ(TagOf("M"), "0_0");
  EXPECT_EQ(TagOf("B"), "0_1");
  EXPECT_EQ(TagOf("A"), "0_2");

  // The scripted answers stay the same, so A would win again if it were asked. Stopping at B is
  // due to the mode alone.
  network_->started.clear();
  results_.clear();
  result = Run(Controller(ConcurrentMode::CsMaxV5, MaxUnits()));
  EXPECT_EQ(network_->started, (std::vector<std::string>{"M", "B"}));
  EXPECT_EQ(Winner(result), "B");
}

TEST_F(UpwardTest, CsV5StartsFromTheMainUnitUntilItsFirstUpwardSuccess) {
  Fill(ADStyle::Interstitial, Platform::Applovin, "B", 9);
  network_->answers = {{"M", {.value = 3.0}}, {"B", {.value = 5.0}}};
  Run(Controller(ConcurrentMode::CsMaxV5, MaxUnits()));
  EXPECT_EQ(network_->started.front(), "M");  // the history names B, but this run has not climbed yet
  network_->started.clear();
  results_.clear();
  Run(Controller(ConcurrentMode::CsMaxV5, MaxUnits()));
  // The first run climbed from M to B, as 5.0 beats 3.0. With that success behind it, the second
  // run may start from the unit the history names.
  EXPECT_EQ(network_->started.front(), "B");
}

TEST_F(UpwardTest, AFailedFirstUnitFallsBackToTheMainUnit) {
  Fill(ADStyle::Interstitial, Platform::Applovin, "B", 9);
  network_->answers = {{"B", {.fill = false}}, {"M", {.value = 9.0}}};
  auto result = Run(Controller(ConcurrentMode::CsMaxV7, MaxUnits()));
  // This mode follows the history at once and starts with B. When B fails, M is requested, and its
  // 9.0 lies above both configured values, so no climb follows.
  EXPECT_EQ(network_->started, (std::vector<std::string>{"B", "M"}));
  // The first number of the tag tells the routes apart: 1 for a start taken from the history and 2
  // for the fallback to the main unit.
  EXPECT_EQ(TagOf("B"), "1_0");
  EXPECT_EQ(TagOf("M"), "2_0");
  EXPECT_EQ(Winner(result), "M");
}

TEST_F(UpwardTest, ARewardedLoadWithOneAdGoesDownwardForASecond) {
  Fill(ADStyle::Reward, Platform::Applovin, "A", 9);
  network_->answers = {{"A", {.value = 9.0}}, {"B", {.fill = false}}, {"M", {.value = 2.0}}};
  auto result = Run(Controller(ConcurrentMode::CsMaxV7, MaxUnits(), ADStyle::Reward), ADStyle::Reward);
  // The history makes A the first unit, and nothing is configured above it. The search for a
  // second ad then goes down through B, which does not fill, to M.
  EXPECT_EQ(network_->started, (std::vector<std::string>{"A", "B", "M"}));
  EXPECT_EQ(TagOf("B"), "3_1");
  EXPECT_EQ(TagOf("M"), "3_2");
  // The second ad loads at only 2.0, so the dearer first ad remains the result.
  EXPECT_EQ(Winner(result), "A");
}

}  // namespace
}  // namespace mediation::testing
