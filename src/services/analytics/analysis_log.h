// Logging of the analytics module: the shared "K_ANALYSIS" logger, the services' loggers in front of it, and the
// fixed line shapes (event sent, event not sent, property set...) that keep the analytics log uniform.
#pragma once

#include <string_view>

#include "services/analytics/event_model.h"
#include "services/framework/log.h"

namespace services::analytics {

// "K_ANALYSIS" with the analytics asset's mask (0 without one); one a run.
ILogger& AnalysisLogger();

// A service's logger: its tag in 12 columns in front of the shared logger; a line passes when its level shares a
// bit with the service's mask (0 when the analytics settings are missing).
ServiceLogger MakeServiceLogger(std::string tag, int32_t mask);

// The line shapes; each writes nothing when the logger's own mask lacks the level's bit.
struct AnalysisLogExtension {
  static void LogEvent(ILogger& logger, const EventInfo* eventInfo);
  static void LogEventNoSend(ILogger& logger, std::string_view eventName, std::string_view message);
  static void LogUserProperty(ILogger& logger, const PropertyInfo* propertyInfo);
  static void LogUserPropertyNoSet(ILogger& logger, std::string_view propertyName, std::string_view message);
  static void LogCrashKey(ILogger& logger, const CrashKey& crashKey);
  static void LogCrashKeyNoSet(ILogger& logger, std::string_view crashKeyName, std::string_view message);
  static void LogCrashUserId(ILogger& logger, std::string_view identifier);
  static void LogCrashUserIdNoSet(ILogger& logger, std::string_view identifier, std::string_view message);
};

}  // namespace services::analytics
