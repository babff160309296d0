// The data-asset state machine: grouping of conditions, evaluation order and caching, shared action objects,
// transitions at most once a frame, and the errors of broken tables.
#include "base/statemachine/state_machine.h"

#include "base/base_fixture.h"

namespace base::statemachine {
namespace {

using ::testing::ElementsAre;

// Conditions read their answers from a table the test fills, and count their statements.
struct Answers {
  std::map<std::string, bool> values;
  std::map<std::string, int> asked;
  std::vector<std::string> events;
};
// The conditions and actions are created from their assets, with no way to pass them the test's
// table, so they reach it through this pointer. It is valid only while a fixture lives.
Answers* answers = nullptr;

// One class serves all the conditions; the name of the asset it came from tells them apart. A name
// the test has not set reads as false, since the map's operator[] inserts false.
struct Named : Condition {
  bool Statement() override {
    const std::string& n = OriginSO()->name;
    ++answers->asked[n];
    return answers->values[n];
  }
};
struct Recorder : StateAction {
  void OnUpdate() override { answers->events.push_back("update " + OriginSO()->name); }
  void OnStateEnter() override { answers->events.push_back("enter " + OriginSO()->name); }
  void OnStateExit() override { answers->events.push_back("exit " + OriginSO()->name); }
  void OnCreated(StateMachine&) override { answers->events.push_back("created " + OriginSO()->name); }
};

class StateMachineTest : public testing::BaseTest {
 protected:
  StateMachineTest() { answers = &data; }
  ~StateMachineTest() override { answers = nullptr; }
  // The machine is given the table's address, so the table must outlive the frames the test runs.
  StateMachine& Machine(const TransitionTableSO& table) { return engine::Node::Create("m").Add<StateMachine>(&table); }
  // The operator joins a condition to the one after it, so on the last condition of a list it has
  // no effect.
  ConditionUsage Use(const StateConditionSOOf<Named>& c, Operator op = Operator::And, Result r = Result::True) {
    return {r, &c, op};
  }

  Answers data;
  StateConditionSOOf<Named> A{"A"}, B{"B"}, C{"C"}, D{"D"};
  StateActionSOOf<Recorder> act1{"act1"}, act2{"act2"}, shared{"shared"};
  StateSO s1{"S1", {&act1, &shared}}, s2{"S2", {&act2, &shared}}, s3{"S3", {}};
};

TEST_F(StateMachineTest, AndBindsTighterThanOrAndEveryGroupIsAsked) {
  // Reads as (A and B) or C, because the Or sits on B and joins it to C.
  TransitionTableSO table{"t", {{&s1, &s2, {Use(A), Use(B, Operator::Or), Use(C)}}}};
  auto& m = Machine(table);
  Frames(1);
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s1);
  data.values = {{"A", true}, {"B", false}, {"C", false}};
  Frames(1);
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s1);
  // One asking per frame: in the first A is false, in the second B is, and both times the check
  // goes on to the second group.
  EXPECT_EQ(data.asked["C"], 2);  // asked although the first group failed
  data.values["C"] = true;
  Frames(1);
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s2);
}

TEST_F(StateMachineTest, AFalseConditionEndsItsGroupAndStatementsAreCachedForOneCheck) {
  // The second item needs A true and D false. D is false here, but A is false too, so neither item
  // can fire.
  TransitionTableSO table{"t",
                          {{&s1, &s2, {Use(A), Use(B)}}, {&s1, &s3, {Use(A), Use(D, Operator::And, Result::False)}}}};
  Machine(table);
  Frames(1);  // first frame: enters S1, then checks once
  EXPECT_EQ(data.asked["B"], 0);
  EXPECT_EQ(data.asked["A"], 1);  // two transitions, one statement
  Frames(1);
  EXPECT_EQ(data.asked["A"], 2);  // recomputed the next frame
}

TEST_F(StateMachineTest, FirstHoldingTransitionWinsAndTheSecondIsNotAsked) {
  // Both items out of S1 hold, so table order decides. The last item would lead straight back from
  // S2 if an empty condition list counted as true.
  TransitionTableSO table{"t", {{&s1, &s2, {Use(A)}}, {&s1, &s3, {Use(B)}}, {&s2, &s1, {}}}};
  data.values = {{"A", true}, {"B", true}};
  auto& m = Machine(table);
  Frames(1);
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s2);
  EXPECT_EQ(data.asked["B"], 0);
  Frames(3);  // a transition without conditions never fires
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s2);
}

TEST_F(StateMachineTest, SharedActionsAreOneObjectAndSeeExitThenEnter) {
  TransitionTableSO table{"t", {{&s1, &s2, {Use(A)}}}};
  auto& m = Machine(table);
  // All actions are created before the first frame, in the order of the states and their lists.
  // The one used by both S1 and S2 is created once.
  EXPECT_THAT(data.events, ElementsAre("created act1", "created shared", "created act2"));
  data.events.clear();
  Frames(1);
  data.values["A"] = true;
  Frames(1);
  // Transitions are checked before updates: in the second frame S1 is left without another update,
  // and S2 is updated in the same frame it is entered. The shared action gets its exit before its
  // new enter.
  EXPECT_THAT(data.events, ElementsAre("enter act1", "enter shared", "update act1", "update shared", "exit act1",
                                       "exit shared", "enter act2", "enter shared", "update act2", "update shared"));
  data.events.clear();
  Frames(2);  // a state that is only a target is never left
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s2);
}

TEST_F(StateMachineTest, TheInitialStateIsTheFirstItemsAndItKeepsTableOrder) {
  // The two items that leave S1 are not adjacent, yet both belong to it: with only B true, the
  // third item takes the machine from S1 to S3.
  TransitionTableSO table{"t", {{&s1, &s2, {Use(A)}}, {&s2, &s3, {Use(C)}}, {&s1, &s3, {Use(B)}}}};
  data.values = {{"B", true}};
  auto& m = Machine(table);
  Frames(1);
  EXPECT_EQ(&m.CurrentState()->OriginSO(), &s3);
}

TEST_F(StateMachineTest, BrokenTablesAndMissingComponents) {
  // This machine has no table; it only serves as the argument that GetInitialState requires.
  StateMachine probe;
  const TransitionTableSO empty{"empty", {}};
  const TransitionTableSO noFrom{"t", {{nullptr, &s1, {}}}};
  const TransitionTableSO noTo{"t", {{&s1, nullptr, {}}}};
  EXPECT_THAT([&] { empty.GetInitialState(probe); },
              ::testing::ThrowsMessage<InvalidOperation>("TransitionTable empty is empty."));
  EXPECT_THAT([&] { noFrom.GetInitialState(probe); }, ::testing::ThrowsMessage<ArgumentError>("TransitionTable: t"));
  // The message can name the source state here; in the case above that state is itself the missing
  // one, so only the table is named.
  EXPECT_THAT([&] { noTo.GetInitialState(probe); },
              ::testing::ThrowsMessage<ArgumentError>("TransitionTable: t, From State: S1"));
  // The same failure as above, caught by its exact type: ArgumentNull derives from ArgumentError,
  // so both expectations match, and it carries the name of the missing parameter.
  EXPECT_THAT([&] { noTo.GetInitialState(probe); },
              ::testing::Throws<ArgumentNull>(::testing::Property(&ArgumentNull::ParamName, "ToState")));
  TransitionTableSO table{"t", {{&s1, &s2, {}}}};
  auto& m = Machine(table);
  struct Marker : engine::Component {};
  EXPECT_THAT([&] { m.GetComponent<Marker>(); }, ::testing::ThrowsMessage<InvalidOperation>("Marker not found in m."));
  // No Marker exists yet, so one is added. The lookup after it must return that same object, not a
  // second one.
  Marker& added = m.GetOrAddComponent<Marker>();
  EXPECT_EQ(&m.GetComponent<Marker>(), &added);
}

}  // namespace
}  // namespace base::statemachine
