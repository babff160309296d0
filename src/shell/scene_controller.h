// Scene switching: SceneController loads the next scene with activation held, lets the current scene's curtain
// (SceneTransition) play its exit and then activates the scene. The play scenes' level clock is paused by panels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class SceneLoad;
}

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

  Scene CurrentScene = Scene::Loading;           // the scene last activated through this controller
  std::shared_ptr<engine::SceneLoad> Operation;  // the pending or last load
  engine::Ref<shell::SceneTransition> SceneTransition;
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
};

}  // namespace shell
