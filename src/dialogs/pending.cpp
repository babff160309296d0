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

// ItemExtension
shop::Consumables* ItemExtension::GetConsumables(ItemType) { return nullptr; }
ItemType ItemExtension::ToMultiple(ItemType type, int32_t, int32_t) { return type; }

// AmountColumn
void AmountColumn::Init(ItemType) {}
void AmountColumn::Show() {}
void AmountColumn::HidAddButton() {}
void AmountColumn::Enter(Callback, Callback) {}
void AmountColumn::Exit(Callback, Callback) {}
engine::Node* AmountColumn::ImageRectTransform() const { return nullptr; }
engine::Button* AmountColumn::GetButton() const { return nullptr; }

// GenericItem
void GenericItem::Init(int32_t, ItemType, bool, int32_t, bool) {}
void GenericItem::Init(const ItemStack&, bool) {}
void GenericItem::ShowWithScale(float) {}
void GenericItem::ShowWithCurve(engine::Vec2) {}
void GenericItem::Accept(engine::Node&, std::function<void()>, bool) {}
void GenericItem::MultipleAccept(engine::Node&, engine::Node&, std::function<void()>, bool) {}
void GenericItem::MultipleAccept(int32_t, ItemType, engine::Node&, engine::Node&, std::function<void()>, bool) {}
void GenericItem::MultipleAccept(int32_t, ItemType, AmountColumn&, engine::Node&, std::function<void()>, bool) {}
void GenericItem::ShowWithoutDoing(std::function<void()>, bool) {}
void GenericItem::SingleAccept(ItemType, engine::Node&, AmountColumn&, int32_t, std::function<void()>, float, float,
                               bool) {}
int32_t GenericItem::Amount() const { return 0; }
void GenericItem::SetAmount(int32_t) {}
bool GenericItem::ShowAmount() const { return false; }
void GenericItem::SetShowAmount(bool) {}
ItemType GenericItem::CurrentItemType() const { return ItemType::None; }
engine::Node* GenericItem::ContentImageTransform() const { return nullptr; }
engine::Node* GenericItem::AmountTextTransform() const { return nullptr; }

// ItemUI, ItemUINew, SpinItem
void ItemUI::Init(const ItemData&, CountFormatter) {}
void ItemUINew::Init(const ItemData&, CountFormatter) {}
void SpinItem::Init(const ItemData&, CountFormatter) {}

// VictoryDialog, VictoryDialogMileStoneUI
void VictoryDialog::Init(float, int32_t, int32_t) {}
void VictoryDialog::OnNextClick() {}
void VictoryDialog::OnAdNextClick() {}
void VictoryDialogMileStoneUI::Init(float, int32_t, int32_t) {}
void VictoryDialogMileStoneUI::OnNextClick() {}
void VictoryDialogMileStoneUI::OnAdNextClick() {}

// LevelCompleteDialog, LevelCompleteDialogB
void LevelCompleteDialog::Init(float, std::function<void()>) {}
void LevelCompleteDialog::ShowBox() {}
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
void UnlimitedTimeDialog::Init(bool, int32_t, int32_t, std::function<void()>, std::function<void()>) {}
void UnlimitedTimeDialog::OnUnlimitedClick() {}
void UnlimitedTimeDialog::GameToUnlimited() {}
void UnlimitedTimeDialog::HomeToUnlimited() {}
void UnlimitedGameTime::Init(int32_t, std::function<void()>) {}
void UnlimitedGameTime::UpdateTime() {}

// AdRewardDialog, MenuDialog, AdLoadDialog
void AdRewardDialog::Init(data::RewardType, int32_t) {}
void MenuDialog::Show(std::function<void()>) {}
void MenuDialog::Hidden(std::function<void()>) {}
bool MenuDialog::IsShowed() const { return false; }
AdLoadDialog* AdLoadDialog::GetDlg() { return nullptr; }
void AdLoadDialog::ShowWindow() {}
void AdLoadDialog::ShowLoad() {}
void AdLoadDialog::ShowFaild() {}
void AdLoadDialog::CloseDlg() {}
void AdLoadDialog::OnOkClick() {}
void AdLoadDialog::KillAnimation() {}

}  // namespace dialogs
