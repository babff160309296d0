// UserProfile: the install-age record of the analytics module (archive "analysis_user_profile"): first open,
// first install and last update, the active days; and whether this installation counts as a new user.
#pragma once

#include <cstdint>
#include <string>

namespace services::analysis {

struct IncidentalProperty {
  int32_t activeDays = 0;
  int64_t lastActiveDays = 0;
  int64_t firstOpenTime = 0;  // epoch milliseconds
  std::string firstInstallVersion;
  int32_t firstInstallVersionCode = 0;
  int64_t firstInstallTime = 0;  // epoch milliseconds
  int64_t lastUpdateTime = 0;    // epoch milliseconds
};

struct UserProfile {
  // False once the stored "keyUser" is 1; otherwise decided from the profile (or the device's install and update
  // times) and, when not new, marked old.
  static bool IsNewInstallUser();
  static void MarkOldUser();
  static int64_t GetFirstInstallTime();
  static int64_t GetFirstOpenTime();
  static int64_t GetLastUpdateTime();
  static int32_t GetFirstInstallVersionCode();
  static std::string GetFirstInstallVersionName();
};

}  // namespace services::analysis
