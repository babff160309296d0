// The data folder: where it is, that it is made, that it must take writes, and that a second copy of the game is
// turned away clearly. The journal: capped, rotating, and never gluing an entry onto a torn one.
#include "engine/io/data_folder.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/io/memory_env.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Opens data folders and writes journals, on an in-memory environment where failures are planted
// and on the real disk where links and killed processes matter. DataFolder::Open gives either a
// folder, whose life holds the lock, or an error text that tells a second copy from a folder or
// lock file that cannot be used. Journal appends one entry a line, and its tests compare the files
// byte for byte. The first test is plain path choice: an absolute XDG path wins, an unset, empty
// or relative one falls back to home, and without an absolute home there is no default.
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
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/tanglet-folder-XXXXXX";
  const Path disk = ::mkdtemp(pattern);
  struct Row {
    std::shared_ptr<Env> env;
    Path folder;
  };
  // On disk, neither share nor tanglet exists yet, so Open must make the parent too.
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

// On the real disk: removing the lock file while the game runs lets no second copy in, and a lock file that is
// no file is told as what it is, not as another copy.
TEST(DataFolder, TheLockHoldsWithoutItsFileAndABrokenLockFileIsToldAsSuch) {
  char pattern[] = "/tmp/tanglet-folder-XXXXXX";
  const Path disk = ::mkdtemp(pattern);
  auto env = Env::Real();
  auto first = DataFolder::Open(*env, disk);
  ASSERT_TRUE(first.folder) << first.error;
  // The name goes but the open folder still holds its lock, so looking for the lock file alone
  // would let the second copy in.
  std::filesystem::remove(disk / "tanglet.lock");
  auto second = DataFolder::Open(*env, disk);
  EXPECT_FALSE(second.folder);
  EXPECT_THAT(second.error, HasSubstr("Another copy of Tanglet is using the data folder"));
  // Released first, so that the refusals below come from the planted lock and not from this copy.
  first.folder.reset();

  const std::function<void(const Path&)> plants[] = {
      [](const Path& lock) { std::filesystem::create_directory(lock); },
      [](const Path& lock) { std::filesystem::create_symlink("/nonexistent/lock", lock); },
  };
  for (const auto& plant : plants) {
    // Clears whatever stands at the path, the directory planted in the first round included; a
    // link is removed itself and not followed, and a missing path is no error.
    std::filesystem::remove_all(disk / "tanglet.lock");
    plant(disk / "tanglet.lock");
    auto broken = DataFolder::Open(*env, disk);
    EXPECT_FALSE(broken.folder);
    EXPECT_THAT(broken.error, HasSubstr("The lock file " + (disk / "tanglet.lock").string() + " cannot be used"));
    EXPECT_THAT(broken.error, ::testing::Not(HasSubstr("Another copy")));
  }
  std::filesystem::remove_all(disk);
}

TEST(DataFolder, ASubfolderPlantedAsALinkIsMadeARealOneAndWhatItPointedAtIsKept) {
  char pattern[] = "/tmp/tanglet-folder-XXXXXX";
  const Path disk = ::mkdtemp(pattern);
  auto env = Env::Real();
  std::filesystem::create_directories(disk / "outside");
  ASSERT_TRUE(env->Write(disk / "outside" / "kept", "theirs"));
  std::filesystem::create_directories(disk / "data");
  std::filesystem::create_directory_symlink(disk / "outside", disk / "data" / "ObjectFiles");
  ASSERT_TRUE(MakeSubfolder(*env, disk / "data" / "ObjectFiles"));
  EXPECT_FALSE(std::filesystem::is_symlink(disk / "data" / "ObjectFiles"));
  // Same name as the outside file: were the link still in place, this write would land in the
  // outside folder.
  ASSERT_TRUE(env->WriteAtomic(disk / "data" / "ObjectFiles" / "kept", "ours"));
  EXPECT_EQ(env->Read(disk / "outside" / "kept"), "theirs");
  ASSERT_TRUE(MakeSubfolder(*env, disk / "data" / "ObjectFiles"));  // a real one stays as it is
  EXPECT_EQ(env->Read(disk / "data" / "ObjectFiles" / "kept"), "ours");
  std::filesystem::remove_all(disk);
}

TEST(DataFolder, AFolderThatCannotBeWrittenIsNotTakenForALockedOne) {
  MemoryEnv env;
  // Fails a single atomic write, the one Open makes to try the folder, so the same folder can open
  // at the end of the test.
  env.FailNext(MemoryEnv::Op::WriteAtomic);
  auto unwritable = DataFolder::Open(env, "/data");
  EXPECT_FALSE(unwritable.folder);
  EXPECT_THAT(unwritable.error, HasSubstr("The data folder /data does not take writes"));
  // A plain file stands where a parent directory is needed, a different failure from a folder that
  // refuses writes.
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
  // An entry takes 22 bytes, so two make 44 and a third would make 66, over the cap of 50. The
  // file therefore rotates before entries 3 and 5, and the second rotation replaces the .1 file,
  // dropping entries 1 and 2.
  Journal journal(env, "/data/journal.jsonl", 50);
  const std::string entries[] = {R"({"n":1,"pad":"xxxxx"})", R"({"n":2,"pad":"xxxxx"})", R"({"n":3,"pad":"xxxxx"})",
                                 R"({"n":4,"pad":"xxxxx"})", R"({"n":5,"pad":"xxxxx"})"};  // 21 bytes and a line end
  for (const auto& entry : entries) ASSERT_TRUE(journal.Append(entry));
  EXPECT_EQ(File("journal.jsonl.1"), entries[2] + "\n" + entries[3] + "\n");
  EXPECT_EQ(File(), entries[4] + "\n");
  // Held open: opened at the first line and again after each rotation only.
  EXPECT_EQ(env.Calls(MemoryEnv::Op::OpenAppend), 3u);
  EXPECT_EQ(env.Calls(MemoryEnv::Op::Append), 5u);
  // An entry with a line end inside would read back as two, so it is refused.
  EXPECT_FALSE(journal.Append("{\"a\":1}\n{\"b\":2}"));

  Journal reopened(env, "/data/journal.jsonl", 50);  // the size already there counts
  // Entry 5 already takes 22 bytes; this one makes 44, and the next would make 66 and so rotates
  // first.
  ASSERT_TRUE(reopened.Append(entries[0]));
  ASSERT_TRUE(reopened.Append(entries[1]));
  EXPECT_EQ(File("journal.jsonl.1"), entries[4] + "\n" + entries[0] + "\n");
}

TEST_F(JournalTest, ATornEntryNeverSwallowsTheNextOne) {
  ASSERT_TRUE(env.Write("/data/journal.jsonl", "{\"a\":1}\n{\"b\""));  // cut short by a crash
  Journal journal(env, "/data/journal.jsonl");
  ASSERT_TRUE(journal.Append(R"({"c":3})"));
  // Three bytes of the entry land, {"d, and the append reports failure; a line end then goes in
  // before the next entry, so the fragment stays on a line of its own.
  env.TearNextWrite(3);
  EXPECT_FALSE(journal.Append(R"({"d":4})"));
  ASSERT_TRUE(journal.Append(R"({"e":5})"));
  EXPECT_EQ(File(), "{\"a\":1}\n{\"b\"\n{\"c\":3}\n{\"d\n{\"e\":5}\n");
}

TEST_F(JournalTest, AFailedOpenOrWriteLosesThatLineOnlyAndTheNextOpensTheFileAgain) {
  Journal journal(env, "/data/journal.jsonl");
  env.FailNext(MemoryEnv::Op::OpenAppend);
  EXPECT_FALSE(journal.Append(R"({"a":1})"));
  ASSERT_TRUE(journal.Append(R"({"b":2})"));
  env.FailNext(MemoryEnv::Op::Append);
  EXPECT_FALSE(journal.Append(R"({"c":3})"));
  ASSERT_TRUE(journal.Append(R"({"d":4})"));
  env.SetCapacity(env.UsedBytes() + 4);  // the disk fills part way through a line
  EXPECT_FALSE(journal.Append(R"({"e":5})"));
  env.SetCapacity(std::nullopt);
  ASSERT_TRUE(journal.Append(R"({"f":6})"));
  EXPECT_EQ(File(), "{\"b\":2}\n{\"d\":4}\n{\"e\"\n{\"f\":6}\n");
  // Four opens: the one that failed, then one each before b, d and f, since a failed append makes
  // the journal open the file again.
  EXPECT_EQ(env.Calls(MemoryEnv::Op::OpenAppend), 4u);
}

// A game killed at once after its last line, on the real disk: every line is there, across a rotation.
TEST(JournalOnDisk, EveryLineWrittenBeforeAKillIsKept) {
  char pattern[] = "/tmp/tanglet-journal-XXXXXX";
  const Path dir = ::mkdtemp(pattern);
  const Path file = dir / "journal.jsonl";
  std::vector<std::string> lines;
  // With its line end an entry takes 8 bytes up to number 9 and 9 bytes from 10 on, 350 in all.
  // The first 23 take 197 of the 200 allowed, so the 24th rotates the file and the last 17 take
  // 153.
  for (int i = 0; i < 40; ++i) lines.push_back(R"({"n":)" + std::to_string(i) + "}");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves by _exit or SIGKILL and never by returning, or it would go on as a second
  // test run. SIGKILL runs no destructors and flushes no buffers, so a line survives only if
  // Append had already handed it to the system.
  if (child == 0) {
    auto env = Env::Real();
    Journal journal(*env, file, 200);
    for (const auto& line : lines)
      if (!journal.Append(line)) ::_exit(1);
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  auto env = Env::Real();
  // The older file comes first to restore the order written; += works on a temporary copy, so file
  // keeps its own name.
  const std::string kept = env->Read(Path(file) += ".1").value_or("") + env->Read(file).value_or("");
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  ASSERT_FALSE(kept.empty());
  ASSERT_LE(kept.size(), all.size());
  EXPECT_EQ(kept, all.substr(all.size() - kept.size()));  // the newest lines, up to the last one, none missing
  // The kept text must begin with a whole entry, so rotation may not cut through a line.
  EXPECT_EQ(kept.front(), '{');
  EXPECT_LE(env->Size(file).value_or(0), 200u);
  EXPECT_GT(env->Size(Path(file) += ".1").value_or(0), 0u);  // it rotated on the way
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
