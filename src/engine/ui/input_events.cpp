// The run's input queue.
#include "engine/ui/input_events.h"

#include "engine/core/run_local.h"

namespace engine {

namespace {
RunLocal<InputQueue> queue;
}

InputQueue& InputQueue::Instance() { return *queue; }

}  // namespace engine
