// The preference archive: values in memory and in the record file, in-place writes and appends, compactions,
// backups, damaged files and failed writes, and the closed state.
#include "base/archive/preference_archive.h"

#include "base/base_fixture.h"
#include "base/errors.h"

namespace base::archive {
namespace {

class PreferenceArchiveTest : public testing::BaseTest {
 protected:
  std::shared_ptr<IPreferenceArchive> Open(const std::string& name = "abc") {
    return Archives::GetArchive<IPreferenceArchive>(name);
  }
  // Waits until the queued changes are written and insists on success. Tests call it before they
  // read the file, because a setter alone does not write it.
  void Settle(IPreferenceArchive& prefs) { EXPECT_TRUE(Await(prefs.WaitForCompletion())); }
  std::filesystem::path File(const std::string& name = "abc.prefs") { return DataDir() / "Preferences" / name; }
};

// A user type stored as one preference. The equality lets the value read back be compared as a
// whole.
struct Point {
  int x = 0;
  std::string label;
  bool operator==(const Point&) const = default;
};
template <class J>
void to_json(J& j, const Point& p) {
  j = J{{"x", p.x}, {"label", p.label}};
}
template <class J>
void from_json(const J& j, Point& p) {
  p.x = j.value("x", 0);
  p.label = j.value("label", std::string());
}

TEST_F(PreferenceArchiveTest, EveryTypeSurvivesARelaunch) {
  auto prefs = Open();
  prefs->SetInt("i", -7);
  // The values are chosen to expose losses: this one needs more than 32 bits, the text has a
  // character outside ASCII, and the bytes include a zero.
  prefs->SetLong("l", 1LL << 40);
  prefs->SetBool("b", true);
  prefs->SetText("t", "héllo");
  prefs->SetFloat("f", 0.25f);
  prefs->SetDouble("d", 1e100);
  prefs->SetBytes("y", Bytes{0, 255});
  // Arrays are stored as one text joined with semicolons. An element with a semicolon is therefore
  // split on reading: two elements go in and "x", "y" and "z" come out.
  prefs->SetTextArray("a", {"x", "y;z"});
  // An empty array is stored as an empty text and comes back as one empty element. The key exists,
  // so the default passed to the getter is not used.
  prefs->SetTextArray("e", {});
  prefs->SetSerializableObject("p", Point{3, "three"});
  Settle(*prefs);
  Relaunch();

  prefs = Open();
  EXPECT_EQ(prefs->GetInt("i", 0), -7);
  EXPECT_EQ(prefs->GetLong("l", 0), 1LL << 40);
  EXPECT_TRUE(prefs->GetBool("b", false));
  EXPECT_EQ(prefs->GetText("t", ""), "héllo");
  EXPECT_EQ(prefs->GetFloat("f", 0), 0.25f);
  EXPECT_EQ(prefs->GetDouble("d", 0), 1e100);
  EXPECT_EQ(prefs->GetBytes("y", {}), (Bytes{0, 255}));
  EXPECT_THAT(prefs->GetTextArray("a", {}), ::testing::ElementsAre("x", "y", "z"));
  EXPECT_THAT(prefs->GetTextArray("e", {"unused"}), ::testing::ElementsAre(""));
  EXPECT_THAT(prefs->GetTextArray("absent", {"d"}), ::testing::ElementsAre("d"));
  EXPECT_EQ(prefs->GetSerializableObject<Point>("p"), (Point{3, "three"}));
  EXPECT_EQ(prefs->GetInt("absent", 9), 9);
  // The ten keys set above. Reading "absent" with a default has not created a key.
  EXPECT_EQ(prefs->GetAll().size(), 10u);
}

TEST_F(PreferenceArchiveTest, SameLengthIsRewrittenInPlaceOtherwiseAppended) {
  auto prefs = Open();
  prefs->SetText("k", "abc");
  Settle(*prefs);
  const std::string first = DataClient::ToBytes("k", std::string("abc"));
  EXPECT_EQ(Read(File()), first);

  // Three letters replace three letters, so the record is overwritten where it stands and the file
  // keeps its size.
  prefs->SetText("k", "xyz");
  Settle(*prefs);
  EXPECT_EQ(Read(File()), DataClient::ToBytes("k", std::string("xyz")));

  prefs->SetText("k", "abcd");
  Settle(*prefs);
  // A longer text does not fit the old place. The old record stays with a delete flag and the new
  // one goes to the end. The first four bytes hold the record's size less those four, combined
  // with the flag.
  std::string dead = DataClient::ToBytes("k", std::string("xyz"));
  DataClient::Encode(static_cast<uint32_t>(dead.size() - 4) | DataClient::kDeleteFlag, dead, 0);
  EXPECT_EQ(Read(File()), dead + DataClient::ToBytes("k", std::string("abcd")));
  // The backup exists only while the file is being changed; finding none shows that the pass ended
  // properly.
  EXPECT_FALSE(Exists(DataDir() / "Preferences" / "abc.tmp"));
}

TEST_F(PreferenceArchiveTest, EqualValuesStartNothingAndTypesMustMatch) {
  auto prefs = Open();
  prefs->SetFloat("f", 1.0f);
  prefs->SetText("t", "text");
  Settle(*prefs);
  // The difference of 0.00005 counts as equal, so the new value is dropped and the getter still
  // returns 1.0. Very small steps in a float are therefore not stored.
  prefs->SetFloat("f", 1.00005f);
  EXPECT_TRUE(prefs->WaitForCompletion().Done());  // idle: nothing was queued
  EXPECT_EQ(prefs->GetFloat("f", 0), 1.0f);

  // A key keeps the type it was created with. The setter refuses before it changes anything, and a
  // getter of the wrong type throws a different error and does not return its default.
  EXPECT_THAT([&] { prefs->SetInt("t", 1); },
              ::testing::ThrowsMessage<ArgumentError>("The different type of Key t already exist."));
  EXPECT_EQ(prefs->GetText("t", ""), "text");
  EXPECT_THAT([&] { prefs->GetInt("t", 0); },
              ::testing::ThrowsMessage<FormatError>("The value type of the key [t] is not matched."));
}

TEST_F(PreferenceArchiveTest, DeletesAndDeleteAll) {
  auto prefs = Open();
  EXPECT_FALSE(prefs->DeleteKey("nothing"));
  // Returns the number of keys removed, here none, but still starts a rewrite. That is why an
  // empty file is there afterwards.
  EXPECT_EQ(prefs->DeleteAll(), 0);
  Settle(*prefs);
  EXPECT_EQ(Read(File()), "");  // rewritten empty

  prefs->SetInt("a", 1);
  prefs->SetInt("b", 2);
  Settle(*prefs);
  EXPECT_TRUE(prefs->DeleteKey("a"));
  EXPECT_FALSE(prefs->HasKey("a"));
  Settle(*prefs);
  Relaunch();
  prefs = Open();
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetInt("b", 0), 2);
  // Counts live keys: "a" was deleted before the relaunch, so "b" alone is left to remove.
  EXPECT_EQ(prefs->DeleteAll(), 1);
  Settle(*prefs);
  EXPECT_EQ(Read(File()), "");
}

TEST_F(PreferenceArchiveTest, TheTwentyFirstChangeCompactsTheFile) {
  auto prefs = Open();
  // Lengths alternate between 1 and 2, so each change after the first leaves a dead record. The
  // last round has i = 29, which gives two letters, "xx".
  for (int i = 0; i < 30; ++i) prefs->SetText("k", std::string(static_cast<size_t>(i % 2 + 1), 'x'));
  prefs->SetText("other", "o");
  Settle(*prefs);
  const FileHandle h = Bytes2FileHandle(Read(File()));
  EXPECT_LE(h.garbageCount, 10);  // without the compaction there would be 29 dead records
  Relaunch();
  prefs = Open();
  EXPECT_EQ(prefs->GetText("k", ""), "xx");
  EXPECT_EQ(prefs->GetText("other", ""), "o");
}

TEST_F(PreferenceArchiveTest, ChangesDuringACompactionFollowTheRewrittenRecords) {
  auto prefs = Open();
  prefs->SetInt("a", 1);
  prefs->SetText("b", "bee");
  prefs->SetInt("c", 3);
  // The last round has i = 16 and leaves "be", so setting "bee" next is again a change of length.
  for (int i = 0; i < 17; ++i) prefs->SetText("b", i % 2 ? "bee" : "be");  // 20 changes of length so far
  Settle(*prefs);
  prefs->SetText("b", "bee");  // the 21st starts a compaction
  // No frame runs between these calls, so both changes arrive while the compaction is still
  // pending.
  prefs->SetText("b", "longer");
  prefs->DeleteKey("c");
  Settle(*prefs);

  auto dead = [](std::string record) {
    DataClient::Encode(static_cast<uint32_t>(record.size() - 4) | DataClient::kDeleteFlag, record, 0);
    return record;
  };
  // The rewrite takes "a", "bee" and 3 as they were when it was requested. The later changes then
  // mark two of these records dead and append "longer", as they would in an ordinary file.
  EXPECT_EQ(Read(File()), DataClient::ToBytes("a", int32_t{1}) + dead(DataClient::ToBytes("b", std::string("bee"))) +
                              dead(DataClient::ToBytes("c", int32_t{3})) +
                              DataClient::ToBytes("b", std::string("longer")));
  Relaunch();
  prefs = Open();
  EXPECT_EQ(prefs->GetAll().size(), 2u);
  EXPECT_EQ(prefs->GetText("b", ""), "longer");
}

// A compaction asked for while a writer pass waits stops that pass; the rewrite covers what it did not write, also
// when the archive was closed meanwhile.
TEST_F(PreferenceArchiveTest, CompactionRequestedDuringAPassIsServedAfterDispose) {
  auto prefs = Open();
  // Each new key counts as a change, so 25 of them pass the limit of twenty and request the
  // compaction before the first frame.
  for (int i = 0; i < 25; ++i) prefs->SetInt("k" + std::to_string(i), i);
  prefs->Dispose();
  EXPECT_THAT([&] { prefs->SetInt("late", 1); }, ::testing::ThrowsMessage<ArgumentError>("Archive is Disposed!"));
  EXPECT_EQ(prefs->GetInt("k3", 0), 3);  // getters still answer from memory
  // Closing stops new changes but not the writer, which still has to finish. Frames are run until
  // it is idle, since the file is opened again below.
  FramesUntil([&] { return !std::dynamic_pointer_cast<PreferenceArchive>(prefs)->Busy(); });
  auto reopened = Open();
  EXPECT_NE(reopened, prefs);
  EXPECT_EQ(reopened->GetAll().size(), 25u);
  EXPECT_EQ(Bytes2FileHandle(Read(File())).garbageCount, 0);
}

TEST_F(PreferenceArchiveTest, ABackupFoundAtLoadWinsAndTakesTheMainFilesPlace) {
  const std::string backup = DataClient::ToBytes("from", std::string("backup"));
  // A leftover backup means that the last pass did not finish, so the main file cannot be relied
  // on, whatever it contains.
  Write(File("abc.tmp"), backup);
  Write(File(), "\x05torn main file");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetText("from", ""), "backup");
  EXPECT_FALSE(Exists(File("abc.tmp")));
  EXPECT_EQ(Read(File()), backup);
}

TEST_F(PreferenceArchiveTest, ACutRecordIsDroppedAndTheTailRewritten) {
  const std::string whole = DataClient::ToBytes("a", int32_t{1}) + DataClient::ToBytes("b", std::string("two"));
  // Seven bytes are the four-byte header and three more, so the header announces a longer record
  // than the file still holds.
  const std::string cut = DataClient::ToBytes("c", std::string("three")).substr(0, 7);
  Write(File(), whole + cut);
  auto prefs = Open();
  EXPECT_EQ(prefs->GetAll().size(), 2u);
  EXPECT_TRUE(Logged("Load From File failed."));
  // The load itself has queued a rewrite, so there is something to wait for although no setter was
  // called. Afterwards the file ends with the last whole record.
  Settle(*prefs);
  EXPECT_EQ(Read(File()), whole);
  prefs->SetInt("d", 4);  // appended where the cut record was
  Settle(*prefs);
  EXPECT_EQ(Read(File()), whole + DataClient::ToBytes("d", int32_t{4}));
}

// A file cut at any byte keeps the records before the cut; one with any bit flipped loads without harm, and
// whatever loads is written back whole.
TEST_F(PreferenceArchiveTest, CutAndFlippedFilesLoadSafely) {
  const std::string image = DataClient::ToBytes("level", int32_t{12}) +
                            DataClient::ToBytes("name", std::string("Ada")) + DataClient::ToBytes("on", true);
  // The offsets at which the three records end. The second is found by taking the length of the
  // last record from the total.
  const size_t ends[] = {DataClient::ToBytes("level", int32_t{12}).size(),
                         image.size() - DataClient::ToBytes("on", true).size(), image.size()};
  for (size_t cut = 0; cut <= image.size(); ++cut) {
    const std::string name = "cut" + std::to_string(cut);
    Write(File(name + ".prefs"), image.substr(0, cut));
    // A record survives if it ends at or before the cut. A cut one byte short of the second end
    // therefore leaves one record, and a cut exactly on it leaves two.
    const size_t whole =
        static_cast<size_t>(std::count_if(std::begin(ends), std::end(ends), [&](size_t e) { return e <= cut; }));
    EXPECT_EQ(Open(name)->GetAll().size(), whole) << "cut at " << cut;
  }
  for (size_t at = 0; at < image.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = image;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      // Each variant has its own name. With a shared name, Open could return an archive that is
      // already loaded and the new file would not be read.
      const std::string name = "flip" + std::to_string(at) + "_" + std::to_string(bit);
      Write(File(name + ".prefs"), flipped);
      // The result is ignored because a flipped bit may change what is found; the load must simply
      // return.
      Open(name);
    }
  Frames(2);
  // Checks a sample, bit 3 of each seventh byte. After the rewrite the file must parse without
  // error, whatever the load made of the damage.
  for (size_t at = 0; at < image.size(); at += 7) {
    const std::string name = "flip" + std::to_string(at) + "_3";
    auto prefs = Open(name);
    Settle(*prefs);
    EXPECT_EQ(Bytes2FileHandle(Read(File(name + ".prefs"))).occurError, false) << name;
  }
}

TEST_F(PreferenceArchiveTest, AnOversizedFileIsSetAsideNotOverwritten) {
  // One byte above the largest accepted image.
  const std::string big(DataClient::kMaxImage + 1, '\x07');
  Write(File(), big);
  auto prefs = Open();
  EXPECT_TRUE(prefs->GetAll().empty());
  // The file is moved aside with its content complete, so the write below starts a new file and
  // destroys nothing.
  EXPECT_EQ(Read(File("abc.prefs.bad")), big);
  prefs->SetInt("fresh", 1);
  Settle(*prefs);
  EXPECT_EQ(Read(File()), DataClient::ToBytes("fresh", int32_t{1}));
}

TEST_F(PreferenceArchiveTest, AFailedPassReleasesWaitersKeepsTheBackupAndIsRepairedByARewrite) {
  auto prefs = Open();
  prefs->SetInt("a", 1);
  Settle(*prefs);
  env_->failCopies = 1;  // the next pass cannot make its backup
  prefs->SetInt("a", 2);
  prefs->SetText("b", "bee");
  // A failed pass completes the wait with false and does not leave the waiter hanging. The new
  // values remain in memory, from which the file can be rebuilt.
  EXPECT_FALSE(Await(prefs->WaitForCompletion()));
  EXPECT_TRUE(Logged("writing"));
  prefs->SetInt("c", 3);  // the next change rebuilds the file from memory
  Settle(*prefs);
  // After the relaunch the values must come from disk, which shows that the rewrite also covered
  // the two changes of the failed pass.
  Relaunch();
  prefs = Open();
  EXPECT_EQ(prefs->GetInt("a", 0), 2);
  EXPECT_EQ(prefs->GetText("b", ""), "bee");
  EXPECT_EQ(prefs->GetInt("c", 0), 3);
}

TEST_F(PreferenceArchiveTest, WaitForCompletionIsAtOnceWhenIdle) {
  auto prefs = Open();
  EXPECT_TRUE(prefs->WaitForCompletion().Done());
  prefs->SetInt("a", 1);
  auto waiting = prefs->WaitForCompletion();
  EXPECT_FALSE(waiting.Done());
  // The setter changes memory alone; the file appears once the main loop has run the writer.
  EXPECT_FALSE(Exists(File()));
  EXPECT_TRUE(Await(waiting));
  EXPECT_EQ(Read(File()), DataClient::ToBytes("a", int32_t{1}));
}

TEST_F(PreferenceArchiveTest, ClosingDrainsTheWriters) {
  auto prefs = Open();
  prefs->SetInt("a", 1);
  prefs->SetText("b", "bee");
  // Runs the pending writers to their end without any frames, so the wait is already done on the
  // next line.
  Archives::DrainAll();
  EXPECT_TRUE(prefs->WaitForCompletion().Done());
  EXPECT_EQ(Bytes2FileHandle(Read(File())).dataFromFile.Size(), 2u);
  prefs->SetInt("c", 3);
  App().Quit();  // closing the window drains them too
  EXPECT_TRUE(prefs->WaitForCompletion().Done());
  EXPECT_EQ(Bytes2FileHandle(Read(File())).dataFromFile.Size(), 3u);
}

}  // namespace
}  // namespace base::archive
