// The outside world: one contract that the real disk and the memory stand-in both keep, then the faults that only
// the stand-in can stage (a full disk, a torn write, a failed rename, a killed process).
#include "engine/io/env.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "engine/io/memory_env.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using Op = MemoryEnv::Op;

// A fresh folder on the real disk, or in a fresh MemoryEnv.
struct EnvCase {
  // Becomes the suffix of each generated test name, so it must be unique in the table and hold
  // just letters, digits or underscores.
  const char* name;
  // Tells TearDown whether the root is a real folder that has to be deleted.
  bool onDisk;
  // Fills in root as well as returning the Env, because the real folder's name isn't known until
  // it has been made.
  std::function<std::shared_ptr<Env>(Path& root)> make;
};

// Each TEST_P below runs once per entry of kEnvCases, so an expectation here may state only what
// both kinds of Env keep. Faults that need staging belong in MemoryEnvTest.
class EnvContract : public ::testing::TestWithParam<EnvCase> {
 protected:
  void SetUp() override { env_ = GetParam().make(root_); }
  void TearDown() override {
    // The memory case's root, "/data", is a path inside the MemoryEnv. Without this check the real
    // "/data" of the machine running the test would be deleted.
    if (GetParam().onDisk) std::filesystem::remove_all(root_);
  }
  Path At(const char* name) const { return root_ / name; }

  std::shared_ptr<Env> env_;
  Path root_;
};

const EnvCase kEnvCases[] = {
    {"Real", true,
     [](Path& root) {
       // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
       // a pointer to a literal.
       char pattern[] = "/tmp/tanglet-env-XXXXXX";
       root = ::mkdtemp(pattern);
       return Env::Real();
     }},
    {"Memory", false,
     [](Path& root) {
       root = "/data";
       auto env = std::make_shared<MemoryEnv>();
       // Writes into a missing folder fail, so the root must exist before a test starts, as it
       // does on the real disk.
       env->CreateDirectories(root);
       return env;
     }},
};

TEST_P(EnvContract, WholeFileWritesReplaceAndLeaveNoSibling) {
  ASSERT_TRUE(env_->WriteAtomic(At("save"), "first version"));
  ASSERT_TRUE(env_->WriteAtomic(At("save"), "second"));
  EXPECT_EQ(env_->Read(At("save")), "second");
  // "second" is 6 bytes and "first version" 13, so a tail left over from the longer text would
  // show in the size as well.
  EXPECT_EQ(env_->Size(At("save")), 6u);
  // The match is exact: a temporary file left beside the target would be a second entry and fail
  // here.
  EXPECT_THAT(env_->List(root_), ElementsAre("save"));
  ASSERT_TRUE(env_->Copy(At("save"), At("copy")));
  EXPECT_EQ(env_->Read(At("copy")), "second");
}

TEST_P(EnvContract, PlainWritesTruncateAppendAndMove) {
  ASSERT_TRUE(env_->Write(At("a"), "long text"));
  // Five bytes over nine. Without truncation the file would hold "shorttext", and the read after
  // the append would give "shorttext+more".
  ASSERT_TRUE(env_->Write(At("a"), "short"));
  ASSERT_TRUE(env_->Append(At("a"), "+more"));
  // Appending creates a missing file, and it also gives the rename below an existing target that
  // it must replace.
  ASSERT_TRUE(env_->Append(At("new"), "x"));
  EXPECT_EQ(env_->Read(At("a")), "short+more");
  ASSERT_TRUE(env_->Rename(At("a"), At("new")));
  EXPECT_EQ(env_->Read(At("new")), "short+more");
  EXPECT_FALSE(env_->Exists(At("a")));
  // The source moved away a few lines up, so this is a rename of a missing file, which has to
  // report failure.
  EXPECT_FALSE(env_->Rename(At("a"), At("b")));
  EXPECT_TRUE(env_->Remove(At("new")));
  EXPECT_TRUE(env_->Remove(At("new")));  // already gone is not an error
  EXPECT_EQ(env_->Read(At("new")), std::nullopt);
  EXPECT_EQ(env_->Size(At("new")), std::nullopt);
}

TEST_P(EnvContract, AnAppendHandleFollowsItsFileAndStartsItAnewOnceRemoved) {
  auto opened = env_->OpenAppend(At("log"));
  ASSERT_TRUE(opened.file) << opened.error;
  EXPECT_EQ(env_->Read(At("log")), "");  // created at once
  ASSERT_TRUE(opened.file->Append("a"));
  ASSERT_TRUE(env_->Append(At("log"), "b"));  // another writer's bytes: the handle goes on after them
  ASSERT_TRUE(opened.file->Append("c"));
  EXPECT_EQ(env_->Read(At("log")), "abc");
  // Moves the file from under the open handle, as a log rotation would. The next append must land
  // in log.1: the handle is tied to the file, not to the name.
  ASSERT_TRUE(env_->Rename(At("log"), At("log.1")));
  ASSERT_TRUE(opened.file->Append("d"));
  EXPECT_EQ(env_->Read(At("log.1")), "abcd");
  EXPECT_FALSE(env_->Exists(At("log")));
  ASSERT_TRUE(env_->Remove(At("log.1")));
  // With its file removed, the handle starts a new one under the name it was opened with. That is
  // why "e" turns up in log and not in log.1.
  ASSERT_TRUE(opened.file->Append("e"));
  EXPECT_EQ(env_->Read(At("log")), "e");
  EXPECT_FALSE(env_->Exists(At("log.1")));

  // Opening creates a missing file but not a missing folder, and the failure comes with a text the
  // caller can show.
  const auto missing = env_->OpenAppend(At("sub/log"));
  EXPECT_FALSE(missing.file);
  EXPECT_FALSE(missing.error.empty());
}

TEST_P(EnvContract, FoldersMustExistAndListSorted) {
  EXPECT_FALSE(env_->WriteAtomic(At("sub/file"), "x"));
  EXPECT_FALSE(env_->Write(At("sub/file"), "x"));
  EXPECT_FALSE(env_->Append(At("sub/file"), "x"));
  // Creates sub and deeper in one call; the same three kinds of write that failed above depend on
  // sub being there.
  ASSERT_TRUE(env_->CreateDirectories(At("sub/deeper")));
  ASSERT_TRUE(env_->WriteAtomic(At("sub/file"), "x"));
  ASSERT_TRUE(env_->Write(At("sub/b"), "y"));
  EXPECT_TRUE(env_->Exists(At("sub/deeper")));
  EXPECT_EQ(env_->Read(At("sub")), std::nullopt);  // a folder is not a file
  // Entries are bare names, folders among the files, in name order and not in the order of
  // creation, which was deeper, file, b.
  EXPECT_THAT(env_->List(At("sub")), ElementsAre("b", "deeper", "file"));
  // A missing folder lists as empty, so List alone can't tell it from a folder without entries.
  EXPECT_THAT(env_->List(At("missing")), ElementsAre());
}

TEST_P(EnvContract, LockIsExclusiveUntilReleased) {
  auto first = env_->TryLock(At("lock"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(env_->Exists(At("lock")));
  // The second request comes from the same process. Classic POSIX record locks belong to the
  // process and would grant it, so the lock has to be exclusive per holder.
  EXPECT_EQ(env_->TryLock(At("lock")), nullptr);
  first.reset();
  // The returned handle is a temporary and gives the lock back at the end of this statement.
  EXPECT_NE(env_->TryLock(At("lock")), nullptr);
  EXPECT_EQ(env_->TryLock(At("missing/lock")), nullptr);
}

TEST_P(EnvContract, AFolderLockIsApartFromItsEntriesAndNeedsAFolder) {
  ASSERT_TRUE(env_->CreateDirectories(At("dir")));
  // Starts non-empty so that the check for an empty reason proves the text was cleared, not merely
  // left alone.
  std::string why = "unset";
  auto held = env_->TryLockFolder(At("dir"), &why);
  ASSERT_NE(held, nullptr) << why;
  EXPECT_EQ(env_->TryLockFolder(At("dir"), &why), nullptr);
  EXPECT_EQ(why, "");  // held, not broken
  // Locking the folder doesn't block a lock on a file inside it, even while the folder's lock is
  // held.
  EXPECT_NE(env_->TryLock(At("dir/lock")), nullptr);
  held.reset();
  EXPECT_NE(env_->TryLockFolder(At("dir")), nullptr);
  // Both this and a lock already held return null. The reason tells them apart: empty when held,
  // filled when the folder can't be locked at all.
  EXPECT_EQ(env_->TryLockFolder(At("missing"), &why), nullptr);
  EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Envs, EnvContract, ::testing::ValuesIn(kEnvCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what is planted on the real disk --------------------------------------------------------------------------

// Links and FIFOs planted in a folder of saves: nothing is written through a link and nothing waits on a FIFO.
class PlantedFiles : public ::testing::Test {
 protected:
  // The link targets live in outside, a sibling of data, so emptying data between rows leaves them
  // in place and both go with the root.
  PlantedFiles() {
    char pattern[] = "/tmp/tanglet-planted-XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directory(root_ / "data");
    std::filesystem::create_directory(root_ / "outside");
  }
  ~PlantedFiles() override { std::filesystem::remove_all(root_); }
  Path Data(const char* name) const { return root_ / "data" / name; }
  // A file outside the folder and a link to it planted under `name`.
  Path PlantLink(const char* name) {
    const Path target = root_ / "outside" / name;
    env_->Write(target, "outside");
    std::filesystem::create_symlink(target, Data(name));
    return target;
  }
  // A failed ASSERT leaves just this helper, not the test that called it, which would carry on
  // without the FIFO.
  void PlantFifo(const char* name) { ASSERT_EQ(::mkfifo(Data(name).c_str(), 0644), 0); }

  std::shared_ptr<Env> env_ = Env::Real();
  Path root_;
};

TEST_F(PlantedFiles, NoWriteGoesThroughALink) {
  struct Row {
    // The link's name in data: either the destination itself or the ".writing" name beside it,
    // which a whole-file write or copy could otherwise follow.
    const char* planted;
    std::function<bool(Env&, const Path& dir)> write;  // true when it reported success
    const char* kept;  // the file the write is for, and what it must hold afterwards (nothing: none)
    const char* holds;
  };
  // Two outcomes are right. Whole-file writes and copies succeed by putting a regular file where
  // the link was or beside it; operations that open the named file itself must refuse the link.
  const Row rows[] = {
      {"save.writing", [](Env& e, const Path& d) { return e.WriteAtomic(d / "save", "mine").ok; }, "save", "mine"},
      {"save", [](Env& e, const Path& d) { return e.WriteAtomic(d / "save", "mine").ok; }, "save", "mine"},
      {"copy.writing", [](Env& e, const Path& d) { return e.Copy(d / "src", d / "copy").ok; }, "copy", "source"},
      {"scratch", [](Env& e, const Path& d) { return e.Write(d / "scratch", "mine").ok; }, nullptr, nullptr},
      {"log", [](Env& e, const Path& d) { return e.Append(d / "log", "mine").ok; }, nullptr, nullptr},
      {"journal", [](Env& e, const Path& d) { return e.OpenAppend(d / "journal").file != nullptr; }, nullptr, nullptr},
      {"lock", [](Env& e, const Path& d) { return e.TryLock(d / "lock") != nullptr; }, nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.planted);
    // The copy row needs this source, and it is written anew each round because the folder is
    // emptied at the end of the last one.
    env_->Write(Data("src"), "source");
    const Path target = PlantLink(row.planted);
    const bool ok = row.write(*env_, root_ / "data");
    // Holds for each row, whether the write succeeded or was refused. The target is read by its
    // own path, not through the link.
    EXPECT_EQ(env_->Read(target), "outside");
    if (row.kept) {
      EXPECT_TRUE(ok);
      // is_symlink looks at the entry itself, so a link that still leads to the right text is
      // caught too.
      EXPECT_FALSE(std::filesystem::is_symlink(Data(row.kept)));
      EXPECT_EQ(env_->Read(Data(row.kept)), row.holds);
    } else {
      EXPECT_FALSE(ok);
    }
    // Rows share names: the first leaves a regular file called save, and planting the second row's
    // link over it would throw.
    std::filesystem::remove_all(root_ / "data");
    std::filesystem::create_directory(root_ / "data");
  }
}

TEST_F(PlantedFiles, AFifoNeitherHangsNorTakesWrites) {
  PlantFifo("fifo");
  // Nobody holds the other end, and a plain blocking open of a FIFO would wait for one. Getting
  // past these calls at all is half of the test.
  EXPECT_EQ(env_->Read(Data("fifo")), std::nullopt);
  EXPECT_FALSE(env_->Write(Data("fifo"), "x"));
  EXPECT_FALSE(env_->Append(Data("fifo"), "x"));
  EXPECT_FALSE(env_->OpenAppend(Data("fifo")).file);
  std::string why;
  EXPECT_EQ(env_->TryLock(Data("fifo"), &why), nullptr);
  // The reason shows that the lock was refused for the kind of file and not because somebody holds
  // it.
  EXPECT_THAT(why, ::testing::HasSubstr("not a regular file"));
  ASSERT_TRUE(env_->WriteAtomic(Data("fifo"), "saved"));  // replaced whole by a file
  EXPECT_EQ(env_->Read(Data("fifo")), "saved");
}

// --- faults of the stand-in --------------------------------------------------------------------------------------

class MemoryEnvTest : public ::testing::Test {
 protected:
  MemoryEnvTest() { env.CreateDirectories("/data"); }
  MemoryEnv env;
};

TEST_F(MemoryEnvTest, FullDiskTearsPlainWritesButNeverAWholeFileWrite) {
  ASSERT_TRUE(env.WriteAtomic("/data/save", "0123456789"));
  // The limit counts the bytes of all files together. With save at 10, a second copy of 10 would
  // need 20.
  env.SetCapacity(16);
  EXPECT_FALSE(env.WriteAtomic("/data/save", "ABCDEFGHIJ"));  // needs room for both copies at once
  EXPECT_EQ(env.Read("/data/save"), "0123456789");
  // 10 old bytes and 6 new ones make exactly 16, so a write that just fits is accepted. Afterwards
  // 6 are in use.
  EXPECT_TRUE(env.WriteAtomic("/data/save", "ABCDEF"));
  EXPECT_EQ(env.Read("/data/save"), "ABCDEF");

  // Twelve bytes are offered, and the first ten stay in the file although the call reports
  // failure.
  EXPECT_FALSE(env.Append("/data/log", "abcdefghijkl"));  // 10 bytes of room left
  EXPECT_EQ(env.Read("/data/log"), "abcdefghij");
  // The log keeps 10 of the 16 bytes, so after truncation just 6 of the new 16 fit, and the old
  // text is gone.
  EXPECT_FALSE(env.Write("/data/save", "0123456789ABCDEF"));  // truncation frees the old 6
  EXPECT_EQ(env.Read("/data/save"), "012345");
  EXPECT_EQ(env.UsedBytes(), 16u);
}

TEST_F(MemoryEnvTest, InjectedFailuresHitTheirKindOnlyAndRunOut) {
  struct Row {
    Op op;
    std::function<bool(MemoryEnv&)> call;
  };
  ASSERT_TRUE(env.WriteAtomic("/data/f", "x"));
  // Shared because std::function needs a copyable callable and the lambda below captures the
  // handle. It is opened before the loop so that no injected OpenAppend failure hits it.
  std::shared_ptr<AppendFile> handle = env.OpenAppend("/data/h").file;
  const Row rows[] = {
      {Op::Read, [](MemoryEnv& e) { return e.Read("/data/f").has_value(); }},
      {Op::Write, [](MemoryEnv& e) { return e.Write("/data/w", "x").ok; }},
      {Op::WriteAtomic, [](MemoryEnv& e) { return e.WriteAtomic("/data/f", "x").ok; }},
      {Op::Append, [](MemoryEnv& e) { return e.Append("/data/w", "x").ok; }},
      {Op::Append, [handle](MemoryEnv&) { return handle->Append("x").ok; }},
      {Op::OpenAppend, [](MemoryEnv& e) { return e.OpenAppend("/data/o").file != nullptr; }},
      {Op::Copy, [](MemoryEnv& e) { return e.Copy("/data/f", "/data/c").ok; }},
      {Op::CreateDirectories, [](MemoryEnv& e) { return e.CreateDirectories("/data/d").ok; }},
      {Op::Lock, [](MemoryEnv& e) { return e.TryLock("/data/lock") != nullptr; }},
  };
  for (const auto& row : rows) {
    // Two failures, then a success, also leaves nothing pending for the next row. That matters for
    // the two Append rows, which share one counter.
    env.FailNext(row.op, 2);
    EXPECT_FALSE(row.call(env)) << static_cast<int>(row.op);
    EXPECT_FALSE(row.call(env)) << static_cast<int>(row.op);
    EXPECT_TRUE(row.call(env)) << static_cast<int>(row.op);
  }
  // Calls counts the two injected failures along with the one that worked.
  EXPECT_EQ(env.Calls(Op::Read, Path("/data/f")), 3u);
  // The whole-file writes above, in the setup and in their own row, are not counted as Write.
  EXPECT_EQ(env.Calls(Op::Write), 3u);
}

TEST_F(MemoryEnvTest, FailedRenameLeavesBothSidesAndStopsAWholeFileWrite) {
  ASSERT_TRUE(env.WriteAtomic("/data/save", "old"));
  ASSERT_TRUE(env.WriteAtomic("/data/other", "new"));
  env.FailNext(Op::Rename);
  EXPECT_FALSE(env.Rename("/data/other", "/data/save"));
  EXPECT_EQ(env.Read("/data/save"), "old");
  EXPECT_EQ(env.Read("/data/other"), "new");
  // A whole-file write ends in a rename, so a fault armed for Rename stops it as well.
  env.FailNext(Op::Rename);
  EXPECT_FALSE(env.WriteAtomic("/data/save", "newer"));
  EXPECT_EQ(env.Read("/data/save"), "old");
  // The exact list shows that the failed whole-file write also cleaned up its temporary file.
  EXPECT_THAT(env.List("/data"), ElementsAre("other", "save"));
}

TEST_F(MemoryEnvTest, TornWriteKeepsItsFirstBytesOnlyInAPlainWrite) {
  ASSERT_TRUE(env.WriteAtomic("/data/save", "old content"));
  env.TearNextWrite(3);
  EXPECT_FALSE(env.WriteAtomic("/data/save", "new content"));
  EXPECT_EQ(env.Read("/data/save"), "old content");
  // Armed afresh because the whole-file write above used up the first tear, although its target
  // showed no trace of it.
  env.TearNextWrite(3);
  // The plain write had already truncated the file, so 3 bytes of the new text are all that
  // remain: "new".
  EXPECT_FALSE(env.Write("/data/save", "new content"));
  EXPECT_EQ(env.Read("/data/save"), "new");
  env.TearNextWrite(2);
  // A torn append keeps the old text and the first 2 bytes of the new: "new" and "+t".
  EXPECT_FALSE(env.Append("/data/save", "+tail"));
  EXPECT_EQ(env.Read("/data/save"), "new+t");
  EXPECT_TRUE(env.Append("/data/save", "!"));  // one tear only
}

TEST_F(MemoryEnvTest, CrashKeepsWhatWasSyncedAndReleasesLocks) {
  ASSERT_TRUE(env.WriteAtomic("/data/synced", "kept"));
  ASSERT_TRUE(env.WriteAtomic("/data/overwritten", "synced version"));
  // A plain write isn't synced, so the crash takes the file back to the last whole-file version.
  ASSERT_TRUE(env.Write("/data/overwritten", "unsynced version"));
  // Neither the name nor the bytes of this file were ever synced, so the file is gone after the
  // crash. Contrast scratch below, where a rename makes the name last.
  ASSERT_TRUE(env.Append("/data/journal", "lost"));
  ASSERT_TRUE(env.WriteAtomic("/data/moved", "moved whole"));
  // The data was synced before the move and the rename itself survives, so the new name holds the
  // full text and the old one stays gone.
  ASSERT_TRUE(env.Rename("/data/moved", "/data/moved-to"));
  ASSERT_TRUE(env.Write("/data/scratch", "never synced"));
  ASSERT_TRUE(env.Rename("/data/scratch", "/data/synced-target"));
  // Held across the crash on purpose, to show that a dead process's lock doesn't block the next
  // launch.
  auto stale = env.TryLock("/data/lock");
  ASSERT_NE(stale, nullptr);

  env.Crash();
  EXPECT_EQ(env.Read("/data/synced"), "kept");
  EXPECT_EQ(env.Read("/data/overwritten"), "synced version");
  EXPECT_FALSE(env.Exists("/data/journal"));
  EXPECT_EQ(env.Read("/data/moved-to"), "moved whole");
  EXPECT_FALSE(env.Exists("/data/moved"));
  EXPECT_EQ(env.Read("/data/synced-target"), "");  // the name survived, the data never reached the disk
  auto relaunched = env.TryLock("/data/lock");
  ASSERT_NE(relaunched, nullptr);
  stale.reset();  // the dead process's handle must not free the new holder's lock
  EXPECT_EQ(env.TryLock("/data/lock"), nullptr);
}

}  // namespace
}  // namespace engine
