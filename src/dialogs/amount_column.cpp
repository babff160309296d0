// The counter column: its count follows what the counter shows (its flights land on it), its icon comes a frame later,
// and it fades itself in and out on real time, so that it also moves over a paused game.
#include "dialogs/amount_column.h"

#include <string>

#include "data/game_asset.h"
#include "dialogs/item_data.h"
#include "dialogs/motion.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "shop/consumables.h"

namespace dialogs {

void AmountColumn::Init(ItemType itemType) {
  if (icon) icon->SetEnabled(false);
  if (bound_) bound_->ShownObservable().Unsubscribe(binding_);
  bound_ = nullptr;
  if (countText) {
    if (auto* counter = ItemExtension::GetConsumables(itemType)) {
      bound_ = counter;
      binding_ = counter->ShownObservable().Subscribe(this, [this](const int32_t& count) {
        if (countText) countText->SetText(std::to_string(count));
      });
    }
  }
  std::string address = data::GameAsset::GetPath(ItemExtension::ToSingle(itemType));
  const auto kind = int32_t(itemType);
  if (experiments::Exp35Manager::Instance().IsExpB() && kind >= int32_t(ItemType::Change) &&
      kind <= int32_t(ItemType::Find))
    address += "B";
  iconAddress_ = address;
  Start(LoadIcon(std::move(address)));
}

engine::Task<> AmountColumn::LoadIcon(std::string address) {
  co_await engine::NextFrame();
  if (!icon) co_return;
  icon->SetSprite(address);
  // A picture that is not there leaves the icon off.
  if (icon->NativeSize()) icon->SetEnabled(true);
}

void AmountColumn::Show() {
  if (canvasGroup) canvasGroup->alpha = 1;
}

void AmountColumn::HidAddButton() {
  if (addButton) addButton->GetNode().SetActive(false);
}

void AmountColumn::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  LogEnterStart();
  Start(FadeIn());
}

engine::Task<> AmountColumn::FadeIn() {
  if (canvasGroup) co_await motion::Fade(*canvasGroup, 1, 0.25f).Unscaled();
  co_await engine::RealSeconds(0.15f);
  LogEnterFinish();
  OnEnterEnd();
}

void AmountColumn::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnExitBegin();
  LogExitStart();
  // Without a canvas group there is nothing to fade, and the exit never ends.
  if (canvasGroup) Start(FadeOut());
}

engine::Task<> AmountColumn::FadeOut() {
  co_await motion::Fade(*canvasGroup, 0, 0.25f).Unscaled();
  co_await engine::RealSeconds(0.2f);
  LogExitFinish();
  OnExitEnd();
}

engine::Node* AmountColumn::ImageRectTransform() const { return icon ? &icon->GetNode() : nullptr; }

engine::Button* AmountColumn::GetButton() const { return addButton.Alive(); }

void AmountColumn::OnDestroy() {
  if (canvasGroup) engine::tween::Kill(engine::Owner(*canvasGroup));
}

}  // namespace dialogs
