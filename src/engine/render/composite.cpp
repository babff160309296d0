// Tinted, blended and scaled copies for the software renderer, four pixels at a time with SSE2 where the
// processor has it (every x86-64 does) and a pixel at a time otherwise; both give the same pixels.
#include "engine/render/composite.h"

#include <algorithm>
#include <cstring>

#include "engine/render/damage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded to the nearest, for x up to 255 * 255 + 255.
constexpr uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

// One pixel: `s` tinted by `t` (per channel over 255) and laid over `d` by its alpha, or replacing it.
inline uint32_t BlendPixel(uint32_t s, uint32_t d, const Rgba8& t, bool blend) {
  const uint32_t sb = Div255((s & 0xFF) * t.b), sg = Div255(((s >> 8) & 0xFF) * t.g),
                 sr = Div255(((s >> 16) & 0xFF) * t.r), sa = Div255((s >> 24) * t.a);
  if (!blend) return (sa << 24) | (sr << 16) | (sg << 8) | sb;
  const uint32_t keep = 255 - sa;
  const uint32_t b = Div255(sb * sa + (d & 0xFF) * keep), g = Div255(sg * sa + ((d >> 8) & 0xFF) * keep),
                 r = Div255(sr * sa + ((d >> 16) & 0xFF) * keep), a = Div255(sa * 255 + (d >> 24) * keep);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

bool White(const Rgba8& t) { return t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255; }

// `n` texels of `src` over `n` pixels of `dst`.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const Rgba8& t, bool blend) {
  if (!blend && White(t)) {
    std::memcpy(dst, src, size_t(n) * 4);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint =
      _mm_set_epi16(short(t.a), short(t.r), short(t.g), short(t.b), short(t.a), short(t.r), short(t.g), short(t.b));
  const bool tinted = !White(t);
  const __m128i half = _mm_set1_epi16(128), by257 = _mm_set1_epi16(short(257)), full = _mm_set1_epi16(255);
  // In 16-bit lanes b g r a b g r a: the colour lanes, and 255 in the alpha lanes.
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
  const auto div255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, half), by257); };
  const auto tintLanes = [&](__m128i x) { return tinted ? div255(_mm_mullo_epi16(x, tint)) : x; };
  const auto over = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i take = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaFull);
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, take), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaBytes);
    if (blend) {
      // Four clear texels leave the pixels as they are; four opaque ones (untinted alpha) replace them.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
      if (t.a == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
        const __m128i lo = tintLanes(_mm_unpacklo_epi8(s, zero)), hi = tintLanes(_mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
        continue;
      }
    }
    __m128i lo = tintLanes(_mm_unpacklo_epi8(s, zero)), hi = tintLanes(_mm_unpackhi_epi8(s, zero));
    if (blend) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      lo = over(lo, _mm_unpacklo_epi8(d, zero));
      hi = over(hi, _mm_unpackhi_epi8(d, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i], t, blend);
}

// Between two texels by `f` / 256 of the way, each channel rounded down.
inline uint32_t Lerp(uint32_t p, uint32_t q, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((p & 0xFF00FFu) * g + (q & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((p >> 8) & 0xFF00FFu) * g + ((q >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// `n` texels between the rows `top` and `bottom` by `f` / 256 of the way, as Lerp does them.
void LerpRows(const uint32_t* top, const uint32_t* bottom, uint32_t* out, int n, uint32_t f) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wt = _mm_set1_epi16(short(256 - f)), wb = _mm_set1_epi16(short(f));
  const auto mix = [&](__m128i t, __m128i b) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, wt), _mm_mullo_epi16(b, wb)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
    const __m128i lo = mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi = mix(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = Lerp(top[i], bottom[i], f);
}

// `n` pixels along a row of texels filtered between two rows, `between`, which holds one texel more past the last
// that a pixel reaches (that one again): pixel k lies between texels columns[k] / 256 and the next.
void LerpAlong(const uint32_t* between, const uint32_t* columns, uint32_t* out, int n) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Two pixels a step: each reads its two texels as one 64-bit load and weighs them in 16-bit lanes.
  const auto weights = [](uint32_t f) {
    const short w = short(256 - f), v = short(f);
    return _mm_set_epi16(v, v, v, v, w, w, w, w);
  };
  for (; k + 2 <= n; k += 2) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(between + (columns[k] >> 8)));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(between + (columns[k + 1] >> 8)));
    const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), weights(columns[k] & 0xFF));
    const __m128i hi = _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weights(columns[k + 1] & 0xFF));
    const __m128i sums =
        _mm_unpacklo_epi64(_mm_add_epi16(lo, _mm_srli_si128(lo, 8)), _mm_add_epi16(hi, _mm_srli_si128(hi, 8)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(_mm_srli_epi16(sums, 8), zero));
  }
#endif
  for (; k < n; ++k) out[k] = Lerp(between[columns[k] >> 8], between[(columns[k] >> 8) + 1], columns[k] & 0xFF);
}

// Where the centre of pixel `i` of `to` pixels falls among `from` texels, in texels times 256 (16.8 fixed point),
// clamped to the centres of the first and the last.
uint32_t Place(int i, int from, int to) {
  const int64_t at = (int64_t(2 * i + 1) * from * 256) / (2 * int64_t(to)) - 128;
  return uint32_t(std::clamp<int64_t>(at, 0, int64_t(from - 1) * 256));
}

}  // namespace

void Compositor::Copy(const uint32_t* picture, int width, int height, size_t stride, PixelRect from,
                      const PixelRect& to, Rgba8 tint, bool blend, const PixelSpan& out, const PixelRect& clip) {
  from = Intersection(from, {0, 0, width, height});
  const PixelRect area = Intersection(Intersection(to, clip), {0, 0, out.width, out.height});
  if (from.width <= 0 || from.height <= 0 || area.width <= 0 || area.height <= 0) return;
  uint32_t* const target = out.pixels + size_t(area.x);
  if (from.width == to.width && from.height == to.height) {
    for (int y = area.y; y < area.y + area.height; ++y)
      BlendRow(target + size_t(y) * out.stride,
               picture + size_t(from.y + y - to.y) * stride + size_t(from.x + area.x - to.x), area.width, tint, blend);
    return;
  }
  // Each row is filtered between two rows of texels first (the texel columns that the pixels reach), then along
  // it; rows that fall on the same place share the first step.
  columns_.resize(size_t(area.width));
  row_.resize(size_t(area.width));
  for (int x = 0; x < area.width; ++x) columns_[size_t(x)] = Place(area.x + x - to.x, from.width, to.width);
  const int first = int(columns_.front() >> 8), last = std::min(from.width - 1, int(columns_.back() >> 8) + 1);
  const int reach = last - first;
  for (uint32_t& c : columns_) c -= uint32_t(first) << 8;
  between_.resize(size_t(reach) + 2);
  uint32_t placed = UINT32_MAX;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const uint32_t at = Place(y - to.y, from.height, to.height);
    if (at != placed) {
      placed = at;
      const int ty = int(at >> 8);
      const uint32_t* top = picture + size_t(from.y + ty) * stride + size_t(from.x + first);
      LerpRows(top, ty + 1 < from.height ? top + stride : top, between_.data(), reach + 1, at & 0xFF);
      between_[size_t(reach) + 1] = between_[size_t(reach)];  // the last texel is the edge: clamped
    }
    LerpAlong(between_.data(), columns_.data(), row_.data(), area.width);
    BlendRow(target + size_t(y) * out.stride, row_.data(), area.width, tint, blend);
  }
}

}  // namespace engine
