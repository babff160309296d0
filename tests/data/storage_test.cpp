// JSON save files: a missing, empty, garbled or unreadable file gives a fresh record and its report, a write
// replaces the file whole, and one failing file costs the save-everything step nothing else.
#include "data/storage.h"

#include "data/data_fixture.h"
#include "data/guide_config.h"
#include "data/holds.h"
#include "data/local_storage.h"
#include "data/player_config.h"

namespace data {
namespace {

using Op = engine::MemoryEnv::Op;

// Tests Storage, a record in memory with one JSON file behind it, on a memory disk whose
// operations can be made to fail. Put and File reach the file directly, so a test can prepare what
// a load will find and see what a save left. Save writes the record, Clear removes the file and
// gives the storage a new record, and Refresh reads the file again. The last tests go through
// LocalStorageUtil and PlayerConfig, which hold several such storages.
class StorageTest : public testing::DataTest {
 protected:
  StorageTest() { UseMemoryDisk(); }
  std::optional<std::string> File(std::string_view key) { return disk->Read(DataFile(key)); }
  void Put(std::string_view key, std::string_view text) { ASSERT_TRUE(disk->WriteAtomic(DataFile(key), text)); }
};

// A hold that owns 17 and knows 18 as not owned. It is compared byte for byte, so the order of the
// fields and their bracketed names belong to the save format.
constexpr std::string_view kOwns17 =
    R"({"themeDic":{"keys":[17,18],"values":[{"<UnLock>k__BackingField":1,"<FlashShowed>k__BackingField":0},)"
    R"({"<UnLock>k__BackingField":0,"<FlashShowed>k__BackingField":0}]}})";

TEST_F(StorageTest, AMissingFileGivesAFreshRecordAndTheFirstSaveWritesIt) {
  Storage<ThemeStorage> hold("ThemeHold");
  EXPECT_TRUE(hold.Data().themeDic.Dictionary().empty());
  EXPECT_TRUE(Logged("Storage", "Load: new"));
  // Loading alone creates no file.
  EXPECT_FALSE(File("ThemeHold"));
  hold.Data().AddTheme(17);
  // The question itself puts 18 into the file: HaveTheme records an entry for it, and that is the
  // second key in kOwns17.
  EXPECT_FALSE(hold.Data().HaveTheme(18));
  ASSERT_TRUE(hold.Save());
  EXPECT_EQ(File("ThemeHold"), kOwns17);
  EXPECT_EQ(disk->Calls(Op::WriteAtomic, DataFile("ThemeHold")), 1u);  // replaced whole, never written in place
  EXPECT_EQ(disk->Calls(Op::Write, DataFile("ThemeHold")), 0u);
}

TEST_F(StorageTest, AFileReadsBackAsItsRecord) {
  Put("ThemeHold", kOwns17);
  Storage<ThemeStorage> hold("ThemeHold");
  EXPECT_TRUE(hold.Data().HaveTheme(17));
  EXPECT_FALSE(hold.Data().HaveTheme(18));
  EXPECT_TRUE(Logged("Storage", std::string("Load Storage: ") + std::string(kOwns17)));
}

TEST_F(StorageTest, EmptyAndGarbledFilesAreReplacedByFreshRecords) {
  ListenToAnalytics();
  struct Case {
    const char* text;
    bool reported;
  };
  // Empty text and null count as no data and pass without a report. Text that does not parse, or
  // parses into the wrong shape, is reported.
  for (auto c : {Case{"", false}, Case{"null", false}, Case{"{", true}, Case{"[1,2]", true},
                 Case{R"({"<ErrorGuideTimes>k__BackingField":{"keys":"x"}})", true}}) {
    Put("GuideConfig", c.text);
    ClearLog();
    Storage<GuideConfig> guide("GuideConfig");
    EXPECT_TRUE(guide.Data().ErrorGuideTimes.Dictionary().empty()) << c.text;
    // The unusable file is deleted by the load itself, in the reported cases and the silent ones
    // alike.
    EXPECT_FALSE(File("GuideConfig")) << c.text;
    EXPECT_EQ(Heard("to_json_error path=/data/GuideConfig"), c.reported) << c.text;
  }
}

TEST_F(StorageTest, OlderFormsKeepTheirDefaultsAndFlagsMayBeBooleans) {
  // Without the brackets the name is unknown and skipped like any other, so the count of 5 does
  // not arrive and the load still succeeds.
  Put("GuideConfig", R"({"ErrorGuideTimes":{"keys":[1],"values":[5]},"unknown":true})");
  EXPECT_TRUE(Storage<GuideConfig>("GuideConfig").Data().ErrorGuideTimes.Dictionary().empty());
  Put("GuideConfig", R"({"<ErrorGuideTimes>k__BackingField":{"keys":[1],"values":[5]}})");
  // Key 1 in the file stands for NoSame, so the numbers of the enum are part of the stored form
  // and must not be reordered.
  EXPECT_EQ(
      Storage<GuideConfig>("GuideConfig").Data().ErrorGuideTimes.Dictionary().at(GuideConfig::ErrorGuideType::NoSame),
      5);

  Put("ThemeHold", R"({"themeDic":{"keys":[17],"values":[{"UnLock":1,"FlashShowed":1}]}})");
  EXPECT_FALSE(Storage<ThemeStorage>("ThemeHold").Data().HaveTheme(17));  // plain keys are not the stored form
  // Here true and false take the place of 1 and 0, and a field left out, as FlashShowed is for set
  // 4, keeps its default.
  Put("TileHold", R"({"tileDic":{"keys":[4,5],"values":[{"<UnLock>k__BackingField":true},)"
                  R"({"<UnLock>k__BackingField":false,"<FlashShowed>k__BackingField":true}]}})");
  Storage<TileStorage> tiles("TileHold");
  EXPECT_TRUE(tiles.Data().HaveTile(4));
  EXPECT_FALSE(tiles.Data().HaveTile(5));
  EXPECT_EQ(tiles.Data().tileDic.Dictionary().at(5).FlashShowed, 1);
}

TEST_F(StorageTest, SavingAnUntouchedStorageRewritesWhatItRead) {
  Put("ThemeHold", kOwns17);
  Storage<ThemeStorage> hold("ThemeHold");
  ASSERT_TRUE(hold.Save());
  // The lists are rebuilt from a map in key order. 17 before 18 is already that order, so the text
  // comes back unchanged.
  EXPECT_EQ(File("ThemeHold"), kOwns17);
}

TEST_F(StorageTest, ClearDeletesTheFileAndAHeldRecordStaysUsable) {
  Put("ThemeHold", kOwns17);
  Storage<ThemeStorage> hold("ThemeHold");
  ThemeStorage& old = hold.Data();
  hold.Clear();
  EXPECT_FALSE(File("ThemeHold"));
  EXPECT_TRUE(old.HaveTheme(17));  // the holder's object lives on, no longer the storage's
  EXPECT_FALSE(hold.Data().HaveTheme(17));
  // A reference kept across Clear points to a record that is no longer the storage's, so changes
  // made through it would not be saved.
  EXPECT_NE(&old, &hold.Data());
  // The file is put there behind the storage's back, and Refresh is what brings it into the
  // record.
  Put("ThemeHold", kOwns17);
  hold.Refresh();
  EXPECT_TRUE(hold.Data().HaveTheme(17));
}

TEST_F(StorageTest, AFailedWriteIsReportedAndTheRecordKept) {
  ListenToAnalytics();
  Storage<ThemeStorage> hold("ThemeHold");
  hold.Data().AddTheme(17);
  disk->TearNextWrite(10);
  EXPECT_FALSE(hold.Save());
  EXPECT_TRUE(Heard("save_error path=/data/ThemeHold error="));
  EXPECT_FALSE(File("ThemeHold"));  // a torn write leaves no half file behind
  // The fault hit one write and the record was kept, so a plain retry is enough.
  ASSERT_TRUE(hold.Save());

  hold.Data().AddTheme(18);
  disk->TearNextWrite(5);
  EXPECT_FALSE(hold.Save());
  EXPECT_TRUE(Storage<ThemeStorage>("ThemeHold").Data().HaveTheme(17));  // the old file is whole
  // Ten bytes cannot hold the record, so this save fails for lack of room. Theme 18 waits in
  // memory until the limit is lifted.
  disk->SetCapacity(10);
  EXPECT_FALSE(hold.Save());
  disk->SetCapacity(std::nullopt);
  ASSERT_TRUE(hold.Save());
  EXPECT_TRUE(Storage<ThemeStorage>("ThemeHold").Data().HaveTheme(18));
}

TEST_F(StorageTest, ASavedFileSurvivesACrash) {
  Storage<ThemeStorage> hold("ThemeHold");
  hold.Data().AddTheme(17);
  ASSERT_TRUE(hold.Save());
  // The crash follows the save directly, so the file has to be durable by the time Save returns
  // true.
  disk->Crash();
  Relaunch();
  EXPECT_TRUE(Storage<ThemeStorage>("ThemeHold").Data().HaveTheme(17));
}

TEST_F(StorageTest, AnUnreadableFileIsLeftAloneAndTheOtherRecordsStillSave) {
  Put("TileHold", R"({"tileDic":{"keys":[4],"values":[{"<UnLock>k__BackingField":1}]}})");
  // This is not JSON, so a read that succeeded would have deleted the file as garbled. That it
  // survives shows that a failed read is treated differently from bad content.
  Put("ThemeHold", "precious");
  LocalStorageUtil holds;
  disk->FailNext(Op::Read);
  holds.ThemeHoldStorage().AddTheme(20);  // the first read is ThemeHold's, and it fails
  EXPECT_TRUE(Logged("Storage", "/data/ThemeHold cannot be read"));
  holds.AbTestHoldStorage().AddTest("exp_7");
  // The result is false because one record was not saved, though the others were. The fresh record
  // with theme 20 must not replace a file whose content is unknown.
  EXPECT_FALSE(holds.Save());
  EXPECT_EQ(File("ThemeHold"), "precious");
  EXPECT_TRUE(Logged("Storage", "leaves the file as it is"));
  EXPECT_TRUE(File("TileHold"));
  ASSERT_TRUE(File("ABTestHold"));
  EXPECT_NE(File("ABTestHold")->find("exp_7"), std::string::npos);
}

TEST_F(StorageTest, GuideCountsSavedAtAPauseComeBackAfterARelaunch) {
  auto& guide = PlayerConfig::GuideConfig();
  guide.TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoSame);
  guide.TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoSame);
  ASSERT_TRUE(PlayerConfig::GuideConfigStorage().Save());
  guide.TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoSame);  // counted after the pause: lost
  Relaunch();
  // The record is asked for anew because the reference taken before the relaunch belongs to the
  // old state. Two errors were counted when the file was saved.
  EXPECT_EQ(PlayerConfig::GuideConfig().ErrorGuideTimes.Dictionary().at(GuideConfig::ErrorGuideType::NoSame), 2);
}

}  // namespace
}  // namespace data
