// Graphic's shared behaviour: joining the drawing and choosing raster scales.
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/drawing.h"

namespace engine {

void Graphic::OnEnable() { Drawing::Instance(); }

void Graphic::Record(DrawInputs& inputs) const {
  // The raster scale Emit chooses depends on the one it saw last (see RasterScale).
  inputs.Col(color).Word(raycastTarget).Num(lastScale_).Num(steadyScale_);
  if (!Describe(inputs)) inputs.Unknown();
}

Vec2 Graphic::RasterScale(const EmitContext& context) {
  const Vec2 exact = context.pixelScale;
  if (!context.track) return exact;
  const auto same = [](float a, float b) { return std::abs(a - b) <= 1e-5f * std::max(std::abs(a), std::abs(b)); };
  const bool steady = lastScale_ == Vec2{} || (same(lastScale_.x, exact.x) && same(lastScale_.y, exact.y));
  lastScale_ = exact;
  if (steady) {
    steadyScale_ = exact;
    return exact;
  }
  // A tweened scale (a dialog that pops, a tile's entrance) mostly moves between 0 and a little over 1 of the size
  // it comes to rest at: the raster of that size, which is the scale with every node's own scale taken as 1, is
  // drawn scaled while it is at most twice as large or a fifth smaller, so that the motion makes no raster of
  // its own.
  // A node that keeps a scale of its own (a board's tiles are scaled to fit it) hides that size; the size it was
  // last drawn at while steady, when near, serves the same way (a tile that swells as it goes).
  const auto near = [](Vec2 r, Vec2 e) {
    return r.x >= e.x * 0.8f && r.x <= e.x * 2.f && r.y >= e.y * 0.8f && r.y <= e.y * 2.f;
  };
  Vec2 nodes{1, 1};
  for (const Node* n = &GetNode(); n; n = n->Parent()) nodes = nodes * Vec2{std::abs(n->scale.x), std::abs(n->scale.y)};
  if (nodes.x > 0 && nodes.y > 0) {
    const Vec2 rest{exact.x / nodes.x, exact.y / nodes.y};
    if (near(rest, exact)) return rest;
  }
  if (steadyScale_ != Vec2{} && near(steadyScale_, exact)) return steadyScale_;
  const auto step = [](float s) { return s > 0 ? std::exp2(std::ceil(std::log2(s) * 8.f) / 8.f) : s; };
  return {step(exact.x), step(exact.y)};
}

void Graphic::AddRaster(MeshSink& sink, const Rect& rect, const Rect& bounds, Vec2 scale,
                        const std::shared_ptr<const Bitmap>& bitmap, Color tint) {
  if (!bitmap || !(scale.x > 0 && scale.y > 0)) return;
  const Vec2 at{std::round(bounds.min.x * scale.x) / scale.x, std::round(bounds.min.y * scale.y) / scale.y};
  const Vec2 extent{std::ceil(bounds.Width() * scale.x) / scale.x, std::ceil(bounds.Height() * scale.y) / scale.y};
  const float left = rect.min.x + at.x, top = rect.max.y - at.y;
  sink.AddQuad({{left, top - extent.y}, {left + extent.x, top}}, {{0, 0}, {1, 1}}, tint, bitmap);
}

}  // namespace engine
