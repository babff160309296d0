#include "play/sounds.h"

#include <algorithm>
#include <string>

#include "data/game_instance.h"
#include "engine/audio/mixer.h"
#include "shell/audio_controller.h"

namespace play::sound {

namespace {
shell::AudioController* Audio() {
  if (!data::GameInstance::Exists()) return nullptr;
  return data::GameInstance::Instance().CurrentAudioController.Alive();
}
}  // namespace

void Clip(std::string_view name) {
  if (auto* audio = Audio(); audio && shell::AudioController::IsOpenSE())
    audio->PlaySE(engine::Mixer::Instance().Clip(name));
}

void Click() {
  if (auto* audio = Audio()) audio->PlayDialogClick();
}
void Pop() {
  if (auto* audio = Audio()) audio->PlayDialogPop();
}
void Match(int32_t combo) {
  if (auto* audio = Audio()) audio->PlayDeathSuccess(combo);
}
void Error() {
  if (auto* audio = Audio()) audio->PlayDeathError();
}
void ClockTick() {
  if (auto* audio = Audio()) audio->PlayGameTime();
}
void LaunchRocket() {
  if (auto* audio = Audio()) audio->PlayLaunchRocket();
}
void VineCutting() {
  if (auto* audio = Audio(); audio && audio->VineCutting) audio->PlaySE(audio->VineCutting);
}
void Select() { Clip("m_cubeClick"); }
void GameStart() { Clip("m_gameStart"); }
void GameFail() { Clip("m_gameFail"); }
void Star() { Clip("m_star"); }
void Combo(int32_t count) { Clip("m_combos[" + std::to_string(std::clamp(count - 2, 0, 3)) + "]"); }

}  // namespace play::sound
