// The crash reporter's breadcrumbs that the shell leaves at the steps of scene switches and panel exits.
#pragma once

#include <string_view>

#include "services/analysis_util.h"

namespace shell {

inline void Breadcrumb(std::string_view line) { services::AnalysisUtil::Instance().SendCrashlytics(line); }

}  // namespace shell
