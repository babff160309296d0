/*
 * Derives the local UTC offset from the C library's calendar conversion.
 */
#include "engine/core/clock.h"

#include <ctime>

namespace engine {

int32_t SystemWallClock::UtcOffsetSeconds(WallTime t) const {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Includes daylight saving; east is positive, so UTC+2 gives 7200.
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace engine
