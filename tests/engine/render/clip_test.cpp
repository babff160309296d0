// Triangles are cut to their clip before the software rasteriser sees them: it crashes on large triangles that
// reach past the target (a picture rotated over the screen edge), and what is drawn must not change.
#include "engine/render/clip.h"

#include <gmock/gmock.h>

#include <cmath>

#include "engine/render/render_fixture.h"

namespace engine {
namespace {

float TwiceArea(const std::vector<Vertex>& v, const std::vector<int>& idx) {
  float sum = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vec2 a = v[size_t(idx[i])].position, b = v[size_t(idx[i + 1])].position, c = v[size_t(idx[i + 2])].position;
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return sum;
}

// A quad of two triangles from (x0, y0) to (x1, y1), u and alpha running 0..1 and 0..255 from left to right.
DrawList Quad(float x0, float y0, float x1, float y1) {
  DrawList list;
  list.vertices = {{{x0, y0}, {255, 255, 255, 0}, {0, 0}},
                   {{x1, y0}, {255, 255, 255, 255}, {1, 0}},
                   {{x1, y1}, {255, 255, 255, 255}, {1, 1}},
                   {{x0, y1}, {255, 255, 255, 0}, {0, 1}}};
  list.indices = {0, 1, 2, 0, 2, 3};
  return list;
}

TEST(ClipTrianglesTest, KeepsExactlyThePartInsideAndInterpolatesAlongTheCut) {
  struct Case {
    const char* what;
    PixelRect clip;
    float area;  // twice the area inside
    bool inside;
  };
  const Case cases[] = {
      {"wholly inside", {0, 0, 300, 300}, 2 * 200 * 100, true},
      {"right half cut off", {0, 0, 100, 300}, 2 * 100 * 100, false},
      {"corner only", {150, 50, 100, 100}, 2 * 50 * 50, false},
      {"wholly outside", {400, 400, 10, 10}, 0, false},
  };
  const DrawList list = Quad(0, 0, 200, 100);
  for (const Case& c : cases) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    ClipTriangles(list, 0, 6, c.clip, v, idx);
    EXPECT_NEAR(TwiceArea(v, idx), c.area, 0.5f) << c.what;
    EXPECT_EQ(InsideClip(list, 0, 6, c.clip), c.inside) << c.what;
    for (const Vertex& p : v) {
      EXPECT_GE(p.position.x, float(c.clip.x) - 1e-3f) << c.what;
      EXPECT_LE(p.position.x, float(c.clip.x + c.clip.width) + 1e-3f) << c.what;
      // u and alpha follow x as they did on the whole quad
      EXPECT_NEAR(p.uv.x, p.position.x / 200, 1e-4f) << c.what;
      EXPECT_NEAR(float(p.color.a), 255 * p.position.x / 200, 1.0f) << c.what;
    }
  }
}

using SoftwareClipTest = testing::RenderTest;

TEST_F(SoftwareClipTest, LargeRotatedPictureOverTheEdgeIsDrawnWithoutCrashing) {
  // A picture 2705 x 3979 pixels, turned by 2.294 radians, centred just left of a 540 x 960 target: without the
  // cut, SDL's software rasteriser reads far outside the texture and the process dies here.
  auto target = Renderer::Offscreen({540, 960});
  DrawList list;
  list.viewport = {0, 0, 540, 960};
  const float cx = -32, cy = 888, w = 2705, h = 3979, a = 2.294f;
  const float c = std::cos(a), s = std::sin(a);
  const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k)
    list.vertices.push_back(
        {{cx + dx[k] * c - dy[k] * s, cy + dx[k] * s + dy[k] * c}, {255, 255, 255, 134}, {u[k], v[k]}});
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands.push_back({WhiteBitmap({97, 61}), 0, 6, list.viewport});
  target->Render(list);
  // The picture covers the target's centre: half-transparent white over black.
  const uint32_t centre = *target->PixelAt(270, 480);
  EXPECT_NEAR(double((centre >> 16) & 0xFF), 134, 2) << std::hex << centre;
}

}  // namespace
}  // namespace engine
