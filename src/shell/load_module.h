// Start-up: LoadModule is one step of the loading scene's chain, with a progress weight (the remote configuration,
// experiments, new-player stock and scene preload run one after another); LoadingController runs the chain.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/task.h"
#include "engine/scene/component.h"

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

// The chain's first module ("RemoteModule"): waits for the remote configuration, at most 3 s, and reads the
// player-ability table.
class RemoteConfigModule : public LoadModule {
 public:
  explicit RemoteConfigModule(int32_t total);

 protected:
  engine::Task<> LoadModuleConfig() override;
};

// The loading scene's controller.
class LoadingController : public engine::Component {
 public:
  // The controller, kept after the loading scene is gone; nullptr before it was made.
  static LoadingController* GetLoadingController();
  // Starts the module chain.
  void ToLoading();
  // Bar fill = current / 100.
  void UpdateProgress(int32_t current);
  void OnAgree();
  void OpenTermsOfService();
  void OpenPrivacyPolicy();
  // The level's best stars.
  int32_t GetStarsNyLevel(int32_t level);
};

}  // namespace shell
