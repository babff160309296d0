// The sound of audio_controller.h and the vibrator bridge.
#include "shell/audio_controller.h"

#include <algorithm>

#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "device/java_bridge.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"

namespace shell {

// --- life ------------------------------------------------------------------------------------------------------

void AudioController::Awake() {
  auto& game = data::GameInstance::Instance();
  // Only a living controller other than this one counts, so after the first has been destroyed a
  // new one can take its place. The early return keeps a duplicate from registering itself.
  if (AudioController* first = game.CurrentAudioController.Alive(); first && first != this) {
    GetNode().Destroy();
    return;
  }
  game.CurrentAudioController = this;
  // The root is made persistent, so a controller nested under other nodes is kept together with
  // its parents.
  GetNode().Root().MakePersistent();
}

void AudioController::OnStart() {
  board::TimeController::OnPauseTimeChangeEvent().Add(this,
                                                      [this](const void*, bool paused) { OnPauseTimeChange(paused); });
  RefreshBg();
}

// --- switches --------------------------------------------------------------------------------------------------

bool AudioController::IsOpenBGM() { return data::PlayerConfig::IsOpenMusic(); }
bool AudioController::IsOpenSE() { return data::PlayerConfig::IsOpenSound(); }

void AudioController::SetBGM(bool value, std::function<void()> onChange) {
  // Setting the value already stored does nothing at all: no callback and no click.
  if (value == IsOpenBGM()) return;
  // Stored first, because onChange and the calls below read the switch again through IsOpenBGM.
  data::PlayerConfig::SetMusic(value);
  if (onChange) onChange();
  if (!value) {
    // The ambience reads the music switch only when it starts, so a tick already running has to be
    // stopped here.
    StopTime();
    PauseBg();
  }
  // The click follows the effects switch, so it can also be heard when the music is being turned
  // off.
  PlayDialogClick();
  if (!board::TimeController::IsPause()) RefreshBg();
}

void AudioController::SetSE(bool value, std::function<void()> onChange) {
  if (value == IsOpenSE()) return;
  // Has to come before the click: PlayOneShot reads the stored switch, which is what silences the
  // click on switching off.
  data::PlayerConfig::SetSound(value);
  if (onChange) onChange();
  PlayDialogClick();  // heard only when switching on
}

// --- music -----------------------------------------------------------------------------------------------------

void AudioController::RefreshBg() {
  if (!IsOpenBGM()) {
    PauseBg();
    return;
  }
  PlayBg();
}

void AudioController::PlayBg(bool) {
  if (!IsOpenBGM() || !m_audioSourceBg || m_audioSourceBg->IsPlaying()) return;
  // A paused source and one never started both report that they are not playing, so musicStarted_
  // tells them apart. The first start uses Play; later ones use UnPause, which keeps the position.
  if (musicStarted_) {
    m_audioSourceBg->UnPause();
  } else {
    musicStarted_ = true;
    m_audioSourceBg->Play();
  }
}

void AudioController::PlayBGM(const std::function<void()>& action) {
  if (IsOpenBGM() && action) action();
}

void AudioController::PauseBg() {
  if (m_audioSourceBg && m_audioSourceBg->IsPlaying()) m_audioSourceBg->Pause();
}

// --- sources ---------------------------------------------------------------------------------------------------

engine::AudioSource& AudioController::OneShotSource() {
  // Below the limit each call adds a new source, even if earlier ones have fallen silent. Once 11
  // are queued, the twelfth sound takes the front source, stops it and moves it to the back, so
  // the queue stays ordered by age and does not grow past 11.
  engine::Ref<engine::AudioSource> source;
  if (SEAudioSourceFreeQueue.size() >= kMaxOneShotSources) {
    source = SEAudioSourceFreeQueue.front();  // the oldest sound is cut off
    SEAudioSourceFreeQueue.pop_front();
    if (source) source->Stop();
  }
  // Also covers a queued source that has since been destroyed: its entry was popped, and a new
  // source fills the place.
  if (!source) source = &GetNode().Add<engine::AudioSource>();
  SEAudioSourceFreeQueue.push_back(source);
  return *source;
}

engine::AudioSource& AudioController::UncutSource() {
  // Reuses the first idle source and adds one only when none is idle. There is no upper limit
  // here, as taking over a busy source would cut its sound off.
  for (const auto& source : SEAudioSourceNonPreemptiveQueue)
    if (source && !source->IsPlaying()) return *source;
  engine::LogInfo("Audio", "SEAudioSourceNonPreemptiveQueue.Count{}", SEAudioSourceNonPreemptiveQueue.size());
  auto& added = GetNode().Add<engine::AudioSource>();
  // Being in this queue is what lets OnPauseTimeChange reach the source.
  SEAudioSourceNonPreemptiveQueue.emplace_back(added);
  return added;
}

// Only the uncut sources follow the level clock. The one-shot rotation is left alone, so clicks
// can still sound during a pause.
void AudioController::OnPauseTimeChange(bool paused) {
  for (const auto& source : SEAudioSourceNonPreemptiveQueue) {
    if (!source) continue;
    engine::LogInfo("Audio", "SEAudioSourceNonPreemptiveQueue {}", paused);
    if (paused) {
      source->Pause();
    } else {
      source->UnPause();
    }
  }
}

// --- effects ---------------------------------------------------------------------------------------------------

void AudioController::PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale) {
  // Tested before a source is taken, so a request that will not be heard neither cuts off the
  // oldest sound nor adds a source.
  if (!IsOpenSE() || !clip) return;
  OneShotSource().PlayOneShot(clip, volumeScale);
}

void AudioController::PlaySE(engine::AudioClipPtr clip, bool preemptive) {
  if (!IsOpenSE() || !clip) return;
  // The named sounds below leave `preemptive` at its default, so they share the one-shot rotation
  // whether they call PlaySE or PlayOneShot.
  if (preemptive) {
    PlayOneShot(clip);
    return;
  }
  auto& source = UncutSource();
  source.clip = std::move(clip);
  // An idle source may be a reused one, so its clip and loop flag are both set anew before it
  // plays.
  source.loop = false;
  source.Play();
}

// Returns a pointer into the list, valid only while the list is unchanged, or null when the list
// is empty. The index is clamped: with five clips, -1 picks the first and 7 picks the last.
const engine::AudioClipPtr* AudioController::Pick(const std::vector<engine::AudioClipPtr>& list, int32_t index) {
  if (list.empty()) return nullptr;
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  return &list[static_cast<size_t>(std::clamp(index, 0, last))];
}

// The only named sound with a reduced volume scale; the others use the default of 1.
void AudioController::PlayStar() { PlayOneShot(m_star, 0.6f); }
void AudioController::PlaySlelct() { PlayOneShot(m_cubeClick); }
void AudioController::PlayDeathSuccess(int32_t count) {
  // Counts start at 1, so a count of 1 plays the first clip. With eight clips, a count of 12 asks
  // for index 11 and gets the last, index 7.
  if (const auto* clip = Pick(m_goods, count - 1)) PlayOneShot(*clip);
}
void AudioController::PlayDeathCombo(int32_t count) {
  // A combo count of 2 plays the first clip; a count of 1 gives -1 and is clamped to that same
  // clip.
  if (const auto* clip = Pick(m_combos, count - 2)) PlayOneShot(*clip);
}
void AudioController::PlayDeathError() { PlayOneShot(m_cubeError); }
void AudioController::PlayDialogPop() { PlayOneShot(m_dialogPop); }
void AudioController::PlayDialogClick() { PlayOneShot(m_dialogClick); }
void AudioController::PlayPause() { PlayOneShot(m_pause); }
void AudioController::PlayGameTime() { PlayOneShot(m_gameTime); }
void AudioController::PlayLandmineBoon() { PlayOneShot(m_landmineBoon); }
void AudioController::PlayGameNew() { PlayOneShot(m_gameStart); }
void AudioController::PlayGameVircoty() { PlayOneShot(m_gameVictory); }
void AudioController::PlayGameFail() { PlaySE(m_gameFail); }
void AudioController::PlayVictoryBox(int32_t index) {
  // Not clamped as in Pick: with three clips, index 3 is silent instead of repeating the last one.
  if (index >= 0 && static_cast<size_t>(index) < m_boxs.size()) PlaySE(m_boxs[static_cast<size_t>(index)]);
}
void AudioController::PlayMagicUse() { PlaySE(m_magicUse); }
void AudioController::PlayRocketBomb() { PlaySE(RocketBomb); }
void AudioController::PlayLaunchRocket() { PlaySE(LaunchRocket); }
void AudioController::PlayLandmine() { PlaySE(Landmine); }
void AudioController::PlayLevelGold() { PlaySE(LevelGold); }
void AudioController::PlayAddGold() { PlaySE(AddGold); }
void AudioController::PlayLevelComplete() { PlaySE(LevelComplete); }
void AudioController::PlayVictoryStarShow() { PlaySE(VictoryStarShow); }
void AudioController::PlayRebirth() { PlaySE(Rebirth); }
void AudioController::PlayDigitalScrolling() { PlaySE(DigitalScrolling); }
void AudioController::PlayTurntableRotation() { PlaySE(TurntableRotation); }
void AudioController::PlayGetRewards() { PlaySE(GetRewards); }
void AudioController::PlayIceBreaking() { PlaySE(IceBreaking); }
void AudioController::PlayVineCutting() { PlaySE(VineCutting); }
void AudioController::PlayChallengeSign() { PlaySE(Sign); }
void AudioController::PlayChallengeUnlock() { PlaySE(Shine); }

// --- ambience --------------------------------------------------------------------------------------------------

void AudioController::PlayBGS(const engine::AudioClipPtr& clip, bool loop) {
  // A channel already playing is left alone, so repeated PlayTime calls do not restart the tick.
  // These tests apply only at the start, which is why SetBGM stops the channel itself.
  if (!BGSAudioSource || BGSAudioSource->IsPlaying() || !IsOpenBGM() || !clip) return;
  BGSAudioSource->loop = loop;
  BGSAudioSource->clip = clip;
  BGSAudioSource->Play();
}

void AudioController::PlayTime() { PlayBGS(Time, true); }
void AudioController::PauseTime() { PauseBGS(); }
void AudioController::StopTime() { ClearBGS(); }
void AudioController::PauseBGS() {
  if (BGSAudioSource) BGSAudioSource->Pause();
}
void AudioController::ClearBGS() {
  // The clip and loop flag stay on the source; PlayBGS overwrites both at its next start.
  if (BGSAudioSource) BGSAudioSource->Stop();
}

// --- DeviceVibrator ----------------------------------------------------------------------------------------------

namespace {
// The Java vibrator, asked for once a run; none when the Java side has no such class.
std::shared_ptr<device::JavaObject> Vibrator() {
  struct Held {
    bool asked = false;
    std::shared_ptr<device::JavaObject> object;
  };
  static engine::RunLocal<Held> held;
  if (!held->asked) {
    // Set before the call, so a failed lookup is not tried again: the object stays null and later
    // requests return at once.
    held->asked = true;
    try {
      held->object = device::As<std::shared_ptr<device::JavaObject>>(
          device::JavaBridge::Instance().CallStatic(DeviceVibrator::kClassName, "instance", device::JavaArgs{}));
    } catch (const device::JavaException& e) {
      engine::LogInfo("Vibrate", "no vibrator: {}", e.what());
    }
  }
  return held->object;
}

// The common path of the vibration calls below. Without a vibrator it does nothing, and a
// JavaException ends as a warning in the log instead of reaching the caller.
void CallVibrator(std::string_view method, device::JavaArgs args) {
  auto vibrator = Vibrator();
  if (!vibrator) return;
  try {
    vibrator->Call(method, args);
  } catch (const device::JavaException& e) {
    engine::LogWarning("Vibrate", "{} failed: {}", method, e.what());
  }
}
}  // namespace

void DeviceVibrator::VibrateForGivenDuration(int32_t milliseconds) {
  CallVibrator("VibrateForGivenDuration", {milliseconds});
}

void DeviceVibrator::VibrateCustom() {
  // No wait, 5 ms on, 10 ms off, 5 ms on: 20 ms in all, half of it vibrating.
  static constexpr int64_t kPattern[] = {0, 5, 10, 5};
  CustomVibrate(kPattern);
}

void DeviceVibrator::CustomVibrate(std::span<const int64_t> pattern) {
  // The span is copied into a vector, so the arguments do not refer to the caller's array.
  CallVibrator("CustomVibrate", {std::vector<int64_t>(pattern.begin(), pattern.end())});
}

void DeviceVibrator::StopVibrate() { CallVibrator("StopVibrate", {}); }

}  // namespace shell
