// ShapeGraphic: its raster over the rectangle and the shadow's margin.
#include "engine/ui/shape_graphic.h"

namespace engine {

void ShapeGraphic::Emit(const EmitContext& context, MeshSink& sink) {
  const Vec2 size = context.rect.Size();
  if (size.x <= 0 || size.y <= 0) return;
  const Vec2 scale = RasterScale(context);
  AddRaster(sink, context.rect, ShapePaintBounds(style, size), scale, RasterShape(style, size, scale), color);
}

}  // namespace engine
