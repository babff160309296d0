// ExperimentClient: opens the local and remote experiments at start-up, places the player in their groups and
// reports the groups as an analytics user property. Features do not ask it: they ask their switch
// (experiment_switches.h), which asks it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "experiments/experiment_model.h"

namespace experiments {

struct ExperimentClient {
  // The opened record's group; Invalidate when the name is not open.
  static ExperimentGroup WhichGroup(std::string_view experimentName);
  // The opened experiments in opening order.
  static std::vector<std::shared_ptr<const IExperiment>> GetAllOpenedExperiments();
  // Opens the experiment panel in the developer overlay.
  static void OpenExperimentsPanel();
  static bool IsInitialized();
  static bool DebugMode();
};

}  // namespace experiments
