// Local time of day as the logs print it: "yyyy-MM-dd HH:mm:ss.fff", in the clock's time zone.
#pragma once

#include <string>

#include "engine/core/clock.h"

namespace base::logging {

std::string LocalTimestamp(const engine::WallClock& clock);

}  // namespace base::logging
