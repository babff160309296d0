// Draw list: mapping emitted triangles to output pixels, hashing a frame, and letterbox fitting.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/graphic.h"

namespace engine {

// The value is clamped before the cast because converting a float outside 0 to 255 to a byte is
// undefined; 0.5 gives 127.5, which rounds to 128.
Rgba8 ToRgba8(Color c) {
  const auto byte = [](float v) { return static_cast<uint8_t>(std::nearbyint(Clamp01(v) * 255.f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// `end_` points into the buffer of `words_`, which resizing may move, so the count in use is taken
// first and the pointer rebuilt from it afterwards.
void DrawInputs::Grow() {
  const size_t used = size_t(end_ - words_.data());
  words_.resize(std::max<size_t>(1024, words_.size() * 2));
  end_ = words_.data() + used;
}

// The length goes first, so "ab" then "c" differs from "a" then "bc", and the zero padding of the
// last word cannot pass for text. Ten bytes make three words: the length, eight bytes, then two
// bytes and six zeros.
DrawInputs& DrawInputs::Text(std::string_view text) {
  Word(text.size());
  for (size_t at = 0; at < text.size(); at += sizeof(uint64_t)) {
    uint64_t w = 0;
    std::memcpy(&w, text.data() + at, std::min(sizeof w, text.size() - at));
    Word(w);
  }
  return *this;
}

bool DrawItem::Hits(Vec2 p) const {
  if (!raycastTarget) return false;
  if (clip && !clip->Contains(p)) return false;
  // A transform squashed to a line or a point has no inverse to take `p` back to local space, so
  // such an item is never hit.
  const float det = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
  if (det == 0 || !std::isfinite(det)) return false;
  if (!screenRect.Contains(p)) return false;
  // The exact test in local space: a rotated rectangle does not fill its bounding box.
  const Graphic* g = graphic.Alive();
  if (!g) return false;
  const Vec2 local = toScreen.Inverse().Apply(p);
  return g->GetNode().LocalRect().Contains(local);
}

// Both edges are rounded and the size is their difference: offset 10, width 101 and scale 1.5 put
// the right edge at 161.5, hence 162, and the width is 152.
PixelRect OutputMapping::Viewport(PixelSize screen) const {
  const int x0 = int(std::lround(offset.x)), y0 = int(std::lround(offset.y));
  const int x1 = int(std::lround(offset.x + float(screen.width) * scale));
  const int y1 = int(std::lround(offset.y + float(screen.height) * scale));
  return {x0, y0, x1 - x0, y1 - y0};
}

// The smaller ratio wins, so the whole screen fits: 100 x 50 in 200 x 125 gets scale 2 and offset
// (0, 12), the spare row going below.
OutputMapping FitOutput(PixelSize screen, PixelSize output) {
  OutputMapping m;
  m.output = output;
  // An empty size would divide by zero or give a zero scale, so the default scale and offset stay.
  if (screen.Empty() || output.Empty()) return m;
  m.scale = std::min(float(output.width) / float(screen.width), float(output.height) / float(screen.height));
  // Whole-pixel offsets keep edges on pixel boundaries.
  m.offset = {std::floor((float(output.width) - float(screen.width) * m.scale) * 0.5f),
              std::floor((float(output.height) - float(screen.height) * m.scale) * 0.5f)};
  return m;
}

void DrawList::Clear() {
  items.clear();
  commands.clear();
  vertices.clear();
  indices.clear();
  unseen.clear();
  hash = 0;
}

// Vertices are hashed through the indices, so one that no command refers to has no effect, and a
// shared one counts at each use.
uint64_t DrawList::ComputeHash() const {
  uint64_t h = kHashSeed;
  h = HashBytes(&mapping.scale, sizeof mapping.scale, h);
  h = HashBytes(&mapping.offset, sizeof mapping.offset, h);
  h = HashBytes(&mapping.output, sizeof mapping.output, h);
  for (const DrawCommand& c : commands) {
    const uint64_t texture = c.texture ? c.texture->Id() : 0;
    h = HashBytes(&texture, sizeof texture, h);
    h = HashBytes(&c.clip, sizeof c.clip, h);
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      const Vertex& v = vertices[size_t(indices[i])];
      h = HashVertex(v, h);
    }
  }
  for (const auto& texture : unseen) h = HashWord(texture->Id(), h);
  return h;
}

MeshSink::MeshSink(DrawList& list, const Affine& localToOutput, float alpha, PixelRect clip, const Rect& rect)
    : list_(list), map_(localToOutput), alpha_(alpha), clip_(clip), baseClip_(clip) {
  // Without rotation, the rectangle's top left output corner is moved to a whole pixel and the
  // whole map with it: a corner at 10.4 shifts everything by -0.4, sizes unchanged.
  if (map_.b == 0 && map_.c == 0) {
    const Vec2 corner = map_.Apply({map_.a >= 0 ? rect.min.x : rect.max.x, map_.d <= 0 ? rect.max.y : rect.min.y});
    if (std::isfinite(corner.x) && std::isfinite(corner.y)) {
      map_.tx += std::round(corner.x) - corner.x;
      map_.ty += std::round(corner.y) - corner.y;
    }
  }
}

// Cuts from `baseClip_`, not the current clip, so a second call replaces the first instead of
// narrowing it. Edges round outwards: 3.2 to 7.1 covers pixels 3 up to 8.
void MeshSink::SetClip(const Rect& local) {
  const Vec2 a = map_.Apply(local.min), b = map_.Apply(local.max);
  const int x0 = std::max(baseClip_.x, int(std::floor(std::min(a.x, b.x))));
  const int y0 = std::max(baseClip_.y, int(std::floor(std::min(a.y, b.y))));
  const int x1 = std::min(baseClip_.x + baseClip_.width, int(std::ceil(std::max(a.x, b.x))));
  const int y1 = std::min(baseClip_.y + baseClip_.height, int(std::ceil(std::max(a.y, b.y))));
  // A rectangle outside the base clip gets size zero, on which AddTriangles returns early.
  clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void MeshSink::AddQuad(const Rect& r, const Rect& uv, Color color, const std::shared_ptr<const Bitmap>& texture) {
  const MeshVertex v[4] = {{{r.min.x, r.max.y}, color, {uv.min.x, uv.min.y}},
                           {{r.max.x, r.max.y}, color, {uv.max.x, uv.min.y}},
                           {{r.max.x, r.min.y}, color, {uv.max.x, uv.max.y}},
                           {{r.min.x, r.min.y}, color, {uv.min.x, uv.max.y}}};
  // Both triangles share the diagonal from corner 0 to corner 2.
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(v, kQuad, texture);
}

void MeshSink::AddTriangles(std::span<const MeshVertex> vertices, std::span<const int> indices,
                            const std::shared_ptr<const Bitmap>& texture) {
  if (vertices.empty() || indices.size() < 3 || clip_.width <= 0 || clip_.height <= 0) return;
  const int base = int(list_.vertices.size());
  for (const MeshVertex& v : vertices)
    list_.vertices.push_back({map_.Apply(v.position), ToRgba8(v.color.WithAlpha(v.color.a * alpha_)), v.uv});
  const auto valid = [&](int index) { return index >= 0 && size_t(index) < vertices.size(); };
  // A triangle clear at all three corners blends nothing into the picture (a hit area, a picture faded out): it is
  // left out, and with it the work of blending every pixel it covers; its texture is still readied (`unseen`).
  const auto clear = [&](int index) { return list_.vertices[size_t(base) + size_t(index)].color.a == 0; };
  const size_t first = list_.indices.size();
  // One or two indices left over at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // A bad index would make the renderer read past the mesh: its triangle is left out.
    if (!valid(indices[i]) || !valid(indices[i + 1]) || !valid(indices[i + 2])) continue;
    // Must follow the validity test, since `clear` reads the vertex unchecked.
    if (clear(indices[i]) && clear(indices[i + 1]) && clear(indices[i + 2])) continue;
    for (size_t k = i; k < i + 3; ++k) list_.indices.push_back(base + indices[k]);
  }
  // No triangle was kept, so the vertices appended above are taken back.
  if (list_.indices.size() == first) {
    list_.vertices.resize(size_t(base));
    if (texture && (list_.unseen.empty() || list_.unseen.back() != texture)) list_.unseen.push_back(texture);
    return;
  }
  // Consecutive triangles with the same texture and clip share one command.
  const bool extend = commands_ > 0 && !list_.commands.empty() && list_.commands.back().texture == texture &&
                      list_.commands.back().clip == clip_;
  // `commands_` counts what this sink began, so it never extends a command that was in the list
  // before it.
  if (!extend) {
    list_.commands.push_back({texture, uint32_t(first), 0, clip_});
    ++commands_;
  }
  list_.commands.back().indexCount = uint32_t(list_.indices.size()) - list_.commands.back().firstIndex;
}

}  // namespace engine
