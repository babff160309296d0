// Framework storage and utilities: JSON records that replace what they cannot read, settings-store views, the
// object pool, epoch rounding and the one SDK readiness task.
#include "services/framework/storage.h"

#include <gmock/gmock.h>

#include "engine/io/settings_store.h"
#include "services/framework/utilities.h"
#include "services_fixture.h"

namespace services {
namespace {

// A small record type and tests of the framework's storage and helpers. The storage tests write
// the record's file by hand and compare it with what JsonStorage returns from memory, reads again
// on Refresh or removes on Clear. The rest covers typed views of one settings key, an object pool
// with a capacity, epoch rounding against a wall clock that is set by hand, the shared readiness
// task, and descriptions of enum values.
struct Counts {
  int32_t opened = 0;
  std::string name;
};
// The fields are written in the order given here, which is the order of the JSON text that the
// save test expects.
TANGLET_RECORD(Counts, opened, name);

class FrameworkStorageTest : public testing::ServicesTest {
 protected:
  // The file name has to equal the one each test passes to JsonStorage.
  void Write(const std::string& text) { App().Environment().WriteAtomic(DataDir() / "K_Storage_Counts", text); }
  bool Exists() { return App().Environment().Exists(DataDir() / "K_Storage_Counts"); }
};

TEST_F(FrameworkStorageTest, MissingEmptyAndBrokenFilesGiveAFreshRecord) {
  struct Row {
    std::optional<std::string> file;
    bool keptAfterRead;
    std::string logged;
  };
  // Only a file that parses into a record is kept. "null" is valid JSON but holds no record, so it
  // counts as nothing stored, and a broken file is gone after the read.
  for (const Row& row : std::vector<Row>{{std::nullopt, false, "Load : Create"},
                                         {"null", false, "Load : Create"},
                                         {"", false, "Load : Create"},
                                         {"{\"opened\": ", false, "error|"},
                                         {R"({"opened": 4})", true, "Load: {\"opened\": 4}"}}) {
    lines.clear();
    App().Environment().Remove(DataDir() / "K_Storage_Counts");
    if (row.file) Write(*row.file);
    // The factory's 1 differs from the type's own 0 and the file's 4, so the value shows where the
    // record came from.
    JsonStorage<Counts> storage("K_Storage_Counts", [] { return Counts{.opened = 1}; });
    const int expected = row.keptAfterRead ? 4 : 1;
    EXPECT_EQ(storage.Data().opened, expected) << row.file.value_or("<none>");
    EXPECT_EQ(Exists(), row.keptAfterRead) << row.file.value_or("<none>");
    EXPECT_TRUE(Logged(row.logged)) << row.file.value_or("<none>");
  }
}

TEST_F(FrameworkStorageTest, SaveLoadsFirstAndRefreshRereads) {
  JsonStorage<Counts> storage("K_Storage_Counts");
  storage.Save();  // never read: made, then written
  EXPECT_EQ(App().Environment().Read(DataDir() / "K_Storage_Counts"), R"({"opened":0,"name":""})");
  Write(R"({"opened": 9, "name": "x"})");
  // The record in memory is not affected by a write to the file behind it: 0 stays until Refresh
  // reads the 9.
  EXPECT_EQ(storage.Data().opened, 0);
  storage.Refresh();
  EXPECT_EQ(storage.Data().opened, 9);
  storage.Clear();
  EXPECT_FALSE(Exists());
  EXPECT_EQ(storage.Data().opened, 0);
}

TEST_F(FrameworkStorageTest, SettingViewsOfOneKey) {
  StoredSettingProvider provider("privacyIsAgreed");
  engine::SettingsStore::Instance().SetInt("privacyIsAgreed", 7);
  // The bool view takes a stored 7 as true, and SetBool(false) writes a plain 0 to the same
  // integer key.
  EXPECT_TRUE(provider.GetBool());
  provider.SetBool(false);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("privacyIsAgreed"), 1 - 1);
  StoredSettingProvider fresh("never_set");
  fresh.DefaultBool = true;
  EXPECT_TRUE(fresh.GetBool());
  // The default set above belongs to the bool view alone, so the text view of an unset key has no
  // value.
  EXPECT_EQ(fresh.GetString(), std::nullopt);
}

struct Member final : IRecyclable {
  int recovered = 0;
  void Recovery() override { ++recovered; }
};

TEST(FrameworkPoolTest, CapacityFreeQueueAndRecovery) {
  std::vector<std::unique_ptr<Member>> made;
  // The vector owns the members and the pool only holds pointers to them. Growth moves the
  // unique_ptrs but not the objects, so those pointers stay valid, and the vector is declared
  // first so that it outlives the pool.
  ObjectPool<Member*> pool([&] { return made.emplace_back(std::make_unique<Member>()).get(); }, 2);
  Member* a = *pool.GetObject(true);
  pool.GetObject(true);
  EXPECT_FALSE(pool.GetObject(true));  // full
  pool.FreeObject(a);
  EXPECT_EQ(a->recovered, 1);
  // A freed object is handed out again before a new one is needed, even when creating is not
  // allowed.
  EXPECT_EQ(*pool.GetObject(false), a);
  EXPECT_FALSE(pool.GetObject(false));  // nothing free, creating not allowed
  EXPECT_EQ(pool.UsingSet.size(), 2u);
  pool.FreeAllObject();
  EXPECT_TRUE(pool.UsingSet.empty());
  EXPECT_EQ(pool.FreeQueue.size(), 2u);
  // One recovery came from FreeObject and one from FreeAllObject. Being handed out does not count
  // as one.
  EXPECT_EQ(a->recovered, 2);
  // A capacity of 0 means no limit, not a pool that is always full.
  ObjectPool<Member*> unbounded([&] { return made.emplace_back(std::make_unique<Member>()).get(); }, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(unbounded.GetObject(true));
}

class FrameworkUtilitiesTest : public testing::ServicesTest {};

TEST_F(FrameworkUtilitiesTest, EpochTimeRoundsHalvesToEven) {
  using namespace std::chrono;
  // 2.5 seconds goes down to 2 and 3.5 up to 4, since a half goes to the even neighbour. Rounding
  // halves up would give 3 here.
  Wall().Set(system_clock::time_point(milliseconds(2500)));
  EXPECT_EQ(TimeUtil::TimeSeconds(), 2);
  Wall().Set(system_clock::time_point(milliseconds(3500)));
  EXPECT_EQ(TimeUtil::TimeSeconds(), 4);
  Wall().Set(system_clock::time_point(microseconds(1500)));
  EXPECT_EQ(TimeUtil::TimeMilliseconds(), 2);
}

TEST_F(FrameworkUtilitiesTest, ReadinessIsOneTaskAndFailsWithoutTheCheck) {
  // No device has been set up, so the readiness check is not there and the task fails at once,
  // without a frame. The relaunch below begins a new run in which the question is asked afresh.
  auto missing = FirebaseUtil::Init();
  ASSERT_TRUE(missing.Done());
  EXPECT_EQ(missing.Result(), InitResult::Failure);
  Relaunch();
  Device();
  auto first = FirebaseUtil::Init();
  auto second = FirebaseUtil::Init();
  EXPECT_FALSE(first.Done());
  Frames(1);
  // One frame completes both tasks, although the check was asked for twice.
  ASSERT_TRUE(second.Done());
  EXPECT_EQ(first.Result(), InitResult::Success);
  EXPECT_TRUE(FirebaseUtil::Init().Done());
}

enum class Kind { Plain, Described };
// Giving nullopt leaves the choice to GetDescription's second argument: true falls back to the
// number of the value, so Plain gives "0", and false throws.
std::optional<std::string_view> Describe(Kind k) {
  if (k == Kind::Described) return "the described one";
  return std::nullopt;
}

TEST(FrameworkDescriptionTest, DescriptionNameOrError) {
  EXPECT_EQ(GetDescription(Kind::Described, false), "the described one");
  EXPECT_EQ(GetDescription(Kind::Plain, true), "0");
  EXPECT_THROW(GetDescription(Kind::Plain, false), std::runtime_error);
}

}  // namespace
}  // namespace services
