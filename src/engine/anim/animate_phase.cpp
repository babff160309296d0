// One Animate step per run that calls the claimed slots in their fixed order.
#include "engine/anim/animate_phase.h"

#include <array>

#include "engine/core/application.h"

namespace engine::detail {
namespace {

struct AnimatePhase {
  std::array<std::function<void()>, static_cast<size_t>(AnimateSlot::COUNT)> slots;
  Lifetime lifetime;
  AnimatePhase() {
    Application::Current().AddStep(Phase::Animate, lifetime, [this] {
      for (auto& slot : slots)
        if (slot) slot();
    });
  }
};

RunLocal<AnimatePhase> phase;

}  // namespace

void UseAnimateSlot(AnimateSlot slot, std::function<void()> step) {
  auto& s = phase->slots[static_cast<size_t>(slot)];
  if (!s) s = std::move(step);
}

}  // namespace engine::detail
