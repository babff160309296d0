#include "engine/render/clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// A vertex with its colour as floats, so that cuts interpolate it.
struct Point {
  float x, y, u, v, r, g, b, a;
};

Point ToPoint(const Vertex& v) {
  return {v.position.x,     v.position.y,     v.uv.x,           v.uv.y,
          float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a)};
}

uint8_t ToByte(float c) { return uint8_t(std::clamp(std::lround(c), 0L, 255L)); }

Vertex ToVertex(const Point& p) {
  return {{p.x, p.y}, {ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a)}, {p.u, p.v}};
}

Point Lerp(const Point& p, const Point& q, float t) {
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
          mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

bool Before(const Point& p, const Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

float Area(Vec2 a, Vec2 b, Vec2 c) { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2; }
float Area(const Point& a, const Point& b, const Point& c) {
  return Area(Vec2{a.x, a.y}, Vec2{b.x, b.y}, Vec2{c.x, c.y});
}

// A triangle cut by the clip, then by a grid square, has at most eleven corners.
using Polygon = std::array<Point, 16>;

// Keeps the part of `in` where side(p) >= 0 (side is affine in the position).
// An edge is cut from its lower end whichever way a polygon runs along it, so that two triangles that share the
// edge get the very same point and leave no crack between them.
template <typename Side>
int CutBy(const Polygon& in, int n, Polygon& out, Side side) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Point& p = in[size_t(i)];
    const Point& q = in[size_t((i + 1) % n)];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) out[size_t(m++)] = p;
    if ((sp >= 0) != (sq >= 0))
      out[size_t(m++)] = Before(p, q) ? Lerp(p, q, sp / (sp - sq)) : Lerp(q, p, sq / (sq - sp));
  }
  return m;
}

// Keeps the part of the polygon inside [x0, x1] x [y0, y1].
int CutToRect(Polygon& a, int n, float x0, float y0, float x1, float y1) {
  Polygon b{};
  n = CutBy(a, n, b, [x0](const Point& p) { return p.x - x0; });
  n = CutBy(b, n, a, [x1](const Point& p) { return x1 - p.x; });
  n = CutBy(a, n, b, [y0](const Point& p) { return p.y - y0; });
  n = CutBy(b, n, a, [y1](const Point& p) { return y1 - p.y; });
  return n;
}

void AppendFan(const Polygon& a, int n, std::vector<Vertex>& vertices, std::vector<int>& indices) {
  if (n < 3) return;
  const int base = int(vertices.size());
  for (int i = 0; i < n; ++i) vertices.push_back(ToVertex(a[size_t(i)]));
  for (int i = 1; i + 1 < n; ++i) {
    if (!(Area(a[0], a[size_t(i)], a[size_t(i) + 1]) > 0)) continue;
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

}  // namespace

float SoftwareMaxArea(int textureSide) {
  // The rasteriser's weights are twice the area in half pixels (eight times the area), multiplied by a texel
  // coordinate or a colour channel; keeping that under 2^30 leaves a factor of two to spare.
  const float factor = float(std::max(textureSide, 256));
  return float(1 << 27) / factor;
}

bool FitsSoftwareRasteriser(const DrawList& list, uint32_t first, uint32_t count, const PixelRect& clip,
                            float maxArea) {
  const float x0 = float(clip.x), y0 = float(clip.y);
  const float x1 = float(clip.x + clip.width), y1 = float(clip.y + clip.height);
  for (uint32_t k = first; k < first + count; ++k) {
    const Vec2 p = list.vertices[size_t(list.indices[k])].position;
    if (!(p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)) return false;
  }
  for (uint32_t k = first; k + 3 <= first + count; k += 3) {
    const auto at = [&](uint32_t i) { return list.vertices[size_t(list.indices[i])].position; };
    if (Area(at(k), at(k + 1), at(k + 2)) > maxArea) return false;
  }
  return true;
}

void CutForSoftwareRasteriser(const DrawList& list, uint32_t first, uint32_t count, const PixelRect& clip,
                              float maxArea, std::vector<Vertex>& vertices, std::vector<int>& indices) {
  const float x0 = float(clip.x), y0 = float(clip.y);
  const float x1 = float(clip.x + clip.width), y1 = float(clip.y + clip.height);
  // Large triangles are cut along a grid of squares no larger than `maxArea`, fixed on the output so that the
  // pieces of neighbouring triangles meet exactly.
  const float cell = std::max(16.f, std::floor(std::sqrt(maxArea)));
  Polygon tri{}, piece{};
  for (uint32_t k = first; k + 3 <= first + count; k += 3) {
    for (int c = 0; c < 3; ++c) tri[size_t(c)] = ToPoint(list.vertices[size_t(list.indices[k + uint32_t(c)])]);
    int n = CutToRect(tri, 3, x0, y0, x1, y1);
    if (n < 3) continue;
    float bx0 = tri[0].x, by0 = tri[0].y, bx1 = tri[0].x, by1 = tri[0].y;
    for (int i = 1; i < n; ++i) {
      bx0 = std::min(bx0, tri[size_t(i)].x);
      bx1 = std::max(bx1, tri[size_t(i)].x);
      by0 = std::min(by0, tri[size_t(i)].y);
      by1 = std::max(by1, tri[size_t(i)].y);
    }
    // Every triangle that crosses a grid line is cut, small ones too: a small triangle left whole beside a large
    // one that is cut would meet it with a vertex in the middle of its edge, and the rasteriser, which rounds
    // vertices to half pixels, leaves a crack there (dotted lines through translucent panels).
    if (std::floor(bx0 / cell) == std::floor(bx1 / cell) && std::floor(by0 / cell) == std::floor(by1 / cell)) {
      AppendFan(tri, n, vertices, indices);
      continue;
    }
    for (float cy = std::floor(by0 / cell) * cell; cy < by1; cy += cell)
      for (float cx = std::floor(bx0 / cell) * cell; cx < bx1; cx += cell) {
        piece = tri;
        const int m =
            CutToRect(piece, n, std::max(cx, x0), std::max(cy, y0), std::min(cx + cell, x1), std::min(cy + cell, y1));
        AppendFan(piece, m, vertices, indices);
      }
  }
}

std::optional<UprightQuad> AsUprightQuad(const DrawList& list, uint32_t first) {
  if (first + 6 > list.indices.size()) return std::nullopt;
  const Vertex* v[6];
  for (int i = 0; i < 6; ++i) v[i] = &list.vertices[size_t(list.indices[first + uint32_t(i)])];
  UprightQuad q{v[0]->position.x, v[0]->position.y, v[0]->position.x, v[0]->position.y, 0, 0, 0, 0, v[0]->color};
  for (const Vertex* p : v) {
    if (!(p->color == q.color)) return std::nullopt;
    q.x0 = std::min(q.x0, p->position.x);
    q.x1 = std::max(q.x1, p->position.x);
    q.y0 = std::min(q.y0, p->position.y);
    q.y1 = std::max(q.y1, p->position.y);
  }
  if (!(q.x1 > q.x0 && q.y1 > q.y0)) return std::nullopt;
  // Every corner on the rectangle's corners, the two triangles covering it (their areas add up to it), and the
  // texture coordinates following x and y alone.
  bool u0set = false, u1set = false, v0set = false, v1set = false;
  const auto match = [](float a, float b) { return std::abs(a - b) <= 1e-3f; };
  const auto set = [&](bool& known, float& slot, float value) {
    if (!known) {
      known = true;
      slot = value;
      return true;
    }
    return std::abs(slot - value) <= 1e-5f;
  };
  for (const Vertex* p : v) {
    const bool left = match(p->position.x, q.x0), right = match(p->position.x, q.x1);
    const bool top = match(p->position.y, q.y0), bottom = match(p->position.y, q.y1);
    if (!(left || right) || !(top || bottom)) return std::nullopt;
    if (!(left ? set(u0set, q.u0, p->uv.x) : set(u1set, q.u1, p->uv.x))) return std::nullopt;
    if (!(top ? set(v0set, q.v0, p->uv.y) : set(v1set, q.v1, p->uv.y))) return std::nullopt;
  }
  const float area =
      Area(v[0]->position, v[1]->position, v[2]->position) + Area(v[3]->position, v[4]->position, v[5]->position);
  if (!(std::abs(area - (q.x1 - q.x0) * (q.y1 - q.y0)) <= 1e-3f * (q.x1 - q.x0) * (q.y1 - q.y0))) return std::nullopt;
  if (!(q.u1 > q.u0 && q.v1 > q.v0)) return std::nullopt;
  return q;
}

}  // namespace engine
