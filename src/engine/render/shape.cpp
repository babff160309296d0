// Slabs with cairo: paths, the soft shadow's blur, and the cached raster.
#include "engine/render/shape.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

// One pass of a box blur along a row or a column of `n` samples `step` bytes apart.
void BoxPass(unsigned char* p, int n, int step, int r, std::vector<unsigned char>& tmp) {
  tmp.resize(size_t(n));
  for (int i = 0; i < n; ++i) tmp[size_t(i)] = p[ptrdiff_t(i) * step];
  int sum = 0;
  const int window = 2 * r + 1;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? tmp[size_t(i)] : 0;
  for (int i = 0; i < n; ++i) {
    p[ptrdiff_t(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
    const int out = i - r, in = i + r + 1;
    if (out >= 0) sum -= tmp[size_t(out)];
    if (in < n) sum += tmp[size_t(in)];
  }
}
}  // namespace

void BlurAlpha(unsigned char* pixels, int width, int height, int stride, float radius) {
  if (!(radius > 0) || width <= 0 || height <= 0) return;
  // Three boxes of this half width approximate a gaussian whose spread is about the radius.
  const int r = std::max(1, int(std::lround(std::min(radius, float(std::max(width, height))) / 3.f)));
  std::vector<unsigned char> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) BoxPass(pixels + size_t(y) * size_t(stride), width, 1, r, tmp);
    for (int x = 0; x < width; ++x) BoxPass(pixels + x, height, stride, r, tmp);
  }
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
  return RasterCache::Instance().Get(key, px, [&]() -> Bitmap::Painter {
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
  });
}

}  // namespace engine
