// Mixer: the run's sound. Clips come by name from the clip table (clips.txt in the audio folder: "<name> <path>"
// lines, paths relative to the folder), voices play them, and one voice of its own plays music. Without a sound
// device nothing is an error: voices keep time on the frame clock just the same, so a playing sound ends when its
// clip would have, under a manual clock too. Losing focus pauses everything; gaining it resumes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  int sound = -1;    // the device's copy; -1 without a device
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace detail {
class AudioOutput;
}

class Mixer {
 public:
  static Mixer& Instance();
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the sound device (SDL's driver choice, SDL_AUDIODRIVER included); false, logged, when there is none.
  bool OpenDevice();
  bool HasDevice() const { return output_ != nullptr; }

  // The folder of clips.txt and the sounds; by default "audio" in the run's asset folder. Clears loaded clips.
  void SetFolder(std::filesystem::path folder);
  // A clip by name, loaded on first use and shared after; nothing (logged once) when unknown or unreadable.
  AudioClipPtr Clip(std::string_view name);

  using Voice = uint64_t;  // 0 is no voice
  // Plays `clip` at `volume` (0..1); 0 when there is no clip.
  Voice Play(const AudioClipPtr& clip, bool loop, float volume);
  void Stop(Voice voice);
  void Pause(Voice voice);
  void Resume(Voice voice);
  void SetVolume(Voice voice, float volume);
  // Sounding: not stopped, not paused, and looping or short of its clip's end.
  bool IsPlaying(Voice voice) const;
  bool IsPaused(Voice voice) const;
  // Seconds into the clip (within a loop's current round).
  float Position(Voice voice) const;

  // The music: one looping voice of its own, with its own volume.
  void PlayMusic(const AudioClipPtr& clip, bool loop = true);
  void PauseMusic() { Pause(music_); }
  void ResumeMusic() { Resume(music_); }
  void StopMusic();
  bool IsMusicPlaying() const { return IsPlaying(music_); }
  void SetMusicVolume(float volume);
  const AudioClipPtr& MusicClip() const;

 private:
  struct VoiceState {
    AudioClipPtr clip;
    bool loop;
    float volume;
    double played;  // seconds before `since`
    double since;   // mixer time when it last started or resumed
    bool paused;
    int channel;  // on the device; -1 without one
  };
  double Now() const;
  double Played(const VoiceState& v) const;
  bool Ended(const VoiceState& v) const;
  void Prune();
  void LoadTable();
  void Suspend(bool suspended);
  const VoiceState* Find(Voice voice) const;

  std::unique_ptr<detail::AudioOutput> output_;
  std::optional<std::filesystem::path> folder_;
  std::map<std::string, std::string, std::less<>> table_;  // name -> path
  bool tableLoaded_ = false;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::map<std::string, bool, std::less<>> missing_;  // warned about once
  std::map<Voice, VoiceState> voices_;
  std::vector<Voice> channelOwner_;  // which voice each device channel plays
  Voice next_ = 1;
  Voice music_ = 0;
  float musicVolume_ = 1;
  // Mixer time is the frame clock's real time less the time spent without focus.
  double suspendedTotal_ = 0;
  std::optional<double> suspendedAt_;
  Lifetime lifetime_;
};

}  // namespace engine
