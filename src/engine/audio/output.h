// The sound device behind the mixer: SDL_mixer channels. Only the mixer includes this; SDL stays in its source.
#pragma once

#include <memory>
#include <string_view>

namespace engine::detail {

class AudioOutput {
 public:
  // The device, or nothing when it cannot be opened (logged).
  static std::unique_ptr<AudioOutput> Open();
  virtual ~AudioOutput() = default;
  // A sound from the bytes of a WAV file; -1 when the device cannot read it.
  virtual int Load(std::string_view bytes) = 0;
  // The channel it plays on, or -1.
  virtual int Play(int sound, bool loop, float volume) = 0;
  virtual void Halt(int channel) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual void Volume(int channel, float volume) = 0;
  virtual void PauseAll() = 0;
  virtual int Channels() const = 0;
};

}  // namespace engine::detail
