// TileButtonStateMachine: the state machine of one picture-set button (board::TilesButton). It does not start by
// itself; InitStateMachine starts it with the set's id, and then the base machine checks its transitions every
// frame. Its conditions and actions are progression's.
#pragma once

#include <cstdint>

#include "base/statemachine/state_machine.h"

namespace board {

class TileButtonStateMachine : public base::statemachine::StateMachine {
 public:
  // ID = the set's id; the table's initial state for this machine becomes current and is entered.
  void InitStateMachine(int32_t id);

  bool IsInit = false;  // set by the switch-on and switch-off actions when they first run

 protected:
  // Empty: the machine starts only through InitStateMachine.
  void Awake() override;
  void OnStart() override;
};

}  // namespace board
