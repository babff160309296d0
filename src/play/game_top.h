// GameTop: the level screen's top bar (level title, clock, star progress bar and its three star indicators, the
// timer-removal entry and count-up clock), held by the level controller, which pushes the board's values into it.
// SourceStarController is one star indicator, the target of flying stars (star.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/item_manager.h"
#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/scene/component.h"

namespace board {
class GameTime;
}
namespace data {
enum class ChallengeMode : int32_t;
}
namespace dialogs {
class UnlimitedButton;
class UnlimitedGameTime;
}  // namespace dialogs
namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace play {

class SourceStarController : public engine::Component {
 public:
  // Shows the lit star.
  void ShowStar();
  void HiddenStar();
  // The star sound.
  void Play();
  // A copy of the hit effect as a child, destroyed 1.5 s later.
  void ShowEffect();
  void ShowHitEffect();
  void HiddenHitEffect();
  // Where stars fly to: the indicator's position in its canvas.
  engine::Vec2 GetPosition() const;

  engine::Ref<engine::Node> m_star;      // the lit star
  engine::Ref<engine::Image> m_image;    // not read
  std::string m_HitEffect;               // template address of the hit effect
  engine::Ref<engine::Node> m_StarOpen;  // the opening effect
  bool isShowStareffect = false;
  float mTimecount = 0;  // not read
};

class GameTop {
 public:
  virtual ~GameTop() = default;
  // The top bar's layout for a level: title, progress and pause at their normal places, the clock shown.
  void Init(data::ChallengeMode mode);
  // As Init without the mode, and the title invisible.
  void InitAsDailyPuzzleMode();
  // The second layout, with the collect counter shown.
  void Init();
  // "{Level} {n}" with the translated word.
  void UpdateLevelTitle(int32_t level);
  // The clock as "{0}:{1:00}" (minutes, seconds).
  void UpdateTime(int32_t timeSecond);
  // The draining bar; always ends by writing "{0}s".
  void UpdateTime(int32_t timeSecond, int32_t maxSecond, bool started, bool starMode);
  void SetTopTimeActive(bool active);
  void SetUnlimitedTime(bool active, int32_t startTime, std::function<void()> onComplete);
  void ResetTopUnlimitedButton();
  // Hides every star indicator.
  void Reset();
  // Fill of the star bar; lights every indicator whose mark the progress reached.
  void UpdateProgress(float progress);
  // The indicator a tile star flies to for the board's progress.
  SourceStarController* GetTargetStarSource(float progress);
  SourceStarController* GetTargetStarSourceByfillAmount(float progress);
  SourceStarController* GetBTargetStarSourceByfillAmount();
  void UpdateModeProgress(int32_t current);
  void UpdateModeProgress(int32_t current, int32_t target);
  void ShowNormalTime();
  void ShowProgressTime();
  void ShowModeIcon();
  void HideModeIcon();
  void ShowCollectIcon();
  void HideCollectIcon();
  void InitCollectMax(int32_t max);
  // Follows the game-wide collect counter while `owner` lives.
  void UpdateCollectNum(engine::Owner owner);
  void DoProgressAnimation();
  void DoCloseProgressAnimation();
  // Fills the draining bar to the mark of `starlevel` (1 to 3) over 1 s, lighting the indicators on the way, then
  // reports the victory to `callback`.
  void SetTOpProgressToTargetStar(int32_t starlevel, board::ItemManager::ICallback* callback);
  void UpdateShowStar();
  float GetProgressValue() const;
  // The timer view, made from "General/GameTime" (B look: "General/GameTimeB") under mTimeParent on first need;
  // none when that failed (tried again next time).
  board::GameTime* GetGameTime();
  // Where time stars start: the clock as it stands now (the bar takes its reading order when it is first shown,
  // after the level began), kept in StarSourceTimePosition; without a clock, the place kept.
  engine::Vec2 TimeStarStart();

  // --- scene data -------------------------------------------------------------------------------------------------
  data::ChallengeMode ChallengeMode{};
  engine::Ref<engine::Node> mTimeParent;
  engine::Ref<engine::Node> ModeIconRoot;
  engine::Ref<engine::Image> ModeIconImage;
  engine::Ref<engine::Label> ModeIconText;
  engine::Ref<engine::Node> CollectRoot;
  engine::Ref<engine::Image> collectIconImage;
  engine::Ref<engine::Label> collectIconText;
  std::string MultipleLevelsIcon, FrozenIcon;  // kept with the bar; nothing reads them
  engine::Ref<board::GameTime> mGameTime;
  engine::Ref<engine::Node> ProgressTimeRoot;
  engine::Ref<engine::Label> ProgressTimeText;
  engine::Ref<engine::Image> ProgressTimeProgress;
  engine::Ref<engine::Image> ProgressTimeProgressShadow;  // not touched
  std::vector<engine::Color> TimeProgressColors;
  engine::tween::Sequence timeColorSequence;
  engine::Ref<engine::Label> LevelText;
  engine::Ref<engine::Node> ProgressRoot;
  engine::Ref<engine::Image> ProgressImage;
  engine::Ref<engine::Node> PauseRoot;
  engine::Ref<engine::Node> LevelNormalPosition, ProgressNormalPosition, PauseNormalPosition;
  engine::Ref<engine::Node> LevelProgressPosition, ProgressProgressPosition, PauseProgressPosition;
  engine::Ref<dialogs::UnlimitedButton> UnlimitedButton;
  engine::Ref<dialogs::UnlimitedGameTime> UnlimitedGameTime;
  std::vector<engine::Ref<SourceStarController>> SourceStarList;
  engine::Ref<SourceStarController> BtargetSourceStar;
  engine::Ref<engine::Node> StarSourceProgressTime;  // not read
  engine::Vec2 StarSourceTimePosition;               // where time stars start, in the canvas
  bool starModeBegin = false;
  std::string mTextCountent;  // the last clock text

 protected:
  // The clock's parts: shown root, text and the start point of time stars; all none without a timer view.
  struct Clock {
    engine::Node* root = nullptr;
    engine::Label* text = nullptr;
    engine::Node* starSource = nullptr;
  };
  virtual Clock ClockParts();
  // Whether each star mark has its own indicator (else BtargetSourceStar takes every star).
  virtual bool IndicatorsPerMark() const;

 private:
  void NormalLayout();
  void Drain(float seconds);
  void FillProgressTime(float amount);
  // Stops the draining bar's tweens; how many were running.
  int KillBar();
  std::vector<engine::tween::Tween> barTweens_;
  engine::Lifetime lifetime_;
};

// GameTopNew: the bar's twin as a scene component. It owns its clock (nothing to make, so the clock operations never
// skip), has no daily-puzzle layout and no timer removal, and picks its indicators by experiment 35. Nothing in the
// game holds one.
class GameTopNew : public engine::Component, private GameTop {
 public:
  using GameTop::DoCloseProgressAnimation;
  using GameTop::DoProgressAnimation;
  using GameTop::GetBTargetStarSourceByfillAmount;
  using GameTop::GetProgressValue;
  using GameTop::GetTargetStarSource;
  using GameTop::GetTargetStarSourceByfillAmount;
  using GameTop::HideCollectIcon;
  using GameTop::HideModeIcon;
  using GameTop::Init;
  using GameTop::InitCollectMax;
  using GameTop::Reset;
  using GameTop::SetTOpProgressToTargetStar;
  using GameTop::SetTopTimeActive;
  using GameTop::ShowCollectIcon;
  using GameTop::ShowModeIcon;
  using GameTop::ShowNormalTime;
  using GameTop::ShowProgressTime;
  using GameTop::UpdateCollectNum;
  using GameTop::UpdateLevelTitle;
  using GameTop::UpdateModeProgress;
  using GameTop::UpdateProgress;
  using GameTop::UpdateShowStar;
  using GameTop::UpdateTime;

  // --- scene data (the bar's, and the clock it owns) --------------------------------------------------------------
  using GameTop::BtargetSourceStar;
  using GameTop::ChallengeMode;
  using GameTop::collectIconImage;
  using GameTop::collectIconText;
  using GameTop::CollectRoot;
  using GameTop::FrozenIcon;
  using GameTop::LevelNormalPosition;
  using GameTop::LevelProgressPosition;
  using GameTop::LevelText;
  using GameTop::ModeIconImage;
  using GameTop::ModeIconRoot;
  using GameTop::ModeIconText;
  using GameTop::mTextCountent;
  using GameTop::MultipleLevelsIcon;
  using GameTop::PauseNormalPosition;
  using GameTop::PauseProgressPosition;
  using GameTop::PauseRoot;
  using GameTop::ProgressImage;
  using GameTop::ProgressNormalPosition;
  using GameTop::ProgressProgressPosition;
  using GameTop::ProgressRoot;
  using GameTop::ProgressTimeProgress;
  using GameTop::ProgressTimeProgressShadow;
  using GameTop::ProgressTimeRoot;
  using GameTop::ProgressTimeText;
  using GameTop::SourceStarList;
  using GameTop::starModeBegin;
  using GameTop::StarSourceProgressTime;
  using GameTop::StarSourceTimePosition;
  using GameTop::TimeProgressColors;
  std::string RebirthIcon;  // nothing reads it
  engine::Ref<engine::Node> NormalTimeRoot;
  engine::Ref<engine::Label> NormalTimeText;
  engine::Ref<engine::Node> StarSourceTime;

 protected:
  Clock ClockParts() override;
  bool IndicatorsPerMark() const override;
};

}  // namespace play
