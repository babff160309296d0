// The panels that the main debug window lists, one instance each.
#include "debug/console_panel.h"
#include "debug/debug_box.h"
#include "debug/environment_panel.h"
#include "experiments/experiment_panel.h"

namespace debug {

const std::vector<DebugPanels::Factory>& DebugPanels::Marked() {
  static const std::vector<Factory> marked{
      [] { return std::make_unique<ConsolePanel>(); },
      [] { return std::make_unique<EnvironmentPanel>(); },
      [] { return std::make_unique<experiments::ExperimentPanel>(); },
  };
  return marked;
}

}  // namespace debug
