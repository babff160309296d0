// Shapes: rounded slabs painted with cairo, the stuff of buttons, cards, bars and badges. A slab is a face over a
// darker lip, with a gloss band, an inner outline and a soft shadow, rasterised at the displayed size and cached.
// ShapeGraphic draws through here.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"

namespace engine {

struct ShapeStyle {
  Color face;
  std::optional<Color> faceBottom;  // a vertical gradient from `face` at the top to this
  float radius = 24;                // units; at most half the smaller side (a pill or a circle)
  Color lipColor{0, 0, 0, 0.25f};
  float lip = 0;    // units of lip showing under the face
  float gloss = 0;  // 0..1, the strength of the light band across the face's upper part
  Color outlineColor{0, 0, 0, 0};
  float outline = 0;  // units, drawn inside the edge
  Color shadowColor{0, 0, 0, 0.25f};
  float shadowBlur = 0;      // units; 0 with a visible colour: a hard shadow
  Vec2 shadowOffset{0, -8};  // units, y up
  bool operator==(const ShapeStyle&) const = default;

  bool HasShadow() const { return shadowColor.a > 0 && (shadowBlur > 0 || shadowOffset != Vec2{}); }
};

// Where a slab of `size` units paints, in units from its top-left corner (x right, y down): the slab itself and
// its shadow.
Rect ShapePaintBounds(const ShapeStyle& style, Vec2 size);
// The slab painted at `scale` pixels a unit, covering ShapePaintBounds.
std::shared_ptr<const Bitmap> RasterShape(const ShapeStyle& style, Vec2 size, Vec2 scale);

// Three box blurs in a row, close to a gaussian of `radius` pixels, over an 8-bit alpha image.
void BlurAlpha(unsigned char* pixels, int width, int height, int stride, float radius);

}  // namespace engine
