// Converting a floating-point value that came from outside (a revenue, a price, a rate) to an integer without
// undefined behaviour: beyond the range it stops at the nearest end, and a value that is no number gives 0.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

inline int64_t SaturatedInt64(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exact as a double; every double below it converts.
  if (v >= 9223372036854775808.0) return INT64_MAX;
  if (v < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(v);
}

}  // namespace engine
