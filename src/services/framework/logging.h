// The framework's logging: a level mask (debug 1, info 2, warn 4, error 8, fatal 16) over three output actions
// bound to the engine log; the core logger behind K::Log; and the two shapes every module and service logger
// takes: a tagged module logger, and a service logger that forwards to its module's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace services::framework {

enum class LogLevel : int32_t { None = 0, Debug = 1, Info = 2, Warn = 4, Error = 8, Fatal = 16, All = -1 };

constexpr LogLevel operator|(LogLevel a, LogLevel b) { return LogLevel(int32_t(a) | int32_t(b)); }
constexpr bool SharesBit(LogLevel mask, LogLevel level) { return (int32_t(mask) & int32_t(level)) != 0; }
// The member's name, or the decimal value of a combination.
std::string LogLevelText(LogLevel level);

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual std::string Tag() const = 0;
  virtual framework::LogLevel LogLevel() const = 0;
  virtual void Log(std::string_view message, framework::LogLevel level) = 0;
};

// Writes when the level shares a bit with the mask: Error and Warn to the engine's error and warning logs, any
// other level to its log as "[{0}]{1}" (the level's name, the message). An action left empty writes nothing.
class Logger {
 public:
  Logger();
  void Log(std::string_view message, framework::LogLevel level);

  framework::LogLevel LogLevel = framework::LogLevel::All;
  std::function<void(std::string_view)> LogAction;
  std::function<void(std::string_view)> LogErrorAction;
  std::function<void(std::string_view)> LogWarningAction;
};

// "{tag} : {message}" through an own Logger of the given mask: every module's logger.
class TaggedLogger : public ILogger {
 public:
  TaggedLogger(std::string tag, framework::LogLevel mask);
  std::string Tag() const override { return tag_; }
  framework::LogLevel LogLevel() const override { return logger_.LogLevel; }
  void Log(std::string_view message, framework::LogLevel level) override;

 private:
  std::string tag_;
  Logger logger_;
};

// The core's logger, tag "K_CORE", its mask from the core settings (0, nothing written, without them).
class CoreLogger : public ILogger {
 public:
  CoreLogger();
  std::string Tag() const override;
  framework::LogLevel LogLevel() const override;
  void Log(std::string_view message, framework::LogLevel level) override;

 private:
  TaggedLogger logger_;
};

// A service's logger: "{tag,-12} : {message}" handed to its module's logger at the same level. Which levels pass
// its own mask differs between the framework's packages, so the rule is a parameter.
class ServiceLogger : public ILogger {
 public:
  enum class Rule {
    EveryBit,  // a level with any bit outside the mask is dropped
    AnyBit,    // a level that shares a bit with the mask passes
  };
  ServiceLogger(std::string tag, framework::LogLevel mask, Rule rule, std::function<ILogger&()> module);
  std::string Tag() const override { return tag_; }
  framework::LogLevel LogLevel() const override { return mask_; }
  void Log(std::string_view message, framework::LogLevel level) override;

 private:
  std::string tag_;
  framework::LogLevel mask_;
  Rule rule_;
  std::function<ILogger&()> module_;
};

}  // namespace services::framework
