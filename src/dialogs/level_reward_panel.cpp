// The single coin reward panel (level_reward_panel.h).
#include "dialogs/level_reward_panel.h"

#include <fmt/format.h>

#include "base/handler.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace dialogs {

// Shows one coin amount on top of the inherited reward list: the first item's amount is cached
// when the panel is filled, and the label is rewritten when a doubled reward is taken. Showing and
// hiding switch the group's alpha at once, and a delayed call ends each transition.
void LevelRewardPanel::Init(std::string_view scene, std::span<ItemData> itemDatas) {
  RewardPanel::Init(scene, itemDatas);
  if (itemDatas.empty()) return;
  Amount = itemDatas.front().Amount;
  if (AmoutText) AmoutText->SetText(fmt::format("{} Coins", Amount));
}

void LevelRewardPanel::GetReward(bool adDouble) {
  RewardPanel::GetReward(adDouble);
  // Amount itself stays undoubled: with 50 the label reads "100 Coins" while the field still holds
  // 50.
  if (adDouble && AmoutText) AmoutText->SetText(fmt::format("{} Coins", Amount * 2));
}

void LevelRewardPanel::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  if (canvasGroup) canvasGroup->alpha = 1;
  LogEnterStart();
  // The captured reference is tested first, because the panel may be gone when the delay ends.
  base::Handler::Delay(this, 0.15f, [self = engine::Ref<LevelRewardPanel>(this)] {
    if (!self) return;
    self->LogEnterFinish();
    self->OnEnterEnd();
  });
  OnEnterBegin();
}

void LevelRewardPanel::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  if (canvasGroup) canvasGroup->alpha = 0;
  LogExitStart();
  base::Handler::Delay(this, 0.15f, [self = engine::Ref<LevelRewardPanel>(this)] {
    if (!self) return;
    self->LogExitFinish();
    self->OnExitEnd();
  });
  OnExitBegin();
}

}  // namespace dialogs
