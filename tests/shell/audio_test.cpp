// Sound and vibration: the one-shot rotation cuts off its oldest sound, the switches silence what they govern,
// uncut effects pause with the level clock, the match and combo ladders clamp, the music switch, one controller a
// run, every clip wired by name, and the vibrator reached over the Java bridge.
#include <gmock/gmock.h>

#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "device/java_bridge.h"
#include "engine/audio/audio_source.h"
#include "shell/audio_controller.h"
#include "shell/views/views.h"
#include "shell_fixture.h"

namespace shell {
namespace {

// A clip here is just a name and a length in seconds, which is enough for a source to know when it
// has finished.
engine::AudioClipPtr Clip(std::string name, float seconds) {
  return std::make_shared<engine::AudioClip>(engine::AudioClip{std::move(name), seconds});
}

// Plays clips of known length and moves time on with RunFor(), so that whether a source is still
// playing shows which clip it holds and whether it was paused.
class SoundTest : public testing::ShellTest {
 protected:
  // No frame has run yet, so the controller has not started. Tests that need the music running
  // call Frames(1) themselves, after setting any switch they want the start to see.
  void SetUp() override { audio_ = &Controller(); }

  // A controller with clips of known lengths; no template, no sound device.
  static AudioController& Controller() {
    engine::Node& root = engine::Node::Create("AudioController");
    auto& audio = root.Add<AudioController>();
    auto& music = root.AddChild("Music").Add<engine::AudioSource>();
    music.clip = Clip("music", 40);
    music.loop = true;
    audio.m_audioSourceBg = &music;
    audio.BGSAudioSource = &root.AddChild("Ambience").Add<engine::AudioSource>();
    // Five seconds is long enough for effects played back to back to overlap, which the rotation
    // test relies on.
    audio.m_dialogClick = Clip("click", 5);
    audio.m_star = Clip("star", 5);
    audio.Time = Clip("tick", 1);
    // Each rung has its own length, because the ladder test recognises the chosen clip by when it
    // stops.
    audio.m_goods = {Clip("match 1", 0.2f), Clip("match 2", 0.4f), Clip("match 3", 0.6f)};
    audio.m_combos = {Clip("combo 1", 0.2f), Clip("combo 2", 0.6f)};
    return audio;
  }
  // Counts the one-shot sources alone. Music, the ticking ambience and the uncut effects are left
  // out, and empty slots are skipped.
  int OneShotsPlaying() const {
    int n = 0;
    for (const auto& source : audio_->OneShotSources())
      if (source && source->IsPlaying()) ++n;
    return n;
  }

  AudioController* audio_ = nullptr;
};

TEST_F(SoundTest, TheTwelfthEffectCutsOffTheFirst) {
  // Eleven is the limit of one-shot sources. No time passes between the calls, so all eleven are
  // sounding when the next one arrives.
  for (int i = 0; i < 11; ++i) audio_->PlayDialogClick();
  // Kept as copies, because the next effect reorders the list: its front source is reused and
  // moves to the back, and the second becomes the front.
  const auto oldest = audio_->OneShotSources().front();
  const auto second = audio_->OneShotSources()[1];
  EXPECT_EQ(OneShotsPlaying(), 11);
  audio_->PlayDialogClick();
  EXPECT_EQ(audio_->OneShotSources().size(), AudioController::kMaxOneShotSources);
  EXPECT_EQ(audio_->OneShotSources().back(), oldest) << "the oldest source took the twelfth sound";
  EXPECT_EQ(audio_->OneShotSources().front(), second);
  EXPECT_EQ(OneShotsPlaying(), 11);
  // Eleven one-shot sources plus the music and ambience sources make thirteen, so the twelfth
  // effect created no source of its own.
  EXPECT_EQ(audio_->GetNode().GetAllInChildren<engine::AudioSource>().size(), 11u + 2u);
}

TEST_F(SoundTest, EachSwitchSilencesWhatItGoverns) {
  data::PlayerConfig::SetSound(false);
  audio_->PlayDialogClick();
  audio_->PlayStar();
  audio_->PlayDeathSuccess(2);
  audio_->PlaySE(Clip("removal", 1), false);
  // With sound off no source is even created, so both lists stay empty rather than holding idle
  // sources.
  EXPECT_TRUE(audio_->OneShotSources().empty());
  EXPECT_TRUE(audio_->UncutSources().empty());

  data::PlayerConfig::SetSound(true);
  data::PlayerConfig::SetMusic(false);
  audio_->PlayTime();
  EXPECT_FALSE(audio_->BGSAudioSource->IsPlaying()) << "the tick follows the music switch";
  data::PlayerConfig::SetMusic(true);
  audio_->PlayTime();
  EXPECT_TRUE(audio_->BGSAudioSource->IsPlaying());
  // The tick lasts one second, so still hearing it after 2.5 seconds means that it loops.
  RunFor(2.5f);
  EXPECT_TRUE(audio_->BGSAudioSource->IsPlaying()) << "it loops";
  audio_->StopTime();
  EXPECT_FALSE(audio_->BGSAudioSource->IsPlaying());
}

TEST_F(SoundTest, UncutEffectsPauseWithTheLevelClock) {
  audio_->PlaySE(Clip("removal", 1), false);
  ASSERT_EQ(audio_->UncutSources().size(), 1u);
  // This refers to an entry of the list itself, so it is used only before the later PlaySE()
  // calls, which may add to that list.
  const auto& removal = audio_->UncutSources().front();
  RunFor(0.5f);
  // Raises the clock's event directly, without pausing the clock through PauseTime(). The uncut
  // sources react to the event alone.
  board::TimeController::OnPauseTimeChangeEvent().Raise(nullptr, true);
  RunFor(2);
  EXPECT_FALSE(removal->IsPlaying());
  audio_->PlayDialogClick();
  EXPECT_EQ(OneShotsPlaying(), 1) << "one-shots do not follow the clock";
  board::TimeController::OnPauseTimeChangeEvent().Raise(nullptr, false);
  // The one-second clip had played 0.5 s before the pause, and the two paused seconds do not
  // count. It now stands at 0.9 s and still sounds; another 0.2 s takes it past its end.
  RunFor(0.4f);
  EXPECT_TRUE(removal->IsPlaying()) << "it goes on where it stood";
  RunFor(0.2f);
  EXPECT_FALSE(removal->IsPlaying());
  // The first source is idle by now and takes this clip. It is then busy, so the third clip needs
  // a new source, which makes two in all.
  audio_->PlaySE(Clip("second", 1), false);
  audio_->PlaySE(Clip("third", 1), false);
  EXPECT_EQ(audio_->UncutSources().size(), 2u) << "the idle source is used again, a busy one is not";
}

TEST_F(SoundTest, TheMatchAndComboLaddersClamp) {
  struct Case {
    const char* what;
    // A pointer to the member function lets one table drive both ladders.
    void (AudioController::*play)(int32_t);
    int32_t count;
    float length;  // of the clip that should sound
  };
  // Match counts pick the clip of the same number, held between 1 and 3, so 0 plays the first and
  // 9 the third. Combos begin at 2: counts 1 and 2 both play the first clip, and 7 plays the last
  // of the two.
  const Case cases[] = {
      {"match 0", &AudioController::PlayDeathSuccess, 0, 0.2f},
      {"match 1", &AudioController::PlayDeathSuccess, 1, 0.2f},
      {"match 2", &AudioController::PlayDeathSuccess, 2, 0.4f},
      {"match 9", &AudioController::PlayDeathSuccess, 9, 0.6f},
      {"combo 1", &AudioController::PlayDeathCombo, 1, 0.2f},
      {"combo 2", &AudioController::PlayDeathCombo, 2, 0.2f},
      {"combo 7", &AudioController::PlayDeathCombo, 7, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (audio_->*c.play)(c.count);
    // Checks 0.1 s before the expected end and again 0.05 s after it. The lengths lie at least 0.2
    // s apart, so a neighbouring clip would fail one of the two checks. Each case also ends in
    // silence, ready for the next.
    RunFor(c.length - 0.1f);
    EXPECT_EQ(OneShotsPlaying(), 1);
    RunFor(0.15f);
    EXPECT_EQ(OneShotsPlaying(), 0);
  }
  audio_->m_combos.clear();
  audio_->PlayDeathCombo(3);  // an empty list plays nothing
  // The fixture leaves the box list empty, so neither index may reach into it.
  audio_->PlayVictoryBox(0);
  audio_->PlayVictoryBox(-1);
  EXPECT_EQ(OneShotsPlaying(), 0);
}

TEST_F(SoundTest, TheMusicSwitchStoresClicksAndPausesOrResumes) {
  Frames(1);  // the start: music follows its switch
  EXPECT_TRUE(audio_->m_audioSourceBg->IsPlaying());
  // Moves the music to one second, the position that the resume at the end must return to.
  RunFor(1);
  int changed = 0;
  // A real change stores the switch, runs the callback once, pauses the music and plays the click.
  // The click follows the sound switch, so it is heard even as music goes off.
  audio_->SetBGM(false, [&] { ++changed; });
  EXPECT_FALSE(AudioController::IsOpenBGM());
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(audio_->m_audioSourceBg->IsPlaying());
  EXPECT_EQ(OneShotsPlaying(), 1) << "the click";
  audio_->SetBGM(false, [&] { ++changed; });
  EXPECT_EQ(changed, 1) << "an equal value changes nothing";
  audio_->SetBGM(true);
  EXPECT_TRUE(audio_->m_audioSourceBg->IsPlaying());
  // The tolerance allows for time advancing in whole frames.
  EXPECT_NEAR(audio_->m_audioSourceBg->Time(), 1.f, 0.05f) << "it resumes where it stood";
}

TEST_F(SoundTest, SwitchingMusicOnInAPausedGameWaitsForTheResume) {
  // Set before the first frame, so that the start finds music off and leaves it silent.
  data::PlayerConfig::SetMusic(false);
  Frames(1);
  board::TimeController::PauseTime("test");
  // The new value is stored and the click sounds at once, but the music source must stay quiet
  // while the clock is paused.
  audio_->SetBGM(true);
  EXPECT_TRUE(AudioController::IsOpenBGM());
  EXPECT_EQ(OneShotsPlaying(), 1);
  EXPECT_FALSE(audio_->m_audioSourceBg->IsPlaying());
  board::TimeController::ResumeTime("test");
  // The test asks for the music itself, so this shows that it may play again after the resume, not
  // that the resume starts it.
  audio_->PlayBg();
  EXPECT_TRUE(audio_->m_audioSourceBg->IsPlaying());
}

TEST_F(SoundTest, ALaterControllerRemovesItself) {
  Frames(1);
  // The reference turns empty when its node is destroyed, so it can be tested after the removal,
  // where a plain pointer would dangle. The removal is expected within the next frame.
  engine::Ref<engine::Node> second = &Controller().GetNode();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(data::GameInstance::Instance().CurrentAudioController.Get(), audio_);
}

TEST_F(SoundTest, TheTemplateWiresEveryClipByName) {
  Relaunch();  // a run without the fixture's controller, which would make the template's remove itself
  // The template must be registered before it can be instantiated by name.
  RegisterViews();
  engine::Node* root = engine::Assets::Instance().Instantiate(views::kAudioController);
  ASSERT_NE(root, nullptr);
  auto* audio = root->Get<AudioController>();
  // Lists the single clip fields by hand, so a new clip field has to be added here to be covered.
  const engine::AudioClipPtr AudioController::* single[] = {&AudioController::m_star,
                                                            &AudioController::m_victoryStar,
                                                            &AudioController::m_cubeClick,
                                                            &AudioController::m_cubeError,
                                                            &AudioController::m_dialogPop,
                                                            &AudioController::m_dialogClick,
                                                            &AudioController::m_pause,
                                                            &AudioController::m_gameStart,
                                                            &AudioController::m_gameVictory,
                                                            &AudioController::m_gameFail,
                                                            &AudioController::m_landmineBoon,
                                                            &AudioController::m_gameTime,
                                                            &AudioController::m_magicUse,
                                                            &AudioController::Time,
                                                            &AudioController::Landmine,
                                                            &AudioController::LaunchRocket,
                                                            &AudioController::RocketBomb,
                                                            &AudioController::LevelGold,
                                                            &AudioController::AddGold,
                                                            &AudioController::LevelComplete,
                                                            &AudioController::VictoryStarShow,
                                                            &AudioController::Rebirth,
                                                            &AudioController::IceBreaking,
                                                            &AudioController::VineCutting,
                                                            &AudioController::Sign,
                                                            &AudioController::Shine,
                                                            &AudioController::DigitalScrolling,
                                                            &AudioController::TurntableRotation,
                                                            &AudioController::GetRewards};
  for (auto field : single) EXPECT_TRUE(audio->*field);
  for (const auto* list : {&audio->m_goods, &audio->m_combos, &audio->m_boxs}) {
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(list->empty());
    for (const auto& clip : *list) EXPECT_TRUE(clip);
  }
  EXPECT_EQ(audio->m_goods.size(), 6u) << "the rising match ladder";
  ASSERT_TRUE(audio->m_audioSourceBg->clip);
  EXPECT_TRUE(audio->m_audioSourceBg->loop);
  EXPECT_GT(audio->m_audioSourceBg->clip->length, 30.f);
}

TEST_F(SoundTest, TheVibratorGoesOverTheJavaBridgeWhenThereIsOne) {
  // The call has to return quietly when the bridge knows no such class. The recorded calls at the
  // end start with the later one.
  DeviceVibrator::VibrateForGivenDuration(30);  // no such class in this run: nothing happens
  Relaunch();
  // The handlers below write into this local by reference, so they may run only while the test
  // does.
  std::vector<std::string> calls;
  auto vibrator = std::make_shared<device::JavaObject>(std::string(DeviceVibrator::kClassName));
  vibrator->Define("VibrateForGivenDuration", [&](const device::JavaArgs& a) {
    calls.push_back("duration " + std::to_string(device::Arg<int32_t>(a, 0)));
    return device::JavaValue{};
  });
  // The pattern crosses the bridge as an array of 64-bit integers and is flattened to text, so the
  // calls can be compared in order.
  vibrator->Define("CustomVibrate", [&](const device::JavaArgs& a) {
    std::string text = "pattern";
    for (int64_t v : device::Arg<std::vector<int64_t>>(a, 0)) text += " " + std::to_string(v);
    calls.push_back(text);
    return device::JavaValue{};
  });
  vibrator->Define("StopVibrate", [&](const device::JavaArgs&) {
    calls.push_back("stop");
    return device::JavaValue{};
  });
  // The methods belong to an object that is fetched through a static accessor. The handler holds
  // its own shared pointer, which keeps the object alive as long as it is registered.
  device::JavaBridge::Instance()
      .Register(std::string(DeviceVibrator::kClassName))
      .Static("instance", [vibrator](const device::JavaArgs&) { return device::JavaValue{vibrator}; });
  DeviceVibrator::VibrateForGivenDuration(30);
  DeviceVibrator::VibrateCustom();
  DeviceVibrator::StopVibrate();
  EXPECT_THAT(calls, ::testing::ElementsAre("duration 30", "pattern 0 5 10 5", "stop"));
}

}  // namespace
}  // namespace shell
