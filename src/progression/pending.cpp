// Temporary bodies until progression's own are written.
#include "progression/tile_button_states.h"

namespace progression {

// TypeCheck, HoldCheck, LevelCondition
TypeCheck::TypeCheck(board::TileType, board::TileFactory&) {}
void TypeCheck::OnCreated(StateMachine&) {}
// Answers false for every set type. The constructor here stores neither argument, so target_ and
// factory_ hold no value, and a body that reads them needs a constructor that sets them first.
bool TypeCheck::Statement() { return false; }
HoldCheck::HoldCheck(board::TileFactory&) {}
void HoldCheck::OnCreated(StateMachine&) {}
bool HoldCheck::Statement() { return false; }
LevelCondition::LevelCondition(board::TileFactory&) {}
void LevelCondition::OnCreated(StateMachine&) {}
bool LevelCondition::Statement() { return false; }

// The picture-set button's actions
void TileButtonAction::OnCreated(StateMachine&) {}
// With this step empty, the actions that inherit it do not copy the button's Index into the
// machine's ID.
void TileButtonAction::OnUpdate() {}
void LevelLockAction::OnStateEnter() {}
void LevelLockAction::OnStateExit() {}
// Leaves factory_ unset; the empty entry and exit below do not read it.
GoldLockAction::GoldLockAction(board::TileFactory&) {}
void GoldLockAction::OnStateEnter() {}
void GoldLockAction::OnStateExit() {}
void AdLockAction::OnUpdate() {}
void UnlockAction::OnStateEnter() {}
void UnlockAction::OnStateExit() {}
void UseAction::OnStateEnter() {}
void UseAction::OnStateExit() {}
void UnUseAction::OnStateEnter() {}
void UnUseAction::OnStateExit() {}

}  // namespace progression
