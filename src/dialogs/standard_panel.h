// StandardPanel: the motion most dialogs share. Before its first frame the dialog is opaque with its moving body
// 200 units above its rest; entering slides the body down while fading in, leaving reverses it, both on real time.
// A panel that moves otherwise overrides Enter and Exit and keeps the rest.
#pragma once

#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace engine {
class Node;
}

namespace dialogs {

class StandardPanel : public shell::BasePanel {
 public:
  static constexpr float kRaised = 200;  // units above the rest position

  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;

  engine::Ref<engine::Node> Container;  // the moving body
  float exitSeconds = -1;               // below 0: the panel's exitSpeed

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace dialogs
