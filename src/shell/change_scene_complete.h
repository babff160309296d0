// ChangeSceneComplete: on a freshly loaded scene, raises the scene-ready channel (a BoolEventChannelSO of
// event_channels.h, by address) with true as soon as the scene exists.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace shell {

class ChangeSceneComplete : public engine::Component {
 public:
  std::string channel;  // address of the scene-ready BoolEventChannelSO

 protected:
  void Awake() override;
};

}  // namespace shell
