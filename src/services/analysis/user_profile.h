// UserProfile: the install-age record of the analytics module (archive "analysis_user_profile"): first open,
// first install and last update, the version first installed and the count of distinct UTC days it ran on; and
// whether this installation counts as a new user. It feeds three user properties when the module starts and the
// start times of the periodic-report windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/task.h"

namespace base::archive {
template <class T>
class IJsonArchive;
}

namespace services::analysis {

class AnalysisModule;

// A new record has every number 0 and no text.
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

  // False once the stored "keyUser" is 1; otherwise decided from the profile (or the device's install and update
  // times) and, when not new, marked old.
  static bool IsNewInstallUser();
  static void MarkOldUser();
  // Each reads the archive's current record; without one it warns and answers -1 (or an empty text).
  static int64_t GetFirstInstallTime();
  static int64_t GetFirstOpenTime();
  static int64_t GetLastUpdateTime();
  static int32_t GetFirstInstallVersionCode();
  static std::string GetFirstInstallVersionName();
};

struct DateTimes {
  // Whole days from 1970-01-01 to today's UTC date.
  static int64_t GetNowDays();
};

struct IncidentalCoreEventClient {
  // The install-age user properties "activedays", "lib_first_open_timestamp" and "installDays".
  static void StartAnalysis(AnalysisModule& module);
};

}  // namespace services::analysis
