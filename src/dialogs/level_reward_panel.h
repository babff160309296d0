// LevelRewardPanel: the reward list panel of the shop for one coin reward, which also writes the amount as
// "{0} Coins" (twice it after an advertisement double). It appears and goes at once, with 0.15 s waits. No panel
// kind carries it (the daily bonus's reward panels show tools too): its template is instanced by kAddress.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/object.h"
#include "shop/shop_dialogs.h"

namespace engine {
class Label;
}

namespace dialogs {

class LevelRewardPanel : public shop::RewardPanel {
 public:
  static constexpr std::string_view kAddress = "Panel/LevelReward";

  void Init(std::string_view scene, std::span<ItemData> itemDatas) override;
  void GetReward(bool adDouble) override;
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;

  engine::Ref<engine::Label> AmoutText;
  int32_t Amount = 0;
};

}  // namespace dialogs
