// The framework's log levels and line shapes over the engine log (category "framework").
#include "services/framework/log.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "services/framework/settings.h"

namespace services {

namespace {
// Filters framework lines by a level mask and passes the rest to the engine log under one
// category. A service logger applies its own mask and tag, then hands the line to its module's
// logger; a tagged logger adds its tag and leaves the mask test to its inner Logger.
constexpr std::string_view kCategory = "framework";
}

std::string LogLevelText(LogLevel level) {
  switch (level) {
    case LogLevel::None: return "None";
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warn: return "Warn";
    case LogLevel::Error: return "Error";
    case LogLevel::Fatal: return "Fatal";
    case LogLevel::All: return "All";
  }
  return std::to_string(int32_t(level));
}

Logger::Logger()
    : logAction([](std::string_view text) { engine::Log(engine::LogLevel::Info, kCategory, text); }),
      logErrorAction([](std::string_view text) { engine::Log(engine::LogLevel::Error, kCategory, text); }),
      logWarningAction([](std::string_view text) { engine::Log(engine::LogLevel::Warning, kCategory, text); }) {}

void Logger::Log(std::string_view message, LogLevel level) const {
  // None is 0 and shares no bit, so it is dropped under every mask; a mask of -2 drops Debug (1)
  // and passes Info (2).
  if (!SharesBit(level, mask)) return;
  // Error is tested first, so Warn | Error (12) is written once, as an error. Fatal (16) has
  // neither bit and takes the ordinary log.
  if (SharesBit(level, int32_t(LogLevel::Error))) {
    if (logErrorAction) logErrorAction(message);
  } else if (SharesBit(level, int32_t(LogLevel::Warn))) {
    if (logWarningAction) logWarningAction(message);
  } else if (logAction) {
    logAction(fmt::format("[{}]{}", LogLevelText(level), message));
  }
}

TaggedLogger::TaggedLogger(std::string tag, int32_t mask) : tag_(std::move(tag)) { logger_.mask = mask; }

void TaggedLogger::Log(std::string_view message, LogLevel level) {
  logger_.Log(fmt::format("{} : {}", tag_, message), level);
}

namespace {
int32_t CoreMask() {
  const CoreSetting* setting = SerializeSetting::LoadSetting<CoreSetting>();
  return setting ? setting->LogLevel : 0;
}
}  // namespace

CoreLogger::CoreLogger() : TaggedLogger("K_CORE", CoreMask()) {}

ServiceLogger::ServiceLogger(std::string tag, int32_t mask, Rule rule, std::function<ILogger&()> module)
    : tag_(std::move(tag)), mask_(mask), rule_(rule), module_(std::move(module)) {}

void ServiceLogger::Log(std::string_view message, LogLevel level) {
  // With mask 6, level 12 leaves bit 8 outside: EveryBit drops it, AnyBit passes it on the shared
  // 4.
  const bool passes = rule_ == Rule::EveryBit ? (int32_t(level) & ~mask_) == 0 : SharesBit(level, mask_);
  if (!passes) return;
  module_().Log(fmt::format("{:<12} : {}", tag_, message), level);
}

}  // namespace services
