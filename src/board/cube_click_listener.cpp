// The board's tap listeners: a tile's view hands its tap on, the board background releases the tutorial's lifted
// tiles. A tap is handled within the frame's input phase, so the board answers in the frame it came.
#include "board/cube_click_listener.h"

#include "board/neighbours.h"

namespace board {

void CubeClickListener::OnPointerClick(engine::PointerEventData&) {
  neighbours::NoteTileTap();
  neighbours::UpdateSelect(GetNode());
}

void CubeContainerClickListener::OnPointerClick(engine::PointerEventData&) {
  if (neighbours::HasLevelController()) neighbours::ReleaseGuideItems();
}

}  // namespace board
