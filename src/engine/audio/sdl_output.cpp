// The SDL_mixer device: sounds are chunks decoded from memory, voices are channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/output.h"
#include "engine/core/log.h"

namespace engine::detail {
namespace {

constexpr int kChannels = 32;
// The device takes the sounds in the form they are rendered in (mono; the music at 32 kHz, the effects at 22.05):
// SDL_mixer keeps every sound decoded in the device's form, so at 44.1 kHz stereo the music alone would take 2.8
// times its size (and more while its conversion's buffer stays with it), about 90 MiB for the set. SDL converts what
// is played to the hardware's form as it goes.
constexpr int kRate = 32000;
constexpr int kOutputChannels = 1;

int MixVolume(float v) {
  return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)) : 0;
}

class SdlOutput final : public AudioOutput {
 public:
  ~SdlOutput() override {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int Load(std::string_view bytes) override {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      LogWarning("audio", "the device cannot read a sound: {}", Mix_GetError());
      return -1;
    }
    // A sound converted to the device's form is kept in the conversion's buffer, several times its size.
    if (chunk->allocated && chunk->alen > 0)
      if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size() - 1);
  }
  int Play(int sound, bool loop, float volume) override {
    if (sound < 0 || sound >= static_cast<int>(chunks_.size())) return -1;
    const int channel = Mix_PlayChannel(-1, chunks_[static_cast<size_t>(sound)], loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    return channel;
  }
  void Halt(int channel) override { Mix_HaltChannel(channel); }
  void Pause(int channel) override { Mix_Pause(channel); }
  void Resume(int channel) override { Mix_Resume(channel); }
  void Volume(int channel, float volume) override { Mix_Volume(channel, MixVolume(volume)); }
  void PauseAll() override { Mix_Pause(-1); }
  int Channels() const override { return kChannels; }

 private:
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("audio", "no sound: {}", SDL_GetError());
    return nullptr;
  }
  // No change allowed: a device that would take another rate or more channels is fed through SDL's conversion.
  if (Mix_OpenAudioDevice(kRate, MIX_DEFAULT_FORMAT, kOutputChannels, 1024, nullptr, 0) != 0) {
    LogWarning("audio", "no sound device: {}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::make_unique<SdlOutput>();
}

}  // namespace engine::detail
