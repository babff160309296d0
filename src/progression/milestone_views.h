// The milestone screens' pieces: the home screen's milestone button and view, the live milestone screen with its
// rows and final prize, its dialog and floating widget, the row states, the panel that grants a milestone's theme
// or picture set, and the picture-set unlock dialog of the level-complete flow.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/statemachine/state_machine.h"
#include "dialogs/item_data.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "progression/milestones.h"
#include "shell/base_panel.h"
#include "shell/home_button.h"

namespace progression {

using base::statemachine::StateMachine;

// How a milestone box's panel is filled (the shop's chest panel of a box or of the final cup): it grants the items
// and raises the milestone item channel with the stage on claim.
using MileStoneBoxInit =
    std::function<void(shell::BasePanel& panel, int32_t stage, std::span<const dialogs::ItemData>)>;
void SetMileStoneBoxInit(MileStoneBoxInit init);

// The milestone button of the home bottom bar; its start step counts the claimable stages for the red dot.
class MileStoneBottomButton : public shell::HomeButton {
 public:
  void SetTagActive(int32_t count);
  engine::Ref<engine::Node> countRedPoint;
  engine::Ref<engine::Label> countText;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Lifetime listening_;
};

// ---- the row states ------------------------------------------------------------------------------------------------

class MileStoneStateMachine : public StateMachine {
 public:
  MileStoneStateMachine();
};
class MileStoneBottomStateMachine : public StateMachine {
 public:
  MileStoneBottomStateMachine();
};

class MileStoneItemV2;

// The row actions of a milestone row's locked, claimable and collected states; each copies the row's stage into
// the machine's ID every frame.
class MileStoneRowAction : public base::statemachine::StateAction {
 public:
  void OnCreated(StateMachine& machine) override;
  void OnUpdate() override;

 protected:
  StateMachine* machine_ = nullptr;
  MileStoneItemV2* row_ = nullptr;
};
class LockUnHoldAction : public MileStoneRowAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
};
class UnlockUnHoldAction : public MileStoneRowAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
  void ShowClaimEffect();
  void CollectEffect();

 private:
  shell::IntEventChannelSO* channel_ = nullptr;
  engine::SubscriptionId tap_ = 0;
};
class UnlockHoldActionAction : public MileStoneRowAction {
 public:
  void OnStateEnter() override;
  void OnStateExit() override;
};

// The stage (the machine's ID) holds Collect / Unlock.
class MSHoldCheck : public base::statemachine::Condition {
 public:
  void OnCreated(StateMachine& machine) override { machine_ = &machine; }

 protected:
  bool Statement() override;

 private:
  StateMachine* machine_ = nullptr;
};
class MSUnLockCheck : public base::statemachine::Condition {
 public:
  void OnCreated(StateMachine& machine) override { machine_ = &machine; }

 protected:
  bool Statement() override;

 private:
  StateMachine* machine_ = nullptr;
};
// The home button unlocks above level 12.
class MSBottomCheck : public base::statemachine::Condition {
 protected:
  bool Statement() override;
};
class MSBottomLockAction : public base::statemachine::StateAction {
 public:
  void OnCreated(StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;
  void OnUpdate() override {}

 private:
  shell::HomeButton* button_ = nullptr;
};
class MSBottomUnlockAction : public base::statemachine::StateAction {
 public:
  void OnCreated(StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;
  void OnUpdate() override {}

 private:
  shell::HomeButton* button_ = nullptr;
};

// ---- rows and the final prize --------------------------------------------------------------------------------------

class MileStoneItemV2 : public engine::Component {
 public:
  void UpdateItem(const MileStoneItemData& row);
  const MileStoneItemData* GetMileStoneItemData() const;
  int32_t Index() const { return id; }
  bool CurrentStage() const { return currentStage; }
  float SliderValue() const { return sliderValue_; }
  void ShowMiniObjectMoveEffect();

  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Label> rewardDescText;
  engine::Ref<engine::Label> requiredStarCountText;
  engine::Ref<engine::Node> slider;  // the fill's node, drawn by its right anchor
  engine::Ref<engine::Node> bubble;
  engine::Ref<engine::Label> starCount;
  engine::Ref<engine::Node> doneImg, redPointImg, claimObject, maskImg, miniObject;
  engine::Ref<engine::Button> collectBtn;

 private:
  int32_t id = -1;
  bool currentStage = false;
  float sliderValue_ = 0;
  CollectState _currentState = CollectState::None;
};

class MileStoneFinalItemV2 : public engine::Component {
 public:
  static constexpr std::string_view KeyIsFirstShowFinalPrize = "key_is_first_show_final_prize";
  bool IsFirstShowFinalPrize() const;
  void SetFinalPrizeShowFlg();
  bool IsNeedShowFinalPrizeEffect();
  void FinalPrizeEnterEffect();
  void ClearCollectTipEffect();
  void Collect();
  bool Shaking() const { return shake_; }

  engine::Ref<engine::Node> Cup, Prize, Circle;
  engine::Ref<engine::Button> collect;

 protected:
  void OnStart() override;

 private:
  bool shake_ = false;
};

// The live milestone screen: a ladder from the final prize at the top down to stage 0.
class MileStoneView_V2 : public shell::BaseView {
 public:
  void CustomEnterEffect() override;
  void CustomExitEffect(std::function<void()> action) override;
  void OnShowRewardDialog(int32_t id);
  void OnUpdateMileStoneState(int32_t id);
  void SendAnalysis(int32_t id);
  void UpdateButtons();
  void MoveToRowInit();
  int32_t ActiveItemCount() const { return activeItemCount_.Value(); }
  const std::vector<MileStoneItemData>& DataList() const { return dataList_; }
  void SetFadeMask(engine::Ref<engine::Node> mask) { FadeMask = mask; }

  engine::Ref<engine::RecyclingList> list;
  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::Node> UpBtn, DownBtn, LevelMask, FadeMask;
  engine::Ref<MileStoneFinalItemV2> finalItem;
  float rowHeight = 300;
  float finalHeight = 560;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleRewardTile(int32_t set);
  // Row r of the list is the final prize (r = 0) or stage (99 - r).
  std::vector<MileStoneItemData> dataList_;
  engine::Observable<int32_t> activeItemCount_{0};
  engine::Lifetime listening_, counting_;
  bool built_ = false;
};

// The milestone view of the home screen; it builds the milestone screen of the experiment's variant.
class MileStoneViewContainer : public shell::BaseView {
 public:
  // The claimable rows of the built screen; 0 when none is built.
  int32_t GetActiveItemCount();
  void CustomEnterEffect() override;
  void CustomExitEffect(std::function<void()> action) override;
  engine::Ref<engine::Node> _container;
  engine::Ref<engine::Node> fadeMask;

 protected:
  void OnStart() override;

 private:
  engine::Ref<MileStoneView_V2> view_;
};

// PanelType::MilestoneDialogV2: the milestone screen over a paused game.
class MileStoneDialogV2 : public shell::BasePanel {
 public:
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  void OnExitBegin() override;
  void SendMilePV();
  void OnBack();
  engine::Ref<MileStoneView_V2> _mileStoneViewV2;

 protected:
  void OnStart() override;
};

// PanelType::NewMileStoneTheme and NewMileStoneTile.
class NewMileStoneTTPanel : public shell::BasePanel {
 public:
  void OnEnterBegin() override;
  void Init(const MileStoneItemData& row);
  // Pops the top panel and shows the home screen's theme view.
  void OnCheck();
  bool isTheme = false;
  int32_t msIndex = 0, dataIndex = 0;
};

// PanelType::UnlockTile.
class UnlockTileDialog : public shell::BasePanel {
 public:
  // Keeps onClose, which runs when the dialog closes, and loads the set's pictures.
  void Init(std::function<void()> onClose, int32_t tileId);
  void OnCloseClick();
  void OnExitEnd() override;
  std::vector<engine::Ref<engine::Image>> TileImages;
  std::function<void()> OnClose;

 private:
  engine::Task<> LoadTargetImg(int32_t tileId);
};

// Builds the milestone templates ("Milestone/View", rows, the panels) and registers them.
void RegisterMileStoneViews();

}  // namespace progression
