// ChangeSceneComplete: on a freshly loaded scene, raises the scene-ready channel with true when the scene starts.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace shell {

class ChangeSceneComplete : public engine::Component {
 public:
  std::string channel;  // address of the scene-ready BoolEventChannelSO

 protected:
  void OnStart() override;
};

}  // namespace shell
