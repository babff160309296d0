// GameAnalysisHandler: on the play scene, sends "worldtrip_game_play" once when the level was started from the
// world-trip map (the scene-from and level value assets are set), then clears both values.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace base {
struct StringVariable;
}
namespace shell {
class IntVariable;
}

namespace services {

class GameAnalysisHandler : public engine::Component {
 public:
  std::string sceneFromReference;   // address of the scene-from text value
  std::string sceneLevelReference;  // address of the level value (shell::IntVariable)

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  void LoadValues();
  base::StringVariable* sceneFrom = nullptr;
  shell::IntVariable* sceneLevel = nullptr;
};

// The addresses of the two values that the world-trip level views write before they open the play scene.
inline constexpr const char* kWorldTripSceneFromAddress = "Variable/WorldTripSceneFrom";
inline constexpr const char* kWorldTripSceneLevelAddress = "Variable/WorldTripSceneLevel";

}  // namespace services
