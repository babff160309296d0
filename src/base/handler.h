// Delayed actions: Handler.Delay runs an action after a real-time wait (not held by the time scale or a pause),
// outliving panels and scenes, so it names the owner whose end cancels it; the Do* routines wait by scaled
// seconds, frames or a condition and are started by the caller on a component of its own. WaitToDo starts a wait
// on a host component and dies with the host's activity.
#pragma once

#include <functional>
#include <stop_token>

#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace base {

struct Handler {
  // A delay that rounds to 0 ms runs the action before this returns; -1 ms waits for ever; below that it is an
  // out-of-range error reported on the main thread.
  static void Delay(engine::Owner owner, float duration, std::function<void()> action);
  // Cancelling the token keeps the action from running; the cancellation is logged.
  static void Delay(std::stop_token token, engine::Owner owner, float duration, std::function<void()> action);
  // Scaled game time; even 0 waits for the next frame.
  static engine::Task<> DoDelayForDuration(float duration, std::function<void()> action);
  // At the end of the count-th frame, counting the one it starts in; at once for 0 or less.
  static engine::Task<> DoDelayForFrame(int count, std::function<void()> action);
  // When started and then at the end of every frame until the condition holds.
  static engine::Task<> DoWait(std::function<bool()> condition, std::function<void()> action);
};

struct WaitExtension {
  // Real time when `ignoreTimeScale`, else scaled; the action never runs once the host is inactive or gone.
  static void WaitToDo(engine::Component& host, std::function<void()> action, float waitTime, bool ignoreTimeScale);
};

}  // namespace base
