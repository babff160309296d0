// Start-up: LoadModule is one step of the loading scene's chain, with a progress weight; LoadModuleManager runs the
// steps one after another (or some side by side) as a routine of its host and turns their summed progress into a
// bar that moves 1 % a frame. The game's four steps are the remote configuration, experiments (in the experiments
// folder), the new player's stock and the preload of the first scene; LoadingController runs the chain.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace dialogs {
class MenuDialog;
}
namespace services::analysis {
enum class PrivacyAgreementType : int32_t;
}
namespace engine {
class Label;
class Node;
class SceneLoad;
}  // namespace engine

namespace shell {

class BasePanel;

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

// The loading system's own modules (the remote reader has a module of the same name in the framework).
struct LoadSystem {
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

// The loading scene's controller. It settles the player (first opening or returning), sends the opening analytics,
// asks for consent when none is stored, starts advertising and purchasing, and runs the chain under the bar until the
// first real scene opens. Its view is views/loading_view.cpp; the application connector (global_connector.h) starts
// in the same scene, before it.
class LoadingController : public engine::Component {
 public:
  static constexpr int32_t kRemoteWeight = 20;
  static constexpr int32_t kExperimentWeight = 30;
  static constexpr int32_t kConfigWeight = 10;
  static constexpr int32_t kSceneWeight = 40;
  // The consent menu's template (a dialogs::MenuDialog), which the result dialogs register; without one the loading
  // goes on and consent is asked at a later start.
  static constexpr std::string_view kConsentMenuAddress = "Loading/ConsentMenu";

  // The loading scene's controller while that scene lives, else nullptr.
  static LoadingController* GetLoadingController();
  // A level's best stars, from the star store itself: it answers on every scene, not just while the loading scene
  // lives.
  static int32_t GetStarsNyLevel(int32_t level);

  // Starts the chain; the preloaded scene opens when it is done.
  void ToLoading();
  // The bar at current / 100.
  void UpdateProgress(int32_t current);
  // The consent menu's agree button: consent stored, the menu hides, then the chain starts.
  void OnAgree();
  void OpenTermsOfService();
  void OpenPrivacyPolicy();
  // A tap on the consent text, with the link under it: "0" the terms, "1" the policy, anything else nothing.
  void OnConsentTextClick(const std::optional<std::string>& link);

  LoadModuleManager& Modules() { return moduleManager_; }

  engine::Ref<engine::Node> background;  // covers the canvas from the start
  // The second consent layout, which the agree button closes in place of the menu when the privacy layout test
  // asks for it (GameInstance::PrivacyPolicyABTest; no template of this build sets it).
  engine::Ref<BasePanel> PrivacyDialogB;
  SceneLoadModule* ScenePreload() const { return sceneModule_.get(); }
  bool ConsentShowing() const { return consentShowing_; }

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool ShowConsentMenu();
  static void OpenPrivacyWeb(services::analysis::PrivacyAgreementType type);
  engine::Task<> InheritTileStates();
  void FirstGetStars();

  engine::Ref<engine::Node> progressFill_;  // of the bar named "loading-progress"
  engine::Ref<engine::Label> progressCaption_;
  LoadModuleManager moduleManager_;
  std::shared_ptr<SceneLoadModule> sceneModule_;
  engine::Ref<dialogs::MenuDialog> consentMenu_;
  bool privacyResolved_ = false;
  bool consentShowing_ = false;
  bool started_ = false;  // the chain has begun
};

}  // namespace shell
