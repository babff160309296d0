// Scene switching: SceneController loads the next scene with activation held, lets the current scene's curtain
// (SceneTransition) play its exit and then activates the scene. The play scenes' level clock is paused by panels.
// GameSceneSO and PersistentSceneSO name a scene as a data asset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "shell/event_channels.h"

namespace engine {
class Animator;
class CanvasGroup;
class SceneLoad;
}  // namespace engine

namespace shell {

enum class MiniGameType : int32_t { iq = 1, highHeel = 2 };

class SceneTransition;

class SceneController {
 public:
  // The scene loaded for a value is named exactly as the value.
  enum class Scene : int32_t {
    Loading = 0,
    Home = 1,
    Game = 2,
    ChristmasGame = 3,
    MiniGameEntrance = 4,
    IQMiniGame = 5,
    HighHeelMiniGame = 6,
    WorldTrip = 7,
    WorldTripHome = 8,
  };

  static SceneController& Instance();

  // Normal challenge mode unless isChallenge.
  void ToGame(bool isChallenge = false);
  // Challenge mode None, banner hidden, the board's pools freed.
  void ToHome();
  void ToWorldTripHome();
  void ToChristmas();
  // Sends the mini-game page view with `from`.
  void ToMiniGameEntrance(std::string_view from);
  void ToMiniGame(MiniGameType type);
  // Loads the world-trip map and activates it at once.
  void ToWorldTrip();
  // The held-back loads only, for the start-up's preload.
  void TryLoadGame();
  void TryLoadHome();
  void TryLoadWorldTripHome();
  void TryLoadChristmas();
  void TryLoadMiniGameEntrance();
  void TryLoadMiniGame(MiniGameType type);
  void TryLoadWorldTrip();
  bool IsMiniGameScene() const;
  // A load has been asked for and not activated yet.
  bool IsLoadPending() const;

  static std::string_view SceneName(Scene scene);

  Scene CurrentScene = Scene::Loading;           // the scene last activated through this controller
  std::shared_ptr<engine::SceneLoad> Operation;  // the pending or last load
  engine::Ref<shell::SceneTransition> SceneTransition;

 private:
  // Whether a switch to `scene` may go ahead: the scene exists, and no other switch waits to activate. A load
  // preloaded for that same scene is the one the switch activates.
  bool CanSwitch(Scene scene) const;
  // Starts the held load unless one is pending; false when the scene is not registered.
  bool TryLoad(Scene scene);
  // Behind the curtain when there is one; `breadcrumbs` adds the home switch's.
  void SwitchTo(Scene scene, bool breadcrumbs = false);
  void Activate(Scene scene, bool announceActive);
  static void OnSceneChange();

  Scene loading_ = Scene::Loading;  // the scene of Operation
  bool switching_ = false;          // a switch waits for its curtain or its activation
  engine::Lifetime lifetime_;
};

// The curtain of a scene; it registers itself with the scene controller when created.
class SceneTransition : public engine::Component {
 public:
  // Opens: the trigger "Enter" on its animator and each child animator.
  void Enter();
  void Exit();
  // Animation events at the ends of the opening and the closing.
  void OnEnterEnd();
  void OnExitEnd();

  std::function<void()> OnEnterEndAction;
  std::function<void()> OnEnterBeginAction;  // never run
  std::function<void()> OnExitEndAction;
  bool IsEntered = false;
  // Completed with true when the opening has ended.
  engine::Completion<bool> EnteredTaskCompletionSource;

  engine::Ref<engine::Animator> animator;                // its own node's when unset
  std::vector<engine::Ref<engine::Animator>> animators;  // children that open together with it
  engine::Ref<engine::CanvasGroup> blocker;              // takes every tap while the curtain is not open
  bool startOpen = false;  // the scene shows at once: entered from the start, closed only by Exit

 protected:
  void Awake() override;

 private:
  void Block(bool blocked);
};

// A scene named as an addressed reference, with its kind. The game has no managers scene and the engine keeps one
// active scene, so nothing loads one of these additively.
class GameSceneSO : public SerializableAssetObject {
 public:
  enum class GameSceneType : int32_t { PersistentManagers = 0 };
  GameSceneType sceneType = GameSceneType::PersistentManagers;
  std::string sceneReference;  // the scene's name
};

class PersistentSceneSO : public GameSceneSO {};

}  // namespace shell
