// The board's clocks: TimeController (the level clock with its hint clock, combo window and post-victory star
// drain), IdleTimeController (time since the last action) and RemoveTimeHandler (whether to offer the removal of
// the countdown). The panel stack, the level screen and the mini games pause and resume game time here.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/event.h"

namespace board {

class TimeController {
 public:
  // --- class-wide, one for the run ---------------------------------------------------------------------------------
  static bool IsPause();
  // (sender: none, paused), raised by every pause and resume.
  static engine::Event<const void*, bool>& OnPauseTimeChangeEvent();
  // Pause or resume game time for everyone, logging the scene label; resuming also sets the time scale to 1.
  // Pauses do not nest: the last call decides, and a resume ends pauses asked for by others too.
  static void PauseTime(std::string_view scene);
  static void ResumeTime(std::string_view scene);
  // What keeps game time paused whatever else resumes it: the panel stack while a panel stands over a play scene,
  // the level screen while one of its lessons is open. A board's build ends by resuming game time unless it is
  // held, so a level built under a panel or a lesson waits for it. One hold an owner; an empty one removes it.
  static void SetHold(const void* owner, std::function<bool()> held);
  static bool IsHeld();
  // The time limit of the level being played (seconds, -1 untimed); one value that every clock shares.
  static float LevelTime();

  // --- one level's clock -------------------------------------------------------------------------------------------
  // Sets the level time (seconds), clears used time, start, hint and combo, and the play duration when asked.
  void ResetTime(float time, bool resetDuration);
  void GainTime(float time);
  void ResetUseTimeTime();
  void SetGameStart(bool start);
  // Starts draining the time left into the star bar (after a victory).
  void SetStarMode();
  // One frame of used time while started and not paused; true when the used whole seconds changed.
  bool addUseTime();
  // Unless paused: the hint clock advances, the combo window runs down.
  void addHintTime();
  void addComboTime();
  int32_t getSurplusTime() const;  // whole seconds left
  float SurplusTimeF() const;
  bool isEnd() const;  // no whole second left
  bool isStarMode() const;
  int32_t getUseTime() const;
  int32_t getRealUseTime() const;
  int32_t getDurationTime() const;
  float getDurationTimeF() const;
  int32_t GetVictorySurplusTime() const;  // whole seconds left when star mode began
  bool NeedHint() const;
  void hinted();
  // Restarts the hint clock.
  void CleanHinted();
  // Counts a match into the combo (open window: +1, else 1), reopens the window; returns the count.
  int32_t CheckCombo();
  bool hadCombo() const;           // window open with more than one match
  int32_t getComboCount() const;   // 0 while the window is closed
  float getComboProgress() const;  // remaining fraction of the window, 0 while closed

  static constexpr float kComboTime = 5;  // seconds: the level screen's longest combo window

  bool GameStarted = false;
  bool IsCountDownMode = false;  // the star drain lasts exactly 1 s
  float MaxVictoryStarTime = 2;  // the longest star drain, seconds

 private:
  float useTimeF_ = 0;  // used time, never above the limit; eased in star mode
  float useTimeR_ = 0;  // real used time: never eased or capped
  int32_t useTimeI_ = 0;
  bool starMode_ = false;
  float lastDeathTime_ = 0;  // the hint clock
  bool hinted_ = false;
  float needTime_ = 8;  // hint clock seconds until an automatic hint; negative: never
  float comboTime_ = 0;
  int32_t comboCount_ = 0;
  float durationTime_ = 0;  // play: used time outside star mode
  float victorySurplusTime_ = 0;
  float victoryStarTotalTime_ = 0;
  float victoryStarDurationTime_ = 0;
  float victoryStarBeginTime_ = 0;
};

class IdleTimeController {
 public:
  // While recording: advances and keeps the longest. Counts also while game time is paused.
  void addIdleTime();
  int32_t IdleTimeMax() const;  // longest, whole seconds
  void ResetIdle();             // current to 0
  void CleanIdle();             // current and longest to 0
  bool IsRecordingIdle() const;
  void StartIdle();
  void EndIdle();

 private:
  float idleTime_ = 0;
  float idleTimeMax_ = 0;
  bool needIdle_ = false;
};

class RemoveTimeHandler {
 public:
  // Set by the unlimited-time dialogs so that the next level built in game mode "main" is untimed; cleared by that
  // build and by the level controller.
  static bool& ShouldRemoveTime();
  // (timeProgress: 25, 50 or 75 per cent of the time used, beyondSkill: projected excess in per cent).
  static engine::Event<int32_t, int32_t>& OnShowRemove();

  void InitHandler(int32_t startTime, int32_t totalCount);
  // Each time the seconds left change: at 75, 50 and 25 per cent of the time left, raises OnShowRemove when the
  // pace projects more tiles than the board held.
  void UpdateTime(int32_t timeSecond, int32_t deathCount, int32_t currentCount);
  bool Inited() const;

 private:
  int32_t startTime_ = 0;
  int32_t totalCount_ = 0;
  bool inited_ = false;
};

}  // namespace board
