// The software renderer's own copy: tinting and blending rounded exactly, scaling filtered from texel centres, and
// pixels that do not depend on the clip, so that a region painted alone matches the whole picture.
#include "engine/render/composite.h"

#include <gmock/gmock.h>

#include <random>
#include <vector>

namespace engine {
namespace {

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
uint32_t Round255(uint32_t x) { return (x + 127) / 255; }

// The copy's arithmetic, a channel at a time: tint, then over what lies there by the tinted alpha.
uint32_t Expected(uint32_t s, uint32_t d, Rgba8 t, bool blend) {
  const uint32_t tint[4] = {t.b, t.g, t.r, t.a};
  uint32_t tinted[4], out = 0;
  for (int c = 0; c < 4; ++c) tinted[c] = Round255(Channel(s, 8 * c) * tint[c]);
  for (int c = 0; c < 4; ++c) {
    const uint32_t a = tinted[3], under = Channel(d, 8 * c);
    const uint32_t v = !blend ? tinted[c] : Round255((c == 3 ? 255 : tinted[c]) * a + under * (255 - a));
    out |= v << (8 * c);
  }
  return out;
}

struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;
  PixelSpan Span() { return {pixels.data(), width, height, size_t(width)}; }
};

Picture Random(int width, int height, std::mt19937& random) {
  Picture p{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (uint32_t& px : p.pixels) {
    px = random();
    // Runs of clear and of opaque texels too, as text and pictures have.
    const uint32_t kind = random() % 4;
    if (kind == 0) px &= 0x00FFFFFF;
    if (kind == 1) px |= 0xFF000000;
  }
  return p;
}

TEST(CompositorTest, TintsAndBlendsEveryPixelRoundedExactly) {
  std::mt19937 random(3);
  Compositor compositor;
  const struct {
    Rgba8 tint;
    bool blend;
  } cases[] = {{{255, 255, 255, 255}, true}, {{255, 255, 255, 255}, false}, {{200, 90, 17, 255}, true},
               {{255, 255, 255, 128}, true}, {{12, 250, 77, 3}, true},      {{70, 255, 140, 255}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.tint.r) << " " << int(c.tint.a) << " blend " << c.blend);
    // Rows of 13 pixels: the four-pixel steps and the pixels left over.
    const Picture source = Random(13, 5, random);
    Picture out = Random(20, 9, random);
    const Picture before = out;
    compositor.Copy(source.pixels.data(), source.width, source.height, size_t(source.width), {0, 0, 13, 5},
                    {4, 2, 13, 5}, c.tint, c.blend, out.Span(), {0, 0, 20, 9});
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 20; ++x) {
        const size_t at = size_t(y * 20 + x);
        const bool inside = x >= 4 && x < 17 && y >= 2 && y < 7;
        const uint32_t want =
            inside ? Expected(source.pixels[size_t((y - 2) * 13 + x - 4)], before.pixels[at], c.tint, c.blend)
                   : before.pixels[at];
        ASSERT_EQ(out.pixels[at], want) << x << "," << y;
      }
  }
}

TEST(CompositorTest, ScalesFromTexelCentresClampedAtTheEdges) {
  // Two texels, black and white, opaque, made four pixels wide.
  const std::vector<uint32_t> source{0xFF000000, 0xFFFFFFFF};
  Picture out{4, 1, std::vector<uint32_t>(4, 0)};
  Compositor compositor;
  compositor.Copy(source.data(), 2, 1, 2, {0, 0, 2, 1}, {0, 0, 4, 1}, {}, false, out.Span(), {0, 0, 4, 1});
  // Pixel centres at texels 0 (clamped from -0.25), 0.25, 0.75 and 1 (clamped from 1.25).
  EXPECT_THAT(out.pixels, testing::ElementsAre(0xFF000000, 0xFF3F3F3F, 0xFFBFBFBF, 0xFFFFFFFF));

  // Texels asked for beyond the picture are cut off: the picture's one texel fills the copy.
  const uint32_t one = 0xFF336699;
  Picture filled{3, 2, std::vector<uint32_t>(6, 0)};
  compositor.Copy(&one, 1, 1, 1, {0, 0, 2, 2}, {0, 0, 3, 2}, {}, true, filled.Span(), {0, 0, 3, 2});
  EXPECT_THAT(filled.pixels, testing::Each(one));
}

TEST(CompositorTest, ACopyPaintedInPiecesIsTheCopyWholeAndStaysInsideItsClipAndTheOutput) {
  std::mt19937 random(11);
  Compositor compositor;
  const Picture source = Random(9, 7, random);
  const Picture under = Random(40, 30, random);
  // Scaled up, scaled down, and one texel to one pixel, partly off the output.
  for (const PixelRect to : {PixelRect{3, 2, 31, 23}, PixelRect{5, 6, 5, 4}, PixelRect{-4, 25, 9, 7}}) {
    SCOPED_TRACE(testing::Message() << to.x << "," << to.y << " " << to.width << "x" << to.height);
    Picture whole = under, pieces = under;
    const Rgba8 tint{230, 180, 255, 200};
    compositor.Copy(source.pixels.data(), 9, 7, 9, {0, 0, 9, 7}, to, tint, true, whole.Span(), {0, 0, 40, 30});
    for (int x = 0; x < 40; x += 7)
      for (int y = 0; y < 30; y += 5)
        compositor.Copy(source.pixels.data(), 9, 7, 9, {0, 0, 9, 7}, to, tint, true, pieces.Span(), {x, y, 7, 5});
    EXPECT_EQ(pieces.pixels, whole.pixels);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (x < to.x || x >= to.x + to.width || y < to.y || y >= to.y + to.height)
          ASSERT_EQ(whole.pixels[size_t(y * 40 + x)], under.pixels[size_t(y * 40 + x)]) << x << "," << y;
  }
  // A clip of a few pixels paints only those.
  Picture clipped = under;
  compositor.Copy(source.pixels.data(), 9, 7, 9, {0, 0, 9, 7}, {0, 0, 40, 30}, {}, false, clipped.Span(),
                  {10, 10, 2, 1});
  int changed = 0;
  for (size_t i = 0; i < under.pixels.size(); ++i) changed += clipped.pixels[i] != under.pixels[i];
  EXPECT_LE(changed, 2);
  EXPECT_NE(clipped.pixels[10 * 40 + 10], under.pixels[10 * 40 + 10]);
}

}  // namespace
}  // namespace engine
