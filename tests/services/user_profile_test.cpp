// The installation's profile across runs: first open, active UTC days, the new-user test, the install-age
// properties, and the legacy file that is deleted unread.
#include "services/analysis/user_profile.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "analytics_fixture.h"
#include "base/archive/object_archive.h"
#include "device/java_bridge.h"
#include "engine/io/settings_store.h"

namespace services {
namespace {

using namespace services::framework;
using namespace services::analysis;

using analysis::IncidentalProperty;
using analysis::UserProfile;
using testing::AnalyticsTest;

// Drives the installation's profile through simulated runs. A test prepares device files and the
// wall clock first, then calls Ready() to start the run, and reads back the live record, the
// settings and the journal.
class UserProfileTest : public AnalyticsTest {
 protected:
  // Throws instead of handing out a null reference, so a test that asks too early fails with a
  // clear message. The reference points into the archive's memory value, so tests fetch it again
  // after each Relaunch().
  const IncidentalProperty& Profile() {
    auto archive = UserProfile::Preference();
    if (!archive || !archive->MemoryValue()) throw std::logic_error("no profile");
    return *archive->MemoryValue();
  }
  // The last value the journal holds for the property.
  std::string Property(const std::string& key) {
    // Tells a property that was not sent from one sent with an empty value. The loop overwrites on
    // each match, so the latest journal line wins.
    std::string value = "<none>";
    for (auto& line : Sent("analytics", "user_property"))
      if (line["name"] == key) value = line["params"]["value"];
    return value;
  }
  // The simulated package: install and update times in milliseconds since 1970, and its version code.
  void Package(int64_t install, int64_t update, int32_t versionCode = 20000) {
    // Goes before Ready(), so that the run starts from these times. The doubled braces are how fmt
    // writes a literal brace.
    App().Environment().WriteAtomic(DataDir() / "device_state.json",
                                    fmt::format(R"({{"first_install_time": {}, "last_update_time": {},
                                                  "version_code": {}, "device_id": "d"}})",
                                                install, update, versionCode));
  }
  // Reads the fixture's wall clock, in the same unit as the package times and firstOpenTime, so
  // values compare exactly.
  int64_t Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(wall_->Now().time_since_epoch()).count();
  }
};

TEST_F(UserProfileTest, AFreshInstallCountsItsFirstDayAndIsANewUser) {
  // Planted before the start, so that the run meets a leftover. The expectations below show that
  // none of its bytes reach the new record and that the file itself is gone.
  App().Environment().WriteAtomic(DataDir() / "incidental.save", "\x01\x02 an earlier version's profile");
  Ready();
  const IncidentalProperty& p = Profile();
  EXPECT_EQ(p.activeDays, 1);
  EXPECT_EQ(p.lastActiveDays, analysis::DateTimes::GetNowDays());
  EXPECT_EQ(p.firstOpenTime, Now());
  EXPECT_EQ(p.firstInstallVersion, "2.0.0");
  EXPECT_EQ(p.firstInstallVersionCode, 20000);
  // No package times were prepared, so install and update coincide. The span is 0 ms, which lies
  // within the new-user limit.
  EXPECT_EQ(p.firstInstallTime, p.lastUpdateTime);
  EXPECT_TRUE(UserProfile::IsNewInstallUser());
  // A new-user verdict leaves the key absent. An old-user verdict stores 1 under it.
  EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("keyUser"));
  EXPECT_EQ(Property("activedays"), "1");
  EXPECT_EQ(Property("lib_first_open_timestamp"), std::to_string(Now()));
  EXPECT_EQ(Property("installDays"), "0");
  EXPECT_FALSE(App().Environment().Exists(DataDir() / "incidental.save"));
}

TEST_F(UserProfileTest, ActiveDaysCountDistinctUtcDates) {
  using namespace std::chrono;
  Ready();
  const int64_t firstOpen = Profile().firstOpenTime;
  // 09:00 UTC; later the same UTC day counts nothing, even where the local date has already turned.
  Relaunch();
  // 09:00 plus 14 hours is 23:00 UTC, still the same date, while zones ahead of UTC are already in
  // the next day.
  Wall().Advance(hours(14));
  Ready();
  EXPECT_EQ(Profile().activeDays, 1);
  Relaunch();
  Wall().Advance(hours(1));  // 00:00 UTC next day
  Ready();
  EXPECT_EQ(Profile().activeDays, 2);
  EXPECT_EQ(Profile().firstOpenTime, firstOpen);
  Relaunch();
  // Three days pass without a run. Only the day of this run is added, so the count goes from 2 to
  // 3 and not to 5.
  Wall().Advance(hours(24 * 3));
  Ready();
  EXPECT_EQ(Profile().activeDays, 3);
  EXPECT_EQ(Property("installDays"), "3");  // 87 hours since the first open, in whole days
  Relaunch();
  Wall().Advance(-hours(24));  // the clock set back: a day already counted
  Ready();
  EXPECT_EQ(Profile().activeDays, 3);
}

TEST_F(UserProfileTest, AnUpdatedInstallationIsAnOldUserFromItsFirstProfiledRun) {
  // The span is 3 * 60000 = 180000 ms, above the limit of 120000 ms, so the verdict is old user on
  // the very first run.
  Package(Now() - 10 * 60000, Now() - 7 * 60000);  // updated three minutes after installing
  Ready();
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("keyUser"), 1);
  // For an old user the day count stays at 0 and the property is not sent at all.
  EXPECT_EQ(Profile().activeDays, 0);
  EXPECT_EQ(Property("activedays"), "<none>");
  EXPECT_FALSE(UserProfile::IsNewInstallUser());
}

TEST_F(UserProfileTest, ADamagedPackageStateCountsAsAFreshInstallAndIsWrittenAgain) {
  // The cases are numbers too large for their fields, integers just past 64 and 32 bits, values of
  // the wrong type, and a valid install time beside a negative update time.
  for (const char* text : {R"({"first_install_time": 1e20, "last_update_time": 1e20, "version_code": 1e20})",
                           R"({"first_install_time": 18446744073709551615, "version_code": 4294967296})",
                           R"({"first_install_time": "12", "device_id": 5})",
                           R"({"first_install_time": 5000, "last_update_time": -1, "version_code": 20000})"}) {
    Relaunch();
    App().Environment().WriteAtomic(DataDir() / "device_state.json", text);
    Device();
    auto& bridge = device::JavaBridge::Instance();
    const auto install = device::As<int64_t>(bridge.CallStatic("com.util.kit.AppPackageHelper", "getFirstInstallTime"));
    const auto update = device::As<int64_t>(bridge.CallStatic("com.util.kit.AppPackageHelper", "getLastUpdateTime"));
    // Only the last text contains 5000. Its install time is usable and is kept, and the negative
    // update time falls back to it rather than to the clock.
    const bool kept = std::string_view(text).find("5000") != std::string_view::npos;
    EXPECT_EQ(install, kept ? 5000 : Now()) << text;
    EXPECT_EQ(update, kept ? 5000 : Now()) << text;
    // Reads the file itself, since the repaired values must be on disk and not just in the answers
    // of the bridge.
    const auto stored = nlohmann::json::parse(*App().Environment().Read(DataDir() / "device_state.json"));
    EXPECT_EQ(stored["first_install_time"], install) << text;
    EXPECT_EQ(stored["last_update_time"], update) << text;
    EXPECT_EQ(stored["version_code"], 20000) << text;
    EXPECT_TRUE(stored["device_id"].is_string() && !stored["device_id"].get<std::string>().empty()) << text;
  }
}

TEST_F(UserProfileTest, NewUserTestAtTheTwoMinuteBoundaryAndAcrossVersions) {
  struct Row {
    int64_t span;
    std::string version;
    bool fresh;
  };
  // A span of exactly 120000 ms still counts as new and one more millisecond does not. A first
  // version other than the running 2.0.0 makes an old user even with span 0, while an empty
  // version is not held against the user.
  for (const Row& row :
       std::vector<Row>{{120000, "2.0.0", true}, {120001, "2.0.0", false}, {0, "1.9.0", false}, {0, "", true}}) {
    Relaunch();
    Ready();
    // Clears the key so that the value read at the end of the round comes from this row's call and
    // not from an earlier row.
    engine::SettingsStore::Instance().DeleteKey("keyUser");
    // Edits the live record in place. The verdict is worked out from these fields when
    // IsNewInstallUser() is called.
    auto& record = *UserProfile::Preference()->MemoryValue();
    record.firstInstallTime = 1000;
    record.lastUpdateTime = 1000 + row.span;
    record.firstInstallVersion = row.version;
    EXPECT_EQ(UserProfile::IsNewInstallUser(), row.fresh) << row.span << " " << row.version;
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt("keyUser"), row.fresh ? 0 : 1);
  }
}

TEST_F(UserProfileTest, GettersWarnBeforeTheProfileIsThere) {
  // Ready() has not been called, so there is no profile. The getters answer with -1 or an empty
  // name and log a warning instead of failing.
  EXPECT_EQ(UserProfile::GetFirstOpenTime(), -1);
  EXPECT_EQ(UserProfile::GetFirstInstallVersionCode(), -1);
  EXPECT_EQ(UserProfile::GetFirstInstallVersionName(), "");
  EXPECT_TRUE(Logged("Method [GetFirstOpenTime] can only be called after the analysis library is initialized!"));
}

}  // namespace
}  // namespace services
