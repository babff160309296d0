// The milestone screens' pieces: the home screen's milestone button and view, the live milestone screen with its
// rows and final prize, its dialog and floating widget, the row states, the panel that grants a milestone's theme
// or picture set, and the picture-set unlock dialog of the level-complete flow.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/statemachine/state_machine.h"
#include "dialogs/item_data.h"
#include "dialogs/standard_panel.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "progression/milestone_list.h"
#include "progression/milestones.h"
#include "shell/base_panel.h"
#include "shell/home_button.h"

namespace progression {

using base::statemachine::StateMachine;

// The older milestone screen's template, and the channel a milestone dialog raises as it closes (the victory's
// floating widget goes with it).
inline constexpr const char* kMileStoneViewA = "Milestone/MileStoneView";
inline constexpr std::string_view kMileStoneCloseChannel = "Channel/MileStoneCloseChannelSO";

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

class MileStoneItem;
class MileStoneItemV2;

// The parts of a milestone row that its states switch; a part the row's version lacks stays empty.
struct MileStoneRowParts {
  engine::Ref<engine::Node> tip, mask, claim, circle, tick, mini;
  engine::Ref<engine::Button> collect;
  const MileStoneItemV2* v2 = nullptr;
  int32_t id = -1;
};

// The row actions of a milestone row's locked, claimable and collected states. Each finds the row of the version
// the milestone screen experiment uses and copies its stage into the machine's ID every frame.
class MileStoneRowAction : public base::statemachine::StateAction {
 public:
  void OnCreated(StateMachine& machine) override;
  void OnUpdate() override;

 protected:
  MileStoneRowParts Parts() const;
  StateMachine* machine_ = nullptr;
  MileStoneItemV2* row_ = nullptr;
  MileStoneItem* rowA_ = nullptr;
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
  engine::Ref<engine::Button> collect_;  // the button the tap was added to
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
  MSBottomUnlockAction(MileStoneStageProgressSO* progress, NormalStarSO* stars) : _so(progress), _starSo(stars) {}
  void OnCreated(StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;
  void OnUpdate() override {}

 private:
  MileStoneStageProgressSO* _so;
  NormalStarSO* _starSo;
  shell::HomeButton* button_ = nullptr;
};

// The assets the milestone graphs are made of.
using LockUnHoldActionSO = base::statemachine::StateActionSOOf<LockUnHoldAction>;
using UnlockUnHoldActionSO = base::statemachine::StateActionSOOf<UnlockUnHoldAction>;
using UnlockHoldActionActionSO = base::statemachine::StateActionSOOf<UnlockHoldActionAction>;
using MSBottomLockActionSO = base::statemachine::StateActionSOOf<MSBottomLockAction>;
using MSHoldCheckSO = base::statemachine::StateConditionSOOf<MSHoldCheck>;
using MSUnLockCheckSO = base::statemachine::StateConditionSOOf<MSUnLockCheck>;
using MSBottomCheckSO = base::statemachine::StateConditionSOOf<MSBottomCheck>;
// Hands the stage progress and the star amount to the action it makes.
class MSBottomUnlockActionSO : public base::statemachine::StateActionSO {
 public:
  MSBottomUnlockActionSO(std::string name, MileStoneStageProgressSO* progress, NormalStarSO* stars)
      : StateActionSO(std::move(name)), _so(progress), _starSo(stars) {}
  MileStoneStageProgressSO* _so;
  NormalStarSO* _starSo;

 protected:
  std::unique_ptr<base::statemachine::StateAction> CreateAction() const override {
    return std::make_unique<MSBottomUnlockAction>(_so, _starSo);
  }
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
  // The cream card with the reward; stage 0, the ladder's start, has no reward and shows none.
  engine::Ref<engine::Node> card;
  // The small copy of a single reward that rises from the row as it is claimed: its picture and " x" its count
  // (no count for a theme or a picture set).
  engine::Ref<engine::Image> rewardImageMini;
  engine::Ref<engine::Label> rewardCountMini;

 private:
  // Shows a picture address, or an emoji, as the reward's icon and on the mini object; nothing for an empty one.
  void ShowRewardIcon(const std::string& icon);
  int32_t id = -1;
  bool currentStage = false;
  float sliderValue_ = 0;
  CollectState _currentState = CollectState::None;
  std::unique_ptr<MileStoneLoader> loader_;    // the last icon load's; a fresh one for each
  std::map<int32_t, std::string> themeIcons_;  // stage -> the theme picture loaded for it
  engine::tween::Sequence miniMove_;           // the mini object's rise as its reward is claimed
};

class MileStoneFinalItemV2 : public engine::Component {
 public:
  static constexpr std::string_view KeyIsFirstShowFinalPrize = "key_is_first_show_final_prize";
  // The values stored under it: shown once, and not yet.
  static constexpr int32_t FinalPrizeShowFlg = 1, FinalPrizeDefaultFlg = 0;
  bool IsFirstShowFinalPrize() const;
  void SetFinalPrizeShowFlg();
  bool IsNeedShowFinalPrizeEffect();
  void FinalPrizeEnterEffect();
  void ClearCollectTipEffect();
  // The figure beside the prize fades in after `delay` and keeps waving.
  void ShowFigureEffect(float delay);
  void HideFigure();
  void ShowPrize();
  void Collect();
  bool Shaking() const { return shake_; }

  engine::Ref<engine::Node> Cup, Prize, Circle;
  engine::Ref<engine::Button> collect;
  // The prize's animations "unclaimed_1" (once) and "unclaimed_2" (looping), the figure's "unclaimed_3".
  engine::Ref<engine::SkeletonView> prizeSkeleton, figureSkeleton;
  engine::Ref<engine::CanvasGroup> cupGroup, prizeGroup, figureGroup;

 protected:
  void Awake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<> PlayPrize(bool first);
  bool shake_ = false;
};

// What both milestone screens share: the ladder from the final prize at the top down to stage 0, the lock cover
// below level 13, the claimable count raised on the home button's channel, and the claim of a row, recorded once
// through the milestone item channel. While shown, the screen fills the rows its list shows and sets its up and
// down buttons after every scroll.
class MileStoneScreen : public shell::BaseView {
 public:
  using ScrollPos = engine::RecyclingList::ScrollPos;
  virtual void OnShowRewardDialog(int32_t id) = 0;
  virtual void OnUpdateMileStoneState(int32_t id) = 0;
  virtual void SendAnalysis(int32_t id) = 0;
  // Shows UpBtn while the current stage's row lies above the view and DownBtn while it lies below.
  virtual void UpdateButtons() = 0;
  // Fills a row that the list shows: list row r holds DataList entry r.
  void PopulateItem(engine::Node& item, int row);
  // Brings list row `row` to `type`'s place in the view at once, then runs `callback`.
  void MoveToRow(int row, ScrollPos type, const std::function<void()>& callback = {});
  // The row below the current stage's to the top: with the final prize's height above the rows, that shows the
  // current stage near the top of the view.
  void MoveToRowInit();
  int32_t ActiveItemCount() const { return activeItemCount_.Value(); }
  const std::vector<MileStoneItemData>& DataList() const { return dataList_; }
  void SetFadeMask(engine::Ref<engine::Node> mask) { FadeMask = mask; }
  virtual MileStoneList* List() const = 0;

  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::Node> UpBtn, DownBtn, LevelMask, FadeMask;
  float finalHeight = 560;  // the final prize's, above the rows

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  // The templates of a row and of the final prize, and how a row is filled.
  virtual std::string_view RowAddress() const = 0;
  virtual std::string_view FinalAddress() const = 0;
  virtual void FillRow(engine::Node& row, const MileStoneItemData& data) = 0;
  virtual void OnFinalMade(engine::Node&) {}
  // False inside the older dialog: it keeps no claimable count and has no lock cover.
  virtual bool KeepsCount() const { return true; }
  // The stage waits for its claim: reached and not collected.
  static bool Claimable(int32_t id);
  // A won picture set: unlocked, owned, switched on, and the picture-set screens told.
  static void HandleRewardTile(int32_t set);
  void LowerCount();
  void ShowButtons(bool up, bool down);

  // Row r of the list is stage (highest - r): the highest listed stage first.
  std::vector<MileStoneItemData> dataList_;
  engine::Observable<int32_t> activeItemCount_{0};
  engine::Lifetime listening_, counting_;
  bool built_ = false;
};

// The curtain along the top of the live screen: its three parts come in as the screen enters.
class MileStoneTopCurtain : public engine::Component {
 public:
  void ResetImgState();
  void PlayEnterAnimation(std::function<void()> callback);
  void PlayExitAnimation(std::function<void()> callback);
  engine::Ref<engine::Node> leftImg, rightImg, centerImg;
};

// The live milestone screen (group B of the milestone screen experiment).
class MileStoneView_V2 : public MileStoneScreen {
 public:
  void CustomEnterEffect() override;
  void CustomExitEffect(std::function<void()> action) override;
  void OnShowRewardDialog(int32_t id) override;
  void OnUpdateMileStoneState(int32_t id) override;
  void SendAnalysis(int32_t id) override;
  void AllContentToEnterState();
  // The first entry with the final prize reached: a star flies up to the cup, which then shows its prize.
  void PlayFinalRewardSmear();
  // 2 hides both buttons, 1 shows only DownBtn, 0 only UpBtn.
  void UpdateButtons() override;
  MileStoneList* List() const override { return _mileStoneListViewV2.Get(); }

  engine::Ref<MileStoneListViewV2> _mileStoneListViewV2;
  engine::Ref<MileStoneFinalItemV2> finalItem;
  engine::Ref<MileStoneTopCurtain> topCurtainPref;
  engine::Ref<engine::Node> finalStarTrail, trailTargetObject, secondTargetObject, BoomEffect;

 protected:
  void OnStart() override;
  void OnDisable() override;
  std::string_view RowAddress() const override { return "Milestone/Row"; }
  std::string_view FinalAddress() const override { return "Milestone/Final"; }
  void FillRow(engine::Node& row, const MileStoneItemData& data) override;
  void OnFinalMade(engine::Node& row) override { finalItem = row.Get<MileStoneFinalItemV2>(); }

 private:
  engine::Task<> FinalPrize(float delay);
};

// ---- the older milestone screen (group A of the milestone screen experiment) --------------------------------------

// A row of the older screen: its reward and description trade places on even stages, its block takes one of four
// textures, and a circle marks a claimable stage.
class MileStoneItem : public engine::Component {
 public:
  void UpdateItem(const MileStoneItemData& row);
  const MileStoneItemData* GetMileStoneItemData() const;
  int32_t Index() const { return id; }
  bool CurrentStage() const { return currentStage; }
  bool PositionChanged() const { return positionChanged; }
  float SliderValue() const { return sliderValue_; }
  int32_t SliderIndex() const { return sliderIndex_; }
  void Dispose();

  engine::Ref<engine::Node> BlockGO;
  bool HideBlock = false;  // stage 0 hid the block; the next fill shows it again
  engine::Ref<engine::Image> BlockTexture;
  std::vector<std::string> textureList;
  engine::Ref<engine::Node> RewardGO;
  engine::Ref<engine::Image> RewardImage;
  engine::Ref<engine::Node> GoldImage, ShuffleImage, ChangeImage, FindImage;
  engine::Ref<engine::Node> ThemeGO;
  engine::Ref<engine::Image> ThemeImage;
  engine::Ref<engine::Node> TilesGO;
  std::vector<engine::Ref<engine::Image>> tileSprites;
  engine::Ref<engine::Node> RotateImage;
  engine::Ref<engine::Label> Description;
  engine::Ref<engine::Node> Tick, Circle, RedPoint, Mask;
  engine::Ref<engine::Button> CollectBtn;
  // Three of each: the band's fill, the stars text, the bubble and the threshold text; stage 0 uses entry 2, stage 98
  // entry 0, the others entry 1.
  std::vector<engine::Ref<engine::Node>> Sliders;
  std::vector<engine::Ref<engine::Label>> StarCounts;
  std::vector<engine::Ref<engine::Image>> Bubbles;
  std::vector<engine::Ref<engine::Label>> CenterTexts;
  // The ones the row's stage uses.
  engine::Ref<engine::Node> _slider;
  engine::Ref<engine::Label> StarCount, CenterText;
  engine::Ref<engine::Image> Bubble;
  std::vector<std::string> DialogBubbleType;  // the bubble below 10000 stars, and from 10000

 private:
  void Reset();
  void ShowReward(const MileStoneItemData& row);
  std::map<int32_t, std::string> themeCache_;
  std::map<int32_t, std::vector<std::string>> tileCache_;
  int32_t id = -1;
  bool currentStage = false;
  bool positionChanged = false;
  float sliderValue_ = 0;
  int32_t sliderIndex_ = 1;
  CollectState currentState = CollectState::None;
};

// The older screen's final prize: it shakes while the prize waits for its claim.
class MileStoneFinalButton : public engine::Component {
 public:
  void Collect();
  bool Shake() const { return shake_; }
  engine::Ref<engine::Node> Cup, Circle;
  engine::Ref<engine::Button> collect;

 protected:
  void OnStart() override;

 private:
  bool shake_ = false;
};

// The older milestone screen. Inside MileStoneDialog (inDialog) it keeps no claimable count and has no lock cover.
class MileStoneView : public MileStoneScreen {
 public:
  void OnShowRewardDialog(int32_t id) override;
  void OnUpdateMileStoneState(int32_t id) override;
  void SendAnalysis(int32_t id) override;
  // -1 shows only UpBtn, 0 hides both, 1 shows only DownBtn.
  void UpdateButtons() override;
  MileStoneList* List() const override { return scrollList.Get(); }
  engine::Ref<MileStoneListView> scrollList;
  engine::Ref<MileStoneFinalButton> finalButton;
  bool inDialog = false;

 protected:
  std::string_view RowAddress() const override { return "Milestone/MileStoneItem"; }
  std::string_view FinalAddress() const override { return "Milestone/MileStoneFinalButton"; }
  void FillRow(engine::Node& row, const MileStoneItemData& data) override;
  void OnFinalMade(engine::Node& row) override { finalButton = row.Get<MileStoneFinalButton>(); }
  bool KeepsCount() const override { return !inDialog; }
};

// Sizes a page's picture (a child of the page) to cover the page, as the home's backdrop covers the screen: it keeps
// its shape and its centre and is cut at two sides, so that no band of the colour behind it shows on a page of
// another shape than the picture's.
void CoverPage(engine::Image& art);

// PanelType::MilestoneDialog: the older screen over a paused game.
class MileStoneDialog : public dialogs::StandardPanel {
 public:
  void OnEnterEnd() override;
  void OnBack();
  engine::Ref<MileStoneView> mileStoneView;
  engine::Ref<engine::Image> background;  // the landscape behind the screen, sized to cover the page as it starts

 protected:
  void OnStart() override;
};

// The older floating widget of the victory dialog: armed by SetEvent, a tap opens MileStoneDialog; it disarms on
// the victory's plain claim and goes when the milestone dialog closes.
class MileStoneFloatPanel : public engine::Component {
 public:
  void SetEvent() { enabled_ = true; }
  void CancelEvent() { enabled_ = false; }
  void LoadMilestonePanel();
  bool Enabled() const { return enabled_; }

 protected:
  void Awake() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Lifetime listening_;
  bool enabled_ = false;
};

// The milestone view of the home screen; it builds the milestone screen of the experiment's variant.
class MileStoneViewContainer : public shell::BaseView {
 public:
  MileStoneViewContainer();
  // Group A of the milestone screen experiment builds the older screen.
  bool IsExp4GroupA = false;
  // The claimable rows of the built screen; 0 when none is built.
  int32_t GetActiveItemCount();
  void CustomEnterEffect() override;
  void CustomExitEffect(std::function<void()> action) override;
  engine::Ref<engine::Node> _container;
  engine::Ref<engine::Node> fadeMask;

 protected:
  void OnStart() override;

 private:
  engine::Ref<MileStoneScreen> view_;
};

// PanelType::MilestoneDialogV2: the milestone screen over a paused game.
class MileStoneDialogV2 : public dialogs::StandardPanel {
 public:
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  void OnExitBegin() override;
  void SendMilePV();
  void OnBack();
  engine::Ref<MileStoneView_V2> _mileStoneViewV2;
  engine::Ref<engine::Image> background;  // the landscape behind the screen, sized to cover the page as it starts

 protected:
  void OnStart() override;
};

// The milestone pop-up's floating widget: a tap plays its exit and then opens the milestone dialog.
class MileStoneFloatPanelNew : public engine::Component {
 public:
  // Arms the tap once the widget has come in.
  void PlayEnter();
  void SetEvent() { enabled_ = true; }
  void CancelEvent() { enabled_ = false; }
  void CloseSelf() { GetNode().Destroy(); }
  void SetParentNoclickGet();
  void LoadMilestonePanel();
  void Exit();
  engine::Ref<engine::Node> mScreenButton;
  engine::Ref<engine::Node> mEffectobj;
  bool Enabled() const { return enabled_; }

 protected:
  void Awake() override;
  void OnStart() override { PlayEnter(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<> PlayExit();
  engine::Lifetime listening_;
  bool enabled_ = false;
  bool mIsNoClick = false;
};

// A tip button: a tap pulses it and shows its bubble for three seconds.
class MilestoneTip : public engine::Component {
 public:
  void OnTap();
  bool IsShowing() const { return isShowing; }
  engine::Ref<engine::Node> tipButton;
  engine::Ref<engine::CanvasGroup> group;

 private:
  engine::Task<> ShowBubble();
  bool isShowing = false;
};

// PanelType::NewMileStoneTheme and NewMileStoneTile: the older screen's announcement of a won theme or picture set,
// which grants it as it opens.
class NewMileStoneTTPanel : public shell::BasePanel {
 public:
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  void Init(const MileStoneItemData& row);
  // Pops the top panel and shows the home screen's theme view.
  void OnCheck();
  // The theme template's "use it now": the won theme becomes the background.
  void OnUse();
  // Closes the panel (CloseBtn), opens the theme view (LeftBtn, where the template has one), uses the theme
  // (RightBtn, on the theme template).
  engine::Ref<engine::Button> CloseBtn, LeftBtn, RightBtn;
  engine::Ref<engine::Node> VFX;
  engine::Ref<engine::Image> ThemeImg;
  std::vector<engine::Ref<engine::Image>> TileImgs;
  bool isTheme = false;
  bool isTile = false;
  int32_t msIndex = 0, dataIndex = 0;

 protected:
  void Awake() override;
  // The template's own clips: "themeEnter" and "themeExit", or "tileEnter" and "tileExit".
  std::string_view EnterTrigger() const override { return isTheme ? "themeEnter" : "tileEnter"; }
  std::string_view ExitTrigger() const override { return isTheme ? "themeExit" : "tileExit"; }
};

// PanelType::UnlockTile.
class UnlockTileDialog : public shell::BasePanel {
 public:
  // Keeps onClose, which runs when the dialog closes, and loads the set's pictures.
  void Init(std::function<void()> onClose, int32_t tileId);
  void OnCloseClick();
  void OnExitEnd() override;
  std::vector<engine::Ref<engine::Label>> TileImages;  // the set's pictures are glyphs
  std::function<void()> OnClose;

 private:
  engine::Task<> LoadTargetImg(int32_t tileId);
};

// Builds the milestone templates ("Milestone/View", rows, the panels) and registers them.
void RegisterMileStoneViews();

}  // namespace progression
