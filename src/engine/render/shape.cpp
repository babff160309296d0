// Slabs with cairo: paths, the soft shadow's blur, and the cached raster.
#include "engine/render/shape.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/render/cache_key.h"

namespace engine {

namespace {
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::clamp(r, 0.0, std::min(w, h) * 0.5);
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
  cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

void SetColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// One pass of a box blur of half width `r` along every row, then along every column. Each output is the rounded
// mean of the window, which counts samples outside the image as 0; `quotient` holds those rounded means for every
// sum a window can have, so no sample costs a division. Columns are blurred a row at a time, all columns together
// with a running sum for each, which reads the image in its own order instead of one stride apart.
void BoxPass(unsigned char* pixels, int width, int height, int stride, int r, std::span<const unsigned char> quotient,
             std::vector<unsigned char>& copy, std::vector<int>& sums) {
  copy.resize(size_t(std::max(width, height)));
  for (int y = 0; y < height; ++y) {
    unsigned char* row = pixels + size_t(y) * size_t(stride);
    std::copy(row, row + width, copy.begin());
    int sum = 0;
    for (int i = 0; i <= r && i < width; ++i) sum += copy[size_t(i)];
    for (int i = 0; i < width; ++i) {
      row[i] = quotient[size_t(sum)];
      const int out = i - r, in = i + r + 1;
      if (out >= 0) sum -= copy[size_t(out)];
      if (in < width) sum += copy[size_t(in)];
    }
  }
  // The rows from r above to r below the one written are the window; the ones above it are already written, so
  // the r + 1 rows that leave the window last are kept in a ring as they were.
  const size_t w = size_t(width), ring = size_t(r) + 1;
  copy.resize(w * ring);
  sums.assign(w, 0);
  const auto rowAt = [&](int y) { return pixels + size_t(y) * size_t(stride); };
  for (int y = 0; y <= r && y < height; ++y)
    for (size_t x = 0; x < w; ++x) sums[x] += rowAt(y)[x];
  for (int y = 0; y < height; ++y) {
    unsigned char* row = rowAt(y);
    unsigned char* kept = copy.data() + size_t(y) % ring * w;
    std::copy(row, row + width, kept);
    for (size_t x = 0; x < w; ++x) row[x] = quotient[size_t(sums[x])];
    const int out = y - r, in = y + r + 1;
    if (out >= 0) {
      const unsigned char* leaving = copy.data() + size_t(out) % ring * w;
      for (size_t x = 0; x < w; ++x) sums[x] -= leaving[x];
    }
    if (in < height) {
      const unsigned char* entering = rowAt(in);
      for (size_t x = 0; x < w; ++x) sums[x] += entering[x];
    }
  }
}
}  // namespace

void BlurAlpha(unsigned char* pixels, int width, int height, int stride, float radius) {
  if (!(radius > 0) || width <= 0 || height <= 0) return;
  // Three boxes of this half width approximate a gaussian whose spread is about the radius.
  const int r = std::max(1, int(std::lround(std::min(radius, float(std::max(width, height))) / 3.f)));
  const int window = 2 * r + 1;
  std::vector<unsigned char> quotient(size_t(255 * window + 1));
  for (size_t sum = 0; sum < quotient.size(); ++sum)
    quotient[sum] = static_cast<unsigned char>((int(sum) + window / 2) / window);
  std::vector<unsigned char> copy;
  std::vector<int> sums;
  for (int pass = 0; pass < 3; ++pass) BoxPass(pixels, width, height, stride, r, quotient, copy, sums);
}

Rect ShapePaintBounds(const ShapeStyle& style, Vec2 size) {
  Rect r{{0, 0}, size};
  if (style.HasShadow()) {
    const Vec2 down{style.shadowOffset.x, -style.shadowOffset.y};
    const float spread = std::max(0.f, style.shadowBlur);
    const Rect shadow{Vec2{-spread, -spread} + down, size + Vec2{spread, spread} + down};
    r = {{std::min(r.min.x, shadow.min.x), std::min(r.min.y, shadow.min.y)},
         {std::max(r.max.x, shadow.max.x), std::max(r.max.y, shadow.max.y)}};
  }
  return r;
}

std::shared_ptr<const Bitmap> RasterShape(const ShapeStyle& style, Vec2 size, Vec2 scale) {
  if (!(size.x > 0 && size.y > 0 && scale.x > 0 && scale.y > 0)) return nullptr;
  const Rect bounds = ShapePaintBounds(style, size);
  for (float v : {bounds.min.x, bounds.min.y, bounds.max.x, bounds.max.y, scale.x, scale.y, style.radius, style.lip})
    if (!std::isfinite(v)) return nullptr;
  const float fit = std::min(
      {1.f, float(kMaxBitmapSide) / (bounds.Width() * scale.x), float(kMaxBitmapSide) / (bounds.Height() * scale.y)});
  scale = scale * fit;
  const PixelSize px{int(std::ceil(bounds.Width() * scale.x)), int(std::ceil(bounds.Height() * scale.y))};
  CacheKey made("shape");
  made.Col(style.face).Col(style.faceBottom).Num(style.radius).Col(style.lipColor).Num(style.lip).Num(style.gloss);
  made.Col(style.outlineColor).Num(style.outline).Col(style.shadowColor).Num(style.shadowBlur);
  made.Num(style.shadowOffset.x).Num(style.shadowOffset.y).Num(size.x).Num(size.y).Num(scale.x).Num(scale.y);
  const std::string key = std::move(made).Key();
  const auto painter = [&]() -> Bitmap::Painter {
    return [style, size, scale, bounds](uint32_t* pixels, int w, int h, int stride) {
      cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                     CAIRO_FORMAT_ARGB32, w, h, stride);
      cairo_t* cr = cairo_create(surface);
      const float unit = std::min(scale.x, scale.y);

      if (style.HasShadow()) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* m = cairo_create(mask);
        cairo_scale(m, scale.x, scale.y);
        cairo_translate(m, -bounds.min.x + style.shadowOffset.x, -bounds.min.y - style.shadowOffset.y);
        RoundedRect(m, 0, 0, size.x, size.y, style.radius);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_fill(m);
        cairo_destroy(m);
        cairo_surface_flush(mask);
        BlurAlpha(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask),
                  style.shadowBlur * unit);
        cairo_surface_mark_dirty(mask);
        SetColor(cr, style.shadowColor);
        cairo_mask_surface(cr, mask, 0, 0);
        cairo_surface_destroy(mask);
      }

      cairo_scale(cr, scale.x, scale.y);
      cairo_translate(cr, -bounds.min.x, -bounds.min.y);
      const float lip = std::clamp(style.lip, 0.f, size.y * 0.5f);
      const float faceHeight = size.y - lip;
      if (lip > 0) {
        RoundedRect(cr, 0, 0, size.x, size.y, style.radius);
        SetColor(cr, style.lipColor);
        cairo_fill(cr);
      }
      RoundedRect(cr, 0, 0, size.x, faceHeight, style.radius);
      if (style.faceBottom) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, faceHeight);
        cairo_pattern_add_color_stop_rgba(g, 0, style.face.r, style.face.g, style.face.b, style.face.a);
        const Color& b = *style.faceBottom;
        cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      } else {
        SetColor(cr, style.face);
        cairo_fill(cr);
      }
      if (style.gloss > 0) {
        // A soft light band across the upper face, rounded like the face and kept clear of its corners.
        const float g = Clamp01(style.gloss);
        const float r = std::min(style.radius, std::min(size.x, faceHeight) * 0.5f);
        const float inset = std::max(r * 0.55f, size.x * 0.04f);
        const float top = faceHeight * 0.09f, height = faceHeight * 0.36f;
        RoundedRect(cr, inset, top, size.x - 2 * inset, height, std::min(height * 0.5f, r * 0.8f));
        cairo_pattern_t* band = cairo_pattern_create_linear(0, top, 0, top + height);
        cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 1, 0.55 * g);
        cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 1, 0.18 * g);
        cairo_set_source(cr, band);
        cairo_fill(cr);
        cairo_pattern_destroy(band);
      }
      if (style.outline > 0 && style.outlineColor.a > 0) {
        cairo_save(cr);
        RoundedRect(cr, 0, 0, size.x, size.y, style.radius);
        cairo_clip(cr);
        RoundedRect(cr, 0, 0, size.x, size.y, style.radius);
        cairo_set_line_width(cr, 2.0 * style.outline);
        SetColor(cr, style.outlineColor);
        cairo_stroke(cr);
        cairo_restore(cr);
      }
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      cairo_surface_destroy(surface);
    };
  };
  // Cairo alone paints a slab, from values of its own: on a painting thread, as soon as it is asked for.
  return RasterCache::Instance().Get(key, px, painter, true);
}

}  // namespace engine
