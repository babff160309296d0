// The picture-set screen's templates: "Tiles/Button" (one set) and "Tiles/List" (the picture-set tab: a card whose
// scrolling grid TilesComponent fills). The app registers them once with RegisterTileViews.
#pragma once

#include <memory>

#include "board/tile_factory.h"
#include "board/tiles_component.h"
#include "engine/scene/component.h"
#include "kit/dialog.h"

namespace board {

// The picture-set tab: owns the list and its catalogue; fills the list when it is shown.
class TilesTab : public engine::Component, public kit::DialogHost {
 public:
  TilesComponent list;
  TileFactory factory;
  void OnEnterEnd() override {}
  void OnExitEnd() override {}

 protected:
  void OnStart() override;
  void OnDestroy() override { list.Dispose(); }
};

void RegisterTileViews();

}  // namespace board
