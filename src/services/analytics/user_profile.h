// The installation's small persistent profile: first open, first install and last update times, the version it
// was first installed with, and the count of distinct UTC days it ran on. It decides whether the installation is a
// new user, feeds three user properties when the analytics module starts, and starts the periodic-report windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/task.h"

namespace base::archive {
template <class T>
class IJsonArchive;
}

namespace services::analytics {

class AnalysisModule;

// The record of the archive "analysis_user_profile"; a new one has every number 0 and no text.
struct IncidentalProperty {
  int32_t activeDays = 0;
  int64_t lastActiveDays = 0;  // the day number of the last counted day
  int64_t firstOpenTime = 0;   // epoch milliseconds
  std::string firstInstallVersion;
  int32_t firstInstallVersionCode = 0;
  int64_t firstInstallTime = 0;  // epoch milliseconds
  int64_t lastUpdateTime = 0;    // epoch milliseconds, refreshed every run
  std::string ToString() const;
};

struct UserProfile {
  static constexpr int64_t kNewUserSpanMs = 120000;

  // Run first thing by the analytics module's start.
  static engine::Task<> Initialize();
  static std::shared_ptr<base::archive::IJsonArchive<IncidentalProperty>> Preference();

  // Each reads the archive's current record; without one it warns and answers -1 (or an empty text).
  static int64_t GetFirstInstallTime();
  static int64_t GetFirstOpenTime();
  static int64_t GetLastUpdateTime();
  static int32_t GetFirstInstallVersionCode();
  static std::string GetFirstInstallVersionName();

  static bool IsNewInstallUser();
  static void MarkOldUser();
};

struct DateTimes {
  // Whole days from 1970-01-01 to today's UTC date.
  static int64_t GetNowDays();
};

struct IncidentalCoreEventClient {
  // The install-age user properties "activedays", "lib_first_open_timestamp" and "installDays".
  static void StartAnalysis(AnalysisModule& module);
};

}  // namespace services::analytics
