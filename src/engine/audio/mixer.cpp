// The clip table and clip cache, and voices as time on the mixer's clock (the frame clock's real time without the
// time spent out of focus), mirrored on the device's channels when there is one.
#include "engine/audio/mixer.h"

#include <cmath>
#include <sstream>

#include "engine/audio/output.h"
#include "engine/audio/wav.h"
#include "engine/core/application.h"
#include "engine/io/env.h"

namespace engine {

namespace {
RunLocal<Mixer> instance;
}

Mixer& Mixer::Instance() { return *instance; }

Mixer::Mixer() {
  Application::Current().OnFocusChanged.Add(lifetime_, [this](bool focused) { Suspend(!focused); });
}

Mixer::~Mixer() = default;

bool Mixer::OpenDevice() {
  if (output_) return true;
  output_ = detail::AudioOutput::Open();
  if (!output_) return false;
  // One slot per device channel, holding the id of the voice that last started there; 0 is free,
  // as ids start at 1.
  channelOwner_.assign(static_cast<size_t>(output_->Channels()), 0);
  // Clips cached before the device opened carry sound -1 and would stay mute if Clip kept
  // returning them.
  clips_.clear();  // load them again, onto the device
  if (suspendedAt_) output_->PauseAll();
  return true;
}

// --- clips -------------------------------------------------------------------------------------------------------

void Mixer::SetFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  tableLoaded_ = false;
  table_.clear();
  clips_.clear();
  missing_.clear();
}

void Mixer::LoadTable() {
  if (tableLoaded_) return;
  // Set before the read, so a missing table is warned about once and not tried again until
  // SetFolder.
  tableLoaded_ = true;
  auto& app = Application::Current();
  const auto folder = folder_ ? *folder_ : app.Options().assetDir / "audio";
  // Clip dereferences folder_ after this call, so the default has to be stored.
  if (!folder_) folder_ = folder;
  const auto text = app.Environment().Read(folder / "clips.txt");
  if (!text) {
    LogWarning("audio", "no clip table at {}: every clip is silent", (folder / "clips.txt").string());
    return;
  }
  std::istringstream lines(*text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string name, path, extra;
    if (!(words >> name) || name.starts_with('#')) continue;
    // Exactly two words are accepted: "jump sfx/jump.wav loud" is skipped with a warning, and so
    // is a path containing a space.
    if (!(words >> path) || (words >> extra)) {
      LogWarning("audio", "clips.txt line {} is not \"<name> <path>\": {}", number, line);
      continue;
    }
    // A name listed twice keeps its last path.
    table_[name] = path;
  }
}

AudioClipPtr Mixer::Clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  LoadTable();
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    // The name stays in missing_, so later calls return null without reading the file again until
    // SetFolder clears it.
    auto [it, first] = missing_.emplace(std::string(name), true);
    if (first) LogWarning("audio", "clip '{}' is silent: {}", name, why);
    return nullptr;
  };
  if (missing_.contains(name)) return nullptr;
  auto entry = table_.find(name);
  if (entry == table_.end()) return fail("not in clips.txt");
  const auto file = *folder_ / entry->second;
  const auto bytes = Application::Current().Environment().Read(file);
  if (!bytes) return fail("cannot read " + file.string());
  const auto info = ReadWavInfo(*bytes);
  if (!info) return fail(file.string() + " is not a WAV file");
  // Without a device the clip still gets its length from the WAV header, which is all a voice
  // needs to keep time.
  const int sound = output_ ? output_->Load(*bytes) : -1;
  auto clip = std::make_shared<const AudioClip>(AudioClip{std::string(name), static_cast<float>(info->seconds), sound});
  clips_.emplace(std::string(name), clip);
  return clip;
}

// --- voices ------------------------------------------------------------------------------------------------------

double Mixer::Now() const {
  const double real = Application::Current().Time().realtime;
  // The clock stands still while suspended. With 5 s already lost and focus lost at 98, real time
  // 100 gives 100 - 5 - 2 = 93, the same as at 98.
  return real - suspendedTotal_ - (suspendedAt_ ? real - *suspendedAt_ : 0.0);
}

// A voice with 1.5 s played before `since` = 10 has played 3.5 s at mixer time 12; a paused one
// stays at `played`.
double Mixer::Played(const VoiceState& v) const { return v.played + (v.paused ? 0.0 : Now() - v.since); }

bool Mixer::Ended(const VoiceState& v) const { return !v.loop && Played(v) >= v.clip->length; }

const Mixer::VoiceState* Mixer::Find(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

// Ended voices stay in the map until the next Play calls this. A channel is freed only if this
// voice still owns it, since a newer voice may have taken it over.
void Mixer::Prune() {
  std::erase_if(voices_, [this](const auto& entry) {
    const auto& [id, v] = entry;
    if (!Ended(v)) return false;
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id)
      channelOwner_[static_cast<size_t>(v.channel)] = 0;
    return true;
  });
}

Mixer::Voice Mixer::Play(const AudioClipPtr& clip, bool loop, float volume) {
  if (!clip) return 0;
  Prune();
  // Ids count up and are not reused, so an old handle finds nothing instead of controlling a newer
  // voice.
  const Voice id = next_++;
  VoiceState v{clip, loop, volume, 0, Now(), false, -1};
  if (output_ && clip->sound >= 0) {
    v.channel = output_->Play(clip->sound, loop, volume);
    if (v.channel >= 0 && static_cast<size_t>(v.channel) < channelOwner_.size()) {
      // Taking the slot cuts off any earlier voice recorded on this channel: the owner checks in
      // Stop, Pause, Resume and SetVolume then keep it from touching the new sound.
      channelOwner_[static_cast<size_t>(v.channel)] = id;
      if (suspendedAt_) output_->Pause(v.channel);  // started out of focus: it waits with the rest
    } else {
      // With no usable channel the voice is still stored and runs on the clock alone.
      v.channel = -1;
    }
  }
  voices_.emplace(id, std::move(v));
  return id;
}

void Mixer::Stop(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const int ch = it->second.channel;
  if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == voice) {
    output_->Halt(ch);
    channelOwner_[static_cast<size_t>(ch)] = 0;
  }
  voices_.erase(it);
}

void Mixer::Pause(Voice voice) {
  auto it = voices_.find(voice);
  // An ended voice cannot be paused.
  if (it == voices_.end() || it->second.paused || Ended(it->second)) return;
  auto& v = it->second;
  // The time must be banked before the flag is set, because Played stops counting from `since`
  // once `paused` is true.
  v.played = Played(v);
  v.paused = true;
  if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == voice) output_->Pause(v.channel);
}

void Mixer::Resume(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.paused) return;
  auto& v = it->second;
  v.paused = false;
  // Counting restarts from now, so the paused span is left out of the position.
  v.since = Now();
  // Out of focus only the state changes; Suspend(false) later resumes the channel, as the voice is
  // no longer marked paused.
  if (!suspendedAt_ && v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == voice)
    output_->Resume(v.channel);
}

void Mixer::SetVolume(Voice voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  const int ch = it->second.channel;
  if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == voice) output_->Volume(ch, volume);
}

bool Mixer::IsPlaying(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v && !v->paused && !Ended(*v);
}

bool Mixer::IsPaused(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v && v->paused && !Ended(*v);
}

float Mixer::Position(Voice voice) const {
  const VoiceState* v = Find(voice);
  if (!v) return 0;
  const double played = Played(*v);
  const double length = v->clip->length;
  // At 7.5 s a looping 3 s clip is 1.5 s in. The length test keeps fmod from dividing by zero.
  if (v->loop && length > 0) return static_cast<float>(std::fmod(played, length));
  return static_cast<float>(std::min(played, length));
}

// A repeated event of the same kind changes nothing, as suspendedAt_ records whether a suspension
// is open.
void Mixer::Suspend(bool suspended) {
  const double real = Application::Current().Time().realtime;
  if (suspended && !suspendedAt_) {
    suspendedAt_ = real;
    if (output_) output_->PauseAll();
  } else if (!suspended && suspendedAt_) {
    // Moving the open span into the total leaves Now() unbroken: suspended at 100 with 5 s lost
    // before, at 110 it reads 110 - 5 - 10 = 95 before and 110 - 15 = 95 after.
    suspendedTotal_ += real - *suspendedAt_;
    suspendedAt_.reset();
    if (output_)  // only what was sounding: a voice paused by its owner stays paused
      for (const auto& [id, v] : voices_)
        if (!v.paused && v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id)
          output_->Resume(v.channel);
  }
}

// --- music -------------------------------------------------------------------------------------------------------

void Mixer::PlayMusic(const AudioClipPtr& clip, bool loop) {
  // The old music stops even when `clip` is null; Play then returns 0 and no music is set.
  StopMusic();
  music_ = Play(clip, loop, musicVolume_);
}

void Mixer::StopMusic() {
  Stop(music_);
  music_ = 0;
}

void Mixer::SetMusicVolume(float volume) {
  // Kept for the next PlayMusic as well as applied to the music voice, if there is one.
  musicVolume_ = volume;
  SetVolume(music_, volume);
}

const AudioClipPtr& Mixer::MusicClip() const {
  // Gives the returned reference something lasting to point at when there is no music voice.
  // Otherwise it refers into voices_ and holds only until that voice is stopped or pruned.
  static const AudioClipPtr none;
  const VoiceState* v = Find(music_);
  return v ? v->clip : none;
}

}  // namespace engine
