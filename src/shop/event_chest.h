// The timed event's chest track: fourteen stage slots that open as event boxes are collected (stage n at n x 100),
// each claimable once through the chest dialog (PanelType::ActivityChest_B); stage 14 is the final chest. A stage
// counts as collected with its reward, never before its advertisement has run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "shell/base_panel.h"
#include "sidemodes/activity.h"

namespace dialogs {
class GenericItem;
}
namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace shop {

// A stage row of the track (the side modes' table row): ID, RewardCount, Item1Type, Item1Num, Item2Type, Item2Num,
// CoinCount.
using sidemodes::ActivityRewardData;

class RewardItem : public engine::Component {
 public:
  enum class RewardState : int32_t { None = 0, Lock = 1, UnLock_unCollect = 2, UnLock_Collect = 3 };
  static constexpr int32_t kFinalStage = 14;
  static constexpr int32_t kBoxesPerStage = 100;

  void Init(const ActivityRewardData& data);
  void UpdateCollectState();
  void SetRewardState();
  void OnClick();
  // RewardCount 3: items 1 and 2; 2: the coins, then item 1; anything else: none.
  std::vector<dialogs::ItemData> GetItemData() const;
  // The final chest: coins, two different tools among the first five, and the two final rewards.
  static std::vector<dialogs::ItemData> GetFinalItem();
  // The stage's bookkeeping once its chest has closed.
  void OnClickCallback();
  RewardState State() const { return _rewardState; }

  int32_t ID = 0;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> stateImage;
  engine::Ref<engine::Node> mask;  // its image takes the mask picture of the state
  std::array<std::string_view, 3> stateSprites{"ui/lock", "ui/gift_box", "ui/check"};
  std::array<std::string_view, 2> maskSprites{"ui/veil", "ui/glow"};  // locked, claimable
  ActivityRewardData Data;

 private:
  RewardState _rewardState = RewardState::None;
  bool wired_ = false;
};

class ActivityChestPanel_B : public shell::BasePanel {
 public:
  void Init(std::function<void()> onClose, bool isNormal, int32_t stageID,
            std::span<const dialogs::ItemData> rewardItems);
  void OnGetClick();
  void OnAdGetClick();
  void OnGetFinalClick();
  void GetReward(bool adDouble);
  void GetFinalReward();
  bool IsFinalReward() const;
  void OnEnterBegin() override;
  void OnExitEnd() override;

  float ImageMaxScale = 1;
  float TextMaxScale = 1;
  bool ShowAmount = true;
  engine::Ref<engine::Node> claimDouble;  // the claim-double button's object
  engine::Ref<engine::Node> itemParent;
  engine::Ref<engine::Node> FinalItemParent;
  engine::Ref<engine::Node> AdReceiveObject;
  engine::Ref<engine::Node> FinalReceiveObject;
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  std::vector<engine::Ref<engine::Node>> Reward5Transforms;
  engine::Ref<engine::Node> light;
  engine::Ref<engine::Node> normalContainer;
  engine::Ref<engine::Node> finalContainer;
  int32_t ID = 0;
  std::function<void()> OnClose;
  bool IsOpened = false;

 private:
  engine::Task<> NormalCollect(std::vector<dialogs::ItemData> items);
  engine::Task<> FinalCollect(std::vector<dialogs::ItemData> items);
  void MarkStage();
  bool isNormal_ = true;
  bool claimed_ = false;
};

}  // namespace shop
