// The states of a picture-set button (board::TilesButton), run by its board::TileButtonStateMachine from the
// transition table: the conditions that pick the state and the actions that set the button's look on entry and
// exit. Each finds the button and its parts through the machine's component cache when created.
#pragma once

#include <memory>
#include <string>

#include "base/statemachine/state_machine.h"
#include "board/tile_type.h"

namespace board {
class TileFactory;
class TilesButton;
}  // namespace board

namespace progression {

using base::statemachine::Condition;
using base::statemachine::StateAction;
using base::statemachine::StateMachine;

// The set's type contains every flag of the target type.
class TypeCheck : public Condition {
 public:
  TypeCheck(board::TileType target, board::TileFactory& factory);
  void OnCreated(StateMachine& machine) override;

 protected:
  bool Statement() override;

 private:
  board::TileType target_;
  board::TileFactory* factory_;
  board::TilesButton* button_ = nullptr;
};

// The lock table marks the set unlocked, or the player owns it.
class HoldCheck : public Condition {
 public:
  explicit HoldCheck(board::TileFactory& factory);
  void OnCreated(StateMachine& machine) override;

 protected:
  bool Statement() override;

 private:
  board::TileFactory* factory_;
  StateMachine* machine_ = nullptr;
};

// The set's stored switch is on.
class OnSelectedCondition : public Condition {
 public:
  void OnCreated(StateMachine& machine) override { machine_ = &machine; }

 protected:
  bool Statement() override;

 private:
  StateMachine* machine_ = nullptr;
};

// The button's toggle is on.
class OnUseCondition : public Condition {
 public:
  void OnCreated(StateMachine& machine) override;

 protected:
  bool Statement() override;

 private:
  board::TilesButton* button_ = nullptr;
};

class AlwaysFalse : public Condition {
 protected:
  bool Statement() override { return false; }
};

// The highest normal level (read at creation) is at least the set's unlock level.
class LevelCondition : public Condition {
 public:
  explicit LevelCondition(board::TileFactory& factory);
  void OnCreated(StateMachine& machine) override;

 protected:
  bool Statement() override;

 private:
  board::TileFactory* factory_;
  StateMachine* machine_ = nullptr;
  int32_t level_ = 0;
};

// The look of each state; the per-frame step copies the button's Index into the machine's ID.
class TileButtonAction : public StateAction {
 public:
  void OnCreated(StateMachine& machine) override;
  void OnUpdate() override;

 protected:
  StateMachine* machine_ = nullptr;
  board::TilesButton* button_ = nullptr;
};

class LevelLockAction : public TileButtonAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
};

// As the level lock, with the star panel and the set's star cost.
class MileStoneLockAction : public TileButtonAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
};

class GoldLockAction : public TileButtonAction {
 public:
  explicit GoldLockAction(board::TileFactory& factory);
  void OnStateEnter() override;
  void OnStateExit() override;

 private:
  board::TileFactory* factory_;
};

class AdLockAction : public StateAction {
 public:
  void OnUpdate() override;
};

class UnlockAction : public TileButtonAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
};

// Switched on: the look, then (once the machine is initialised) the click and the "on" event; the set's switch is
// stored on.
class UseAction : public TileButtonAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
  // Silent until the machine's first switched state has been entered: the button machine's IsInit.
  static bool& IsInit(StateMachine& machine);
  // The entry's steps: IsInit set once, the look, the click and the "on" event.
  void InitStateMachine();
  void SetPerformance();
  void SetAudio();
  void SendAnalysis();
};

class UnUseAction : public TileButtonAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
  void InitStateMachine();
  void SetPerformance();
  void SetAudio();
  void SendAnalysis();
};

// ---- the assets the graphs are made of: each makes one condition or action for a machine -------------------------

template <class T>
using StateActionSOOf = base::statemachine::StateActionSOOf<T>;
template <class T>
using StateConditionSOOf = base::statemachine::StateConditionSOOf<T>;

using LevelLockActionSO = StateActionSOOf<LevelLockAction>;
using MileStoneLockActionSO = StateActionSOOf<MileStoneLockAction>;
using AdLockActionSO = StateActionSOOf<AdLockAction>;
using UnlockActionSO = StateActionSOOf<UnlockAction>;
using UseActionSO = StateActionSOOf<UseAction>;
using UnUseActionSO = StateActionSOOf<UnUseAction>;
using OnSelectedConditionSO = StateConditionSOOf<OnSelectedCondition>;
using OnUseConditionSO = StateConditionSOOf<OnUseCondition>;
using AlwaysFalseSO = StateConditionSOOf<AlwaysFalse>;

// The ones that read the picture-set catalogue hand it to what they make.
class GoldLockActionSO : public base::statemachine::StateActionSO {
 public:
  GoldLockActionSO(std::string name, board::TileFactory& factory)
      : StateActionSO(std::move(name)), _tileFactory(&factory) {}
  board::TileFactory* _tileFactory;

 protected:
  std::unique_ptr<StateAction> CreateAction() const override { return std::make_unique<GoldLockAction>(*_tileFactory); }
};
class HoldCheckSO : public base::statemachine::StateConditionSO {
 public:
  HoldCheckSO(std::string name, board::TileFactory& factory)
      : StateConditionSO(std::move(name)), _tileFactory(&factory) {}
  board::TileFactory* _tileFactory;

 protected:
  std::unique_ptr<Condition> CreateCondition() const override { return std::make_unique<HoldCheck>(*_tileFactory); }
};
class LevelConditionSO : public base::statemachine::StateConditionSO {
 public:
  LevelConditionSO(std::string name, board::TileFactory& factory)
      : StateConditionSO(std::move(name)), _tileFactory(&factory) {}
  board::TileFactory* _tileFactory;

 protected:
  std::unique_ptr<Condition> CreateCondition() const override {
    return std::make_unique<LevelCondition>(*_tileFactory);
  }
};
class TypeCheckSO : public base::statemachine::StateConditionSO {
 public:
  TypeCheckSO(std::string name, board::TileType target, board::TileFactory& factory)
      : StateConditionSO(std::move(name)), _targetType(target), _tileFactory(&factory) {}
  board::TileType _targetType;
  board::TileFactory* _tileFactory;

 protected:
  std::unique_ptr<Condition> CreateCondition() const override {
    return std::make_unique<TypeCheck>(_targetType, *_tileFactory);
  }
};

}  // namespace progression
