// The raycaster over what was drawn: the last frame's draw list, walked from the top. What the player saw is what
// the pointer hits; a group that is not interactable blocks the pointer and gives it to nobody.
#pragma once

#include "engine/ui/event_system.h"

namespace engine {

class DrawListRaycaster final : public Raycaster {
 public:
  DrawListRaycaster();  // makes sure that the drawing builds its list, window or not
  std::vector<Node*> Raycast(Vec2 screen) override;
  Node* RaycastTop(Vec2 screen) override;
  float PixelsPerUnit(const Node& node) override;
  Vec2 ScreenToLocal(const Node& node, Vec2 screen) override;
};

}  // namespace engine
