// Raising the event channels and resetting the value assets of event_channels.h.
#include "shell/event_channels.h"

#include "engine/core/application.h"

namespace shell {

void VoidEventChannelSO::RaiseEvent() {
  OnEventRaised.Raise();
  if (OnAsyncEventRaised) {
    // Nobody awaits the answer: it runs to its first wait here and on by itself, owned by nothing but the run.
    engine::Task<> task = OnAsyncEventRaised();
    if (task.Valid()) engine::Start(lifetime_, std::move(task));
  }
}

void IntEventChannelSO::RaiseEvent(int32_t value) { OnEventRaised.Raise(value); }

void BoolEventChannelSO::RaiseEvent(bool value) { OnEventRaised.Raise(value); }

void IntVariable::Reset() { Value = -1; }

}  // namespace shell
