// The game's start of its experiments. ExpManager fixes the local switches as the loading controller starts;
// ExperimentModule, the loading chain's experiment step ("ExperimentLoadModule"), starts the experiment client
// through ExperimentManager and holds the chain until the start has ended, whether it succeeded or failed.
#pragma once

#include <cstdint>
#include <memory>

#include "base/singleton.h"
#include "shell/load_module.h"

namespace experiments {

class ExperimentManager {
 public:
  ExperimentManager();
  // Starts the client (remote wait `timeoutSeconds`) and, once it has started, the follow-up switches; the caller
  // does not wait for it.
  void InitLocalExpAsync(int32_t timeoutSeconds);
  // The client has started.
  bool IsInit() const;
  // The start has ended, started or failed: a failed start leaves every switch on its default letter.
  bool IsDone() const;

  struct Progress {
    bool isInit = false;
    bool done = false;
  };

 private:
  std::shared_ptr<Progress> progress_;
};

class ExperimentModule : public shell::LoadModule {
 public:
  explicit ExperimentModule(int32_t total);
  const ExperimentManager& Manager() const { return manager_; }

 protected:
  engine::Task<> LoadModuleConfig() override;

 private:
  ExperimentManager manager_;
};

// The local switches that start-up fixes.
class ExpManager : public base::Singleton<ExpManager> {
 public:
  void InitExp();
};

}  // namespace experiments
