// Building a machine's graph from its table, and running it frame by frame.
#include "base/statemachine/state_machine.h"

namespace base::statemachine {

// The first call evaluates Statement and later calls return the stored answer until the cache is
// cleared, so transitions sharing this condition see one answer within a pass.
bool Condition::GetStatement() {
  if (!cached_) {
    statement_ = Statement();
    cached_ = true;
  }
  return statement_;
}

// Each group number is how many consecutive conditions must hold together. Without groups a single
// 0 is stored, so results_ has one entry; with no conditions either, that entry stays false and
// the transition never fires.
StateTransition::StateTransition(State* target, std::vector<StateCondition> conditions, std::vector<int> groups)
    : target_(target), conditions_(std::move(conditions)), resultGroups_(std::move(groups)) {
  if (resultGroups_.empty()) resultGroups_.push_back(0);
  results_.assign(resultGroups_.size(), false);
}

// Conditions within a group are joined by "and", the groups by "or". With groups {2, 1} over A, B,
// C the answer is (A and B) or C. If A fails, B is not asked, but index still steps past it so
// that the next group starts at C.
bool StateTransition::ShouldTransition() {
  size_t index = 0;
  for (size_t g = 0; g < resultGroups_.size() && index < conditions_.size(); ++g) {
    const size_t end = index + static_cast<size_t>(resultGroups_[g]);
    bool result = conditions_[index++].IsMet();
    for (; index < end; ++index)  // the rest of a group is asked only while it still holds
      if (result) result = conditions_[index].IsMet();
    results_[g] = result;  // every group is evaluated
  }
  bool any = false;
  for (bool r : results_) any = any || r;
  return any;
}

State* StateTransition::TryGetTransition() { return ShouldTransition() ? target_ : nullptr; }

// A condition used several times in one state is a single shared instance, so it gets this call
// once for each use.
void StateTransition::OnStateEnter() {
  for (auto& c : conditions_) c.Get().OnStateEnter();
}
void StateTransition::OnStateExit() {
  for (auto& c : conditions_) c.Get().OnStateExit();
}
void StateTransition::ClearCaches() {
  for (auto& c : conditions_) c.Get().ClearStatementCache();
}

// The first transition in table order that holds wins, and those after it are not asked.
State* State::TryGetTransition() {
  State* next = nullptr;
  for (auto& t : transitions_) {
    next = t.TryGetTransition();
    if (next) break;
  }
  // Clearing waits until the search is over, so the answers are shared during it, and covers every
  // transition, so the next frame evaluates afresh.
  for (auto& t : transitions_) t.ClearCaches();
  return next;
}

void State::OnStateEnter() {
  for (auto& t : transitions_) t.OnStateEnter();
  for (auto* a : actions_) a->OnStateEnter();
}
void State::OnStateExit() {
  for (auto& t : transitions_) t.OnStateExit();
  for (auto* a : actions_) a->OnStateExit();
}
void State::OnUpdate() {
  for (auto* a : actions_) a->OnUpdate();
}

// One action is made per asset and build, and states listing the same asset share it. It is
// recorded and given its origin before OnCreated runs, so both are in place for that call.
StateAction& StateActionSO::GetAction(StateMachine& machine, CreatedInstances& created) const {
  if (auto it = created.actions.find(this); it != created.actions.end()) return *it->second;
  StateAction& action = machine.Keep(CreateAction());
  created.actions[this] = &action;
  action.origin_ = this;
  action.OnCreated(machine);
  return action;
}

// The condition is shared per asset, but the expected result belongs to each use, so one row can
// want it true and another false.
StateCondition StateConditionSO::GetCondition(StateMachine& machine, bool expectedResult,
                                              CreatedInstances& created) const {
  Condition* condition;
  if (auto it = created.conditions.find(this); it != created.conditions.end()) {
    condition = it->second;
  } else {
    condition = &machine.Keep(CreateCondition());
    created.conditions[this] = condition;
    condition->origin_ = this;
    condition->OnCreated(machine);
  }
  return StateCondition(machine, *condition, expectedResult);
}

// Transitions are not filled in here. A state that is only ever a target in the table keeps none,
// and the machine stays in it once there.
State& StateSO::GetState(StateMachine& machine, CreatedInstances& created) const {
  if (auto it = created.states.find(this); it != created.states.end()) return *it->second;
  State& state = machine.Own<State>(*this, machine);
  created.states[this] = &state;  // before the actions, which may lead back here
  for (const auto* action : actions) state.actions_.push_back(&action->GetAction(machine, created));
  return state;
}

// Builds the whole graph and returns the from-state of the table's first item. `created` lives for
// this one call, so each build makes new instances, while the machine owns them and keeps the
// pointers between states valid.
State& TransitionTableSO::GetInitialState(StateMachine& machine) const {
  CreatedInstances created;
  std::vector<State*> states;
  // Items grouped by their from-state, groups in the order of each from-state's first item.
  std::vector<const StateSO*> order;
  for (const auto& item : transitions)
    if (std::find(order.begin(), order.end(), item.fromState) == order.end()) order.push_back(item.fromState);
  for (const StateSO* from : order) {
    if (!from) throw ArgumentError("TransitionTable: " + name);
    State& state = from->GetState(machine, created);
    states.push_back(&state);
    std::vector<StateTransition> built;
    for (const auto& item : transitions) {
      if (item.fromState != from) continue;
      if (!item.toState) throw ArgumentNull("ToState", "TransitionTable: " + name + ", From State: " + from->name);
      State& target = item.toState->GetState(machine, created);
      std::vector<StateCondition> conditions;
      std::vector<int> groups;
      for (size_t i = 0; i < item.conditions.size(); ++i) {
        const auto& usage = item.conditions[i];
        conditions.push_back(usage.condition->GetCondition(machine, usage.expectedResult == Result::True, created));
        // A new group starts at the first condition and after each Or. A And, B Or, C gives groups
        // {2, 1}; the last condition's operator is never read.
        if (i == 0 || item.conditions[i - 1].op == Operator::Or) groups.push_back(0);
        ++groups.back();
      }
      built.emplace_back(&target, std::move(conditions), std::move(groups));
    }
    state.transitions_ = std::move(built);
  }
  if (states.empty()) throw InvalidOperation("TransitionTable " + name + " is empty.");
  return *states.front();
}

void StateMachine::Awake() {
  cached_.clear();
  // Reset before building, so that an exception from the table cannot leave a state of an earlier
  // build current.
  current_ = nullptr;
  if (table_) current_ = &table_->GetInitialState(*this);  // a failure leaves no current state
}

void StateMachine::OnStart() {
  if (current_) current_->OnStateEnter();
}

// At most one transition is taken per frame, and the state entered gets its first OnUpdate in that
// same frame.
void StateMachine::Update() {
  if (!current_) return;
  if (State* next = current_->TryGetTransition()) Transition(*next);
  current_->OnUpdate();
}

// The old state leaves while it is still current, and the new one is made current before its enter
// calls run.
void StateMachine::Transition(State& next) {
  current_->OnStateExit();
  current_ = &next;
  current_->OnStateEnter();
}

}  // namespace base::statemachine
