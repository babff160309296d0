// How well words read on their ground: the contrast ratio of two colours as the web's accessibility rules measure
// it (from 1, the same, to 21, black on white); body text wants 4.5 or more. A colour that is not opaque is first laid
// over the ground it is drawn on.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace tanglet::testing {

inline float Luminance(engine::Color c) {
  const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float Contrast(engine::Color ink, engine::Color ground) {
  const engine::Color laid{ink.r * ink.a + ground.r * (1 - ink.a), ink.g * ink.a + ground.g * (1 - ink.a),
                           ink.b * ink.a + ground.b * (1 - ink.a), 1};
  const float a = Luminance(laid), b = Luminance(ground);
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

}  // namespace tanglet::testing
