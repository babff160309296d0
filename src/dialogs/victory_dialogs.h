// The victory dialogs. VictoryBase holds what all four share: the title, the coins and their flight to the coin
// column, the light ring, the milestone pop-up and float panel, and the rule that a panel pays out once, by the
// plain claim or by the advertisement. VictoryDialogMileStoneUI is the one the level controller pushes;
// VictoryDialog, its multiplier variant VictoryDialogB and the per-board VictoryDialogC have panel kinds that
// nothing pushes. The level-complete dialogs that come first are in level_complete.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dialogs/level_complete.h"
#include "dialogs/multiple_rewards.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Label;
class Node;
class ParticleEmitter;
class SkeletonView;
class Animator;
}  // namespace engine
namespace progression {
class NormalStarSO;
}
namespace shell {
class BoolEventChannelSO;
class VoidEventChannelSO;
}  // namespace shell

namespace dialogs {

class AmountColumn;
class CoinMove;
class ExtraVictoryDialogMilestoneUI;

// The channels that a victory dialog and its milestone pop-up talk over, by address.
namespace channels {
inline constexpr std::string_view kStarFly = "Channel/MileStone/StarFly";            // the pop-up has slid in
inline constexpr std::string_view kProgress = "Channel/MileStone/Progress";          // the stars have arrived
inline constexpr std::string_view kFloatPanel = "Channel/MileStone/FloatPanel";      // bool: show the float panel
inline constexpr std::string_view kCancel = "Channel/MileStone/Cancel";              // the plain claim
inline constexpr std::string_view kNormalStars = "Data/NormalStarSO";                // the milestone star totals
inline constexpr std::string_view kStageProgress = "Data/MileStoneStageProgressSO";  // the stage's bar fractions
// Registers the four channels as data assets (each one object a run).
void Register();
}  // namespace channels

class VictoryBase : public shell::BasePanel {
 public:
  // The victory sends the level's coins through this many small views at most.
  static constexpr int32_t kCoinViews = 10;
  // The star total from which no milestone pop-up is shown any more.
  static constexpr int32_t kFinalStars = 15000;

  // The coins fly from ItemParent into the (opened) coin column; onComplete after the last has landed.
  void GetGold(int32_t amount, std::function<void()> onComplete);
  // The level controller goes on (next level, map or event).
  void ToNext();
  void SetOnScreenButton();
  // The milestone float panel when the pop-up asks for it.
  virtual void LoadFloatMilestonePanel(bool isShow);
  // The coin label follows GoldAmount as "+ {0}".
  void BindGoldText();
  // The multiplier of the advertisement claim: 2 in economy group A (and outside it), else 3.
  static int32_t AdMultiple();
  // True once a claim has started: a panel pays out once, whichever button and however often it is tapped.
  bool Claimed() const { return claimed_; }
  // The reward of the advertisement claim, as the advertisement wrapper runs it (also when the advertisement was
  // closed early); nothing when a claim has already started.
  virtual void OnAdReward() = 0;

  // Leaving: the body rises 200 units as the dialog fades, both in 0.15 s.
  void Exit(Callback begin, Callback end) override;
  void OnExitBegin() override;
  void OnExitEnd() override;

  // Template parts.
  engine::Ref<engine::Node> AdReceiveObject;
  engine::Ref<engine::CanvasGroup> adgroup;
  engine::Ref<AmountColumn> GoldColumn;
  engine::Ref<engine::SkeletonView> SkeletonAnim;
  std::array<engine::Ref<engine::Node>, 3> VictoryStars;
  std::array<engine::Ref<engine::Node>, 3> Victory_MoveStars;
  engine::Ref<engine::Label> LevelText;
  engine::Ref<engine::Label> GoldText;
  engine::Ref<engine::Node> GoldImage;
  engine::Ref<engine::Node> LightRingImage;
  engine::Ref<engine::ParticleEmitter> StarsParticle;
  engine::Ref<engine::Node> ItemParent;
  engine::Ref<engine::Node> Container;
  engine::Ref<engine::Node> PopUpContainer;
  engine::Ref<engine::Node> mScreenButton;  // may be absent: blocks every tap once a claim has started
  engine::Ref<ExtraVictoryDialogMilestoneUI> ExtraVictoryDialog;  // may be absent

  engine::Observable<int32_t> GoldAmount{0};
  float Progress = 0;
  int32_t mStarLevel = 0;
  engine::Ref<engine::Node> PopUpCache;
  engine::Ref<engine::Node> FloatCache;

  shell::VoidEventChannelSO* starFlyListen = nullptr;
  shell::BoolEventChannelSO* floatPanelListen = nullptr;
  shell::VoidEventChannelSO* progressRaise = nullptr;
  shell::VoidEventChannelSO* cancelChannelSo = nullptr;
  progression::NormalStarSO* _starSo = nullptr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPause() override;
  void OnResume() override;
  // The title "LEVEL n", the coins and the zero scales of the ring, the coin icon and the label.
  void InitCommon(float progress, int32_t goldAmount, int32_t level);
  // Whether the milestone pop-up is due: the level just won is 12 or later, the stars before it were at most
  // 15000 and this victory's stars counted toward the milestones.
  bool MileStoneDue() const;
  // The pop-up of `address` under PopUpContainer when it is due; past the last milestone it shows once more, at
  // the victory that reaches it.
  void LoadMileStonePopUp(std::string_view address);
  void ShowLightRing();
  // The coins' entrance: the icon and the amount grow in with the level-gold sound (and, with `extraText`, the
  // extra dialog's words), the ring after them, then `done` once `delay` more seconds have passed.
  void ShowGoldSequence(float delay, bool extraText, std::function<void()> done);
  // Starts a claim; false when one has started already.
  bool BeginClaim();
  // The advertisement claim: counts GoldAmount up to amount x multiple, then `then`.
  void CountUp(int32_t multiple, std::function<void()> then);
  virtual bool ListensToStarFly() const { return false; }
  // Whether the exit runs on real time (else on the game's time).
  virtual bool ExitUnscaled() const { return true; }
  virtual std::string_view FloatPanelAddress() const { return "FloatPanel/MileStoneFloatPanel_New"; }
  virtual void StarFly() {}
  void ReleaseCaches();
  void KillTweens();
  // The start of an entry: a stopped game clock (logged as `log`) runs again, and the advertisement group is
  // transparent and takes no taps.
  void WakeClockAndHideAds(std::string_view log);

 private:
  bool claimed_ = false;
  engine::SubscriptionId goldBinding_ = 0;
  engine::SubscriptionId floatListening_ = 0;
  engine::SubscriptionId starListening_ = 0;
};

// PanelType::VictoryDialog_MileStone_UI_Opt and _B.
class VictoryDialogMileStoneUI : public VictoryBase {
 public:
  static constexpr std::array<float, 3> ShowStarDelay{0.2f, 0.45f, 0.65f};

  // The board's progress, the level's coins and the level number; called from the level controller's begin
  // callback.
  void Init(float progress, int32_t goldAmount, int32_t level);
  void OnNextClick();
  virtual void OnAdNextClick();
  void OnAdReward() override;
  void SendNormalReward(int32_t value);
  void SendAdReward(int32_t value, int32_t multiplying);
  void ShowAdButton();

  void Enter(Callback begin, Callback end) override;

  engine::Ref<engine::Label> MultipleText;
  engine::Ref<engine::Graphic> MaskImg;
  engine::Ref<engine::Image> AdReceiveImage;  // the advertisement group's own image

 protected:
  void OnEnterBegin() override;
  void LoadMileStoneCollect();
  void ShowVictoryStar();
  void ShowGold(float delay);

 private:
  int32_t level_ = 0;
  int32_t multiple_ = 2;
};

class VictoryDialog : public VictoryBase {
 public:
  // The three star marks of the level screen's bar; only their count bounds the stars shown here.
  static constexpr std::array<float, 3> StarTarget{0.512f, 0.715f, 0.875f};
  static constexpr std::array<float, 3> ShowStarDelay{0.3f, 0.65f, 0.95f};

  void Init(float progress, int32_t goldAmount, int32_t level);
  void OnNextClick();
  virtual void OnAdNextClick();
  void OnAdReward() override;
  void ShowAdButton(bool isShow = true);
  // The float panel, and the advertisement group made usable by the same word.
  void LoadFloatMilestonePanel(bool isShow) override;

  void Enter(Callback begin, Callback end) override;
  void OnEnterBegin() override;
  void OnEnterEnd() override;

 protected:
  bool ListensToStarFly() const override { return true; }
  void StarFly() override;
  void ShowVictoryStar();
  void ShowStar(engine::Node& star, float delay);
  void ShowGold(float delay);
  void ResetStar();
  void LoadMileStoneCollect();
  // The multiplier the advertisement claim pays.
  virtual int32_t ClaimMultiple() { return 2; }
  std::string_view FloatPanelAddress() const override { return "FloatPanel/MileStoneFloatPanel"; }
};

// PanelType::VictoryB: the advertisement multiplies by the area under a swinging pointer.
class VictoryDialogB : public VictoryDialog {
 public:
  void HideMultipleRewards();
  void OnAreaChange(int32_t multiple);
  void OnAdNextClick() override;
  void Enter(Callback begin, Callback end) override;
  // As the plain dialog's, on the game's time.
  void Exit(Callback begin, Callback end) override;
  void OnEnterBegin() override;

  MultipleRewards Rewards;
  MultipleAdButton AdButton;
  engine::Ref<engine::Node> MultipleRewardsObject;

 protected:
  void OnStart() override;
  void Update() override;
  int32_t ClaimMultiple() override { return chosen_; }
  bool ExitUnscaled() const override { return false; }

 private:
  int32_t chosen_ = 2;
};

// PanelType::VictoryDialog_C and VictoryDialog_CB: the stars on a board, the coins as a stream of coin pictures.
class VictoryDialogC : public VictoryBase {
 public:
  static constexpr std::array<float, 3> ShowStarDelay{0.3f, 0.65f, 0.95f};
  // Where the fly stars start, by count of stars.
  static constexpr std::array<engine::Vec2, 3> kFlyStarsAt{engine::Vec2{-235, -36}, {0, -2}, {241, -18}};

  void Init(float progress, int32_t goldAmount, int32_t level);
  void OnNextClick();
  virtual void OnAdNextClick();
  void OnAdReward() override;
  void AddCoin(int32_t value);

  void Enter(Callback begin, Callback end) override;
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  // The panel's step and its breadcrumb; the banner stays.
  void OnExitBegin() override;

  engine::Ref<CoinMove> mCoinMove;
  engine::Ref<engine::Animator> mBordAnimator;
  engine::Ref<engine::Node> mGoldParticle;  // the coin sparkle, copied under the column's icon

 protected:
  bool ListensToStarFly() const override { return true; }
  void StarFly() override;
  void ShowVictoryStar();
  void ShowGold(float delay);
};

}  // namespace dialogs
