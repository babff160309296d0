// LogCache: the developer console's capture of the engine's log and of the logger library's lines (the phone's
// log priorities 2 to 7), one list in arrival order, off until the console first opens. Pushes may come from any
// thread: the list and the counts are guarded by one lock, and DataChanged is raised after it is released.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace debug {

enum class LogLevel : int32_t { Verbose = 1, Debug = 2, Info = 4, Warning = 8, Error = 16, Assert = 32 };

// The engine's kinds of log line.
enum class EngineLogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
  LogLevel level = LogLevel::Debug;
  std::string tag;       // empty for the engine's lines
  std::string datetime;  // local time of capture, "HH:mm:ss.fff"
  std::string message;
  std::string stacktrace;
  bool debugLog = false;  // from the engine's log
};

struct LogLevelExtension {
  // Throw std::out_of_range naming "level" for any other value.
  static engine::Color Color(LogLevel level);
  static std::string_view Mark(LogLevel level);
};

struct LogCache {
  static const std::vector<LogLevel>& AllLogLevels();
  static constexpr int32_t kAllLevels = 63;

  // The first call switches capture on and subscribes to the engine's log; later calls do nothing.
  static void Initialized();
  static void Start();
  static void Stop();
  static bool IsEnable();
  static void SetEnable(bool enable);  // also starts or stops the engine-log subscription
  // An engine log line; a type outside the five throws std::out_of_range naming "type".
  static void LogCallback(std::string_view message, std::string_view stackTrace, int32_t type);
  // One line of the logger library; nothing while switched off; a priority outside 2..7 throws
  // std::out_of_range naming "priority". An empty stack trace is taken at the call.
  static void PushLog(int32_t priority, std::string_view tag, std::string_view message, std::string_view stackTrace);
  static void PushLog(LogEntry entry);
  // The entries of the levels in `logLevel` that match the filter (blank: all; a regular expression when `isRegex`,
  // which matches nothing when invalid; else a case-sensitive substring of the tag or the message), in order.
  // With `from`, only entries from that index on are considered and `listEntries` is appended to.
  static void GetLogEntries(std::vector<LogEntry>& listEntries, int32_t logLevel, bool isRegex,
                            const std::string& searchFilter, size_t from = 0, bool append = false);
  static void Clear();
  static size_t Count();
  static std::map<LogLevel, int32_t> LogsCount();
  // Subscribers are called on the pushing thread, outside the lock.
  static uint64_t AddDataChanged(std::function<void()> handler);
  static void RemoveDataChanged(uint64_t id);

  // The captured call stack, one frame a line ("Type:method (parameters) "), without the logger's own frames.
  static std::string CaptureStackTrace();
};

}  // namespace debug
