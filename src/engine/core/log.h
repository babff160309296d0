// The engine log: levelled lines with a category, handed to sinks (the console, the driver, the developer console).
// Game code logs through its own channels on top of this.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string category;
  std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Writes to the current run's sinks, or to standard error when no run exists.
void Log(LogLevel level, std::string_view category, std::string_view text);

template <class... A>
void LogInfo(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Log(LogLevel::Info, category, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void LogWarning(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Log(LogLevel::Warning, category, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void LogError(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  Log(LogLevel::Error, category, fmt::format(f, std::forward<A>(args)...));
}

std::string_view LogLevelName(LogLevel level);

}  // namespace engine
