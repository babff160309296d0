// ShapeGraphic: a rounded slab (face, lip, gloss, outline, soft shadow; see render/shape.h) filling its node's
// rectangle; the shadow falls outside it. The look kit builds buttons, cards, ribbons, bars and badges from it.
#pragma once

#include "engine/render/shape.h"
#include "engine/ui/graphic.h"

namespace engine {

class ShapeGraphic : public Graphic {
 public:
  ShapeStyle style;  // `color` tints and fades it as a whole

  void Emit(const EmitContext& context, MeshSink& sink) override;

 protected:
  bool Describe(DrawInputs& inputs) const override;
};

}  // namespace engine
