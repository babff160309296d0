// Cutting triangles to a rectangle, for SDL's software rasteriser: it reads outside its texture and crashes on
// triangles some thousands of pixels across (a picture rotated past the screen edge, say), so every triangle it
// is given must lie inside the clip.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// Whether every vertex that indices [first, first + count) name lies inside `clip` (edges included).
bool InsideClip(const DrawList& list, uint32_t first, uint32_t count, const PixelRect& clip);

// Appends the parts of the triangles at indices [first, first + count) of `list` that lie inside `clip` to
// `vertices` and `indices` (which index `vertices`). Positions, colours and texture coordinates are interpolated
// along the cut edges, so what is drawn is what the whole triangle would have drawn inside the clip. Triangles
// wholly outside are left out; degenerate ones too.
void ClipTriangles(const DrawList& list, uint32_t first, uint32_t count, const PixelRect& clip,
                   std::vector<Vertex>& vertices, std::vector<int>& indices);

}  // namespace engine
