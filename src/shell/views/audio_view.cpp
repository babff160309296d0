// The audio controller's template: the music and ambience sources and every clip, by its name in the clip table
// (assets/audio/clips.txt).
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/scene/node.h"
#include "shell/audio_controller.h"
#include "shell/views/views.h"

namespace shell::views {

namespace {
using Field = engine::AudioClipPtr AudioController::*;
using ListField = std::vector<engine::AudioClipPtr> AudioController::*;

// One single clip: its name in the clip table and the controller member that receives it. The
// pointer to member names no particular controller, which lets the table be constexpr and serve
// whichever instance is being built.
struct ClipRow {
  std::string_view name;
  Field field;
};
// The compiler checks only the member in a row; the string is looked up at run time, so renaming a
// member means keeping its string in step with the clip table. Row order has no effect.
constexpr ClipRow kClips[] = {
    {"m_star", &AudioController::m_star},
    {"m_victoryStar", &AudioController::m_victoryStar},
    {"m_cubeClick", &AudioController::m_cubeClick},
    {"m_cubeError", &AudioController::m_cubeError},
    {"m_dialogPop", &AudioController::m_dialogPop},
    {"m_dialogClick", &AudioController::m_dialogClick},
    {"m_pause", &AudioController::m_pause},
    {"m_gameStart", &AudioController::m_gameStart},
    {"m_gameVictory", &AudioController::m_gameVictory},
    {"m_gameFail", &AudioController::m_gameFail},
    {"m_landmineBoon", &AudioController::m_landmineBoon},
    {"m_gameTime", &AudioController::m_gameTime},
    {"m_magicUse", &AudioController::m_magicUse},
    {"Time", &AudioController::Time},
    {"Landmine", &AudioController::Landmine},
    {"LaunchRocket", &AudioController::LaunchRocket},
    {"RocketBomb", &AudioController::RocketBomb},
    {"LevelGold", &AudioController::LevelGold},
    {"AddGold", &AudioController::AddGold},
    {"LevelComplete", &AudioController::LevelComplete},
    {"VictoryStarShow", &AudioController::VictoryStarShow},
    {"Rebirth", &AudioController::Rebirth},
    {"IceBreaking", &AudioController::IceBreaking},
    {"VineCutting", &AudioController::VineCutting},
    {"Sign", &AudioController::Sign},
    {"Shine", &AudioController::Shine},
    {"DigitalScrolling", &AudioController::DigitalScrolling},
    {"TurntableRotation", &AudioController::TurntableRotation},
    {"GetRewards", &AudioController::GetRewards},
};

// The lists, "<name>[<index>]" in the table: the rising match ladder, the combos, the victory boxes.
struct ListRow {
  std::string_view name;
  ListField field;
  // Number of entries, indexed from zero: 4 for m_combos asks for "m_combos[0]" to "m_combos[3]".
  int count;
};
constexpr ListRow kLists[] = {
    {"m_goods", &AudioController::m_goods, 6},
    {"m_combos", &AudioController::m_combos, 4},
    {"m_boxs", &AudioController::m_boxs, 3},
};
}  // namespace

void BuildAudioController(engine::Node& root) {
  auto& mixer = engine::Mixer::Instance();
  auto& controller = root.Add<AudioController>();

  auto& music = root.AddChild("Music").Add<engine::AudioSource>();
  // This clip goes straight onto its source, so it has no row in kClips.
  music.clip = mixer.Clip("m_audioSourceBg");
  music.loop = true;
  music.SetVolume(0.6f);  // under the effects
  controller.m_audioSourceBg = &music;
  // Only the source is made here; its clip, loop and volume are not set.
  controller.BGSAudioSource = &root.AddChild("Ambience").Add<engine::AudioSource>();

  for (const ClipRow& row : kClips) controller.*row.field = mixer.Clip(row.name);
  // Clips are appended in index order, so an entry's place in the vector matches its index in the
  // table as long as the list starts out empty. The name is copied into a std::string because a
  // string_view cannot be joined with + to the bracket text.
  for (const ListRow& row : kLists)
    for (int i = 0; i < row.count; ++i)
      (controller.*row.field).push_back(mixer.Clip(std::string(row.name) + "[" + std::to_string(i) + "]"));
}

}  // namespace shell::views
