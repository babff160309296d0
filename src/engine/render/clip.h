// Preparing triangles for SDL's software rasteriser. It adds up texture and colour weights in 32-bit integers,
// which overflow on large triangles: then it reads outside the texture and crashes (a background picture, or a
// picture turned past the screen edge) or paints wrong colours. So every triangle that it is given lies inside
// the clip and is no larger than `SoftwareMaxArea` allows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// The largest triangle, in square pixels, that the rasteriser fills correctly from a texture whose longer side
// is `textureSide` pixels (0 for a plain colour).
float SoftwareMaxArea(int textureSide);

// Whether the triangles at indices [first, first + count) can go to the rasteriser as they are: every vertex inside
// `clip` (edges included) and no triangle larger than `maxArea`.
bool FitsSoftwareRasteriser(const DrawList& list, uint32_t first, uint32_t count, const PixelRect& clip, float maxArea);

// Appends the parts of those triangles that lie inside `clip`, split into triangles no larger than `maxArea`, to
// `vertices` and `indices` (which index `vertices`), with no crack between neighbours. Positions, colours and
// texture coordinates are interpolated
// linearly, as the rasteriser does, so what is drawn is what the whole triangles would have drawn inside the clip.
// Parts wholly outside are left out; degenerate ones too.
void CutForSoftwareRasteriser(const DrawList& list, uint32_t first, uint32_t count, const PixelRect& clip,
                              float maxArea, std::vector<Vertex>& vertices, std::vector<int>& indices);

// A run's quad that is an upright rectangle with upright texture coordinates and one colour: such a quad can be
// copied as a rectangle, which the rasteriser does exactly, whatever its size.
struct UprightQuad {
  float x0, y0, x1, y1;  // output pixels
  float u0, v0, u1, v1;  // texture coordinates at (x0, y0) and (x1, y1)
  Rgba8 color;
};
// The quad of the six indices from `first`, when it is one.
std::optional<UprightQuad> AsUprightQuad(const DrawList& list, uint32_t first);

}  // namespace engine
