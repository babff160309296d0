// The Animate phase of a frame runs tweens, then animators and timelines, then particles, whichever of them the run
// uses. Each system claims its slot on first use; the order does not depend on which one came first.
#pragma once

#include <functional>

namespace engine::detail {

enum class AnimateSlot { Tweens, Animators, Particles, COUNT };

// Puts `step` into its slot of the current run's Animate phase (once; later calls for the same slot do nothing).
void UseAnimateSlot(AnimateSlot slot, std::function<void()> step);

}  // namespace engine::detail
