// GameAnalysisHandler: on the play scene, sends "worldtrip_game_play" once when the level was started from the
// world-trip map (the scene-from and level value assets are set), then clears both values.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace services {

class GameAnalysisHandler : public engine::Component {
 public:
  std::string sceneFromReference;   // address of the scene-from text value
  std::string sceneLevelReference;  // address of the level value (shell::IntVariable)

 protected:
  void OnStart() override;
};

}  // namespace services
