// LogCache: the developer console's capture of the engine log and of the logger library's lines (Android log
// priorities 2 to 7); switched off until the console first opens.
#pragma once

#include <cstdint>
#include <string_view>

namespace debug {

enum class LogLevel : int32_t { Verbose = 1, Debug = 2, Info = 4, Warning = 8, Error = 16, Assert = 32 };

struct LogCache {
  // One line of the logger library; nothing while switched off; a priority outside 2..7 throws
  // std::out_of_range naming "priority". An empty stack trace is taken at the call.
  static void PushLog(int32_t priority, std::string_view tag, std::string_view message, std::string_view stackTrace);
  static bool IsEnable();
};

}  // namespace debug
