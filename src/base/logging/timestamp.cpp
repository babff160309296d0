// Log timestamps.
#include "base/logging/timestamp.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace base::logging {

// Shifts the instant by the zone's offset, then floors to milliseconds and seconds, so the
// remainder is never negative and 7 ms prints as ".007".
std::string LocalTimestamp(const engine::WallClock& clock) {
  const auto now = clock.Now();
  const auto local = now + std::chrono::seconds(clock.UtcOffsetSeconds(now));
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(local);
  const auto whole = std::chrono::floor<std::chrono::seconds>(ms);
  return fmt::format("{:%Y-%m-%d %H:%M:%S}.{:03}", whole, (ms - whole).count());
}

}  // namespace base::logging
