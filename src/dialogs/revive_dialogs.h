// The failure dialogs: the time-out and bomb revive offers (a countdown with a revive by rewarded advertisement,
// or, in economy group C, a revive for 200 coins, by advertisement or a decline), the failed dialog (retry, skip,
// remove the time limit), and the two older failure panels that nothing opens.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/fail_type.h"
#include "dialogs/standard_panel.h"
#include "engine/core/object.h"
#include "shell/progress_bar.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
class SkeletonView;
}  // namespace engine

namespace dialogs {

class AmountColumn;

// The name sent as the failure type: "TimeOver" or "Bomb".
std::string_view FailTypeName(FailType type);

// What the two offers share; they differ in their kind, their source tag and their page view.
class ReviveOffer : public StandardPanel {
 public:
  static constexpr int32_t CoinPrice = 200;
  static constexpr int32_t kNumberTop = 5;  // the countdown shows 5 down to 0

  // The coin revive: 200 coins, then the revive; fewer coins open the shop.
  void OnBuyClick();
  void onClose();
  void OnNoGold();
  void Exp5BCSHop();
  void SendCoinUse(int32_t amount, std::string_view to, int32_t current);
  // The revive by advertisement (either layout).
  void OnReviveClick();
  // The reward that the level controller runs before it revives: "game_resurrection".
  void ReviveReward();
  // Whether the countdown layout is shown (economy groups A and B).
  bool CountdownLayout() const { return countdown_; }

  shell::ProgressBar progressBar;
  float durationTime = 8;
  int32_t LastIndex = kNumberTop;
  engine::Ref<engine::Button> reviveButton;
  engine::Ref<engine::Label> numberText;
  FailType CurrentFailType = FailType::TimeOver;
  engine::Ref<AmountColumn> mAmountColumn;
  engine::Ref<engine::Node> mGlobleObj;
  engine::Ref<engine::Button> mCloseButton;
  engine::Ref<engine::Button> CoinButton;
  engine::Ref<engine::Node> Progress;
  engine::Ref<engine::Node> mBg;

 protected:
  void Awake() override;
  void OnStart() override;
  void OnPause() override;
  void OnResume() override;
  void StartCountdown();
  virtual std::string_view SourceTag() const = 0;
  virtual std::string_view CoinTarget() const = 0;
  virtual void SendPageView(int32_t level) = 0;

 private:
  void Exp5AInit();
  void Exp5BInit();
  // A revive has been asked for; a second one (or a decline) is ignored.
  bool decided_ = false;
  bool countdown_ = true;
  bool adPending_ = false;
  bool covered_ = false;  // another panel stands over the offer
};

// PanelType::Timeout.
class TimeOutDialog : public ReviveOffer {
 public:
  TimeOutDialog() { CurrentFailType = FailType::TimeOver; }
  // "+" seconds "s", and the countdown bar runs down on real time.
  void Init(int32_t seconds);
  engine::Ref<engine::Label> timeText;

 protected:
  std::string_view SourceTag() const override { return "time's out"; }
  std::string_view CoinTarget() const override { return "reviveTime"; }
  void SendPageView(int32_t level) override;
};

// PanelType::BombTrigger.
class BombTriggerDialog : public ReviveOffer {
 public:
  BombTriggerDialog() { CurrentFailType = FailType::Bomb; }
  void Init();

 protected:
  std::string_view SourceTag() const override { return "bomb exploded"; }
  std::string_view CoinTarget() const override { return "reviveBomb"; }
  void SendPageView(int32_t level) override;
};

// PanelType::Fail_B.
class FailedDialog_B : public StandardPanel {
 public:
  void Init(FailType type) { CurrentFailType = type; }
  void OnSkipClick();
  void OnRetryClick();
  void OnRemoveTimeClick();
  // The reward of the time removal: the next build of this level has no time limit.
  void RemoveTimeReward();

  engine::Ref<engine::Button> SkipLevelButton;
  engine::Ref<engine::Button> RetryButton;
  engine::Ref<engine::Button> RemoveTimeButton;
  FailType CurrentFailType = FailType::TimeOver;

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  bool leaving_ = false;  // retry has started, or a reward has come: the other buttons do nothing
};

// PanelType::Fail: the animator's transitions; nothing opens it.
class FailDialog : public shell::BasePanel {
 public:
  static std::string_view GetFrom(FailType type);
  void Init(FailType type);
  void OnEnterBegin() override;
  void OnResurrectionClick();
  void OnRestartClick();

  engine::Ref<engine::Label> LevelText;
  engine::Ref<engine::Image> ContentImage;
  std::vector<std::string> ContentImageSprites;
  engine::Ref<engine::Label> ContentText;
  engine::Ref<engine::Button> ResurrectionButton;
  engine::Ref<engine::SkeletonView> SkeletonAnim;
  FailType CurrentFailType = FailType::TimeOver;
};

// PanelType::Incentive: a countdown offer with a numbered picture; nothing opens it.
class IncentiveDialog : public StandardPanel {
 public:
  void Init(FailType type);
  void OnContinueClick();

  shell::ProgressBar progressBar;
  engine::Ref<engine::Label> TitleText;
  engine::Ref<engine::Label> ContentText;
  float durationTime = 8;
  engine::Ref<engine::Image> numberImage;
  std::vector<std::string> numberSprites;
  engine::Ref<engine::Button> continueButton;
  int32_t LastIndex = -1;
  FailType CurrentFailType = FailType::TimeOver;

 protected:
  void Awake() override;
  void OnPause() override;
  void OnResume() override;
};

}  // namespace dialogs
