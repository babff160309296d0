// The start-up chain of the loading scene: LoadModule is one step with a progress weight; LoadModuleManager runs
// the steps one after another (or some side by side) as a routine of its host and turns their summed progress
// into a bar that moves 1 % a frame. The game's four steps are the remote configuration, experiments (in the
// experiments folder), the new player's stock and the preload of the first scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {
class Component;
class SceneLoad;
}  // namespace engine

namespace shell {

enum class RequestState : int32_t { Idle = 0, Loading = 1, Completed = 2, Error = 3 };
std::string_view RequestStateName(RequestState state);

class LoadModule {
 public:
  LoadModule(std::string name, int32_t total);
  virtual ~LoadModule() = default;

  // 0..total. A module may work out its progress as it is read.
  virtual int32_t Progress();
  virtual void SetProgress(int32_t progress);
  // The routine that runs the module: Loading, its own routine, then Completed at its full weight.
  engine::Task<> Loading();
  // Completed or Error.
  bool Finished() const;
  const std::string& Name() const { return name_; }
  int32_t Total() const { return total_; }

  RequestState State = RequestState::Idle;

 protected:
  // The module's own routine.
  virtual engine::Task<> LoadModuleConfig() = 0;

 private:
  std::string name_;
  int32_t total_;
  int32_t progress_ = 0;
};

// One entry of the chain.
struct LoadConfig {
  std::shared_ptr<LoadModule> module;
  bool parallax = false;    // starts together with the entry before it
  bool waitingAll = false;  // first waits for every module started side by side
  static LoadConfig Append(std::shared_ptr<LoadModule> module, bool waitingAll = false);
  static LoadConfig Parallax(std::shared_ptr<LoadModule> module);
};

class LoadModuleManager {
 public:
  void AppendModule(std::shared_ptr<LoadModule> module, bool waitingAll = false);
  void JoinModule(std::shared_ptr<LoadModule> module);
  // Runs the chain as a routine of `host`; `completed` follows once every module is done and the bar has caught
  // up. With no modules, `completed` runs at once.
  void BoostEngine(engine::Component& host, std::function<void(int32_t)> progressCallback,
                   std::function<void()> completedCallback);
  // Once a frame: the shown progress moves 1 towards the last summed progress, which is read again only once it
  // has caught up; a read that finds every module complete shows 100 at once.
  void UpdateProgress();

  const std::vector<LoadConfig>& Configs() const { return configs_; }
  int32_t CurrentProgress() const { return currentProgress_; }
  int32_t TargetProgress() const { return targetProgress_; }

 private:
  engine::Task<> Chain(engine::Ref<engine::Component> host, std::function<void()> completed);

  std::vector<LoadConfig> configs_;
  int32_t targetProgress_ = 0;
  int32_t currentProgress_ = 0;
  std::function<void(int32_t)> progressCallback_;
};

// Waits for the remote configuration's first fetch, at most `timeout` seconds of real time from the module's
// construction (when the loading controller is made); then loads the player-ability data.
class RemoteConfigModule : public LoadModule {
 public:
  explicit RemoteConfigModule(int32_t total);
  float startTime;    // real seconds of the run
  float timeout = 3;  // seconds

 protected:
  engine::Task<> LoadModuleConfig() override;
};

// The new player's starting stock, once: by the economy experiment's group, then the flag is cleared.
class ConfigModule : public LoadModule {
 public:
  explicit ConfigModule(int32_t total);

 protected:
  engine::Task<> LoadModuleConfig() override;
};

// Preloads the first scene with its activation held: the play scene for a player at level 0, else the home or the
// world-trip home by experiment 32. It completes when its progress is read after the load has reached 0.9.
class SceneLoadModule : public LoadModule {
 public:
  explicit SceneLoadModule(int32_t total);
  int32_t Progress() override;
  // Opens the preloaded scene; an error before the module is complete.
  void LaunchScene();
  const std::shared_ptr<engine::SceneLoad>& Load() const { return load_; }

 protected:
  engine::Task<> LoadModuleConfig() override;

 private:
  std::shared_ptr<engine::SceneLoad> load_;
};

}  // namespace shell
