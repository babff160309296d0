// LoadModule: one step of the start-up chain of the loading scene, with a progress weight; the remote
// configuration, experiments, new-player stock and scene preload are modules run one after another.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/task.h"

namespace shell {

enum class RequestState : int32_t { Idle = 0, Loading = 1, Completed = 2, Error = 3 };

class LoadModule {
 public:
  LoadModule(std::string name, int32_t total);
  virtual ~LoadModule() = default;

  virtual int32_t Progress() const;
  virtual void SetProgress(int32_t progress);  // 0..total
  // The routine that runs the module.
  engine::Task<> Loading();
  // Completed or Error.
  bool Finished() const;

  RequestState State = RequestState::Idle;

 protected:
  // The module's own routine.
  virtual engine::Task<> LoadModuleConfig() = 0;
};

}  // namespace shell
