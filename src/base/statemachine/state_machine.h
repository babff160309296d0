// A state machine whose graph is data: a transition table of states (each with its actions) and transitions
// (each with conditions joined by And and Or). Each machine component builds a private runtime graph from the shared
// data at creation, enters the first state on its first frame and every frame checks the current state's
// transitions and runs its actions. The actions and conditions are the game's own classes.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "base/errors.h"
#include "base/type_name.h"
#include "engine/scene/node.h"

namespace base::statemachine {

enum class Result { True = 0, False = 1 };
enum class Operator { And = 0, Or = 1 };

class StateMachine;
class StateActionSO;
class StateConditionSO;
class StateSO;
class State;

class IStateComponent {
 public:
  virtual ~IStateComponent() = default;
  virtual void OnStateEnter() {}
  virtual void OnStateExit() {}
};

class StateAction : public IStateComponent {
 public:
  enum class SpecificMoment { OnStateEnter = 0, OnStateExit = 1, OnUpdate = 2 };
  virtual void OnUpdate() = 0;
  virtual void OnCreated(StateMachine&) {}
  const StateActionSO* OriginSO() const { return origin_; }

 private:
  friend class StateActionSO;
  const StateActionSO* origin_ = nullptr;
};

class Condition : public IStateComponent {
 public:
  virtual void OnCreated(StateMachine&) {}
  // The statement, computed once until the cache is cleared.
  bool GetStatement();
  void ClearStatementCache() { cached_ = false; }
  const StateConditionSO* OriginSO() const { return origin_; }

 protected:
  virtual bool Statement() = 0;

 private:
  friend class StateConditionSO;
  bool cached_ = false;
  bool statement_ = false;
  const StateConditionSO* origin_ = nullptr;
};

// The runtime objects already made for data assets in one build: one a data asset and machine.
struct CreatedInstances {
  std::map<const StateSO*, State*> states;
  std::map<const StateActionSO*, StateAction*> actions;
  std::map<const StateConditionSO*, Condition*> conditions;
};

class StateCondition {
 public:
  StateCondition(StateMachine& machine, Condition& condition, bool expected)
      : machine_(&machine), condition_(&condition), expected_(expected) {}
  bool IsMet() { return condition_->GetStatement() == expected_; }
  Condition& Get() const { return *condition_; }
  StateMachine& Machine() const { return *machine_; }

 private:
  StateMachine* machine_;
  Condition* condition_;
  bool expected_;
};

class StateTransition : public IStateComponent {
 public:
  StateTransition(State* target, std::vector<StateCondition> conditions, std::vector<int> groups);
  // The target when the transition holds, else none.
  State* TryGetTransition();
  void OnStateEnter() override;
  void OnStateExit() override;
  void ClearCaches();

 private:
  bool ShouldTransition();
  State* target_;
  std::vector<StateCondition> conditions_;
  std::vector<int> resultGroups_;
  std::vector<bool> results_;
};

class State {
 public:
  State(const StateSO& origin, StateMachine& machine) : origin_(&origin), machine_(&machine) {}
  State* TryGetTransition();
  void OnStateEnter();
  void OnStateExit();
  void OnUpdate();
  const StateSO& OriginSO() const { return *origin_; }
  StateMachine& Machine() const { return *machine_; }

 private:
  friend class StateSO;
  friend class TransitionTableSO;
  const StateSO* origin_;
  StateMachine* machine_;
  std::vector<StateTransition> transitions_;
  std::vector<StateAction*> actions_;
};

// --- data assets ---------------------------------------------------------------------------------------------------

class StateActionSO {
 public:
  explicit StateActionSO(std::string name = {}) : name(std::move(name)) {}
  virtual ~StateActionSO() = default;
  StateAction& GetAction(StateMachine& machine, CreatedInstances& created) const;
  std::string name;

 protected:
  virtual std::unique_ptr<StateAction> CreateAction() const = 0;
};
template <class T>
class StateActionSOOf final : public StateActionSO {
 public:
  using StateActionSO::StateActionSO;

 protected:
  std::unique_ptr<StateAction> CreateAction() const override { return std::make_unique<T>(); }
};

class StateConditionSO {
 public:
  explicit StateConditionSO(std::string name = {}) : name(std::move(name)) {}
  virtual ~StateConditionSO() = default;
  StateCondition GetCondition(StateMachine& machine, bool expectedResult, CreatedInstances& created) const;
  std::string name;

 protected:
  virtual std::unique_ptr<Condition> CreateCondition() const = 0;
};
template <class T>
class StateConditionSOOf final : public StateConditionSO {
 public:
  using StateConditionSO::StateConditionSO;

 protected:
  std::unique_ptr<Condition> CreateCondition() const override { return std::make_unique<T>(); }
};

class StateSO {
 public:
  std::string name;
  std::vector<const StateActionSO*> actions;
  State& GetState(StateMachine& machine, CreatedInstances& created) const;
};

struct ConditionUsage {
  Result expectedResult = Result::True;
  const StateConditionSO* condition = nullptr;
  Operator op = Operator::And;
};

struct TransitionItem {
  const StateSO* fromState = nullptr;
  const StateSO* toState = nullptr;
  std::vector<ConditionUsage> conditions;
};

class TransitionTableSO {
 public:
  std::string name;
  std::vector<TransitionItem> transitions;
  // Builds the machine's graph; its initial state is the from-state of the first item.
  State& GetInitialState(StateMachine& machine) const;
};

// --- the machine ---------------------------------------------------------------------------------------------------

class StateMachine : public engine::Component {
 public:
  explicit StateMachine(const TransitionTableSO* table = nullptr) : table_(table) {}
  // Set before the component's creation hook (in its template's builder).
  void SetTable(const TransitionTableSO* table) { table_ = table; }
  State* CurrentState() const { return current_; }
  int ID = 0;

  template <class T>
  bool TryGetComponent(T*& out) {
    if (auto it = cached_.find(typeid(T)); it != cached_.end()) {
      out = static_cast<T*>(it->second);
      return true;
    }
    out = GetNode().Get<T>();
    if (out) cached_[typeid(T)] = out;
    return out != nullptr;
  }
  template <class T>
  T& GetComponent() {
    T* found = nullptr;
    if (!TryGetComponent(found))
      throw InvalidOperation(ShortTypeName(typeid(T)) + " not found in " + GetNode().Name() + ".");
    return *found;
  }
  template <class T>
  T& GetOrAddComponent() {
    T* found = nullptr;
    if (TryGetComponent(found)) return *found;
    T& added = GetNode().Add<T>();
    cached_[typeid(T)] = &added;
    return added;
  }

  // The runtime objects of this machine.
  template <class T, class... A>
  T& Own(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *p;
    owned_.push_back(std::unique_ptr<void, void (*)(void*)>(p.release(), [](void* x) { delete static_cast<T*>(x); }));
    return ref;
  }
  template <class T>
  T& Keep(std::unique_ptr<T> p) {
    T& ref = *p;
    owned_.push_back(std::unique_ptr<void, void (*)(void*)>(p.release(), [](void* x) { delete static_cast<T*>(x); }));
    return ref;
  }

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;

 private:
  void Transition(State& next);
  const TransitionTableSO* table_;
  std::map<std::type_index, engine::Component*> cached_;
  State* current_ = nullptr;
  std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
};

}  // namespace base::statemachine
