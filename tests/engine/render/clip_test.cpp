// Triangles are cut to their clip and split small before the software rasteriser sees them: it crashes on large
// ones (a background picture, a picture turned over the screen edge), and what is drawn must not change.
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

constexpr float kAnySize = 1e12f;

TEST(SoftwareCutTest, KeepsExactlyThePartInsideAndInterpolatesAlongTheCut) {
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
    CutForSoftwareRasteriser(list, 0, 6, c.clip, kAnySize, v, idx);
    EXPECT_NEAR(TwiceArea(v, idx), c.area, 0.5f) << c.what;
    EXPECT_EQ(FitsSoftwareRasteriser(list, 0, 6, c.clip, kAnySize), c.inside) << c.what;
    for (const Vertex& p : v) {
      EXPECT_GE(p.position.x, float(c.clip.x) - 1e-3f) << c.what;
      EXPECT_LE(p.position.x, float(c.clip.x + c.clip.width) + 1e-3f) << c.what;
      // u and alpha follow x as they did on the whole quad
      EXPECT_NEAR(p.uv.x, p.position.x / 200, 1e-4f) << c.what;
      EXPECT_NEAR(float(p.color.a), 255 * p.position.x / 200, 1.0f) << c.what;
    }
  }
}

TEST(SoftwareCutTest, SplitsLargeTrianglesIntoSmallOnesThatDrawTheSame) {
  const DrawList list = Quad(0, 0, 1080, 1920);
  const PixelRect screen{0, 0, 1080, 1920};
  const float maxArea = SoftwareMaxArea(1920);
  EXPECT_FALSE(FitsSoftwareRasteriser(list, 0, 6, screen, maxArea));
  std::vector<Vertex> v;
  std::vector<int> idx;
  CutForSoftwareRasteriser(list, 0, 6, screen, maxArea, v, idx);
  EXPECT_NEAR(TwiceArea(v, idx), 2.f * 1080 * 1920, 1.f);
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const std::vector<Vertex> one{v[size_t(idx[i])], v[size_t(idx[i + 1])], v[size_t(idx[i + 2])]};
    EXPECT_LE(TwiceArea(one, {0, 1, 2}) / 2, maxArea);
  }
  for (const Vertex& p : v) EXPECT_NEAR(p.uv.x, p.position.x / 1080, 1e-4f);
  // A small triangle inside goes through untouched.
  EXPECT_TRUE(FitsSoftwareRasteriser(Quad(10, 10, 60, 60), 0, 6, screen, maxArea));
}

TEST(SoftwareCutTest, UprightQuadsAreKnownAndNothingElse) {
  const auto q = AsUprightQuad(Quad(10, 20, 110, 70), 0);
  ASSERT_FALSE(q) << "its corners differ in colour";
  DrawList plain = Quad(10, 20, 110, 70);
  for (Vertex& v : plain.vertices) v.color = {255, 255, 255, 200};
  const auto upright = AsUprightQuad(plain, 0);
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->x0, 10);
  EXPECT_EQ(upright->y1, 70);
  EXPECT_EQ(upright->u1, 1);
  EXPECT_EQ(upright->color.a, 200);
  DrawList turned = plain;
  turned.vertices[1].position = {112, 24};  // no longer upright
  EXPECT_FALSE(AsUprightQuad(turned, 0));
  DrawList flipped = plain;
  for (Vertex& v : flipped.vertices) v.uv.x = 1 - v.uv.x;  // mirrored: left to the general path
  EXPECT_FALSE(AsUprightQuad(flipped, 0));
}

using SoftwareClipTest = testing::RenderTest;

TEST_F(SoftwareClipTest, PiecesOfLargeTrianglesMeetWithoutCracks) {
  // White over black from triangles that must be cut: any pixel left black is a crack between the pieces.
  auto target = Renderer::Offscreen({1080, 1920});
  DrawList list = Quad(-40, -30, 1100, 1990);  // its corners differ in alpha, so it is no upright quad
  for (Vertex& v : list.vertices) v.color = {255, 255, 255, 255};
  list.vertices[0].color.a = 254;
  list.viewport = {0, 0, 1080, 1920};
  list.commands.push_back({nullptr, 0, 6, list.viewport});
  ASSERT_FALSE(FitsSoftwareRasteriser(list, 0, 6, list.viewport, SoftwareMaxArea(0)));
  target->Render(list);
  int dark = 0;
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x)
      if ((*target->PixelAt(x, y) & 0xFF) < 200) ++dark;
  EXPECT_EQ(dark, 0);
}

TEST_F(SoftwareClipTest, ATranslucentFanWithSliversIsDrawnEvenly) {
  // A panel filled as a fan, the way rounded rectangles are: from one corner, a thin sliver to the far corner,
  // then two large triangles. The large ones must be cut, the sliver is small; drawn half transparent over black,
  // every pixel inside has one value, with no crack (lighter) nor double coat (darker) along the shared edges.
  auto target = Renderer::Offscreen({648, 1152});
  DrawList list;
  const Rgba8 tone{30, 40, 60, 200};
  list.vertices = {{{3.5f, 140.25f}, tone, {}}, {{626.75f, 1020.5f}, tone, {}}, {{624.5f, 1020.5f}, tone, {}},
                   {{3.5f, 1020.5f}, tone, {}}, {{626.75f, 140.25f}, tone, {}}, {{626.75f, 1018.25f}, tone, {}}};
  list.indices = {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1};
  list.viewport = {0, 0, 648, 1152};
  // From a font atlas's white pixel, as the developer overlay draws its panels.
  list.commands.push_back({WhiteBitmap({2048, 64}), 0, 12, list.viewport});
  ASSERT_FALSE(FitsSoftwareRasteriser(list, 0, 12, list.viewport, SoftwareMaxArea(2048)));
  target->Render(list);
  const uint32_t inside = *target->PixelAt(300, 500);
  int uneven = 0;
  for (int y = 142; y < 1019; ++y)
    for (int x = 5; x < 625; ++x)
      if (*target->PixelAt(x, y) != inside) ++uneven;
  EXPECT_EQ(uneven, 0);
}

TEST_F(SoftwareClipTest, AFanCutOnTheGridLeavesNoPixelInsideUncovered) {
  // A developer window's title bar: a rounded slab filled as a fan from its lower left corner, so that long thin
  // triangles meet along edges that run across the whole bar. They are large enough to be cut on the grid; every
  // pixel inside the bar must be painted by one of them (a pixel missed along a shared edge shows the screen below
  // as a dash of light).
  auto target = Renderer::Offscreen({1080, 1920});
  DrawList list;
  const Rgba8 ink{36, 48, 68, 255};
  const Vec2 fan[] = {{1.104f, 238.020f},    {2.765f, 231.821f},    {7.196f, 227.390f},    {13.395f, 225.729f},
                      {1051.021f, 225.729f}, {1057.220f, 227.390f}, {1061.652f, 231.821f}, {1063.313f, 238.020f}};
  for (Vec2 p : fan) list.vertices.push_back({p, ink, {0.5f / 2048, 0.5f / 64}});
  for (int i = 1; i + 1 < 8; ++i) list.indices.insert(list.indices.end(), {0, i, i + 1});
  // The window's body below it, in the same run, is what makes the run be cut.
  for (Vec2 p : {Vec2{1.104f, 1700.f}, Vec2{1063.313f, 1700.f}})
    list.vertices.push_back({p, ink, {0.5f / 2048, 0.5f / 64}});
  list.indices.insert(list.indices.end(), {0, 7, 9, 0, 9, 8});
  list.viewport = {0, 0, 1080, 1920};
  list.commands.push_back({WhiteBitmap({2048, 64}), 0, uint32_t(list.indices.size()), list.viewport});
  ASSERT_FALSE(FitsSoftwareRasteriser(list, 0, uint32_t(list.indices.size()), list.viewport, SoftwareMaxArea(2048)));
  target->Render(list);
  int uncovered = 0;
  for (int y = 227; y < 237; ++y)
    for (int x = 14; x < 1050; ++x)
      if ((*target->PixelAt(x, y) & 0xFFFFFFu) == 0) ++uncovered;
  EXPECT_EQ(uncovered, 0);
}

TEST_F(SoftwareClipTest, GlyphsFromALargeAtlasAreCopiedTexelForTexel) {
  // A line of small text: forty 8 x 10 glyph quads from a 1024 x 1024 atlas, one run, placed between pixels as
  // text is. SDL's software path truncates such quads' texture coordinates to texels, so a coordinate a hair under
  // a texel edge took the texel before it (small text came out frayed); every glyph must show its texels exactly,
  // on the whole pixels nearest to where it was placed.
  constexpr int kX = 209, kY = 500, kW = 8, kH = 10;
  const auto texel = [](int x, int y) { return ((x * 7 + y * 3) % 5) < 2; };  // an irregular pattern
  auto atlas = std::make_shared<Bitmap>(0xA71A5, PixelSize{1024, 1024}, [&](uint32_t* out, int w, int h, int stride) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inGlyph = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
        out[y * (stride / 4) + x] = inGlyph && texel(x - kX, y - kY) ? 0xFFFFFFFFu : 0u;
      }
  });
  auto target = Renderer::Offscreen({648, 1152});
  DrawList list;
  list.viewport = {0, 0, 648, 1152};
  const Rgba8 white{255, 255, 255, 255};
  // Texture coordinates a hair under the texel edges, as they arrive after a few float operations.
  const float u0 = (kX - 3e-4f) / 1024.f, u1 = (kX + kW - 3e-4f) / 1024.f, v0 = (kY - 3e-4f) / 1024.f,
              v1 = (kY + kH - 3e-4f) / 1024.f;
  for (int i = 0; i < 40; ++i) {
    const float x = 10.683f + 13.37f * float(i), y = 306.25f + 0.41f * float(i % 3);
    const int base = int(list.vertices.size());
    list.vertices.push_back({{x, y}, white, {u0, v0}});
    list.vertices.push_back({{x + kW, y}, white, {u1, v0}});
    list.vertices.push_back({{x + kW, y + kH}, white, {u1, v1}});
    list.vertices.push_back({{x, y + kH}, white, {u0, v1}});
    for (int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + k);
  }
  list.commands.push_back({atlas, 0, uint32_t(list.indices.size()), list.viewport});
  target->Render(list);
  int wrong = 0;
  for (int i = 0; i < 40; ++i) {
    const int x0 = int(std::lround(10.683f + 13.37f * float(i))), y0 = int(std::lround(306.25f + 0.41f * float(i % 3)));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (((*target->PixelAt(x0 + x, y0 + y) & 0xFF) > 128) != texel(x, y)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(SoftwareClipTest, ScreenSizedTrianglesFromALargeBitmapAreDrawn) {
  // The home's background, a 1163 x 1920 bitmap a little wider than the 1080 x 1920 target, as cut to the screen:
  // drawn as these two triangles, the rasteriser's sums overflow and it reads outside the texture.
  auto target = Renderer::Offscreen({1080, 1920});
  DrawList list;
  const Rgba8 white{255, 255, 255, 255};
  list.vertices = {{{0, 0}, white, {0.0352537f, 0}},
                   {{1080, 0}, white, {0.963886f, 0}},
                   {{1080, 1850.66f}, white, {0.963886f, 0.963886f}},
                   {{0, 67.687f}, white, {0.0352536f, 0.0352536f}},
                   {{1080, 1920}, white, {0.963886f, 1}},
                   {{0, 1920}, white, {0.0352536f, 1}}};
  list.indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
  list.viewport = {0, 0, 1080, 1920};
  list.commands.push_back({WhiteBitmap({1163, 1920}), 0, 12, list.viewport});
  target->Render(list);
  for (auto [x, y] : {std::pair{5, 5}, {540, 960}, {1075, 1915}})
    EXPECT_EQ(*target->PixelAt(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
}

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
