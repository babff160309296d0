// AudioController: the current scene's sound, kept across scenes and reached through GameInstance's current audio
// controller: music, the ambience channel (the clock tick), one-shot and uncut effects, and the named game sounds.
// Clips play only while their switch is on and the clip exists. DeviceVibrator is the phone's vibrator.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace shell {

class AudioController : public engine::Component {
 public:
  // --- switches (stored; read at every use) --------------------------------------------------------------------
  static bool IsOpenBGM();
  static bool IsOpenSE();
  // When the value differs: stores it, runs onChange, plays the click, and pauses or refreshes the music.
  void SetBGM(bool value, std::function<void()> onChange = {});
  void SetSE(bool value, std::function<void()> onChange = {});

  // --- music ---------------------------------------------------------------------------------------------------
  // Pauses or resumes the music by the stored switch.
  void RefreshBg();
  // Starts the music when it is on and not playing; `restart` is not used.
  void PlayBg(bool restart = false);
  void PauseBg();

  // --- effects -------------------------------------------------------------------------------------------------
  // Preemptive: the one-shot channel (overlapping); otherwise the uncut channel, whose clip it replaces.
  void PlaySE(engine::AudioClipPtr clip, bool preemptive = true);
  // The clock tick on the ambience channel: looping, only when that channel is idle and music is on.
  void PlayTime();
  void PauseTime();
  void StopTime();
  void PlayDialogClick();
  void PlayDialogPop();
  void PlayDeathSuccess(int32_t count);  // the match sound for the combo count, clamped to the list
  void PlayDeathError();
  void PlayLandmine();
  void PlayMagicUse();
  void PlayRocketBomb();
  void PlayLaunchRocket();
  void PlayRebirth();
  void PlayAddGold();
  void PlayLevelGold();
  void PlayVictoryStarShow();
  void PlayDigitalScrolling();
  void PlayLevelComplete();
  void PlayGameTime();
  void PlayTurntableRotation();
  void PlayGetRewards();
  // Box clip `index`; nothing when out of range.
  void PlayVictoryBox(int32_t index);

  // Named clips of the template.
  engine::AudioClipPtr Time;
  engine::AudioClipPtr Landmine;
  engine::AudioClipPtr LaunchRocket;
  engine::AudioClipPtr RocketBomb;
  engine::AudioClipPtr LevelGold;
  engine::AudioClipPtr AddGold;
  engine::AudioClipPtr LevelComplete;
  engine::AudioClipPtr VictoryStarShow;
  engine::AudioClipPtr Rebirth;
  engine::AudioClipPtr IceBreaking;
  engine::AudioClipPtr VineCutting;
  engine::AudioClipPtr Sign;
  engine::AudioClipPtr Shine;
  engine::AudioClipPtr DigitalScrolling;
  engine::AudioClipPtr TurntableRotation;
  engine::AudioClipPtr GetRewards;
};

// The vibrator of the phone's Java side ("com.game.util.GunwaleAndroidVibrator"); nothing without one.
struct DeviceVibrator {
  static void VibrateForGivenDuration(int32_t milliseconds);
  static void VibrateCustom();
  static void CustomVibrate(std::span<const int64_t> pattern);
  static void StopVibrate();
};

}  // namespace shell
