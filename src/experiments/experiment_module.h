// ExperimentModule: the loading chain's experiment step ("ExperimentLoadModule"): it starts the experiment client
// and waits until the game's experiments are set up.
#pragma once

#include <cstdint>

#include "shell/load_module.h"

namespace experiments {

class ExperimentModule : public shell::LoadModule {
 public:
  explicit ExperimentModule(int32_t total);

 protected:
  engine::Task<> LoadModuleConfig() override;
};

}  // namespace experiments
