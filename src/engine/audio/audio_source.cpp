// The source's voices: one for its clip, one for each one-shot still sounding.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // With no voice handle held there is nothing to stop, so the mixer is not touched.
  if (main_ != 0 || !shots_.empty()) Stop();
}

void AudioSource::SetVolume(float volume) {
  // NaN would pass straight through clamp, so NaN and infinities become 0 first.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  auto& mixer = Mixer::Instance();
  mixer.SetVolume(main_, volume_);
  // Each shot keeps its own scale, so a source volume of 0.5 puts a shot of scale 0.4 at 0.2.
  for (const Shot& s : shots_) mixer.SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play() {
  auto& mixer = Mixer::Instance();
  mixer.Stop(main_);
  main_ = mixer.Play(clip, loop, volume_);
  // Starting the clip ends a pause for the whole source, so shots held by Pause go on too.
  if (paused_)
    for (const Shot& s : shots_) mixer.Resume(s.voice);
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!shot) return;
  auto& mixer = Mixer::Instance();
  // Drops shots that have ended. A paused shot is not playing either, so it is tested separately;
  // without that its handle would be lost and UnPause could not reach it.
  std::erase_if(shots_, [&](const Shot& s) { return !mixer.IsPlaying(s.voice) && !mixer.IsPaused(s.voice); });
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  shots_.push_back({mixer.Play(shot, false, volume_ * scale), scale});
}

void AudioSource::Pause() {
  auto& mixer = Mixer::Instance();
  paused_ = true;
  mixer.Pause(main_);
  for (const Shot& s : shots_) mixer.Pause(s.voice);
}

void AudioSource::UnPause() {
  auto& mixer = Mixer::Instance();
  paused_ = false;
  mixer.Resume(main_);
  for (const Shot& s : shots_) mixer.Resume(s.voice);
}

void AudioSource::Stop() {
  auto& mixer = Mixer::Instance();
  mixer.Stop(main_);
  // Zero means no clip voice: Time then gives 0 and OnDisable has nothing to stop.
  main_ = 0;
  for (const Shot& s : shots_) mixer.Stop(s.voice);
  shots_.clear();
  paused_ = false;
}

bool AudioSource::IsPlaying() const {
  if (main_ == 0 && shots_.empty()) return false;
  const auto& mixer = Mixer::Instance();
  return mixer.IsPlaying(main_) ||
         std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return mixer.IsPlaying(s.voice); });
}

float AudioSource::Time() const { return main_ == 0 ? 0.f : Mixer::Instance().Position(main_); }

}  // namespace engine
