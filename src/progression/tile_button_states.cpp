// The states of a picture-set button: the conditions read the set's type, ownership, switch and unlock level; the
// actions set the button's look on entry and exit and store the set's switch. A state machine on the button's node
// runs them from its transition table.
#include "progression/tile_button_states.h"

#include <fmt/format.h>

#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "board/tiles_component.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"

namespace progression {

namespace {
// Decides which state a picture-set button may take and draws that state. OnCreated has to run
// first, because it fills the machine and button pointers; where one is missing, a condition
// answers false and an entry does nothing. Some lookups use the machine's ID and others the
// button's Index, and TileButtonAction::OnUpdate brings the two together. The lock actions hide
// their images and panels on exit but leave the toggle disabled until an unlocked or switched
// state enables it. UseAction and UnUseAction share one flag per machine, and make no sound and
// send no event while it is false.
void Show(const engine::Ref<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
void Locked(board::TilesButton& button, bool on) {
  Show(button.LockImage, on);
  Show(button.LockMaskImage, on);
}
void Interactable(board::TilesButton& button, bool on) {
  if (button.Toggle) button.Toggle->interactable = on;
}
}  // namespace

// ---- conditions ----------------------------------------------------------------------------------------------------

TypeCheck::TypeCheck(board::TileType target, board::TileFactory& factory) : target_(target), factory_(&factory) {}
void TypeCheck::OnCreated(StateMachine& machine) { machine.TryGetComponent(button_); }
bool TypeCheck::Statement() {
  if (!button_) return false;
  const auto type = int32_t(factory_->GetTileType(button_->Index));
  // Every target flag must be present, not just one. For a target of 6, type 7 passes (7 & 6 = 6)
  // and type 5 fails (5 & 6 = 4). A target of 0 passes for every type.
  return (type & int32_t(target_)) == int32_t(target_);
}

HoldCheck::HoldCheck(board::TileFactory& factory) : factory_(&factory) {}
void HoldCheck::OnCreated(StateMachine& machine) { machine_ = &machine; }
bool HoldCheck::Statement() {
  // The save manager is asked only when the factory does not report the set unlocked; either
  // source is enough.
  return machine_ && (factory_->GetUnlockState(machine_->ID) ||
                      board::TileSaveManager::Instance().GetTileUnLockState(machine_->ID));
}

bool OnSelectedCondition::Statement() { return machine_ && data::PlayerConfig::IsTilesUnLocked(machine_->ID); }

void OnUseCondition::OnCreated(StateMachine& machine) { machine.TryGetComponent(button_); }
// Reads the live toggle, while OnSelectedCondition reads the stored switch, which the switched
// states write on entry.
bool OnUseCondition::Statement() { return button_ && button_->Toggle && button_->Toggle->IsOn(); }

LevelCondition::LevelCondition(board::TileFactory& factory) : factory_(&factory) {}
void LevelCondition::OnCreated(StateMachine& machine) {
  machine_ = &machine;
  // Read once, so a level reached later does not count until the condition is created again.
  level_ = data::GameInstance::Instance().NormalMaxLevel();  // the level when the list was built
}
// The required level itself is enough: for a condition of 20, level 20 passes and 19 does not.
bool LevelCondition::Statement() { return machine_ && level_ >= factory_->GetTileCondition(machine_->ID); }

// ---- actions -------------------------------------------------------------------------------------------------------

void TileButtonAction::OnCreated(StateMachine& machine) {
  machine_ = &machine;
  machine.TryGetComponent(button_);
}
void TileButtonAction::OnUpdate() {
  // The stored switch and the ownership checks are looked up by ID, so a button given another
  // Index needs this copy before they refer to the new set.
  if (machine_ && button_) machine_->ID = button_->Index;
}

void LevelLockAction::OnStateEnter() {
  if (!button_) return;
  Locked(*button_, true);
  Interactable(*button_, false);
  Show(button_->UnlockTextPannelObject, true);
  // The pattern comes from the translation table, so fmt can check it only at run time, and a
  // malformed translation makes fmt::format throw. The untranslated pattern with UnlockLevel 12
  // gives "Lv 12".
  if (button_->UnlockText)
    button_->UnlockText->SetText(
        fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Lv {0}")), button_->UnlockLevel));
}
void LevelLockAction::OnStateExit() {
  if (!button_) return;
  // Hides the lock but does not re-enable the toggle; that is left to the entry of UnlockAction,
  // UseAction or UnUseAction.
  Locked(*button_, false);
  Show(button_->UnlockTextPannelObject, false);
}

void MileStoneLockAction::OnStateEnter() {
  if (!button_) return;
  Locked(*button_, true);
  Interactable(*button_, false);
  Show(button_->UnlockMSPannelObject, true);
  if (button_->UnlockStarText) button_->UnlockStarText->SetText("⭐ " + std::to_string(button_->UnlockStar));
}
void MileStoneLockAction::OnStateExit() {
  if (!button_) return;
  Locked(*button_, false);
  Show(button_->UnlockMSPannelObject, false);
}

GoldLockAction::GoldLockAction(board::TileFactory& factory) : factory_(&factory) {}
void GoldLockAction::OnStateEnter() {
  if (!button_) return;
  Locked(*button_, true);
  Interactable(*button_, false);
  if (button_->NeedBuyButton) button_->NeedBuyButton->GetNode().SetActive(true);
  // Outside group B the image keeps the sprite it already has.
  if (button_->GoldImage && experiments::Exp35Manager::Instance().IsExpB())
    button_->GoldImage->SetSprite("Item/NewGold");
  // The price shown is entry 0 of the set's conditions, looked up by the button's Index and not by
  // the machine's ID.
  if (button_->PriceText)
    button_->PriceText->SetText(std::to_string(factory_->GetTileMultiCondition(button_->Index, 0)));
}
void GoldLockAction::OnStateExit() {
  if (!button_) return;
  Locked(*button_, false);
  if (button_->NeedBuyButton) button_->NeedBuyButton->GetNode().SetActive(false);
}

void AdLockAction::OnUpdate() {}

void UnlockAction::OnStateEnter() {
  if (!button_) return;
  Show(button_->OnOffImage, true);
  // Makes the toggle usable without storing a switch, playing the click or sending an event; those
  // belong to the switched states.
  Interactable(*button_, true);
  Locked(*button_, false);
}
void UnlockAction::OnStateExit() {
  if (!button_) return;
  Show(button_->OnOffImage, false);
  Locked(*button_, false);
}

namespace {
// The button machine's flag, kept on its node: false until its first switched state.
struct SwitchInit : engine::Component {
  bool value = false;
};
}  // namespace

bool& UseAction::IsInit(StateMachine& machine) {
  // A button machine carries the flag itself; another kind of machine gets a SwitchInit component,
  // added with false at the first request, even if that request only reads. The result is a
  // reference so that InitStateMachine can set the flag through it.
  if (auto* button = dynamic_cast<board::TileButtonStateMachine*>(&machine)) return button->IsInit;
  return machine.GetOrAddComponent<SwitchInit>().value;
}

void UseAction::InitStateMachine() {
  if (machine_ && !IsInit(*machine_)) IsInit(*machine_) = true;
}
void UseAction::SetPerformance() {
  engine::LogInfo("Tiles", "RefreshTile SetPerformance = Left");
  // Uses button_ without a test here and in the two steps below, so they may be called only after
  // a check such as the one in OnStateEnter.
  Show(button_->OnOffImage, true);
  Interactable(*button_, true);
  Locked(*button_, false);
}
void UseAction::SetAudio() { button_->PlayAudio(); }
void UseAction::SendAnalysis() { button_->SendAnalysis(true); }

void UseAction::OnStateEnter() {
  if (!button_ || !machine_) return;
  SetPerformance();
  // Tested before InitStateMachine sets the flag. A set that is already on when its button first
  // enters this state is drawn silently; switching it off afterwards plays the click and sends the
  // event.
  if (IsInit(*machine_)) {
    SetAudio();
    SendAnalysis();
  }
  // Stored on every entry, the silent first one included.
  data::PlayerConfig::UnLockTiles(machine_->ID);
  InitStateMachine();
}
void UseAction::OnStateExit() { engine::LogInfo("Tiles", "RefreshTile SetPerformance OnStateExit = Left"); }

void UnUseAction::InitStateMachine() {
  if (machine_ && !UseAction::IsInit(*machine_)) UseAction::IsInit(*machine_) = true;
}
void UnUseAction::SetPerformance() {
  Show(button_->OnOffImage, true);
  Interactable(*button_, true);
  // Shows the mask without LockImage and keeps the toggle usable, so a switched-off set looks
  // different from a locked one and can be switched on again.
  Show(button_->LockMaskImage, true);
  engine::LogInfo("Tiles", "RefreshTile SetPerformance = Right");
}
void UnUseAction::SetAudio() { button_->PlayAudio(); }
void UnUseAction::SendAnalysis() { button_->SendAnalysis(false); }

void UnUseAction::OnStateEnter() {
  if (!button_ || !machine_) return;
  SetPerformance();
  // The same flag as UseAction's, so whichever switched state is entered first uses up the silent
  // entry for both.
  if (UseAction::IsInit(*machine_)) {
    SetAudio();
    SendAnalysis();
  }
  data::PlayerConfig::LockTiles(machine_->ID);
  InitStateMachine();
}
void UnUseAction::OnStateExit() {
  engine::LogInfo("Tiles", "RefreshTile SetPerformance OnStateExit = Right");
  // Removes the mask that SetPerformance showed. LockImage was not touched by this state, and
  // OnOffImage stays visible.
  if (button_) Show(button_->LockMaskImage, false);
}

}  // namespace progression
