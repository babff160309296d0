// The mixer and audio sources, mostly without a sound device: clips by name from the clip table, WAV headers read
// safely, and voices that keep time on the frame clock through pauses, loops, one-shots and focus changes.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav.h"
#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;

// Drives the mixer and audio sources by hand-run frames and checks playing state and time along
// the way. Wav builds sound files in memory; the fixture writes them with a clip table into a data
// folder and points the shared Mixer there, and the tests fetch clips by name through Clip. Run
// turns seconds into frames of 1/64 s, a step that binary floats hold exactly, so a clip's end can
// be checked to the very frame.
constexpr float kFrame = 1.f / 64;

// A WAV file of silence: 16-bit mono at 8000 Hz unless told otherwise, with `extra` chunks before the data.
std::string Wav(double seconds, uint32_t rate = 8000, uint16_t channels = 1, std::string extra = {}) {
  // WAV numbers are little-endian: 8000 is 0x1F40, so u32 gives the bytes 40 1F 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Cut to whole sample frames before the channels and the 2 bytes a sample come in: 0.25 s at
  // 8000 Hz mono is 2000 frames, 4000 bytes.
  const uint32_t bytes = static_cast<uint32_t>(seconds * rate) * channels * 2;
  // The six fields make exactly the 16 bytes that body declares: format 1 (PCM), channels, rate,
  // bytes a second, bytes a frame, bits a sample.
  std::string fmt = u16(1) + u16(channels) + u32(rate) + u32(rate * channels * 2) + u16(channels * 2) + u16(16);
  std::string body = "WAVEfmt " + u32(16) + fmt + extra + "data" + u32(bytes) + std::string(bytes, '\0');
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

class AudioTest : public AppTest {
 protected:
  AudioTest() {
    folder = DataDir() / "audio";
    std::filesystem::create_directories(folder / "effects");
    Write("effects/click.wav", Wav(0.25));
    Write("effects/coin.wav", Wav(0.5));
    Write("music/loop.wav", Wav(2));
    Write("effects/junk.wav", "not a sound at all");
    Write("clips.txt",
          "# name path\n"
          "\n"
          "m_dialogClick effects/click.wav\n"
          "AddGold   effects/coin.wav\n"
          "music.home music/loop.wav\n"
          "Broken effects/junk.wav\n"
          "Gone effects/gone.wav\n"
          "Lonely\n");
    Mixer::Instance().SetFolder(folder);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  // The frame count is cut to a whole number: 0.25 s runs 16 frames and 0.25f - kFrame runs 15.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64); i < n; ++i) App().Frame(kFrame);
  }
  AudioClipPtr Clip(std::string_view name) { return Mixer::Instance().Clip(name); }

  std::filesystem::path folder;
};

TEST_F(AudioTest, ClipsComeByNameFromTheTableAndMissingOnesAreAbsent) {
  const auto click = Clip("m_dialogClick");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->length, 0.25f);
  EXPECT_EQ(Clip("m_dialogClick"), click);  // one object a name
  ASSERT_NE(Clip("AddGold"), nullptr);
  EXPECT_EQ(Clip("AddGold")->length, 0.5f);
  // Four ways to miss: a file that is no WAV, a path with no file, a line with no path and a name
  // not in the table.
  for (const char* absent : {"Broken", "Gone", "Lonely", "NoSuchClip"}) EXPECT_EQ(Clip(absent), nullptr) << absent;
  // An absent clip plays as nothing.
  auto& source = Node::Create("s").Add<AudioSource>();
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, WavHeadersAreReadWithinTheirBytes) {
  // The data is 4000 frames of 4 bytes, 16000 in all, so the row that cuts off 8000 bytes expects
  // 0.25 s from the bytes present, not 0.5 s from the header.
  const std::string good = Wav(0.5, 8000, 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<double> seconds;
  };
  // Strings with embedded zeros carry an explicit length, or they would end at the first zero. The
  // LIST chunk has 3 bytes of content and a pad byte, since RIFF chunks start on even offsets; a
  // reader that ignores the pad misses the data chunk. A cut at 30 bytes falls inside the format
  // chunk, which ends at 36.
  const Case cases[] = {
      {"whole", good, 0.5},
      {"an odd chunk before the data", Wav(0.5, 8000, 1, std::string("LIST\x03\0\0\0abc\0", 12)), 0.5},
      {"cut in its data", good.substr(0, good.size() - 8000), 0.25},
      {"cut in its header", good.substr(0, 30), std::nullopt},
      {"no format", std::string("RIFF\x10\0\0\0WAVEdata\0\0\0\0", 20), std::nullopt},
      {"a chunk larger than the file", std::string("RIFF\x10\0\0\0WAVEJUNK\xff\xff\xff\xff", 20), std::nullopt},
      {"zero rate", Wav(0.5, 0), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto info = ReadWavInfo(c.bytes);
    // Stops the test on a mismatch, so the line below never dereferences an empty expected value.
    ASSERT_EQ(info.has_value(), c.seconds.has_value()) << c.name;
    if (info) EXPECT_DOUBLE_EQ(info->seconds, *c.seconds) << c.name;
  }
}

TEST_F(AudioTest, SourcePlaysForItsClipsLengthPausesAndStopsWithoutADevice) {
  ASSERT_FALSE(Mixer::Instance().HasDevice());
  Node& node = Node::Create("speaker");
  auto& source = node.Add<AudioSource>();
  source.clip = Clip("AddGold");  // 0.5 s
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Run(0.25f);
  EXPECT_FLOAT_EQ(source.Time(), 0.25f);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  Run(1);
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  // The 16 frames before the pause and these 15 make 31 of the clip's 32, so the next single frame
  // ends it; the second spent paused counts for nothing.
  Run(0.25f - kFrame);
  EXPECT_TRUE(source.IsPlaying());
  Run(kFrame);
  EXPECT_FALSE(source.IsPlaying());

  source.loop = true;
  source.Play();
  App().SetTimeScale(0);  // sound runs on real time
  Run(3);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0);  // six whole rounds
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  source.PlayOneShot(Clip("m_dialogClick"), 0.6f);  // 0.25 s, with no clip of its own playing
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();  // reaches the one-shot
  EXPECT_FALSE(source.IsPlaying());
  // loop is still true and the time scale still 0, yet this one-shot ends after its 0.25 s:
  // looping does not apply to one-shots.
  source.PlayOneShot(Clip("m_dialogClick"));
  Run(0.25f);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  node.SetActive(false);  // a disabled source goes quiet and does not come back by itself
  node.SetActive(true);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LosingFocusPausesEverythingAndGainingItResumesWhatWasSounding) {
  auto& mixer = Mixer::Instance();
  auto& effect = Node::Create("effect").Add<AudioSource>();
  auto& held = Node::Create("held").Add<AudioSource>();
  effect.clip = held.clip = Clip("AddGold");
  effect.Play();
  held.Play();
  held.Pause();                                // paused by the game before focus goes
  mixer.PlayMusic(Clip("music.home"), false);  // 2 s
  App().SetFocus(true);
  Run(0.25f);
  App().SetFocus(false);
  Run(5);  // the frames go on but the sound waits
  EXPECT_FLOAT_EQ(effect.Time(), 0.25f);
  App().SetFocus(true);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_FALSE(held.IsPlaying());
  EXPECT_TRUE(mixer.IsMusicPlaying());
  // With the 0.25 s before focus went, this makes up the clip's 0.5 s; the 5 s without focus add
  // nothing.
  Run(0.25f);
  EXPECT_FALSE(effect.IsPlaying());
  // Music has had 0.5 s of its 2 s, so these 95 frames leave it one frame short of its end.
  Run(1.5f - kFrame);
  EXPECT_TRUE(mixer.IsMusicPlaying());
  Run(kFrame);
  EXPECT_FALSE(mixer.IsMusicPlaying());
}

TEST_F(AudioTest, MusicHasAVoiceOfItsOwn) {
  auto& mixer = Mixer::Instance();
  mixer.PlayMusic(Clip("music.home"));
  Run(10);
  EXPECT_TRUE(mixer.IsMusicPlaying());  // loops by default
  mixer.PauseMusic();
  EXPECT_FALSE(mixer.IsMusicPlaying());
  mixer.ResumeMusic();
  EXPECT_TRUE(mixer.IsMusicPlaying());
  mixer.PlayMusic(Clip("AddGold"));  // replaces it
  EXPECT_EQ(mixer.MusicClip(), Clip("AddGold"));
  mixer.StopMusic();
  EXPECT_FALSE(mixer.IsMusicPlaying());
  EXPECT_EQ(mixer.MusicClip(), nullptr);
}

TEST_F(AudioTest, WithTheDummyDeviceClipsLoadOntoItAndKeepTheSameTime) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto& mixer = Mixer::Instance();
  if (!mixer.OpenDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  const auto click = Clip("m_dialogClick");
  ASSERT_NE(click, nullptr);
  EXPECT_GE(click->sound, 0);
  auto& source = Node::Create("s").Add<AudioSource>();
  source.clip = click;
  source.Play();
  source.SetVolume(0.5f);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.25f);
  EXPECT_FALSE(source.IsPlaying());
  for (int i = 0; i < 40; ++i) source.PlayOneShot(click);  // more than the device has channels
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace engine
