// Until the level controller reports replays, no level counts as one: every won level is a new one.
#include "experiments/outside.h"

namespace experiments::outside {

bool IsReplayOfCompletedLevel() { return false; }

}  // namespace experiments::outside
