// AudioController: the game's sound, one for the run (kept across scenes) and reached through GameInstance's current
// audio controller: music, the ambience channel (the clock tick), one-shot effects on a rotation of at most 11
// sources, uncut effects (the board's removals) that pause with the level clock, and the named game sounds. Clips
// play only while their switch is on and the clip exists. DeviceVibrator is the phone's vibrator.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

namespace shell {

class AudioController : public engine::Component {
 public:
  static constexpr size_t kMaxOneShotSources = 11;

  // --- switches (stored; read at every use) --------------------------------------------------------------------
  static bool IsOpenBGM();
  static bool IsOpenSE();
  // When the value differs: stores it, runs onChange, plays the click, and pauses or refreshes the music (not
  // while the level clock is paused: the game's resume starts it).
  void SetBGM(bool value, std::function<void()> onChange = {});
  void SetSE(bool value, std::function<void()> onChange = {});

  // --- music ---------------------------------------------------------------------------------------------------
  // Pauses or resumes the music by the stored switch.
  void RefreshBg();
  // Starts the music when it is on and not playing; `restart` is not used.
  void PlayBg(bool restart = false);
  void PauseBg();

  // --- effects -------------------------------------------------------------------------------------------------
  // Preemptive: the one-shot rotation (overlapping); otherwise an uncut source, which no later sound cuts off.
  void PlaySE(engine::AudioClipPtr clip, bool preemptive = true);
  // The ambience channel; it follows the music switch. PlayTime: the clock tick, looping, only when idle.
  void PlayTime();
  void PauseTime();
  void StopTime();
  void ClearBGS();
  void PauseBGS();

  void PlayStar();
  void PlaySlelct();
  void PlayDeathSuccess(int32_t count);  // the match sound for the match count, clamped to the ladder
  void PlayDeathCombo(int32_t count);    // the combo sound for the combo count (count - 2), clamped to the list
  void PlayDeathError();
  void PlayDialogClick();
  void PlayDialogPop();
  void PlayPause();
  void PlayGameTime();
  void PlayLandmineBoon();
  void PlayGameNew();
  void PlayGameVircoty();
  void PlayGameFail();
  // Box clip `index`; nothing when out of range.
  void PlayVictoryBox(int32_t index);
  void PlayMagicUse();
  void PlayRocketBomb();
  void PlayLaunchRocket();
  void PlayLandmine();
  void PlayLevelGold();
  void PlayAddGold();
  void PlayLevelComplete();
  void PlayVictoryStarShow();
  void PlayRebirth();
  void PlayDigitalScrolling();
  void PlayTurntableRotation();
  void PlayGetRewards();
  void PlayIceBreaking();
  void PlayVineCutting();
  void PlayChallengeSign();
  void PlayChallengeUnlock();

  // The sources now in the rotation and among the uncut ones.
  const std::deque<engine::Ref<engine::AudioSource>>& OneShotSources() const { return SEAudioSourceFreeQueue; }
  const std::deque<engine::Ref<engine::AudioSource>>& UncutSources() const { return SEAudioSourceNonPreemptiveQueue; }

  // --- the template's sources and clips ---------------------------------------------------------------------------
  engine::Ref<engine::AudioSource> m_audioSourceBg;  // the music; its clip and looping are the template's
  engine::Ref<engine::AudioSource> BGSAudioSource;   // the ambience
  engine::AudioClipPtr m_star;
  engine::AudioClipPtr m_victoryStar;
  engine::AudioClipPtr m_cubeClick;
  std::vector<engine::AudioClipPtr> m_goods;  // by match count; at least one
  engine::AudioClipPtr m_cubeError;
  engine::AudioClipPtr m_dialogPop;
  engine::AudioClipPtr m_dialogClick;
  engine::AudioClipPtr m_pause;
  engine::AudioClipPtr m_gameStart;
  engine::AudioClipPtr m_gameVictory;
  engine::AudioClipPtr m_gameFail;
  engine::AudioClipPtr m_landmineBoon;
  engine::AudioClipPtr m_gameTime;
  std::vector<engine::AudioClipPtr> m_combos;
  std::vector<engine::AudioClipPtr> m_boxs;
  engine::AudioClipPtr m_magicUse;
  engine::AudioClipPtr Time;  // the countdown tick loop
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

 protected:
  // The first controller registers itself and stays across scenes; a later one removes its whole node.
  void Awake() override;
  // Follows the level clock's pauses; the music follows its switch from the start.
  void OnStart() override;

 private:
  engine::AudioSource& OneShotSource();
  engine::AudioSource& UncutSource();
  void PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale = 1);
  void PlayBGS(const engine::AudioClipPtr& clip, bool loop = false);
  // Runs `action` when the music switch is on.
  static void PlayBGM(const std::function<void()>& action);
  void OnPauseTimeChange(bool paused);
  static const engine::AudioClipPtr* Pick(const std::vector<engine::AudioClipPtr>& list, int32_t index);

  std::deque<engine::Ref<engine::AudioSource>> SEAudioSourceFreeQueue;  // oldest first
  std::deque<engine::Ref<engine::AudioSource>> SEAudioSourceNonPreemptiveQueue;
  bool musicStarted_ = false;  // a paused music resumes where it stood
};

// The vibrator of the phone's Java side ("com.game.util.GunwaleAndroidVibrator"); nothing without one.
struct DeviceVibrator {
  static constexpr std::string_view kClassName = "com.game.util.GunwaleAndroidVibrator";
  static void VibrateForGivenDuration(int32_t milliseconds);
  // The pattern {0, 5, 10, 5}: alternating wait and vibrate, in milliseconds.
  static void VibrateCustom();
  static void CustomVibrate(std::span<const int64_t> pattern);
  static void StopVibrate();
};

}  // namespace shell
