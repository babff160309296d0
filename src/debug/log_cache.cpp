/*
 * Collects log lines from two sources into one list and tells subscribers about each addition.
 * Engine lines come through the listener set in Subscribe and LogCallback, logger library lines
 * through the callback set in Start; both end in PushLog(LogEntry), which stores the entry under
 * the lock and calls the handlers after releasing it. Both the subscriptions and the enabled flag
 * must be on for a line to be kept. Readers get copies, so their results stay valid while other
 * threads push.
 */
#include "debug/log_cache.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "base/logging/logger.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace debug {

namespace {

// A std::function cannot be compared with another, so a subscription is removed by its id.
struct Handler {
  uint64_t id;
  std::function<void()> fn;
};

struct CacheState {
  std::mutex lock;
  std::vector<LogEntry> entries;
  std::map<LogLevel, int32_t> counts;
  std::vector<Handler> handlers;
  uint64_t lastHandler = 0;
  bool enabled = false;
  bool initialized = false;
  engine::Lifetime engineLog;  // ends the engine-log subscription
};
engine::RunLocal<CacheState> cache;

std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's own struct, so threads logging at once do not share a buffer.
  localtime_r(&seconds, &local);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, millis);
}

// The result is a bit flag, not the priority itself: 5 becomes Warning, whose value is 8.
LogLevel LevelOfPriority(int32_t priority) {
  switch (priority) {
    case 2: return LogLevel::Verbose;
    case 3: return LogLevel::Debug;
    case 4: return LogLevel::Info;
    case 5: return LogLevel::Warning;
    case 6: return LogLevel::Error;
    case 7: return LogLevel::Assert;
    default: throw std::out_of_range("priority");
  }
}

// Exceptions are filed with errors, and a plain Log line becomes Debug, not Info. A number outside
// the enum matches no case and reaches the throw.
LogLevel LevelOfType(int32_t type) {
  switch (EngineLogType(type)) {
    case EngineLogType::Error: return LogLevel::Error;
    case EngineLogType::Assert: return LogLevel::Assert;
    case EngineLogType::Warning: return LogLevel::Warning;
    case EngineLogType::Log: return LogLevel::Debug;
    case EngineLogType::Exception: return LogLevel::Error;
  }
  throw std::out_of_range("type");
}

// Debug and Info share one type, so an engine Info line goes to Log here and comes out of
// LevelOfType as Debug.
EngineLogType TypeOfLine(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return EngineLogType::Error;
    case engine::LogLevel::Warning: return EngineLogType::Warning;
    case engine::LogLevel::Debug:
    case engine::LogLevel::Info: return EngineLogType::Log;
  }
  return EngineLogType::Log;
}

// "ns::Type::method(int, std::string)" -> "ns::Type:method (int,std::string) ".
std::string FrameLine(const std::string& name) {
  const size_t open = name.find('(');
  const std::string qualified = name.substr(0, open);
  std::string parameters = open == std::string::npos ? "" : name.substr(open + 1);
  // Cutting at the last bracket also drops what follows the parameters, such as a trailing const.
  if (const size_t close = parameters.rfind(')'); close != std::string::npos) parameters.resize(close);
  std::erase(parameters, ' ');
  // The last scope separator outside template brackets parts the type from the method.
  int depth = 0;
  // Stays npos for a name without a scope, so "main" gives "Unknown:main () ".
  size_t split = std::string::npos;
  // In "ns::A<x::y>::f" the separator between x and y is passed over at depth 1, leaving the type
  // "ns::A<x::y>" and the method "f".
  for (size_t i = 0; i + 1 < qualified.size(); ++i) {
    if (qualified[i] == '<') ++depth;
    if (qualified[i] == '>') --depth;
    if (depth == 0 && qualified[i] == ':' && qualified[i + 1] == ':') split = i;
  }
  const std::string type = split == std::string::npos ? "Unknown" : qualified.substr(0, split);
  const std::string method = split == std::string::npos ? qualified : qualified.substr(split + 2);
  return type + ":" + method + " (" + parameters + ") \n";
}

void Subscribe(CacheState& s) {
  // Ends an earlier subscription first, so a repeated Start does not record each engine line
  // twice.
  s.engineLog.EndAll();
  engine::Application::Current().AddLogListener(s.engineLog, [](const engine::LogLine& line) {
    std::string message = line.category.empty() ? line.text : line.category + ": " + line.text;
    LogCache::LogCallback(message, "", int32_t(TypeOfLine(line.level)));
  });
}

}  // namespace

engine::Color LogLevelExtension::Color(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose: return engine::Color{0.5f, 0.5f, 0.5f, 1};
    case LogLevel::Debug: return engine::Color{1, 1, 1, 1};
    case LogLevel::Info: return engine::Color{0, 1, 0, 1};
    case LogLevel::Warning: return engine::Color{1, 0.92f, 0.016f, 1};
    case LogLevel::Error: return engine::Color{1, 0, 0, 1};
    case LogLevel::Assert: return engine::Color{1, 0, 1, 1};
  }
  throw std::out_of_range("level");
}

std::string_view LogLevelExtension::Mark(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose: return "【叮嘱】";
    case LogLevel::Debug: return "【调试】";
    case LogLevel::Info: return "【信息】";
    case LogLevel::Warning: return "【警告】";
    case LogLevel::Error: return "【错误】";
    case LogLevel::Assert: return "【断言】";
  }
  throw std::out_of_range("level");
}

// The levels are separate bits that add up to kAllLevels (1 + 2 + 4 + 8 + 16 + 32 = 63). A new
// level needs a place here, in that constant, and in Color and Mark.
const std::vector<LogLevel>& LogCache::AllLogLevels() {
  static const std::vector<LogLevel> all{LogLevel::Verbose, LogLevel::Debug, LogLevel::Info,
                                         LogLevel::Warning, LogLevel::Error, LogLevel::Assert};
  return all;
}

void LogCache::Initialized() {
  CacheState& s = *cache;
  if (s.initialized) return;
  s.initialized = true;
  // Set before Start, since a line that arrives while this is false is dropped.
  s.enabled = true;
  Stop();
  Start();
}

// Connects the sources but leaves the enabled flag alone; SetEnable and Initialized set both.
void LogCache::Start() {
  CacheState& s = *cache;
  Subscribe(s);
  base::logging::VirtualLogCat::Instance()->SetLogCache(
      [](int32_t priority, const std::string& tag, const std::string& message, const std::string& trace) {
        PushLog(priority, tag, message, trace);
      });
}

// Entries, counts and DataChanged handlers are kept.
void LogCache::Stop() {
  cache->engineLog.EndAll();
  base::logging::VirtualLogCat::Instance()->SetLogCache(nullptr);
}

bool LogCache::IsEnable() {
  CacheState& s = *cache;
  std::lock_guard guard(s.lock);
  return s.enabled;
}

void LogCache::SetEnable(bool enable) {
  {
    // The lock is held for the flag alone and released before the calls into the application and
    // the logger.
    CacheState& s = *cache;
    std::lock_guard guard(s.lock);
    s.enabled = enable;
  }
  Stop();
  if (enable) Start();
}

void LogCache::LogCallback(std::string_view message, std::string_view stackTrace, int32_t type) {
  // Checked before the type is converted, so an unknown type does not throw while capture is off.
  if (!IsEnable()) return;
  PushLog(LogEntry{LevelOfType(type), "", Now(), std::string(message), std::string(stackTrace), true});
}

void LogCache::PushLog(int32_t priority, std::string_view tag, std::string_view message, std::string_view stackTrace) {
  if (!IsEnable()) return;
  LogEntry entry{LevelOfPriority(priority), std::string(tag), Now(), std::string(message), {}, false};
  // Taken here, on the logging thread, while the caller's frames are still on the stack.
  entry.stacktrace = stackTrace.empty() ? CaptureStackTrace() : std::string(stackTrace);
  PushLog(std::move(entry));
}

void LogCache::PushLog(LogEntry entry) {
  CacheState& s = *cache;
  std::vector<Handler> handlers;
  {
    std::lock_guard guard(s.lock);
    // Checked again because capture may have been switched off since the caller's own check, when
    // the lock was free.
    if (!s.enabled) return;
    ++s.counts[entry.level];
    s.entries.push_back(std::move(entry));
    // The mutex is not recursive, so handlers run from a copy after it is released and may call
    // back into LogCache. A handler removed by another thread after this copy can still be called
    // once more.
    handlers = s.handlers;
  }
  for (const Handler& h : handlers) h.fn();
}

void LogCache::GetLogEntries(std::vector<LogEntry>& listEntries, int32_t logLevel, bool isRegex,
                             const std::string& searchFilter, size_t from, bool append) {
  if (!append) listEntries.clear();
  CacheState& s = *cache;
  // An empty filter counts as blank too, as all_of is true for an empty range.
  const bool blank =
      std::all_of(searchFilter.begin(), searchFilter.end(), [](unsigned char c) { return std::isspace(c); });
  std::optional<std::regex> pattern;
  if (!blank && isRegex) {
    try {
      // Compiled before the lock is taken, so pushing threads do not wait for it.
      pattern.emplace(searchFilter);
    } catch (const std::regex_error&) {
      return;  // a pattern that does not compile matches nothing
    }
  }
  std::lock_guard guard(s.lock);
  // A reader that has already taken 120 of 125 entries passes 120 and gets only 120 to 124
  // checked. After Clear the indexes start again at 0.
  for (size_t i = from; i < s.entries.size(); ++i) {
    const LogEntry& e = s.entries[i];
    // A mask of 24 lets Warning (8) and Error (16) through and skips Info (4).
    if ((int32_t(e.level) & logLevel) == 0) continue;
    bool take = blank;
    if (!take && pattern) take = std::regex_search(e.tag, *pattern) || std::regex_search(e.message, *pattern);
    if (!take && !pattern)
      take = (!e.tag.empty() && e.tag.find(searchFilter) != std::string::npos) ||
             e.message.find(searchFilter) != std::string::npos;
    if (take) listEntries.push_back(e);
  }
}

// Handlers are not called, so a view must refresh itself after clearing.
void LogCache::Clear() {
  CacheState& s = *cache;
  std::lock_guard guard(s.lock);
  s.entries.clear();
  s.counts.clear();
}

size_t LogCache::Count() {
  CacheState& s = *cache;
  std::lock_guard guard(s.lock);
  return s.entries.size();
}

// A level without lines since the last Clear has no key in the map.
std::map<LogLevel, int32_t> LogCache::LogsCount() {
  CacheState& s = *cache;
  std::lock_guard guard(s.lock);
  return s.counts;
}

uint64_t LogCache::AddDataChanged(std::function<void()> handler) {
  CacheState& s = *cache;
  std::lock_guard guard(s.lock);
  // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer handler.
  s.handlers.push_back({++s.lastHandler, std::move(handler)});
  return s.lastHandler;
}

void LogCache::RemoveDataChanged(uint64_t id) {
  CacheState& s = *cache;
  std::lock_guard guard(s.lock);
  std::erase_if(s.handlers, [id](const Handler& h) { return h.id == id; });
}

std::string LogCache::CaptureStackTrace() {
  void* frames[48];
  const int count = backtrace(frames, 48);
  std::string out;
  // Frame 0 is this function itself. On a stack deeper than 48 frames the outermost callers are
  // missing.
  for (int i = 1; i < count; ++i) {
    Dl_info info{};
    if (!dladdr(frames[i], &info) || !info.dli_sname) continue;  // a frame without a name says nothing
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    // Names that do not demangle, such as those of C functions, are kept as they are.
    const std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    // The demangler allocates its result with malloc; name already holds a copy, and freeing null
    // does nothing.
    std::free(demangled);
    // The logger's own frames and the capture's are left out.
    if (name.starts_with("base::logging::") || name.starts_with("debug::LogCache::")) continue;
    out += FrameLine(name);
  }
  return out;
}

}  // namespace debug
