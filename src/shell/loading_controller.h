// LoadingController: the loading scene's controller. It settles the player (first opening or returning), sends the
// opening analytics, asks for consent when none is stored, starts advertising and purchasing, and runs the loading
// chain (load_module.h) under the bar until the first real scene opens. Its view is views/loading_view.cpp; the
// application connector (global_connector.h) starts in the same scene, before it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/tile_factory.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/load_module.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace shell {

class LoadingController : public engine::Component {
 public:
  static constexpr int32_t kRemoteWeight = 20;
  static constexpr int32_t kExperimentWeight = 30;
  static constexpr int32_t kConfigWeight = 10;
  static constexpr int32_t kSceneWeight = 40;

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
  SceneLoadModule* ScenePreload() const { return sceneModule_.get(); }
  bool ConsentShowing() const { return consentShowing_; }

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task<> InheritTileStates();
  void FirstGetStars();

  engine::Ref<engine::Node> progressFill_;  // of the bar named "loading-progress"
  engine::Ref<engine::Label> progressCaption_;
  board::TileFactory tileFactory_;
  LoadModuleManager moduleManager_;
  std::shared_ptr<SceneLoadModule> sceneModule_;
  bool privacyResolved_ = false;
  bool consentShowing_ = false;
  bool started_ = false;  // the chain has begun
};

}  // namespace shell
