// GameTop: the level screen's top bar (level title, clock, star progress bar and its three star indicators, the
// timer-removal entry and count-up clock), held by the level controller, which pushes the board's values into it.
// SourceStarController is one star indicator, the target of flying stars (star.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  void UpdateShowStar();
  float GetProgressValue() const;
  // The timer view, made from "General/GameTime" (B look: "General/GameTimeB") under mTimeParent on first need;
  // none when that failed (tried again next time).
  board::GameTime* GetGameTime();

  // --- scene data -------------------------------------------------------------------------------------------------
  data::ChallengeMode ChallengeMode{};
  engine::Ref<engine::Node> mTimeParent;
  engine::Ref<engine::Node> ModeIconRoot;
  engine::Ref<engine::Image> ModeIconImage;
  engine::Ref<engine::Label> ModeIconText;
  engine::Ref<engine::Node> CollectRoot;
  engine::Ref<engine::Image> collectIconImage;
  engine::Ref<engine::Label> collectIconText;
  engine::Ref<board::GameTime> mGameTime;
  engine::Ref<engine::Node> ProgressTimeRoot;
  engine::Ref<engine::Label> ProgressTimeText;
  engine::Ref<engine::Image> ProgressTimeProgress;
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
  engine::Vec2 StarSourceTimePosition;  // where time stars start, in the canvas
  bool starModeBegin = false;
  std::string mTextCountent;  // the last clock text

 private:
  void NormalLayout();
  void Drain(float seconds);
  void FillProgressTime(float amount);
  engine::Lifetime lifetime_;
};

}  // namespace play
