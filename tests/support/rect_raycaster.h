// A raycaster for input tests: node rectangles in root space, with screen pixels taken as root units (y flipped).
#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/event_system.h"

namespace tanglet::testing {

class RectRaycaster : public engine::Raycaster {
 public:
  std::vector<engine::Ref<engine::Node>> targets;  // topmost last
  std::vector<engine::Node*> Raycast(engine::Vec2 screen) override {
    std::vector<engine::Node*> hits;
    const engine::Vec2 p{screen.x, -screen.y};
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
      engine::Node* n = it->Alive();
      if (!n || !n->ActiveInHierarchy()) continue;
      const engine::Affine m = n->LocalToRoot();
      const engine::Rect r = n->LocalRect();
      if (engine::Rect{m.Apply(r.min), m.Apply(r.max)}.Contains(p)) hits.push_back(n);
    }
    return hits;
  }
  float PixelsPerUnit(const engine::Node&) override { return 1; }
  engine::Vec2 ScreenToLocal(const engine::Node& n, engine::Vec2 screen) override {
    return n.LocalToRoot().Inverse().Apply({screen.x, -screen.y});
  }
};

}  // namespace tanglet::testing
