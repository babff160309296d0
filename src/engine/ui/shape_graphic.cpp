// ShapeGraphic: its raster over the rectangle and the shadow's margin.
#include "engine/ui/shape_graphic.h"

namespace engine {

// The eleven style fields go in here in a fixed order; `color` is not among them.
bool ShapeGraphic::Describe(DrawInputs& in) const {
  const ShapeStyle& s = style;
  in.Col(s.face).Col(s.faceBottom).Num(s.radius).Col(s.lipColor).Num(s.lip).Num(s.gloss).Col(s.outlineColor);
  in.Num(s.outline).Col(s.shadowColor).Num(s.shadowBlur).Num(s.shadowOffset);
  return true;
}

void ShapeGraphic::Emit(const EmitContext& context, MeshSink& sink) {
  const Vec2 size = context.rect.Size();
  // An empty rectangle draws nothing, shadow included.
  if (size.x <= 0 || size.y <= 0) return;
  const Vec2 scale = RasterScale(context);
  // The raster is made from style, size and scale alone; `color` travels beside it, so a tint
  // leaves the raster as it is.
  AddRaster(sink, context.rect, ShapePaintBounds(style, size), scale, RasterShape(style, size, scale), color);
}

}  // namespace engine
