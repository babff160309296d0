// The archive registry: names and cache keys, creators, asynchronous loads shared by two callers, release and
// delete, and its errors.
#include "base/archive/archives.h"

#include <thread>

#include "base/archive/object_archive.h"
#include "base/archive/preference_archive.h"
#include "base/base_fixture.h"

namespace base::archive {
namespace {

using ::testing::ThrowsMessage;

// Drives the archive registry through its public calls: get, asynchronous get, register and
// delete. A request reduces its name to a cache key, reuses the cached archive or makes one
// through the creator of its kind, then runs the load step and the post-load step for kinds that
// have them. Profile and Other are values for the JSON and XML kinds, while CountingArchive counts
// its steps so that a test can tell one shared load from two. Requests must come from the main
// thread.
struct Profile {
  int level = 0;
};
// Templated on the JSON type, so the conversion is found by argument lookup without naming a
// concrete library type here.
template <class J>
void to_json(J& j, const Profile& p) {
  j = J{{"level", p.level}};
}
template <class J>
void from_json(const J& j, Profile& p) {
  // A missing "level" reads as 0 instead of throwing.
  p.level = j.value("level", 0);
}
struct Other {
  std::string name;
};
template <class J>
void to_json(J& j, const Other& o) {
  j = J{{"name", o.name}};
}
template <class J>
void from_json(const J& j, Other& o) {
  o.name = j.value("name", std::string());
}

// A kind of the caller's own that counts its load steps.
class ICountingArchive : public virtual IArchive {};
class CountingArchive final : public ICountingArchive, public ILoadable {
 public:
  explicit CountingArchive(std::string name) : name_(std::move(name)) {}
  std::string FilePath() const override { return name_; }
  std::string ArchiveName() const override { return name_; }
  std::string RootDir() const override { return ""; }
  bool IsDisposed() const override { return false; }
  Pending<> WriteAllAsync(std::string) override { return Pending<>::Ready(); }
  Pending<std::string> ReadAllAsync() override { return Pending<std::string>::Ready(); }
  void Dispose() override {}
  // The returned value is what PostLoading receives; its any_cast needs exactly an int, so the two
  // must change together.
  std::any LoadingOnBackground() override {
    ++background;
    return 7;
  }
  void PostLoading(std::any r) override {
    ++post;
    loaded = std::any_cast<int>(r);
  }
  // Atomic because the load step need not run on the thread that reads the count.
  std::atomic<int> background{0};
  int post = 0;
  int loaded = 0;

 private:
  std::string name_;
};
class IUnmadeArchive : public virtual IArchive {};

using ArchivesTest = testing::BaseTest;

TEST_F(ArchivesTest, NamesReduceToTheFileNameWithoutExtension) {
  auto a = Archives::GetArchive<IPreferenceArchive>("abc.json");
  auto b = Archives::GetArchive<IPreferenceArchive>("abc");
  // Folders and the extension are both dropped: "../../some/dir/abc.x" becomes "abc", and the kind
  // then adds its own ".prefs".
  auto c = Archives::GetArchive<IPreferenceArchive>("../../some/dir/abc.x");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(engine::Path(a->FilePath()), DataDir() / "Preferences" / "abc.prefs");
  EXPECT_EQ(a->ArchiveName(), "abc.prefs");
  auto dotted = Archives::GetArchive<IJsonArchive<Profile>>("pkg_exp_a.b");
  EXPECT_EQ(dotted->ArchiveName(), "pkg_exp_a.json");
  // Names with nothing left after the reduction are refused, and the message quotes the name as it
  // was passed in.
  for (const char* bad : {"", "   ", ".json", "dir/.json"})
    EXPECT_THAT([&] { Archives::GetArchive<IPreferenceArchive>(bad); },
                ThrowsMessage<ArgumentError>(std::string("Invalidated archive name :") + bad));
}

TEST_F(ArchivesTest, OneKindSharesItsCacheKeyAcrossValueTypes) {
  auto profile = Archives::GetArchive<IJsonArchive<Profile>>("shared");
  // The key leaves out the value type, so this request finds the Profile archive and fails on the
  // cast instead of making a second archive over the same file.
  EXPECT_THROW(Archives::GetArchive<IJsonArchive<Other>>("shared"), std::bad_cast);
  auto xml = Archives::GetArchive<IXmlArchive<Other>>("shared");  // another kind, another key
  EXPECT_EQ(xml->ArchiveName(), "shared.xml");
}

TEST_F(ArchivesTest, TwoAsyncRequestsShareOneLoadAndPostLoadOnce) {
  // Keeps the object the creator made, so its counters can be read as the concrete type.
  std::shared_ptr<CountingArchive> made;
  Archives::RegisterArchiveCreator<ICountingArchive>([&](const std::string& name) {
    made = std::make_shared<CountingArchive>(name);
    return made;
  });
  auto first = Archives::GetArchiveAsync<ICountingArchive>("x");
  // Asked for before any frame has run, so the first load is still pending and this request has to
  // join it.
  auto second = Archives::GetArchiveAsync<ICountingArchive>("x");
  EXPECT_FALSE(first.Done());
  Await(first);
  // No further frames are allowed here: both results must complete from the same load.
  ASSERT_TRUE(second.Done());
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(made->post, 1);
  EXPECT_EQ(made->loaded, 7);
  EXPECT_TRUE(Archives::GetArchiveAsync<ICountingArchive>("x").Done());  // completed: at once
}

TEST_F(ArchivesTest, GetArchiveWaitsForAnAsyncLoadUnderWay) {
  std::shared_ptr<CountingArchive> made;
  Archives::RegisterArchiveCreator<ICountingArchive>([&](const std::string& name) {
    made = std::make_shared<CountingArchive>(name);
    return made;
  });
  auto pending = Archives::GetArchiveAsync<ICountingArchive>("x");
  auto now = Archives::GetArchive<ICountingArchive>("x");  // blocks; the load step runs here
  EXPECT_EQ(now->IsDisposed(), false);
  EXPECT_EQ(made->post, 1);
  // The asynchronous request must notice that the load was finished by the blocking call. Running
  // either step again would raise a count to 2.
  EXPECT_EQ(Await(pending), now);
  EXPECT_EQ(made->post, 1);
  EXPECT_EQ(made->background, 1);
}

TEST_F(ArchivesTest, ClosedArchivesAreMadeAnewAndDeletedOnesLoseTheirFiles) {
  auto json = Archives::GetArchive<IJsonArchive<Profile>>("p");
  json->SetValue(Profile{4});
  Await(json->Save());
  json->Dispose();
  auto again = Archives::GetArchive<IJsonArchive<Profile>>("p");
  // json is still held here, so the new archive cannot reuse its address and the comparison means
  // something.
  EXPECT_NE(again, json);
  EXPECT_EQ(again->Value()->level, 4);

  // A backup beside the file goes too: the next load would otherwise restore it.
  Write(again->TempPath(), R"({"level":9})");
  // again is kept past the deletion because its paths are still needed to look for the files.
  Archives::DeleteArchive<IJsonArchive<Profile>>("p");
  EXPECT_FALSE(Exists(again->FilePath()));
  EXPECT_FALSE(Exists(again->TempPath()));
  EXPECT_FALSE(Archives::GetArchive<IJsonArchive<Profile>>("p")->Value());

  // Never opened: the files still go, and nothing is cached.
  Write(DataDir() / "Preferences" / "never.prefs", "x");
  Write(DataDir() / "Preferences" / "never.tmp", "x");
  // With no archive open, both paths have to come from the kind and the name: "never" gives
  // never.prefs and never.tmp.
  Archives::DeleteArchive<IPreferenceArchive>("never");
  EXPECT_FALSE(Exists(DataDir() / "Preferences" / "never.prefs"));
  EXPECT_FALSE(Exists(DataDir() / "Preferences" / "never.tmp"));
}

TEST_F(ArchivesTest, MisuseFailsWithItsMessage) {
  EXPECT_THAT([] { Archives::GetArchive<IUnmadeArchive>("a"); },
              ThrowsMessage<KeyNotFound>(::testing::EndsWith("IUnmadeArchive's creator not found.")));
  // A creator that returns null registers without complaint; the error comes only when an archive
  // is requested. It also occupies the kind, so the second registration below is refused.
  Archives::RegisterArchiveCreator<IUnmadeArchive>([](const std::string&) { return nullptr; });
  EXPECT_THAT([] { Archives::GetArchive<IUnmadeArchive>("a"); },
              ThrowsMessage<std::runtime_error>("Create instance for a failed."));
  EXPECT_THAT([] { Archives::RegisterArchiveCreator<IUnmadeArchive>([](const std::string&) { return nullptr; }); },
              ThrowsMessage<InvalidOperation>(::testing::HasSubstr("is already registered.")));
  // Kinds that carry a value type are refused here and pointed to a separate registration call.
  EXPECT_THAT(
      [] { Archives::RegisterArchiveCreator<IObjectArchive<Profile>>([](const std::string&) { return nullptr; }); },
      ThrowsMessage<InvalidOperation>("Please call 'DelegateArchiveCreator' instead."));
  // A caller's creator that makes another kind than asked.
  Archives::RegisterArchiveCreator<ICountingArchive>(
      [](const std::string& name) { return std::make_shared<PreferenceArchive>(name); });
  EXPECT_THROW(Archives::GetArchive<ICountingArchive>("c"), std::bad_cast);

  std::exception_ptr offMain;
  std::thread([&] {
    // An exception that leaves a thread's function ends the process, so it is carried out by
    // pointer and rethrown after the join.
    try {
      Archives::GetArchive<IPreferenceArchive>("a");
    } catch (...) {
      offMain = std::current_exception();
    }
  }).join();
  EXPECT_THAT([&] { std::rethrow_exception(offMain); },
              ThrowsMessage<AssertionFailed>("Method Called required on main thread."));
  // The asynchronous form does not throw for a bad name: the result is already failed when it
  // returns, and Get throws the error.
  auto failed = Archives::GetArchiveAsync<IPreferenceArchive>(" ");
  ASSERT_TRUE(failed.Failed());
  EXPECT_THROW(failed.Get(), ArgumentError);
}

}  // namespace
}  // namespace base::archive
