// Damage: which parts of the output a frame must paint again, given what the last frame painted. The renderer
// describes each frame as patches in draw order (one a batch of triangles that shares a texture and a clip, with
// the output rectangle it may touch and a hash of everything that decides its pixels). A pixel that no unmatched
// patch touches is covered, in both frames, by equal patches in the same order, so it keeps its colour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

struct Patch {
  PixelRect bounds;    // output pixels it may paint; empty: none
  uint64_t signature;  // texture, clip, blending and every vertex
  constexpr bool operator==(const Patch&) const = default;
};

// A matching of two frames' patches in draw order (common ends, then patches found once in each as anchors, then
// the gaps between anchors from their ends): pairs of equal patches that keep their order.
struct PatchMatching {
  static constexpr size_t kNone = size_t(-1);
  std::vector<size_t> partnerOfAfter;  // for each patch of `after`, its partner in `before`, or kNone
  std::vector<bool> pairedBefore;      // for each patch of `before`, whether it has a partner
};
PatchMatching MatchPatches(std::span<const Patch> before, std::span<const Patch> after);

// The rectangles that hold every pixel that may differ between a frame of `before` patches and one of `after`:
// the bounds of the patches that the matching leaves without a partner.
std::vector<PixelRect> ChangedRegions(std::span<const Patch> before, std::span<const Patch> after);
std::vector<PixelRect> ChangedRegions(std::span<const Patch> before, std::span<const Patch> after,
                                      const PatchMatching& matching);

// Makes `regions` fit for painting one by one, each clipped to itself and painted whole (so they may overlap): two
// are joined where the rectangle around them costs little more to paint than both apart, and every
// rectangle of `whole` (something whose pixels change when it is clipped, such as a scaled copy) that one of them
// touches lies wholly inside it. At most `maxRegions` remain (the nearest are joined first); all lie in `bounds`.
// `apart` are rectangles to be painted whole as well, but a region that touches one need not hold it: a region of
// its own is painted after every region that cuts it (for copies above anything kept between regions).
void PrepareRegions(std::vector<PixelRect>& regions, std::span<const PixelRect> whole, const PixelRect& bounds,
                    size_t maxRegions = 12, std::span<const PixelRect> apart = {});

bool Intersects(const PixelRect& a, const PixelRect& b);
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
PixelRect Union(const PixelRect& a, const PixelRect& b);
bool Contains(const PixelRect& outer, const PixelRect& inner);
inline int64_t Area(const PixelRect& r) { return int64_t(r.width) * int64_t(r.height); }

}  // namespace engine
