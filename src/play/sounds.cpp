/*
 * Forwards each sound cue to the current audio controller and drops it when there is none. The
 * controller is looked up again for every cue, so no pointer is held between calls. Named cues
 * leave the choice of sound to the controller, while Clip takes one from the mixer by name.
 */
#include "play/sounds.h"

#include <algorithm>
#include <string>

#include "data/game_instance.h"
#include "engine/audio/mixer.h"
#include "shell/audio_controller.h"

namespace play::sound {

namespace {
shell::AudioController* Audio() {
  // Tested before Instance() is used, so a cue that comes while no game state exists ends in null.
  if (!data::GameInstance::Exists()) return nullptr;
  return data::GameInstance::Instance().CurrentAudioController.Alive();
}
}  // namespace

void Clip(std::string_view name) {
  // This path tests the effects switch itself, before the clip is looked up; the other cues pass
  // straight to the controller.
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
  if (auto* audio = Audio()) audio->PlayVineCutting();
}
void Select() {
  if (auto* audio = Audio()) audio->PlaySlelct();
}
void GameStart() {
  if (auto* audio = Audio()) audio->PlayGameNew();
}
void GameFail() {
  if (auto* audio = Audio()) audio->PlayGameFail();
}
void Star() {
  if (auto* audio = Audio()) audio->PlayStar();
}
void Combo(int32_t count) {
  if (auto* audio = Audio()) audio->PlayDeathCombo(count);
}

}  // namespace play::sound
