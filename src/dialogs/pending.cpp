// Temporary bodies until the dialogs' own are written.
#include "dialogs/amount_column.h"
#include "dialogs/generic_item.h"
#include "dialogs/item_cells.h"
#include "dialogs/item_data.h"
#include "dialogs/revive_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/victory_dialogs.h"

namespace dialogs {

// VictoryDialog, VictoryDialogMileStoneUI
void VictoryDialog::Init(float, int32_t, int32_t) {}
// The click handlers in these bodies take no action, so a press leads to no sound, reward or
// change of panel.
void VictoryDialog::OnNextClick() {}
void VictoryDialog::OnAdNextClick() {}
void VictoryDialogMileStoneUI::Init(float, int32_t, int32_t) {}
void VictoryDialogMileStoneUI::OnNextClick() {}
void VictoryDialogMileStoneUI::OnAdNextClick() {}

// LevelCompleteDialog, LevelCompleteDialogB
void LevelCompleteDialog::Init(float, std::function<void()>) {}
void LevelCompleteDialog::ShowBox() {}
// The callback is dropped uncalled, as in LevelCompleteDialog::Init, so a step that is to follow
// the dialog must not hang on it.
void LevelCompleteDialogB::Init(float, std::function<void()>) {}
void LevelCompleteDialogB::ShowBox() {}

// TimeOutDialog, BombTriggerDialog, FailedDialog_B
void TimeOutDialog::Init(int32_t) {}
void TimeOutDialog::OnNoGold() {}
void BombTriggerDialog::Init() {}
void BombTriggerDialog::OnNoGold() {}
void FailedDialog_B::Init(FailType) {}

// UnlimitedButton, UnlimitedTimeDialog, UnlimitedGameTime
void UnlimitedButton::ShowEntry(int32_t, int32_t) {}
void UnlimitedButton::HideEntry(bool) {}
void UnlimitedButton::ShowView() {}
void UnlimitedButton::ToUnlimitedView() {}
// Neither callback is kept or run, whichever way the dialog would have been left.
void UnlimitedTimeDialog::Init(bool, int32_t, int32_t, std::function<void()>, std::function<void()>) {}
void UnlimitedTimeDialog::OnUnlimitedClick() {}
void UnlimitedTimeDialog::GameToUnlimited() {}
void UnlimitedTimeDialog::HomeToUnlimited() {}
void UnlimitedGameTime::Init(int32_t, std::function<void()>) {}
void UnlimitedGameTime::UpdateTime() {}

// MenuDialog, AdLoadDialog
void MenuDialog::Show(std::function<void()>) {}
// Show and Hidden both return at once without running their callback, so a sequence continued from
// one stops there.
void MenuDialog::Hidden(std::function<void()>) {}
// Stays false even after Show, since no state is kept.
bool MenuDialog::IsShowed() const { return false; }
// Null is the answer for a scene without the window, so callers have to test it.
// AfterFailureNotice does, and then runs its continuation at once instead of waiting for a
// dismissal.
AdLoadDialog* AdLoadDialog::GetDlg() { return nullptr; }
void AdLoadDialog::ShowWindow() {}
void AdLoadDialog::ShowLoad() {}
void AdLoadDialog::ShowFaild() {}
void AdLoadDialog::CloseDlg() {}
void AdLoadDialog::OnOkClick() {}
void AdLoadDialog::KillAnimation() {}

}  // namespace dialogs
