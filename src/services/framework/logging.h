// The framework's logging: a level mask (debug 1, info 2, warn 4, error 8, fatal 16) and a tag per module or
// service; Logger writes to the engine log the lines its mask lets through.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace services::framework {

enum class LogLevel : int32_t { None = 0, Debug = 1, Info = 2, Warn = 4, Error = 8, Fatal = 16, All = -1 };

constexpr LogLevel operator|(LogLevel a, LogLevel b) { return LogLevel(int32_t(a) | int32_t(b)); }
constexpr bool SharesBit(LogLevel mask, LogLevel level) { return (int32_t(mask) & int32_t(level)) != 0; }

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual std::string Tag() const = 0;
  virtual framework::LogLevel LogLevel() const = 0;
  virtual void Log(std::string_view message, framework::LogLevel level) = 0;
};

// Writes when the level shares a bit with the mask: Error and Warn to the engine's error and warning logs, any
// other level to its log as "[{0}]{1}" (the level's name, the message).
class Logger {
 public:
  void Log(std::string_view message, framework::LogLevel level);

  framework::LogLevel LogLevel = framework::LogLevel::All;
  std::function<void(std::string_view)> LogAction;
  std::function<void(std::string_view)> LogErrorAction;
  std::function<void(std::string_view)> LogWarningAction;
};

// The core's logger, tag "K_CORE", its mask from the core settings: "{0} : {1}" (tag, message).
class CoreLogger : public ILogger {
 public:
  std::string Tag() const override;
  framework::LogLevel LogLevel() const override;
  void Log(std::string_view message, framework::LogLevel level) override;
};

}  // namespace services::framework
