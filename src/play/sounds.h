// The level screen's sounds, one call a cue, through the scene's audio controller (shell::AudioController, held by
// the game-wide state). Cues that the controller does not name yet play their clip from the clip table on its
// one-shot channel. Nothing sounds without a controller or with effects switched off.
#pragma once

#include <cstdint>
#include <string_view>

namespace play::sound {

void Click();   // the dialog click
void Pop();     // the dialog pop
void Select();  // a tile selected
void Match(int32_t combo);
void Combo(int32_t count);
void Error();      // a pair that cannot be joined
void ClockTick();  // the last seconds of the clock
void GameStart();
void GameFail();
void Star();  // a flying star lands
void LaunchRocket();
void VineCutting();
// A clip of the clip table by name.
void Clip(std::string_view name);

}  // namespace play::sound
