// Temporary bodies until the experiments' own are written.
#include "experiments/experiment_panel.h"

namespace experiments {

// ExperimentPanel
std::string ExperimentPanel::Title() { return {}; }
int32_t ExperimentPanel::Priority() { return 0; }
int32_t ExperimentPanel::Height() { return 0; }
bool ExperimentPanel::InterceptTouchEvent() { return false; }
void ExperimentPanel::OnInitialized() {}
void ExperimentPanel::OnEnable() {}
void ExperimentPanel::OnDraw() {}
void ExperimentPanel::OnDisable() {}
void ExperimentPanel::OnDestroy() {}

}  // namespace experiments
