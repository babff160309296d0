// The data folder: where it is, that it is made, that it must take writes, and that a second copy of the game is
// turned away clearly. The journal: capped, rotating, and never gluing an entry onto a torn one.
#include "engine/io/data_folder.h"

#include <gmock/gmock.h>

#include "engine/io/memory_env.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

TEST(DataFolder, DefaultFollowsTheBaseDirectoryRules) {
  struct Row {
    const char* xdg;
    const char* home;
    std::optional<Path> expected;
  };
  const Row rows[] = {
      {"/x/data", "/home/u", Path("/x/data/tanglet")},
      {nullptr, "/home/u", Path("/home/u/.local/share/tanglet")},
      {"", "/home/u", Path("/home/u/.local/share/tanglet")},
      {"relative/data", "/home/u", Path("/home/u/.local/share/tanglet")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  for (const auto& row : rows)
    EXPECT_EQ(DataFolder::DefaultPath(row.xdg, row.home), row.expected) << (row.xdg ? row.xdg : "unset");
}

TEST(DataFolder, IsMadeAndASecondCopyIsTurnedAwayUntilTheFirstCloses) {
  char pattern[] = "/tmp/tanglet-folder-XXXXXX";
  const Path disk = ::mkdtemp(pattern);
  struct Row {
    std::shared_ptr<Env> env;
    Path folder;
  };
  const Row rows[] = {{std::make_shared<MemoryEnv>(), "/home/u/.local/share/tanglet"},
                      {Env::Real(), disk / "share" / "tanglet"}};
  for (const auto& row : rows) {
    auto first = DataFolder::Open(*row.env, row.folder);
    ASSERT_TRUE(first.folder) << first.error;
    EXPECT_EQ(first.folder->Dir(), row.folder);
    EXPECT_TRUE(row.env->Exists(row.folder / "tanglet.lock"));
    auto second = DataFolder::Open(*row.env, row.folder);
    EXPECT_FALSE(second.folder);
    EXPECT_EQ(second.error,
              "Another copy of Tanglet is using the data folder " + row.folder.string() + "; close it first.");
    first.folder.reset();
    EXPECT_TRUE(DataFolder::Open(*row.env, row.folder).folder);
  }
  std::filesystem::remove_all(disk);
}

TEST(DataFolder, AFolderThatCannotBeWrittenIsNotTakenForALockedOne) {
  MemoryEnv env;
  env.FailNext(MemoryEnv::Op::WriteAtomic);
  auto unwritable = DataFolder::Open(env, "/data");
  EXPECT_FALSE(unwritable.folder);
  EXPECT_THAT(unwritable.error, HasSubstr("The data folder /data does not take writes"));
  env.Write("/file", "x");
  auto blocked = DataFolder::Open(env, "/file/tanglet");
  EXPECT_THAT(blocked.error, HasSubstr("The data folder /file/tanglet cannot be created"));
  EXPECT_TRUE(DataFolder::Open(env, "/data").folder);
  EXPECT_FALSE(env.Exists("/data/.write-check"));
}

class JournalTest : public ::testing::Test {
 protected:
  JournalTest() { env.CreateDirectories("/data"); }
  std::string File(const char* name = "journal.jsonl") { return env.Read(Path("/data") / name).value_or("<none>"); }
  MemoryEnv env;
};

TEST_F(JournalTest, AppendsLinesAndRotatesAtTheCap) {
  Journal journal(env, "/data/journal.jsonl", 50);
  const std::string entries[] = {R"({"n":1,"pad":"xxxxx"})", R"({"n":2,"pad":"xxxxx"})", R"({"n":3,"pad":"xxxxx"})",
                                 R"({"n":4,"pad":"xxxxx"})", R"({"n":5,"pad":"xxxxx"})"};  // 21 bytes and a line end
  for (const auto& entry : entries) ASSERT_TRUE(journal.Append(entry));
  EXPECT_EQ(File("journal.jsonl.1"), entries[2] + "\n" + entries[3] + "\n");
  EXPECT_EQ(File(), entries[4] + "\n");
  EXPECT_FALSE(journal.Append("{\"a\":1}\n{\"b\":2}"));

  Journal reopened(env, "/data/journal.jsonl", 50);  // the size already there counts
  ASSERT_TRUE(reopened.Append(entries[0]));
  ASSERT_TRUE(reopened.Append(entries[1]));
  EXPECT_EQ(File("journal.jsonl.1"), entries[4] + "\n" + entries[0] + "\n");
}

TEST_F(JournalTest, ATornEntryNeverSwallowsTheNextOne) {
  ASSERT_TRUE(env.Write("/data/journal.jsonl", "{\"a\":1}\n{\"b\""));  // cut short by a crash
  Journal journal(env, "/data/journal.jsonl");
  ASSERT_TRUE(journal.Append(R"({"c":3})"));
  env.TearNextWrite(3);
  EXPECT_FALSE(journal.Append(R"({"d":4})"));
  ASSERT_TRUE(journal.Append(R"({"e":5})"));
  EXPECT_EQ(File(), "{\"a\":1}\n{\"b\"\n{\"c\":3}\n{\"d\n{\"e\":5}\n");
}

}  // namespace
}  // namespace engine
