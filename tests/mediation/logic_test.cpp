// Groups and controller logics over fake networks: which units join which group under each strategy, the
// waterfall and its bound, the parallel group that waits for all, the winner, and the failure codes.
#include "mediation/logic.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "mediation/group.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

using LogicTest = LoadTest;

// Runs one list of five units under each mode and reads the groups back from the logic afterwards.
// No answers are set, so a requested unit fills after one frame at value 1 and each mode ends in a
// success. Inside a group the units keep their configured order: F1 comes before F2 although other
// networks' units stand between them.
TEST_F(LogicTest, EveryStrategyGroupsItsUnitsByItsGeneratorsInOrder) {
  const std::vector<PlatformMedium> units{Unit(Platform::Facebook, "F1"), Unit(Platform::Admob, "A1"),
                                          Unit(Platform::Applovin, "M1"), Unit(Platform::Adx, "X1"),
                                          Unit(Platform::Facebook, "F2")};
  using Split = std::vector<std::vector<std::string>>;
  struct Row {
    ConcurrentMode mode;
    // A std::type_info cannot be copied into a row; type_index wraps it and compares by value.
    std::type_index logic;
    Split groups;
  };
  for (const Row& row : {
           // Here the Facebook units form the first group and the rest the second. The CsMax rows
           // other than V6 put the AppLovin unit alone in front, and V10 and V11 keep only the Adx
           // unit apart, in the last group.
           Row{ConcurrentMode::BiddingNonBidding, typeid(BnbLogic), Split{{"F1", "F2"}, {"A1", "M1", "X1"}}},
           Row{ConcurrentMode::CsMax, typeid(BnbCsLogic), Split{{"M1"}, {"F1", "F2"}, {"A1", "X1"}}},
           Row{ConcurrentMode::CsMaxV5, typeid(CsMaxV5Logic), Split{{"M1"}, {"F1", "F2"}, {"A1", "X1"}}},
           Row{ConcurrentMode::CsMaxV6, typeid(BnbLogic), Split{{"F1", "F2"}, {"A1", "M1", "X1"}}},
           Row{ConcurrentMode::CsMaxV7, typeid(CsMaxV7Logic), Split{{"M1"}, {"F1", "F2"}, {"A1", "X1"}}},
           Row{ConcurrentMode::CsV10, typeid(CsV10Logic), Split{{"F1", "A1", "M1", "F2"}, {"X1"}}},
           Row{ConcurrentMode::CsV11, typeid(CsV11Logic), Split{{"F1", "A1", "M1", "F2"}, {"X1"}}},
           Row{ConcurrentMode::Parallel, typeid(ParallelLogic), Split{{"F1", "A1", "M1", "X1", "F2"}}},
       }) {
    // Run returns as soon as results_ holds something, so a result left from the previous row
    // would end the wait at once.
    results_.clear();
    Run(Controller(row.mode, units));
    // typeid gives the dynamic type only for an expression of a polymorphic class, so the logic is
    // read through a reference and not through its pointer.
    const IControllerLogic& made = *logic_;
    EXPECT_EQ(std::type_index(typeid(made)), row.logic) << Name(row.mode);
    EXPECT_EQ(Groups(), row.groups) << Name(row.mode);
    ASSERT_EQ(results_.size(), 1u) << Name(row.mode);
    EXPECT_TRUE(results_[0].Success()) << Name(row.mode);
  }
}

TEST_F(LogicTest, AWaterfallStopsAtTheFirstFill) {
  // C has no row and would fill if asked. Its absence from the start order therefore shows that
  // the waterfall ended at B.
  network_->answers["A"] = {.fill = false};
  network_->answers["B"] = {.value = 2};
  auto result =
      Run(Controller(ConcurrentMode::BiddingNonBidding,
                     {Unit(Platform::Admob, "A", 3), Unit(Platform::Admob, "B", 2), Unit(Platform::Admob, "C", 1)}));
  EXPECT_EQ(Winner(result), "B");
  EXPECT_EQ(network_->started, (std::vector<std::string>{"A", "B"}));
}

TEST_F(LogicTest, ANetworkCallThatThrowsIsAFailedLoadAndTheOtherUnitsGoOn) {
  // The fake network notes a unit as started before it throws, so A still appears in the start
  // order below.
  network_->answers["A"] = {.throws = true};
  network_->answers["B"] = {.value = 2};
  auto waterfall = Run(
      Controller(ConcurrentMode::BiddingNonBidding, {Unit(Platform::Admob, "A", 3), Unit(Platform::Admob, "B", 2)}));
  EXPECT_EQ(Winner(waterfall), "B");
  EXPECT_EQ(network_->started, (std::vector<std::string>{"A", "B"}));

  // Both halves share one network and its rows: A goes on throwing and B still answers 2. Only the
  // record of starts and the results must be emptied, or the first load would show in the second's
  // checks.
  network_->started.clear();
  network_->answers["C"] = {.value = 1};
  results_.clear();
  auto parallel = Run(Controller(ConcurrentMode::Parallel,
                                 {Unit(Platform::Admob, "A"), Unit(Platform::Admob, "B"), Unit(Platform::Admob, "C")}));
  // B and C both fill, with 2 and 1, so the value decides here and not the order.
  EXPECT_EQ(Winner(parallel), "B");
  EXPECT_EQ(network_->started, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(results_.size(), 1u);
}

TEST_F(LogicTest, UnitsWithoutAValueKeepTheirPlaceInTheWaterfall) {
  // With no fill anywhere the waterfall runs to its end, and the start order shows the whole
  // sorted list.
  network_->answers = {
      {"u0", {.fill = false}}, {"u1", {.fill = false}}, {"u2", {.fill = false}}, {"u3", {.fill = false}}};
  auto result = Run(
      Controller(ConcurrentMode::BiddingNonBidding, {Unit(Platform::Admob, "u0", 0), Unit(Platform::Admob, "u1", 5),
                                                     Unit(Platform::Admob, "u2", 0), Unit(Platform::Admob, "u3", 9)}));
  // The values are 0, 5, 0, 9. The unvalued u0 and u2 hold places 0 and 2; the valued units share
  // places 1 and 3, highest first, so u3 with 9 takes place 1 and u1 with 5 takes place 3.
  EXPECT_EQ(network_->started, (std::vector<std::string>{"u0", "u3", "u2", "u1"}));
  EXPECT_EQ(result.GetError()->GetCode(), 30000);
}

TEST_F(LogicTest, AnAdThatOutranksTheWaterfallBoundsIt) {
  // Facebook bids 9 while a waterfall of 10, 8, 5 runs its first unit.
  network_->answers["F"] = {.frames = 1, .value = 9};
  // W10 is still running when F's ad arrives after one frame, so the bound is set in the middle of
  // the waterfall. When W10 then fails, the next unit, W8, is worth less than the 9 already in
  // hand.
  network_->answers["W10"] = {.frames = 20, .fill = false};
  auto result = Run(
      Controller(ConcurrentMode::BiddingNonBidding, {Unit(Platform::Facebook, "F", 9), Unit(Platform::Admob, "W10", 10),
                                                     Unit(Platform::Admob, "W8", 8), Unit(Platform::Admob, "W5", 5)}));
  EXPECT_EQ(Winner(result), "F");
  EXPECT_EQ(network_->Count("W8"), 0);
  EXPECT_EQ(network_->Count("W5"), 0);
}

TEST_F(LogicTest, TheSequenceBoundOnlyMovesDownAndStopsAUnitAtOrBeyondIt) {
  struct Row {
    int bound;
    std::vector<std::string> started;
    int groupCode;  // a waterfall that a bound limits ends as a cancellation
  };
  // The first unit is already in flight when the bound arrives, so bounds 0 and 1 both show u0
  // alone. Bound 2 lets u1 start too. Bound 3 lies past the last index, 2, and all three run, yet
  // the group still ends with the cancellation code.
  for (const Row& row :
       {Row{0, {"u0"}, 40000}, Row{1, {"u0"}, 40000}, Row{2, {"u0", "u1"}, 40000}, Row{3, {"u0", "u1", "u2"}, 40000}}) {
    // The wait below looks for a first start, so each row needs a network with an empty record.
    // Start hands over whatever network_ holds at that moment, so the exchange has to come before
    // it.
    network_ = std::make_shared<FakeNetwork>();
    // Five frames for u0 leave time to set the bound while it is still running.
    network_->answers = {{"u0", {.frames = 5, .fill = false}}, {"u1", {.fill = false}}, {"u2", {.fill = false}}};
    results_.clear();
    auto logic =
        Start(Controller(ConcurrentMode::BiddingNonBidding,
                         {Unit(Platform::Admob, "u0"), Unit(Platform::Admob, "u1"), Unit(Platform::Admob, "u2")}));
    ASSERT_TRUE(RunUntil([&] { return !network_->started.empty(); }));
    // All units are Admob's, so the first group listed is the waterfall itself.
    auto serial =
        std::dynamic_pointer_cast<SerialRequest>(std::dynamic_pointer_cast<BaseLogic>(logic)->GetGroupRequestList()[0]);
    int groupCode = 0;
    // Added before the bound is set, so that the end of the group cannot be missed. The handler
    // writes to a local variable, which stays in scope because the row waits for the session's
    // result before it ends.
    serial->OnResultEvent().Add([&](GroupResult r) { groupCode = r.GetError()->GetCode(); });
    serial->CancelWithSequence(row.bound);
    serial->CancelWithSequence(row.bound + 1);  // a higher bound changes nothing
    EXPECT_EQ(serial->TargetSequence(), row.bound);
    ASSERT_TRUE(RunUntil([this] { return !results_.empty(); }));
    EXPECT_EQ(network_->started, row.started) << row.bound;
    EXPECT_EQ(groupCode, row.groupCode) << row.bound;
    // The two levels report different codes: the group says 40000, while the session as a whole
    // ends as a plain 30000.
    EXPECT_EQ(results_[0].GetError()->GetCode(), 30000) << row.bound;
  }
}

TEST_F(LogicTest, AParallelGroupWaitsForEveryUnitAndTakesTheBest) {
  network_->answers = {
      {"P1", {.frames = 1, .value = 1}}, {"P2", {.frames = 30, .value = 4}}, {"P3", {.frames = 10, .fill = false}}};
  Start(Controller(ConcurrentMode::Parallel,
                   {Unit(Platform::Facebook, "P1"), Unit(Platform::Admob, "P2"), Unit(Platform::Adx, "P3")}));
  ASSERT_TRUE(RunUntil([this] { return !singles_.empty(); }));
  // These frames carry the load past P3's failure at frame 10 but not as far as P2's answer at
  // frame 30. One ad is in and one unit is still open, so no result may exist yet.
  Frames(15);
  EXPECT_TRUE(results_.empty());  // P1 waits for its siblings
  ASSERT_TRUE(RunUntil([this] { return !results_.empty(); }));
  EXPECT_EQ(Winner(results_[0]), "P2");
  // Single loads are listed in order of arrival; P3 never had an ad and does not appear.
  EXPECT_EQ(singles_, (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(LogicTest, NoUnitsNoFillAndAStopEachEndInTheirCode) {
  // With nothing to ask for, the load ends as 30003, which differs from the 30000 of units that
  // were asked and did not fill.
  EXPECT_EQ(Run(Controller(ConcurrentMode::BiddingNonBidding, {})).GetError()->GetCode(), 30003);
  EXPECT_TRUE(network_->started.empty());
  // A unit of a network that did not start is not requested.
  Facade().DisablePlatform(Platform::Aps);
  results_.clear();
  EXPECT_EQ(Run(Controller(ConcurrentMode::BiddingNonBidding, {Unit(Platform::Aps, "aps")})).GetError()->GetCode(),
            30003);

  network_->answers["A"] = {.fill = false};
  results_.clear();
  EXPECT_EQ(Run(Controller(ConcurrentMode::BiddingNonBidding, {Unit(Platform::Admob, "A")})).GetError()->GetCode(),
            30000);

  // A unit that never answers leaves the stop as the only thing that can end the load within the
  // wait.
  network_->answers["S"] = {.never = true};
  results_.clear();
  auto logic = Start(Controller(ConcurrentMode::Parallel, {Unit(Platform::Admob, "S")}));
  // The stop must hit a request in flight, so the test first waits until S has started.
  ASSERT_TRUE(RunUntil([&] { return network_->Count("S") == 1; }));
  logic->Stop();
  ASSERT_TRUE(RunUntil([this] { return !results_.empty(); }));
  EXPECT_EQ(results_[0].GetError()->GetCode(), 30001);
}

// Runs each mode twice, once with units that answer without an ad and once with units that stay
// silent, and expects the same single 30000 from both.
TEST_F(LogicTest, EveryStrategyEndsInOneFailureWhenNothingFillsOrNothingAnswers) {
  const std::vector<PlatformMedium> units{Unit(Platform::Facebook, "F", 2), Unit(Platform::Admob, "A", 1),
                                          Unit(Platform::Applovin, "M"), Unit(Platform::Adx, "X")};
  for (ConcurrentMode mode :
       {ConcurrentMode::BiddingNonBidding, ConcurrentMode::CsMax, ConcurrentMode::CsV10, ConcurrentMode::CsV11,
        ConcurrentMode::CsMaxV5, ConcurrentMode::CsMaxV6, ConcurrentMode::CsMaxV7, ConcurrentMode::Parallel}) {
    for (bool answers : {true, false}) {
      for (const auto& unit : units)
        network_->answers[unit.placement_id] = answers ? Answer{.fill = false} : Answer{.never = true};
      results_.clear();
      // The count of M further down is for this pass alone, so the starts of the pass before must
      // go.
      network_->started.clear();
      Start(Controller(mode, units));
      const double start = App().Time().realtime;
      // The outcome of the wait is not looked at here; a wait that ran out shows up as a wrong
      // number of results below.
      if (answers) RunUntil([this] { return !results_.empty(); });
      // Nothing answering ends by the requests' own time-outs: 30 s, ten minutes for AppLovin.
      while (!answers && results_.empty() && App().Time().realtime - start < 1000) App().Frame(1.f);
      // AppLovin's ten minutes are the longest time-out, and the session cannot end before its
      // last unit does. The 1000 s limit of the loop lies above that, so a load that hangs still
      // leaves it.
      if (!answers) EXPECT_GE(App().Time().realtime - start, 600) << Name(mode);
      ASSERT_EQ(results_.size(), 1u) << Name(mode) << (answers ? " no fill" : " no answer");
      EXPECT_EQ(results_[0].GetError()->GetCode(), 30000) << Name(mode);
      EXPECT_EQ(network_->Count("M"), 1) << Name(mode);
      // Goes on for a while after the end, to catch a second result that arrives late.
      RunFor(1);
      EXPECT_EQ(results_.size(), 1u) << Name(mode);
    }
  }
}

TEST_F(LogicTest, AStopAfterAGroupDispatchedAnAdStillWins) {
  network_->answers["fast"] = {.frames = 1, .value = 2};
  // The silent Facebook unit sits in the other group and keeps the session open after the Admob ad
  // has loaded, so the stop finds a load with an ad in hand. It ends with that ad and not with the
  // stop's failure.
  network_->answers["slow"] = {.never = true};
  auto logic = Start(
      Controller(ConcurrentMode::BiddingNonBidding, {Unit(Platform::Admob, "fast"), Unit(Platform::Facebook, "slow")}));
  ASSERT_TRUE(RunUntil([this] { return !singles_.empty(); }));
  logic->Stop();
  ASSERT_TRUE(RunUntil([this] { return !results_.empty(); }));
  EXPECT_EQ(Winner(results_[0]), "fast");
}

TEST_F(LogicTest, ValueOrderingKeepsUnvaluedUnitsInPlace) {
  std::vector<PlatformMedium> units{Unit(Platform::Admob, "a", 0), Unit(Platform::Admob, "b", 5),
                                    Unit(Platform::Admob, "c", 0), Unit(Platform::Admob, "d", 9)};
  auto sorted = GroupCore::SortByPriority4Serial(units);
  std::vector<std::string> ids;
  for (const auto& m : sorted) ids.push_back(m.placement_id);
  // Places 1 and 3 belong to the valued units b and d; 9 goes before 5, so they swap, and a and c
  // do not move.
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "d", "c", "b"}));
  // With its loaded value of 10, b ranks above d: between a (unvalued, first) and c (unvalued, third).
  auto scope = GroupCore::FindFbValueScope(units, MakeAd(10, 0, 1, Platform::Admob, "b"));
  EXPECT_EQ(scope.upperUnitId, std::optional<std::string>("a"));
  EXPECT_EQ(scope.lowerUnitId, std::optional<std::string>("c"));
  // No unit is called zz, so the ad has no place in the order and no upper neighbour.
  EXPECT_FALSE(GroupCore::FindFbValueScope(units, MakeAd(1, 0, 1, Platform::Admob, "zz")).upperUnitId);
}

}  // namespace
}  // namespace mediation::testing
