// The table of start-up initialisers.
#include "base/dispatch/run_on_load.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/dispatch/main_thread.h"
#include "base/logging/log_watcher.h"

namespace base::dispatch {

namespace {
// Runs the start-up hooks of one load stage from a fixed table, ordered by priority and then by
// table row; a stage without rows, such as AfterSceneLoad, runs nothing.
constexpr LoadHook kHooks[] = {
    {LoadStage::SubsystemRegistration, std::numeric_limits<int32_t>::max(), "MainThreadSyncContext.Install",
     &MainThreadSyncContext::Install},
    {LoadStage::BeforeSceneLoad, 0, "LoggerWatcher.Initialize", &logging::LoggerWatcher::Initialize},
};
}  // namespace

std::span<const LoadHook> AutoRegistry::Hooks() { return kHooks; }

void AutoRegistry::Run(LoadStage stage) {
  std::vector<std::pair<int32_t, size_t>> due;  // (priority, row): rows keep their order within a priority
  for (size_t i = 0; i < std::size(kHooks); ++i)
    if (kHooks[i].stage == stage) due.emplace_back(kHooks[i].priority, i);
  // Pairs compare by priority first and row second, so equal priorities keep table order even
  // though std::sort is not stable.
  std::sort(due.begin(), due.end());
  for (const auto& [priority, row] : due) kHooks[row].run();
}

}  // namespace base::dispatch
