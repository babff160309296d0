// The settings store against a memory disk: typed values, writes only between frames that follow a change, and
// nothing lost to a torn write, a killed process, a damaged file or a full disk. Then pause and close against
// real worker threads, where the flush has to wait for a write already under way.
#include "engine/io/settings_store.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <thread>

#include "engine/core/application.h"
#include "engine/io/memory_env.h"
#include "german_numbers.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using Op = MemoryEnv::Op;

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { Reset(); }
  ~SettingsTest() override { app_.reset(); }

  // A fresh disk and a run on it.
  void Reset() {
    app_.reset();
    env = std::make_shared<MemoryEnv>();
    env->CreateDirectories("/data");
    Launch();
  }
  // Ends the run, if one is going, and starts another on the same disk.
  void Launch() {
    app_.reset();
    AppOptions options;
    options.manualFrames = true;
    options.env = env;
    options.dataDir = "/data";
    options.strict = true;
    options.seed = 7;
    app_ = std::make_unique<Application>(std::move(options));
    app_->AddLogSink(logOwner_, [this](const LogLine& line) { log.push_back(line.text); });
  }
  // The run ends the ordinary way, flushing what it holds.
  void Close() { app_.reset(); }
  // The process is killed: nothing is flushed, and what was not synced is gone.
  void Kill() {
    env->FailNext(Op::WriteAtomic, 1000);
    app_.reset();
    env->ClearFaults();
    env->Crash();
  }
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) app_->Frame(1.f / 60.f);
  }
  SettingsStore& Store() { return SettingsStore::Instance(); }
  Application& App() { return *app_; }
  std::string File(const char* name = "settings.json") { return env->Read(Path("/data") / name).value_or("<none>"); }
  uint64_t Writes() { return env->Calls(Op::WriteAtomic, Path("/data/settings.json")); }

  std::shared_ptr<MemoryEnv> env;
  std::vector<std::string> log;

 private:
  Lifetime logOwner_;
  std::unique_ptr<Application> app_;
};

TEST_F(SettingsTest, TypedValuesByKeyWithFallbacks) {
  SettingsStore& s = Store();
  s.SetInt("key_level", 12);
  s.SetFloat("volume", 0.5f);
  s.SetString("key_user_language", "Deutsch");
  EXPECT_EQ(s.GetInt("key_level"), 12);
  EXPECT_EQ(s.GetFloat("volume"), 0.5f);
  EXPECT_EQ(s.GetString("key_user_language"), "Deutsch");
  EXPECT_EQ(s.GetInt("missing", -1), -1);
  EXPECT_EQ(s.GetString("missing", "none"), "none");
  EXPECT_EQ(s.GetInt("volume", 7), 7);  // stored as another type: the fallback
  EXPECT_EQ(s.GetFloat("key_level", 2.f), 2.f);
  EXPECT_TRUE(s.HasKey("key_user_language"));
  s.DeleteKey("key_user_language");
  EXPECT_FALSE(s.HasKey("key_user_language"));
  s.DeleteAll();
  EXPECT_TRUE(s.All().empty());

  struct Row {
    const char* text;
    SettingValue value;
  };
  for (const auto& row :
       {Row{"12", 12}, Row{"-1", -1}, Row{"007", 7}, Row{"2147483647", 2147483647}, Row{"2147483648", "2147483648"},
        Row{"+1", "+1"}, Row{"1.5", "1.5"}, Row{" 3", " 3"}, Row{"", ""}, Row{"Japanese", "Japanese"}})
    EXPECT_EQ(ParseSettingText(row.text), row.value) << row.text;
}

TEST_F(SettingsTest, WrittenOnlyBetweenFramesThatFollowAChangeAndReadBackWithTypes) {
  Frames(3);
  EXPECT_EQ(Writes(), 0u);
  Store().SetInt("b", 1);
  Store().SetFloat("a", 1.f);
  Store().SetString("c", "x \"y\"");
  EXPECT_EQ(Writes(), 0u);
  Frames(2);  // the frame that saw the change, then the worker between frames
  EXPECT_EQ(Writes(), 1u);
  EXPECT_EQ(File(), "{\n  \"a\": 1.0,\n  \"b\": 1,\n  \"c\": \"x \\\"y\\\"\"\n}\n");
  EXPECT_EQ(File("settings.json.bak"), File());
  Store().SetInt("b", 1);  // what is already there
  Frames(5);
  EXPECT_EQ(Writes(), 1u);

  Launch();
  EXPECT_EQ(Store().Get("a"), SettingValue(1.f));
  EXPECT_EQ(Store().Get("b"), SettingValue(1));
  EXPECT_EQ(Store().GetString("c"), "x \"y\"");

  tanglet::testing::GermanNumbers german;
  ASSERT_TRUE(german.Active());
  Store().SetFloat("a", 0.25f);
  Store().SetFloat("nan", std::nanf(""));
  Frames(2);
  EXPECT_THAT(File(), HasSubstr("\"a\": 0.25,"));
  EXPECT_THAT(File(), HasSubstr("\"nan\": {\n    \"float\": \"NaN\"\n  }"));
  Launch();
  EXPECT_EQ(Store().GetFloat("a"), 0.25f);
  EXPECT_TRUE(std::isnan(Store().GetFloat("nan", 1.f)));
}

TEST_F(SettingsTest, AWriteQueuedBeforeAPauseNeverPutsOlderValuesBack) {
  Store().SetInt("level", 1);
  Frames(1);  // the write of level 1 is queued for between frames
  Store().SetInt("level", 2);
  Store().SetInt("coins", 9);
  App().SetFocus(true);
  App().SetFocus(false);  // the pause writes at once
  EXPECT_THAT(File(), HasSubstr("\"level\": 2"));
  Frames(3);  // the queued write comes too late and must be dropped
  EXPECT_THAT(File(), HasSubstr("\"level\": 2"));
  EXPECT_THAT(File(), HasSubstr("\"coins\": 9"));
  EXPECT_EQ(Writes(), 1u);
}

TEST_F(SettingsTest, SurvivesATornWriteAndAKillBetweenFrames) {
  Store().SetInt("level", 1);
  Frames(2);
  Store().SetInt("level", 2);
  env->TearNextWrite(5);
  Frames(2);
  EXPECT_THAT(File(), HasSubstr("\"level\": 1"));  // the torn copy never replaced it
  Frames(30);
  EXPECT_THAT(File(), HasSubstr("\"level\": 1"));  // not tried again every frame
  Frames(40);
  EXPECT_THAT(File(), HasSubstr("\"level\": 2"));

  Store().SetInt("level", 3);
  Store().SetInt("coins", 50);
  Kill();  // before the frame that would have written them
  Launch();
  EXPECT_EQ(Store().GetInt("level"), 2);
  EXPECT_FALSE(Store().HasKey("coins"));
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndTheLastGoodCopyUsed) {
  const std::string damaged[] = {
      "",
      "{\"level\": 7",
      "[]",
      "{\"level\": [7]}",
      "{\"level\": 3000000000}",
      "{\"level\": 1e99}",
      "\xFF\xFE garbage",
      "{\"level\": {\"float\": \"5\"}}",
  };
  for (const std::string& text : damaged) {
    Reset();
    Store().SetInt("level", 7);
    Store().SetString("lang", "Suomi");
    Frames(2);
    Close();
    ASSERT_TRUE(env->Write("/data/settings.json", text));
    log.clear();
    Launch();
    EXPECT_EQ(Store().GetInt("level"), 7) << text;
    EXPECT_EQ(Store().GetString("lang"), "Suomi") << text;
    EXPECT_EQ(File("settings.json.damaged"), text);
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("set aside as settings.json.damaged"))) << text;
    Frames(2);
    EXPECT_EQ(File(), File("settings.json.bak")) << text;  // the main file is whole again
  }

  Close();
  ASSERT_TRUE(env->Write("/data/settings.json", "{"));
  Launch();
  EXPECT_EQ(Store().GetInt("level"), 7);
  EXPECT_EQ(File("settings.json.damaged-2"), "{");

  Close();
  ASSERT_TRUE(env->Remove("/data/settings.json"));  // gone altogether
  Launch();
  EXPECT_EQ(Store().GetInt("level"), 7);

  Close();
  ASSERT_TRUE(env->Write("/data/settings.json", "{"));
  ASSERT_TRUE(env->Write("/data/settings.json.bak", "{"));
  Launch();
  EXPECT_TRUE(Store().All().empty());
  EXPECT_EQ(File("settings.json.bak.damaged"), "{");
}

// A folder in the file's place, or a file that cannot be read: the run must not start on it, and nothing written
// may replace what the file may still hold.
TEST_F(SettingsTest, AFileThatCannotBeReadIsToldAndNeverWritten) {
  const std::function<void()> plants[] = {
      [&] {
        ASSERT_TRUE(env->Remove("/data/settings.json"));
        ASSERT_TRUE(env->CreateDirectories("/data/settings.json"));
      },
      [&] { env->FailNext(Op::Read); },
  };
  for (const auto& plant : plants) {
    Reset();
    Store().SetInt("level", 7);
    Frames(2);
    Close();
    plant();
    Launch();
    EXPECT_EQ(Store().UnusableFile(),
              "The settings file /data/settings.json exists but is no readable file; move it away or make it "
              "readable, and start again.");
    const uint64_t writes = Writes();
    Store().SetInt("level", 8);
    Frames(2);
    EXPECT_FALSE(Store().Flush());
    EXPECT_EQ(Writes(), writes);
  }
  Reset();
  EXPECT_EQ(Store().UnusableFile(), "");
}

TEST_F(SettingsTest, FullDiskLeavesTheOldFileIntact) {
  Store().SetString("lang", "English");
  Frames(2);
  const std::string before = File();
  env->SetCapacity(env->UsedBytes() + 20);
  Store().SetString("lang", std::string(200, 'x'));
  Frames(2);
  EXPECT_EQ(File(), before);
  EXPECT_FALSE(Store().Flush());
  EXPECT_THAT(log, ::testing::Contains(HasSubstr("settings not saved")));
  EXPECT_EQ(Store().GetString("lang"), std::string(200, 'x'));  // still held
  env->SetCapacity(std::nullopt);
  Frames(70);
  EXPECT_THAT(File(), HasSubstr("xxxxxxxx"));
}

// --- pause and close with real workers ---------------------------------------------------------------------------

// A disk whose whole-file writes wait at a gate, so that a write can be held under way.
class GatedEnv final : public Env {
 public:
  MemoryEnv disk;

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      closed_ = false;
    }
    changed_.notify_all();
  }
  void AwaitWriterAtGate() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ > 0; });
  }

  IoResult WriteAtomic(const Path& path, std::string_view data) override {
    {
      std::unique_lock lock(mutex_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !closed_; });
      --waiting_;
    }
    return disk.WriteAtomic(path, data);
  }
  std::optional<std::string> Read(const Path& p) override { return disk.Read(p); }
  bool Exists(const Path& p) override { return disk.Exists(p); }
  std::optional<uint64_t> Size(const Path& p) override { return disk.Size(p); }
  IoResult Write(const Path& p, std::string_view d) override { return disk.Write(p, d); }
  IoResult Append(const Path& p, std::string_view d) override { return disk.Append(p, d); }
  AppendOpening OpenAppend(const Path& p) override { return disk.OpenAppend(p); }
  IoResult Remove(const Path& p) override { return disk.Remove(p); }
  IoResult Rename(const Path& a, const Path& b) override { return disk.Rename(a, b); }
  IoResult Copy(const Path& a, const Path& b) override { return disk.Copy(a, b); }
  IoResult CreateDirectories(const Path& p) override { return disk.CreateDirectories(p); }
  std::vector<Path> List(const Path& p) override { return disk.List(p); }
  std::unique_ptr<FileLock> TryLock(const Path& p, std::string* why) override { return disk.TryLock(p, why); }
  std::unique_ptr<FileLock> TryLockFolder(const Path& p, std::string* why) override {
    return disk.TryLockFolder(p, why);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
  int waiting_ = 0;
};

TEST(SettingsFlush, PauseAndCloseWaitForAWriteUnderWay) {
  auto env = std::make_shared<GatedEnv>();
  env->disk.CreateDirectories("/data");
  AppOptions options;
  options.env = env;
  options.dataDir = "/data";
  options.strict = true;
  Application app(std::move(options));
  SettingsStore& store = SettingsStore::Instance();
  const auto file = [&] { return env->disk.Read("/data/settings.json").value_or("<none>"); };

  store.SetInt("level", 1);
  env->Close();
  app.Frame(1.f / 60.f);  // hands the write to a worker, which stops at the gate
  env->AwaitWriterAtGate();
  store.SetInt("level", 2);
  std::atomic<bool> released{false};
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
    env->Open();
  });
  app.SetFocus(true);
  app.SetFocus(false);  // the pause
  EXPECT_TRUE(released.load());
  EXPECT_THAT(file(), HasSubstr("\"level\": 2"));
  opener.join();

  store.SetInt("level", 3);
  app.Quit();  // the close
  EXPECT_THAT(file(), HasSubstr("\"level\": 3"));
}

}  // namespace
}  // namespace engine
