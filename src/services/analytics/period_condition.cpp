// The periodic-report window and its first-send times.
#include "services/analytics/period_condition.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "base/archive/archives.h"
#include "base/archive/preference_archive.h"
#include "engine/core/run_local.h"
#include "services/analytics/user_profile.h"
#include "services/framework/utilities.h"

namespace services::analytics {

namespace {

// Decides whether an event is still inside its reporting window. Test rejects unusable rules,
// takes the window's start from the user profile or from the stored first-send time, and compares
// its end with the current time. FirstSendTime writes the current time when no positive value is
// stored under the key.
int64_t FirstSendTime(const std::string& key) {
  struct Opened {
    std::shared_ptr<base::archive::IPreferenceArchive> archive;
  };
  static engine::RunLocal<Opened> opened;
  if (!opened->archive)
    opened->archive = base::archive::Archives::GetArchive<base::archive::IPreferenceArchive>("analysis_send_time");
  const int64_t stored = opened->archive->GetLong(key, 0);
  if (stored > 0) return stored;
  const int64_t now = TimeUtil::TimeMilliseconds();
  opened->archive->SetLong(key, now);
  return now;
}

int64_t WindowStart(const ConfigKeyValue& rule) {
  switch (rule.Tick) {
    case TickType::FirstOpenTime: return UserProfile::GetFirstOpenTime();
    case TickType::FirstInstallTime: return UserProfile::GetFirstInstallTime();
    case TickType::LastUpdateTime: return UserProfile::GetLastUpdateTime();
    case TickType::FirstSendTime: return FirstSendTime(rule.Key);
  }
  throw std::out_of_range("type");
}

}  // namespace

bool PeriodCondition::Test(const ConfigKeyValue& rule) {
  // These checks come before WindowStart, so a rejected rule never stores a first-send time.
  if (rule.Duration <= 0) return false;
  if (std::all_of(rule.Key.begin(), rule.Key.end(), [](unsigned char c) { return std::isspace(c); })) return false;
  const int64_t start = WindowStart(rule);
  // Duration is in hours: a start of 1000000 with Duration 2 gives 1000000 + 7200000 = 8200000,
  // the last millisecond that passes.
  return start + rule.Duration * 3600000 >= TimeUtil::TimeMilliseconds();
}

}  // namespace services::analytics
