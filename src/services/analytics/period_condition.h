// Events reported only for a while: during the first hours after the first run, the installation, the last update
// or the event's own first send. The analytics module asks before each send of an event that has a rule.
#pragma once

#include "services/analytics/analysis_setting.h"

namespace services::analytics {

struct PeriodCondition {
  // True when the event may be sent now; the window's end is inclusive. The first test of a first-send rule
  // stores its start in the archive "analysis_send_time", for good.
  static bool Test(const ConfigKeyValue& rule);
};

}  // namespace services::analytics
