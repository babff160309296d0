// AudioSource: a component that plays a clip through the mixer (mixer.h), looping or once, and one-shot sounds on
// top of it. Pause, UnPause and Stop reach the one-shots too; the source stops when it is disabled or destroyed.
#pragma once

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;

  float Volume() const { return volume_; }
  // 0..1; reaches what is playing now.
  void SetVolume(float volume);

  // The clip from its start, in place of the last one.
  void Play();
  // `shot` once on top, at Volume() × `volumeScale`.
  void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1);
  void Pause();
  void UnPause();
  void Stop();
  // The clip or a one-shot is sounding (not while paused).
  bool IsPlaying() const;
  // Seconds into the clip.
  float Time() const;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  struct Shot {
    Mixer::Voice voice;
    float scale;
  };
  Mixer::Voice main_ = 0;
  std::vector<Shot> shots_;
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace engine
