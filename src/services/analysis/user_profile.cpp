// The user profile's start, its getters, the new-user test and the install-age properties.
#include "services/analysis/user_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "base/archive/archives.h"
#include "base/archive/object_archive.h"
#include "base/dispatch/main_thread_context.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "engine/io/settings_store.h"
#include "services/analysis/analysis_log.h"
#include "services/analysis/analysis_module.h"
#include "services/analysis/network_watcher.h"
#include "services/framework/firebase_util.h"
#include "services/framework/sync_context.h"
#include "services/framework/utilities.h"

// The archive's text of the record: one object with the seven keys in declaration order; a key the file lacks
// keeps its default.
template <>
struct base::archive::ObjectJson<services::analysis::IncidentalProperty> {
  using Record = services::analysis::IncidentalProperty;
  template <class F>
  static void Fields(F&& f, auto& r) {
    f("activeDays", r.activeDays);
    f("lastActiveDays", r.lastActiveDays);
    f("firstOpenTime", r.firstOpenTime);
    f("firstInstallVersion", r.firstInstallVersion);
    f("firstInstallVersionCode", r.firstInstallVersionCode);
    f("firstInstallTime", r.firstInstallTime);
    f("lastUpdateTime", r.lastUpdateTime);
  }
  static Json To(const Record& record) {
    Json json = Json::object();
    Fields([&](const char* key, const auto& field) { json[key] = field; }, record);
    return json;
  }
  // A number that its field cannot hold (a damaged file's 1e20 for a count, say) makes the record unreadable, as a
  // wrong type does, instead of an undefined conversion.
  static Record From(const Json& json) {
    Record record;
    Fields(
        [&](const char* key, auto& field) {
          auto it = json.find(key);
          if (it == json.end()) return;
          using Field = std::remove_reference_t<decltype(field)>;
          if constexpr (std::is_integral_v<Field>) {
            if (it->is_number_float()) {
              const double v = it->template get<double>();
              if (!(v >= double(std::numeric_limits<Field>::min()) && v <= double(std::numeric_limits<Field>::max())))
                throw std::out_of_range(std::string("the record's ") + key + " is out of range");
            }
          }
          it->get_to(field);
        },
        record);
    return record;
  }
};

namespace services::analysis {

using namespace services::framework;

namespace {

using Archive = base::archive::IJsonArchive<IncidentalProperty>;
constexpr const char* kArchiveName = "analysis_user_profile";
constexpr const char* kLegacyFile = "incidental.save";
constexpr const char* kKeyUser = "keyUser";
constexpr const char* kPackageHelper = "com.util.kit.AppPackageHelper";

struct State {
  std::shared_ptr<Archive> archive;
};
State& Current() {
  static engine::RunLocal<State> state;
  return *state;
}

const IncidentalProperty* Record(const char* getter) {
  auto& archive = Current().archive;
  if (archive && archive->MemoryValue()) return &*archive->MemoryValue();
  engine::LogWarning("K_ANALYSIS", "Method [{}] can only be called after the analysis library is initialized!", getter);
  return nullptr;
}

bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

int64_t CallTime(const char* method) {
  return device::As<int64_t>(device::JavaBridge::Instance().CallStatic(kPackageHelper, method));
}

struct AppTimeInfo {
  int64_t firstInstallTime = 0;  // 0 when not asked for
  int64_t lastUpdateTime = 0;
};
AppTimeInfo GetAppTimeInfo(bool withFirstInstallTime) {
  AppTimeInfo info;
  if (withFirstInstallTime) info.firstInstallTime = CallTime("getFirstInstallTime");
  info.lastUpdateTime = CallTime("getLastUpdateTime");
  return info;
}

using Lookup = std::function<void(IncidentalProperty&)>;

// On a worker first; when that fails, logged and run again here.
engine::Task<> RetrieveAsync(IncidentalProperty& record, std::vector<Lookup> lookups) {
  std::string failure;
  try {
    co_await engine::Worker([&record, &lookups] {
      for (auto& lookup : lookups) lookup(record);
    });
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) co_return;
  AnalysisLogger().Log("Error occurred while retrieving user profile async.error:" + failure + ".", LogLevel::Error);
  for (auto& lookup : lookups) lookup(record);
}

}  // namespace

std::string IncidentalProperty::ToString() const {
  return fmt::format("{}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}, {}: {}", "activeDays", activeDays,
                     "lastActiveDays", lastActiveDays, "firstOpenTime", firstOpenTime, "firstInstallVersion",
                     firstInstallVersion, "firstInstallVersionCode", firstInstallVersionCode, "firstInstallTime",
                     firstInstallTime, "lastUpdateTime", lastUpdateTime);
}

std::shared_ptr<Archive> UserProfile::Preference() { return Current().archive; }

engine::Task<> UserProfile::Initialize() {
  auto archive = co_await base::archive::Archives::GetArchiveAsync<Archive>(kArchiveName);
  Current().archive = archive;
  std::optional<IncidentalProperty> record = archive->MemoryValue();
  bool dirty = false;

  if (!record) {
    // An earlier version's binary file: it is deleted unread and the profile starts fresh.
    auto& app = engine::Application::Current();
    const auto legacy = app.Options().dataDir / kLegacyFile;
    if (app.Environment().Exists(legacy)) {
      app.Environment().Remove(legacy);
      dirty = true;
    }
  }
  if (!record) record.emplace();
  if (record->firstOpenTime <= 0) {
    record->firstOpenTime = TimeUtil::TimeMilliseconds();
    dirty = true;
  }

  std::vector<Lookup> lookups;
  if (Blank(record->firstInstallVersion)) {
    record->firstInstallVersion = base::dispatch::AppRuntime::ApplicationVersion();
    lookups.push_back(
        [](IncidentalProperty& r) { r.firstInstallVersionCode = ApplicationExtension::GetAppVersionCode(); });
    dirty = true;
  }
  if (record->firstInstallTime <= 0) {
    lookups.push_back([](IncidentalProperty& r) {
      const AppTimeInfo times = GetAppTimeInfo(true);
      r.firstInstallTime = times.firstInstallTime;
      r.lastUpdateTime = times.lastUpdateTime;
    });
    dirty = true;
  } else {
    lookups.push_back([](IncidentalProperty& r) { r.lastUpdateTime = GetAppTimeInfo(false).lastUpdateTime; });
  }
  co_await RetrieveAsync(*record, std::move(lookups));
  co_await AsyncExtension::GetAwaiter(SyncContextUtil::MainThreadSyncContext());

  const int64_t today = DateTimes::GetNowDays();
  if (record->lastActiveDays <= 0) {
    if (std::llabs(record->firstInstallTime - record->lastUpdateTime) > kNewUserSpanMs) {
      MarkOldUser();
    } else {
      record->activeDays = 1;
      record->lastActiveDays = today;
      dirty = true;
    }
  } else if (today > record->lastActiveDays) {  // a clock set back is no new active day
    record->activeDays += 1;
    record->lastActiveDays = today;
    dirty = true;
  }
  archive->SetValue(record);
  if (dirty) co_await archive->Save();
}

int64_t UserProfile::GetFirstInstallTime() {
  const auto* r = Record("GetFirstInstallTime");
  return r ? r->firstInstallTime : -1;
}
int64_t UserProfile::GetFirstOpenTime() {
  const auto* r = Record("GetFirstOpenTime");
  return r ? r->firstOpenTime : -1;
}
int64_t UserProfile::GetLastUpdateTime() {
  const auto* r = Record("GetLastUpdateTime");
  return r ? r->lastUpdateTime : -1;
}
int32_t UserProfile::GetFirstInstallVersionCode() {
  const auto* r = Record("GetFirstInstallVersionCode");
  return r ? r->firstInstallVersionCode : -1;
}
std::string UserProfile::GetFirstInstallVersionName() {
  const auto* r = Record("GetFirstInstallVersionName");
  return r ? r->firstInstallVersion : std::string();
}

bool UserProfile::IsNewInstallUser() {
  if (engine::SettingsStore::Instance().GetInt(kKeyUser) == 1) return false;
  const auto& archive = Current().archive;
  if (archive && archive->MemoryValue()) {
    const IncidentalProperty& r = *archive->MemoryValue();
    const bool sameVersion =
        r.firstInstallVersion.empty() || r.firstInstallVersion == base::dispatch::AppRuntime::ApplicationVersion();
    const bool freshTimes = r.firstInstallTime < 0 || r.lastUpdateTime < 0 ||
                            std::llabs(r.firstInstallTime - r.lastUpdateTime) <= kNewUserSpanMs;
    if (sameVersion && freshTimes) return true;
  } else {
    const AppTimeInfo times = GetAppTimeInfo(true);
    if (std::llabs(times.firstInstallTime - times.lastUpdateTime) <= kNewUserSpanMs) return true;
  }
  MarkOldUser();
  return false;
}

void UserProfile::MarkOldUser() {
  auto& store = engine::SettingsStore::Instance();
  if (store.GetInt(kKeyUser) == 1) return;
  store.SetInt(kKeyUser, 1);
  store.Flush();
}

int64_t DateTimes::GetNowDays() {
  using namespace std::chrono;
  return floor<days>(engine::Application::Current().Now()).time_since_epoch().count();
}

void IncidentalCoreEventClient::StartAnalysis(AnalysisModule& module) {
  const auto& archive = Current().archive;
  if (!archive || !archive->MemoryValue()) return;
  const IncidentalProperty& r = *archive->MemoryValue();
  if (r.activeDays > 0) module.SetUserProperty("activedays", std::to_string(r.activeDays));
  module.SetUserProperty("lib_first_open_timestamp", std::to_string(r.firstOpenTime));
  const int64_t span = std::max<int64_t>(0, TimeUtil::TimeMilliseconds() - r.firstOpenTime);
  module.SetUserProperty("installDays", std::to_string(span / 86400000));
}

}  // namespace services::analysis
