// Small value types of 2D space and the game's arithmetic rules: 32-bit floats, rounding half to even, and casts
// that never turn a non-finite value into an integer. Used by every layer above.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Straight (not premultiplied) colour with components from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // 0xRRGGBB or, with alpha, 0xRRGGBBAA when `hasAlpha`.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

constexpr Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// An axis-aligned rectangle; `min` is the lower left corner in y-up spaces.
struct Rect {
  Vec2 min, max;

  constexpr float Width() const { return max.x - min.x; }
  constexpr float Height() const { return max.y - min.y; }
  constexpr Vec2 Size() const { return max - min; }
  constexpr Vec2 Center() const { return (min + max) * 0.5f; }
  constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  constexpr bool Overlaps(const Rect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Rounds half to even, as the game's arithmetic does everywhere (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }

// The integer nearest to `v` (half to even), or nothing when `v` is not finite or out of range.
inline std::optional<int32_t> ToInt(float v) {
  if (!std::isfinite(v)) return std::nullopt;
  const float r = RoundHalfEven(v);
  if (r < -2147483648.f || r >= 2147483648.f) return std::nullopt;
  return static_cast<int32_t>(r);
}

// As ToInt, with `fallback` for values that have no integer.
inline int32_t ToIntOr(float v, int32_t fallback) { return ToInt(v).value_or(fallback); }

// Truncation toward zero that never casts a non-finite value.
inline int32_t TruncToInt(float v, int32_t fallback = 0) {
  if (!std::isfinite(v) || v <= -2147483648.f || v >= 2147483648.f) return fallback;
  return static_cast<int32_t>(v);
}

constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace engine
