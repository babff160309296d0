// Copies of a picture's rectangle into a 32-bit picture, tinted and blended: how the software renderer draws every
// upright quad of a texture (text, tiles, panels). SDL's own copy costs over ten nanoseconds a pixel once it tints,
// blends or scales; this one a fraction of that. Its pixels do not depend on the clip, so a copy cut into pieces
// paints what the copy whole paints. Used by renderer.cpp; the pixels are straight 0xAARRGGBB, as SDL keeps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// Pixels in memory, `stride` pixels a row.
struct PixelSpan {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  size_t stride = 0;
};

class Compositor {
 public:
  // Draws the texels `from` of `picture` (`width` x `height`, `stride` pixels a row) over the pixels `to` of
  // `out`, within `clip`. Each channel is multiplied by `tint`'s (rounded, over 255); with `blend` the result lies
  // over what is there by its alpha (out = src * a + out * (1 - a), alpha a + out's alpha * (1 - a)), else it
  // replaces it. When the sizes differ the texels are filtered linearly from their centres, clamped at the edges
  // of `from`. `from` is cut to the picture; nothing is drawn when it is empty.
  void Copy(const uint32_t* picture, int width, int height, size_t stride, PixelRect from, const PixelRect& to,
            Rgba8 tint, bool blend, const PixelSpan& out, const PixelRect& clip);

 private:
  std::vector<uint32_t> row_;      // one row of filtered texels
  std::vector<uint32_t> between_;  // texels filtered between two rows
  std::vector<uint32_t> columns_;  // for each column painted: its left texel and weight (16.8 fixed point)
};

}  // namespace engine
