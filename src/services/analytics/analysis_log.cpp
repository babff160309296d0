// The analytics log's shared logger and line shapes.
#include "services/analytics/analysis_log.h"

#include <fmt/format.h>

#include "engine/core/run_local.h"
#include "services/analytics/analysis_setting.h"
#include "services/framework/container.h"

namespace services::analytics {

// Supplies the logger that the analytics code shares and formats the fixed lines written to it.
// Each line shape pads a label, adds the name and value, and hands the text to one helper that
// tests the logger's mask. A service logger carries its own tag and mask and reaches the shared
// logger through a callback.
ILogger& AnalysisLogger() {
  struct Made {
    TaggedLogger logger{"K_ANALYSIS", [] {
                          const auto* setting = K::ResolveSetting<AnalysisSetting>();
                          // Without a settings asset the mask is 0, which shares no bit with any
                          // level.
                          return setting ? setting->LogLevel : 0;
                        }()};
  };
  static engine::RunLocal<Made> made;
  return made->logger;
}

// The callback looks the shared logger up again instead of capturing a reference, which would tie
// the service logger to one run's instance.
ServiceLogger MakeServiceLogger(std::string tag, int32_t mask) {
  return ServiceLogger(std::move(tag), mask, ServiceLogger::Rule::AnyBit,
                       []() -> ILogger& { return AnalysisLogger(); });
}

namespace {
// The text is already formatted when the mask is tested, so a suppressed line still costs its
// formatting.
void Line(ILogger& logger, LogLevel level, const std::string& text) {
  if (SharesBit(level, logger.Mask())) logger.Log(text, level);
}
}  // namespace

void AnalysisLogExtension::LogEvent(ILogger& logger, const EventInfo* eventInfo) {
  if (eventInfo) Line(logger, LogLevel::Info, fmt::format("{:<16} : {}", "EVENT_SEND", eventInfo->ToString()));
}
void AnalysisLogExtension::LogEventNoSend(ILogger& logger, std::string_view eventName, std::string_view message) {
  Line(logger, LogLevel::Warn, fmt::format("{:<16} : {} => {}", "EVENT_NO_SEND", eventName, message));
}
void AnalysisLogExtension::LogUserProperty(ILogger& logger, const PropertyInfo* info) {
  if (info) Line(logger, LogLevel::Info, fmt::format("{:<20} : {} => {}", "USER_PROPERTY_SET", info->Key, info->Value));
}
void AnalysisLogExtension::LogUserPropertyNoSet(ILogger& logger, std::string_view name, std::string_view message) {
  Line(logger, LogLevel::Warn, fmt::format("{:<20} : {} => {}", "USER_PROPERTY_NO_SET", name, message));
}
void AnalysisLogExtension::LogCrashKey(ILogger& logger, const CrashKey& key) {
  Line(logger, LogLevel::Info, fmt::format("{:<20} : {} => {}", "CRASH_KEY_SET", key.Key, key.Value));
}
void AnalysisLogExtension::LogCrashKeyNoSet(ILogger& logger, std::string_view name, std::string_view message) {
  Line(logger, LogLevel::Warn, fmt::format("{:<20} : {} => {}", "CRASH_KEY_NO_SET", name, message));
}
void AnalysisLogExtension::LogCrashUserId(ILogger& logger, std::string_view identifier) {
  Line(logger, LogLevel::Info, fmt::format("{:<20} : {}", "CRASH_USER_ID_SET", identifier));
}
// The label is exactly 20 characters, the width the property and crash shapes pad to; a longer
// label would push its colon out of line.
void AnalysisLogExtension::LogCrashUserIdNoSet(ILogger& logger, std::string_view identifier, std::string_view message) {
  Line(logger, LogLevel::Warn, fmt::format("{:<20} : {} => {}", "CRASH_USER_ID_NO_SET", identifier, message));
}

}  // namespace services::analytics
