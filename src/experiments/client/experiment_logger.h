// ExperimentLogger: the experiment library's log, tag "ExperimentClient". It writes only while its switch is on: the
// switch starts as the development-build flag and follows the settings text's showLog once the client starts.
#pragma once

#include <string_view>

namespace experiments {

struct ExperimentLogger {
  static void SetDebugLog(bool on);
  static bool DebugLog();
  static void I(std::string_view message);
  static void W(std::string_view message);
  static void E(std::string_view message);
};

}  // namespace experiments
