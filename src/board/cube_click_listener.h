// The tap listeners of the board: CubeClickListener on each tile's view hands the tap to the level controller (or,
// without one, to the mini-game controller); CubeContainerClickListener on the board background releases the
// tutorial's lifted tiles.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace board {

class CubeClickListener : public engine::Component, public engine::PointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& e) override;
  // Receivers of the tile clips' named events; the tile needs none of them.
  void AnimShow() {}
  void AnimHidden() {}
  void ItemHidden() {}
};

class CubeContainerClickListener : public engine::Component, public engine::PointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace board
