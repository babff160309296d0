// In software a frame paints again only where its draw list differs from the last one drawn. What it leaves must
// be exactly what a whole redraw paints: scenes changed at random are drawn both ways and compared pixel by pixel.
#include <SDL.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/damage.h"
#include "engine/render/render_fixture.h"

namespace engine {
namespace {

// A textured pattern with straight edges and translucent parts, so that a texel off shows.
std::shared_ptr<const Bitmap> Pattern(uint64_t id, PixelSize size, bool opaque) {
  return std::make_shared<Bitmap>(id, size, [=](uint32_t* out, int w, int h, int stride) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t a = opaque ? 255u : uint32_t((x * 255) / std::max(1, w - 1));
        const uint32_t r = ((x / 3 + y / 2 + int(id)) % 4) * 60u, g = uint32_t(y * 255 / std::max(1, h - 1)),
                       b = (x ^ y) & 1 ? 200u : 40u;
        // premultiplied, as the painters give it
        out[y * (stride / 4) + x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
      }
  });
}

// One thing on the screen, drawn as a quad (two triangles).
struct Shape {
  Vec2 at, size;
  float turn = 0;         // radians
  int texture = -1;       // into the textures, -1: plain colour
  bool flipped = false;   // texture coordinates right to left
  bool gradient = false;  // corners of different colours
  Rgba8 color{255, 255, 255, 255};
  std::optional<PixelRect> clip;  // within the viewport
};

class PartialRedrawTest : public testing::RenderTest {
 protected:
  static constexpr PixelSize kOutput{200, 280};
  const PixelRect viewport_{10, 20, 180, 240};  // letterbox bars on every side

  std::vector<std::shared_ptr<const Bitmap>> textures_{
      Pattern(1, {40, 30}, true),  Pattern(2, {40, 30}, false),  Pattern(3, {17, 9}, false),
      Pattern(4, {64, 64}, true),  Pattern(5, {180, 240}, true), WhiteBitmap({24, 24}),
      Pattern(6, {3, 200}, false),
  };

  DrawList Build(const std::vector<Shape>& shapes) const {
    DrawList list;
    list.viewport = viewport_;
    list.mapping.output = kOutput;
    for (const Shape& s : shapes) {
      const float c = std::cos(s.turn), n = std::sin(s.turn);
      const Vec2 half = s.size * 0.5f, centre = s.at + half;
      const Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
      const float u0 = s.flipped ? 1.f : 0.f, u1 = 1.f - u0;
      const Vec2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
      const int base = int(list.vertices.size());
      for (int i = 0; i < 4; ++i) {
        Rgba8 color = s.color;
        if (s.gradient) color.g = uint8_t((color.g + 70 * i) % 256);
        const Vec2 p{centre.x + corners[i].x * c - corners[i].y * n, centre.y + corners[i].x * n + corners[i].y * c};
        list.vertices.push_back({p, color, uv[i]});
      }
      const auto texture = s.texture >= 0 ? textures_[size_t(s.texture)] : nullptr;
      const PixelRect clip = s.clip ? Intersection(*s.clip, viewport_) : viewport_;
      if (clip.width <= 0) continue;
      // A command a shape, as each graphic leaves its own.
      list.commands.push_back({texture, uint32_t(list.indices.size()), 6, clip});
      for (int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + k);
    }
    list.hash = list.ComputeHash();
    return list;
  }

  Shape RandomShape(std::mt19937& random) const {
    const auto real = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    Shape s;
    s.texture = whole(-2, int(textures_.size()) - 1);
    if (s.texture < -1) s.texture = -1;
    if (s.texture >= 0 && whole(0, 2) == 0) {
      // One texel to one pixel, as most pictures are drawn, at a whole or a fractional place.
      const PixelSize size = textures_[size_t(s.texture)]->Size();
      s.size = {float(size.width), float(size.height)};
    } else {
      s.size = {real(2, 120), real(2, 160)};
    }
    s.at = {real(-30, 200), real(-30, 280)};
    if (whole(0, 1)) s.at = {std::round(s.at.x), std::round(s.at.y)};
    if (whole(0, 4) == 0) s.turn = real(-1.5f, 1.5f);
    s.flipped = whole(0, 6) == 0;
    s.gradient = whole(0, 5) == 0;
    s.color = {uint8_t(whole(0, 255)), uint8_t(whole(0, 255)), uint8_t(whole(0, 255)),
               uint8_t(whole(0, 2) == 0 ? whole(0, 255) : 255)};
    if (whole(0, 4) == 0) s.clip = PixelRect{whole(0, 150), whole(0, 200), whole(1, 120), whole(1, 160)};
    return s;
  }

  void Change(std::vector<Shape>& shapes, std::mt19937& random) const {
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    const auto real = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    if (shapes.empty()) {
      shapes.push_back(RandomShape(random));
      return;
    }
    const size_t i = size_t(whole(0, int(shapes.size()) - 1));
    Shape& s = shapes[i];
    switch (whole(0, 8)) {
      case 0: s.at += Vec2{real(-12, 12), real(-12, 12)}; break;
      case 1: s.at += Vec2{float(whole(-3, 3)), 0}; break;
      case 2: s.color.a = uint8_t(whole(0, 255)); break;
      case 3: s.size = s.size * real(0.8f, 1.25f); break;
      case 4: s.turn += real(-0.3f, 0.3f); break;
      case 5: s.texture = whole(-1, int(textures_.size()) - 1); break;
      case 6: shapes.insert(shapes.begin() + long(whole(0, int(shapes.size()))), RandomShape(random)); break;
      case 7: shapes.erase(shapes.begin() + long(i)); break;
      case 8: std::swap(s, shapes[size_t(whole(0, int(shapes.size()) - 1))]); break;
    }
  }
};

// Every pixel of the two targets that differs.
int Differences(const Renderer& a, const Renderer& b, PixelSize size) {
  int wrong = 0;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (*a.PixelAt(x, y) != *b.PixelAt(x, y)) ++wrong;
  return wrong;
}

TEST_F(PartialRedrawTest, RandomChangesPaintExactlyWhatAWholeRedrawPaints) {
  int partlyPainted = 0, frames = 0;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto partial = Renderer::Offscreen(kOutput);
    auto whole = Renderer::Offscreen(kOutput);
    whole->partial = false;
    std::vector<Shape> shapes;
    // Half the seeds start on a backdrop that covers the viewport, as the game's screens do.
    if (seed % 2 == 0) {
      Shape backdrop;
      backdrop.at = {float(viewport_.x), float(viewport_.y)};
      backdrop.size = {float(viewport_.width), float(viewport_.height)};
      backdrop.texture = 4;
      shapes.push_back(backdrop);
    }
    for (int i = 0; i < 12; ++i) shapes.push_back(RandomShape(random));
    // Some seeds keep a small thing low in the draw order moving every frame, under whatever else changes.
    const bool lowAnimation = seed % 3 == 0;
    for (int step = 0; step < 60; ++step) {
      const int changes = std::uniform_int_distribution<int>(0, 3)(random);
      for (int c = 0; c < changes; ++c) {
        Change(shapes, random);
        if (seed % 2 == 0 && !shapes.empty()) shapes.front().at = {float(viewport_.x), float(viewport_.y)};
      }
      if (lowAnimation && shapes.size() > 2) shapes[1].at += Vec2{step % 2 ? 3.f : -2.f, 1.f};
      const DrawList list = Build(shapes);
      partial->Render(list);
      whole->Render(list);
      int64_t painted = 0;
      for (const PixelRect& r : partial->LastPainted()) painted += Area(r);
      ++frames;
      if (painted < int64_t(kOutput.width) * kOutput.height) ++partlyPainted;
      ASSERT_EQ(Differences(*partial, *whole, kOutput), 0) << "step " << step << " with " << shapes.size() << " shapes";
    }
  }
  // The comparison means something only if most frames were painted in part.
  EXPECT_GT(partlyPainted, frames / 2);
}

TEST_F(PartialRedrawTest, AWindowKeepsItsPictureInASurfaceOfItsOwn) {
  // A window's back buffer need not survive a present: in software it draws into a surface that it keeps.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("partial", 0, 0, kOutput.width, kOutput.height, SDL_WINDOW_HIDDEN);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no window: " << SDL_GetError();
  }
  {
    auto shown = Renderer::ForWindow(window, RendererKind::Software);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->OutputSize(), kOutput);
    auto whole = Renderer::Offscreen(kOutput);
    whole->partial = false;
    std::mt19937 random(7);
    std::vector<Shape> shapes;
    for (int i = 0; i < 12; ++i) shapes.push_back(RandomShape(random));
    int partlyPainted = 0;
    for (int step = 0; step < 30; ++step) {
      Change(shapes, random);
      const DrawList list = Build(shapes);
      shown->Render(list);
      whole->Render(list);
      partlyPainted += shown->LastPainted().size() != 1 ||
                       !(shown->LastPainted()[0] == PixelRect{0, 0, kOutput.width, kOutput.height});
      const auto a = shown->Picture(), b = whole->Picture();
      ASSERT_TRUE(a && b);
      ASSERT_EQ(*a == *b, true) << "step " << step;
    }
    EXPECT_GT(partlyPainted, 15);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(PartialRedrawTest, ASmallChangePaintsASmallRegion) {
  auto target = Renderer::Offscreen(kOutput);
  Shape backdrop;
  backdrop.at = {float(viewport_.x), float(viewport_.y)};
  backdrop.size = {float(viewport_.width), float(viewport_.height)};
  backdrop.texture = 4;
  Shape tile;
  tile.at = {50, 60};
  tile.size = {40, 30};
  tile.texture = 1;
  Shape label = tile;
  label.at = {120, 200};
  std::vector<Shape> shapes{backdrop, tile, label};
  target->Render(Build(shapes));
  ASSERT_THAT(target->LastPainted(), ::testing::ElementsAre(PixelRect{0, 0, kOutput.width, kOutput.height}));

  shapes[1].at.x += 2;  // the tile moves
  target->Render(Build(shapes));
  int64_t painted = 0;
  for (const PixelRect& r : target->LastPainted()) {
    painted += Area(r);
    EXPECT_FALSE(Intersects(r, {120, 200, 40, 30})) << "the label did not change";
  }
  EXPECT_GE(painted, 42 * 30);  // the old place and the new
  EXPECT_LE(painted, 64 * 64);  // and little more: the squares of the kept backdrop that they lie in

  target->Invalidate();
  target->Render(Build(shapes));
  EXPECT_THAT(target->LastPainted(), ::testing::ElementsAre(PixelRect{0, 0, kOutput.width, kOutput.height}));
}

TEST_F(PartialRedrawTest, APathThatFadesWithStarsAlongItPaintsThinRegions) {
  // A matched pair's path: two lines along the board that fade, and stars that move along them, over a backdrop
  // and a board of tiles. Each line meets every star on it, but the box around them all is most of the board.
  auto target = Renderer::Offscreen(kOutput);
  auto whole = Renderer::Offscreen(kOutput);
  whole->partial = false;
  std::vector<Shape> shapes;
  Shape backdrop;
  backdrop.at = {float(viewport_.x), float(viewport_.y)};
  backdrop.size = {float(viewport_.width), float(viewport_.height)};
  backdrop.texture = 4;
  shapes.push_back(backdrop);
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 4; ++column) {
      Shape tile;
      tile.at = {float(24 + 42 * column), float(40 + 44 * row)};
      tile.size = {40, 30};
      tile.texture = 1;
      shapes.push_back(tile);
    }
  const size_t path = shapes.size();
  Shape across, down;
  across.at = {30, 48};
  across.size = {150, 4};
  down.at = {176, 48};
  down.size = {4, 196};
  shapes.push_back(across);
  shapes.push_back(down);
  for (int i = 0; i < 4; ++i) {
    Shape star;
    star.texture = 2;
    star.at = {float(40 + 40 * i), 44};
    star.size = {12, 12};  // scaled: what a region cuts of it must be painted whole again
    shapes.push_back(star);
    star.at = {172, float(90 + 44 * i)};
    shapes.push_back(star);
  }
  const PixelRect box{29, 43, 153, 202};  // around the lines and the stars
  const auto draw = [&] {
    const DrawList list = Build(shapes);
    target->Render(list);
    whole->Render(list);
    ASSERT_EQ(Differences(*target, *whole, kOutput), 0);
  };
  draw();
  for (int step = 1; step <= 6; ++step) {
    for (size_t i = path; i < path + 2; ++i) shapes[i].color.a = uint8_t(255 - 30 * step);
    for (size_t i = path + 2; i < shapes.size(); ++i) {
      shapes[i].at += Vec2{1, step % 2 ? 1.f : -1.f};
    }
    draw();
    int64_t painted = 0;
    for (const PixelRect& r : target->LastPainted()) painted += Area(r);
    EXPECT_LT(painted, Area(box) / 2) << "step " << step;
  }
}

TEST_F(PartialRedrawTest, AChangeLowDownSpoilsTheKeptBottomOnlyWhereItIs) {
  // Six layers over the whole viewport, then two tiles far apart.
  auto target = Renderer::Offscreen(kOutput);
  auto whole = Renderer::Offscreen(kOutput);
  whole->partial = false;
  std::vector<Shape> shapes;
  for (int i = 0; i < 6; ++i) {
    Shape layer;
    layer.at = {float(viewport_.x), float(viewport_.y)};
    layer.size = {float(viewport_.width), float(viewport_.height)};
    layer.texture = i == 0 ? 4 : -1;
    layer.color = i == 0 ? Rgba8{255, 255, 255, 255} : Rgba8{uint8_t(40 * i), 90, 200, 60};
    shapes.push_back(layer);
  }
  Shape low, high;
  low.at = {20, 30};
  low.size = {40, 30};
  low.texture = 1;
  high = low;
  high.at = {120, 200};
  shapes.push_back(low);
  shapes.push_back(high);
  const auto draw = [&] {
    const DrawList list = Build(shapes);
    target->Render(list);
    whole->Render(list);
    ASSERT_EQ(Differences(*target, *whole, kOutput), 0);
  };
  draw();
  for (int i = 0; i < 3; ++i) {  // the high tile moves to and fro: its place is kept over the layers
    shapes[7].at.x += i % 2 ? -3.f : 3.f;
    draw();
  }
  // Now the low tile changes too. Where the high one moves, only it is drawn again, over the kept layers; the
  // low one's place paints the layers anew, once.
  shapes[6].at.y += 4;
  shapes[7].at.x += 3;
  draw();
  EXPECT_LE(target->LastRunsDrawn(), 6u + 1 + 1) << "the high tile's region painted the layers again";
  shapes[6].at.y += 4;
  shapes[7].at.x -= 3;
  draw();
  EXPECT_LE(target->LastRunsDrawn(), 3u) << "both places start from what was kept";
}

TEST(DamageTest, RegionsJoinWhereTheirBoxCostsLittleMoreAndTakeInWhatMustBePaintedWhole) {
  const PixelRect all{0, 0, 200, 200};
  struct Case {
    const char* what;
    std::vector<PixelRect> regions, whole;
    std::vector<PixelRect> expected;
    std::vector<PixelRect> apart = {};
  };
  const Case cases[] = {
      {"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {}, {{0, 0, 20, 10}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {}, {{0, 0, 15, 15}}},
      {"a long line and two squares on it stay three",
       {{0, 0, 4, 200}, {0, 10, 40, 40}, {0, 150, 40, 40}},
       {},
       {{0, 0, 4, 200}, {0, 10, 40, 40}, {0, 150, 40, 40}}},
      {"a chain", {{0, 0, 10, 10}, {40, 0, 10, 10}, {8, 0, 35, 5}}, {}, {{0, 0, 50, 10}}},
      {"clipped to the output", {{-5, 190, 20, 20}}, {}, {{0, 190, 15, 10}}},
      {"a scaled copy that a region touches", {{0, 0, 10, 10}}, {{5, 5, 30, 30}}, {{0, 0, 35, 35}}},
      {"a scaled copy that no region touches", {{0, 0, 10, 10}}, {{50, 50, 30, 30}}, {{0, 0, 10, 10}}},
      {"a scaled copy between two regions joins them",
       {{0, 0, 10, 10}, {60, 0, 10, 10}},
       {{5, 0, 60, 5}},
       {{0, 0, 70, 10}}},
      {"a line that cuts a copy painted apart is followed by the copy whole",
       {{0, 0, 4, 200}},
       {},
       {{0, 0, 4, 200}, {0, 180, 60, 20}},
       {{0, 180, 60, 20}}},
      {"the copy's region takes in what it touches",
       {{0, 0, 4, 200}},
       {{50, 150, 30, 40}},
       {{0, 0, 4, 200}, {0, 150, 80, 50}},
       {{0, 180, 60, 20}}},
      {"the copy's region takes along one that costs little more with it",
       {{0, 150, 60, 50}, {0, 0, 4, 200}},
       {},
       {{0, 0, 4, 200}, {0, 150, 60, 50}},
       {{0, 180, 60, 20}}},
      {"a copy painted apart that a region holds adds nothing",
       {{0, 0, 80, 80}},
       {},
       {{0, 0, 80, 80}},
       {{10, 10, 20, 20}}},
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> regions = c.regions;
    PrepareRegions(regions, c.whole, all, 12, c.apart);
    if (c.apart.empty()) {
      EXPECT_THAT(regions, ::testing::UnorderedElementsAreArray(c.expected)) << c.what;
    } else {
      EXPECT_THAT(regions, ::testing::ElementsAreArray(c.expected)) << c.what << ": the copy's region comes last";
    }
  }
  std::vector<PixelRect> many;
  for (int i = 0; i < 30; ++i) many.push_back({i * 3, (i % 5) * 20, 2, 2});
  PrepareRegions(many, {}, all, 4);
  EXPECT_LE(many.size(), 4u);
  for (int i = 0; i < 30; ++i)
    EXPECT_TRUE(std::any_of(many.begin(), many.end(),
                            [&](const PixelRect& r) { return Contains(r, {i * 3, (i % 5) * 20, 2, 2}); }))
        << "region " << i << " is still painted";
}

TEST(DamageTest, OnlyPatchesWithoutAPartnerInOrderAreChanged) {
  const auto patch = [](int x, uint64_t sig) { return Patch{{x, 0, 10, 10}, sig}; };
  const Patch a = patch(0, 1), b = patch(20, 2), c = patch(40, 3), d = patch(60, 4);
  struct Case {
    const char* what;
    std::vector<Patch> before, after;
    std::vector<PixelRect> changed;
  };
  const Case cases[] = {
      {"the same", {a, b, c}, {a, b, c}, {}},
      {"one changed in the middle", {a, b, c}, {a, patch(20, 9), c}, {{20, 0, 10, 10}, {20, 0, 10, 10}}},
      {"one added", {a, c}, {a, b, c}, {b.bounds}},
      {"one gone", {a, b, c}, {a, c}, {b.bounds}},
      {"two traded places", {a, b, c, d}, {a, c, b, d}, {c.bounds, c.bounds}},
      {"changes at both ends",
       {a, b, c, d},
       {patch(0, 7), b, c, patch(60, 8)},
       {a.bounds, d.bounds, a.bounds, d.bounds}},
      {"an empty patch changes nothing", {a, Patch{{}, 5}}, {a}, {}},
  };
  for (const Case& k : cases) {
    const auto changed = ChangedRegions(k.before, k.after);
    EXPECT_THAT(changed, ::testing::UnorderedElementsAreArray(k.changed)) << k.what;
  }
}

}  // namespace
}  // namespace engine
