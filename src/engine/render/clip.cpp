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

float Area(Vec2 a, Vec2 b, Vec2 c) { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2; }
float Area(const Point& a, const Point& b, const Point& c) {
  return Area(Vec2{a.x, a.y}, Vec2{b.x, b.y}, Vec2{c.x, c.y});
}

// A triangle cut by four half-planes has at most seven corners.
using Polygon = std::array<Point, 8>;

// Keeps the part of `in` where side(p) >= 0 (side is affine in the position).
template <typename Side>
int CutBy(const Polygon& in, int n, Polygon& out, Side side) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Point& p = in[size_t(i)];
    const Point& q = in[size_t((i + 1) % n)];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) out[size_t(m++)] = p;
    if ((sp >= 0) != (sq >= 0)) out[size_t(m++)] = Lerp(p, q, sp / (sp - sq));
  }
  return m;
}

// Appends triangle abc, halved across its longest side until no piece is larger than `maxArea`.
void Split(const Point& a, const Point& b, const Point& c, float maxArea, std::vector<Vertex>& vertices,
           std::vector<int>& indices) {
  struct Tri {
    Point a, b, c;
  };
  std::vector<Tri> todo{{a, b, c}};
  while (!todo.empty()) {
    const Tri t = todo.back();
    todo.pop_back();
    const float area = Area(t.a, t.b, t.c);
    if (!(area > 0)) continue;
    if (area <= maxArea) {
      const int base = int(vertices.size());
      for (const Point* p : {&t.a, &t.b, &t.c}) vertices.push_back(ToVertex(*p));
      for (int i = 0; i < 3; ++i) indices.push_back(base + i);
      continue;
    }
    auto length = [](const Point& p, const Point& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    const float ab = length(t.a, t.b), bc = length(t.b, t.c), ca = length(t.c, t.a);
    // Rotate so that the longest side is ab, then halve it.
    const Tri r = (ab >= bc && ab >= ca) ? t : (bc >= ca ? Tri{t.b, t.c, t.a} : Tri{t.c, t.a, t.b});
    const Point m = Lerp(r.a, r.b, 0.5f);
    todo.push_back({r.a, m, r.c});
    todo.push_back({m, r.b, r.c});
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
  Polygon a{}, b{};
  for (uint32_t k = first; k + 3 <= first + count; k += 3) {
    for (int c = 0; c < 3; ++c) a[size_t(c)] = ToPoint(list.vertices[size_t(list.indices[k + uint32_t(c)])]);
    int n = 3;
    n = CutBy(a, n, b, [x0](const Point& p) { return p.x - x0; });
    n = CutBy(b, n, a, [x1](const Point& p) { return x1 - p.x; });
    n = CutBy(a, n, b, [y0](const Point& p) { return p.y - y0; });
    n = CutBy(b, n, a, [y1](const Point& p) { return y1 - p.y; });
    for (int i = 1; i + 1 < n; ++i) Split(a[0], a[size_t(i)], a[size_t(i + 1)], maxArea, vertices, indices);
  }
}

}  // namespace engine
