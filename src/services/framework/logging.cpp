// The framework's log levels and line shapes over the engine log (category "framework").
#include "services/framework/logging.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "services/framework/modules.h"

namespace services::framework {

namespace {
// Carries a message from a service or core logger down to one of three engine log channels. Masks
// here are LogLevel values, tested by shared bits, and a service line meets its own mask before
// its module's logger sees it. Tags are prefixed on the way, so the text grows at each tagged
// step.
constexpr std::string_view kCategory = "framework";
}

std::string LogLevelText(framework::LogLevel level) {
  switch (level) {
    case LogLevel::None: return "None";
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warn: return "Warn";
    case LogLevel::Error: return "Error";
    case LogLevel::Fatal: return "Fatal";
    case LogLevel::All: return "All";
  }
  // Reached by combinations: Info | Warn gives "6".
  return std::to_string(int32_t(level));
}

Logger::Logger()
    : LogAction([](std::string_view text) { engine::Log(engine::LogLevel::Info, kCategory, text); }),
      LogErrorAction([](std::string_view text) { engine::Log(engine::LogLevel::Error, kCategory, text); }),
      LogWarningAction([](std::string_view text) { engine::Log(engine::LogLevel::Warning, kCategory, text); }) {}

void Logger::Log(std::string_view message, framework::LogLevel level) {
  // A bare LogLevel is the member mask here, while LogLevel::Error still names the enum, because
  // lookup before :: ignores data members.
  if (!SharesBit(LogLevel, level)) return;
  if (SharesBit(level, LogLevel::Error)) {
    // An empty action drops the line; it does not fall through to another channel.
    if (LogErrorAction) LogErrorAction(message);
  } else if (SharesBit(level, LogLevel::Warn)) {
    if (LogWarningAction) LogWarningAction(message);
  } else if (LogAction) {
    LogAction(fmt::format("[{}]{}", LogLevelText(level), message));
  }
}

TaggedLogger::TaggedLogger(std::string tag, framework::LogLevel mask) : tag_(std::move(tag)) {
  logger_.LogLevel = mask;
}

void TaggedLogger::Log(std::string_view message, framework::LogLevel level) {
  logger_.Log(fmt::format("{} : {}", tag_, message), level);
}

namespace {
framework::LogLevel CoreMask() {
  const CoreSetting* setting = SerializeSetting::LoadSetting<CoreSetting>();
  // Without the asset the mask is None, which silences the core logger.
  return setting ? setting->LogLevel : LogLevel::None;
}
}  // namespace

// The mask is read once, at construction; a later change of the setting does not reach this
// logger.
CoreLogger::CoreLogger() : logger_("K_CORE", CoreMask()) {}
std::string CoreLogger::Tag() const { return logger_.Tag(); }
framework::LogLevel CoreLogger::LogLevel() const { return logger_.LogLevel(); }
void CoreLogger::Log(std::string_view message, framework::LogLevel level) { logger_.Log(message, level); }

ServiceLogger::ServiceLogger(std::string tag, framework::LogLevel mask, Rule rule, std::function<ILogger&()> module)
    : tag_(std::move(tag)), mask_(mask), rule_(rule), module_(std::move(module)) {}

void ServiceLogger::Log(std::string_view message, framework::LogLevel level) {
  // The casts are needed because a scoped enum has no ~ operator. With mask 3, level 6 leaves bit
  // 4 outside and fails EveryBit, but shares bit 2 and passes AnyBit.
  const bool passes = rule_ == Rule::EveryBit ? (int32_t(level) & ~int32_t(mask_)) == 0 : SharesBit(level, mask_);
  if (!passes) return;
  // The module's logger is asked for only once a line has passed. The tag is padded to 12
  // characters and a longer one is kept whole.
  module_().Log(fmt::format("{:<12} : {}", tag_, message), level);
}

}  // namespace services::framework
