// The framework's logging: a level bit mask over three output actions bound to the engine log, the core logger
// behind K::Log, and the two shapes every module and service logger takes (tagged module loggers and service
// loggers that forward to their module's). Each module's folder names its own tags and masks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace services {

// A bit mask; settings assets default to -2 (all but Debug), service settings to -1.
enum class LogLevel : int32_t { None = 0, Debug = 1, Info = 2, Warn = 4, Error = 8, Fatal = 16, All = -1 };

constexpr LogLevel operator|(LogLevel a, LogLevel b) { return LogLevel(int32_t(a) | int32_t(b)); }
constexpr bool SharesBit(LogLevel level, int32_t mask) { return (int32_t(level) & mask) != 0; }
// The member's name, or the decimal value of a combination.
std::string LogLevelText(LogLevel level);

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual std::string_view Tag() const = 0;
  virtual int32_t Mask() const = 0;
  virtual void Log(std::string_view message, LogLevel level) = 0;
};

// The mask and the three channels; an action left empty writes nothing.
class Logger {
 public:
  using Action = std::function<void(std::string_view)>;
  Logger();

  int32_t mask = -1;
  Action logAction;  // "[Level]message" on the engine's ordinary log
  Action logErrorAction;
  Action logWarningAction;

  void Log(std::string_view message, LogLevel level) const;
};

// "{tag} : {message}" through an own Logger of the given mask: the core logger and every module logger.
class TaggedLogger : public ILogger {
 public:
  TaggedLogger(std::string tag, int32_t mask);
  std::string_view Tag() const override { return tag_; }
  int32_t Mask() const override { return logger_.mask; }
  void Log(std::string_view message, LogLevel level) override;
  Logger& Inner() { return logger_; }

 private:
  std::string tag_;
  Logger logger_;
};

// The core logger, tag "K_CORE", with the mask of the core settings asset (0 without one).
class CoreLogger final : public TaggedLogger {
 public:
  CoreLogger();
};

// A service's logger: "{tag,-12} : {message}" handed to its module's logger at the same level. Which levels pass
// its own mask differs between the framework's packages, so the rule is a parameter.
class ServiceLogger : public ILogger {
 public:
  enum class Rule {
    EveryBit,  // a level with any bit outside the mask is dropped
    AnyBit,    // a level that shares a bit with the mask passes
  };
  ServiceLogger(std::string tag, int32_t mask, Rule rule, std::function<ILogger&()> module);
  std::string_view Tag() const override { return tag_; }
  int32_t Mask() const override { return mask_; }
  void Log(std::string_view message, LogLevel level) override;

 private:
  std::string tag_;
  int32_t mask_;
  Rule rule_;
  std::function<ILogger&()> module_;
};

}  // namespace services
