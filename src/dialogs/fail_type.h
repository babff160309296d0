// FailType: why a level was lost; the names are sent as the failure type in analytics.
#pragma once

#include <cstdint>

namespace dialogs {

enum class FailType : int32_t { TimeOver = 0, Bomb = 1 };

}  // namespace dialogs
