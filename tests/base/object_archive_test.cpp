// Object archives: the kinds survive a relaunch, copies and working values, saves that overlap, clears, backups
// at load, failed writes, and the closed state.
#include "base/archive/object_archive.h"

#include "base/base_fixture.h"

namespace base::archive {
namespace {

using ::testing::HasSubstr;

// Holds a number, a text and a list, so each codec has to cope with all three. Equality compares
// every member.
struct Record {
  int level = 0;
  std::string name;
  std::vector<std::string> tags;
  bool operator==(const Record&) const = default;
};
template <class J>
void to_json(J& j, const Record& r) {
  // The template parameter lets one function serve whatever JSON type a codec uses. Whether this
  // member order survives is up to that type, as the test with Pair shows.
  j = J{{"level", r.level}, {"name", r.name}, {"tags", r.tags}};
}
template <class J>
void from_json(const J& j, Record& r) {
  // A missing member reads as its default and is no error: {"level":4} loads as level 4 with an
  // empty name and no tags.
  r.level = j.value("level", 0);
  r.name = j.value("name", std::string());
  r.tags = j.value("tags", std::vector<std::string>());
}

Record Level(int level) { return Record{level, {}, {}}; }

// A caller's own serialiser: "level|name".
class PipeDelegate final : public IObjectArchiveDelegate<Record> {
 public:
  // Writes the same image that SerializeToBytes returns, so a file and a byte string can be read
  // back by the same code.
  void SerializeToFile(const std::string& path, const Record& r) override {
    engine::Env::Real()->WriteAtomic(path, SerializeToBytes(r));
  }
  // The tags are not stored. A record that went through this delegate comes back with an empty
  // list, and the relaunch test expects exactly that.
  std::string SerializeToBytes(const Record& r) override { return std::to_string(r.level) + "|" + r.name; }
  std::optional<Record> DeserializeBytes(std::string_view b) override {
    // The first bar divides the fields, so a name may contain bars itself: "3|a|b" gives level 3
    // and name "a|b". Without a bar there is no value.
    const size_t bar = b.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    return Record{std::stoi(std::string(b.substr(0, bar))), std::string(b.substr(bar + 1)), {}};
  }
  // A file that cannot be read and a text without a bar both end as an empty optional, so a caller
  // cannot tell them apart here.
  std::optional<Record> DeserializeFile(const std::string& path) override {
    auto text = engine::Env::Real()->Read(path);
    return text ? DeserializeBytes(*text) : std::nullopt;
  }
};

class ObjectArchiveTest : public testing::BaseTest {
 protected:
  std::shared_ptr<IJsonArchive<Record>> Json(const std::string& name = "rec") {
    return Archives::GetArchive<IJsonArchive<Record>>(name);
  }
  // The name contains angle brackets, an ampersand and quotes, so a format that forgets to escape
  // either XML or JSON fails the comparison.
  const Record sample{3, "Ada <&> \"x\"", {"1", "b"}};
};

TEST_F(ObjectArchiveTest, EveryKindSurvivesARelaunch) {
  // Needed before an IObjectArchive of this type is requested: it ties the type to the delegate
  // and sets the extension of its files.
  Archives::RegisterObjectArchiveCreator<Record>(".pipe", std::make_shared<PipeDelegate>());
  // Generic because the six archive types differ. It returns the path, from which the extension of
  // each kind is checked further down.
  auto save = [&](auto archive) {
    archive->SetValue(sample);
    EXPECT_TRUE(Await(archive->Save()));
    return archive->FilePath();
  };
  // All kinds share the name "r" without clashing, since each one adds its own extension.
  const std::vector<std::string> files = {
      save(Archives::GetArchive<IJsonArchive<Record>>("r")),
      save(Archives::GetArchive<IXmlArchive<Record>>("r")),
      save(Archives::GetArchive<IDataContractArchive<Record>>("r")),
      save(Archives::GetArchive<IDataContractJsonArchive<Record>>("r")),
      save(Archives::GetArchive<IBinaryArchive<Record>>("r")),
      save(Archives::GetArchive<IObjectArchive<Record>>("r")),
  };
  auto text = Archives::GetArchive<IFileArchive>("r");
  text->SetValue(std::string("plain\ntext"));
  EXPECT_TRUE(Await(text->Save()));
  // Drops the state in memory, so the values compared below must come from the files.
  Relaunch();

  Archives::RegisterObjectArchiveCreator<Record>(".pipe", std::make_shared<PipeDelegate>());
  EXPECT_EQ(Archives::GetArchive<IJsonArchive<Record>>("r")->Value(), sample);
  EXPECT_EQ(Archives::GetArchive<IXmlArchive<Record>>("r")->Value(), sample);
  EXPECT_EQ(Archives::GetArchive<IDataContractArchive<Record>>("r")->Value(), sample);
  EXPECT_EQ(Archives::GetArchive<IDataContractJsonArchive<Record>>("r")->Value(), sample);
  EXPECT_EQ(Archives::GetArchive<IBinaryArchive<Record>>("r")->Value(), sample);
  // Level and name alone are expected, because the pipe format has no place for the tags.
  EXPECT_EQ(Archives::GetArchive<IObjectArchive<Record>>("r")->Value(), (Record{3, sample.name, {}}));
  EXPECT_EQ(Archives::GetArchive<IFileArchive>("r")->Value(), "plain\ntext");

  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(engine::Path(f).filename().string());
  EXPECT_THAT(names, ::testing::ElementsAre("r.json", "r.xml", "r.xxml", "r.xjson", "r.bin", "r.pipe"));
  EXPECT_EQ(Read(files[0]), R"({"level":3,"name":"Ada <&> \"x\"","tags":["1","b"]})");
  // Equal to the plain JSON file although this kind sorts its members: level, name and tags are
  // already in alphabetical order. Pair exists to make the difference visible.
  EXPECT_EQ(Read(files[3]), R"({"level":3,"name":"Ada <&> \"x\"","tags":["1","b"]})");
  EXPECT_THAT(Read(files[2]), HasSubstr(R"(<level type="integer">3</level><name type="string">)"));
}

// The members are declared against the alphabet, so declared order and name order give different
// output.
struct Pair {
  int zeta = 1;
  int alpha = 2;
};
template <class J>
void to_json(J& j, const Pair& p) {
  j = J{{"zeta", p.zeta}, {"alpha", p.alpha}};
}
template <class J>
void from_json(const J& j, Pair& p) {
  // The fallback is 0 and not the member's initial 1, so an absent member can be told from an
  // untouched object.
  p.zeta = j.value("zeta", 0);
  p.alpha = j.value("alpha", 0);
}

TEST_F(ObjectArchiveTest, DataContractKindsOrderMembersByName) {
  EXPECT_EQ(JsonCodec<Pair>().ToBytes(Pair{}), R"({"zeta":1,"alpha":2})");
  EXPECT_EQ(DataContractJsonCodec<Pair>().ToBytes(Pair{}), R"({"alpha":2,"zeta":1})");
  // The second template argument selects the order: false keeps the declared one, true sorts by
  // name.
  EXPECT_THAT((XmlCodec<Pair, false>().ToBytes(Pair{})), HasSubstr(R"(<zeta type="integer">1</zeta><alpha)"));
  EXPECT_THAT((XmlCodec<Pair, true>().ToBytes(Pair{})), HasSubstr(R"(<alpha type="integer">2</alpha><zeta)"));
}

TEST_F(ObjectArchiveTest, ValueIsACopyAndOnlySaveChangesTheFile) {
  auto archive = Json();
  EXPECT_FALSE(archive->Value());
  EXPECT_FALSE(archive->MemoryValue());
  // Sets the working value alone. Value() answers with the last saved state, so it stays empty
  // until the save is done.
  archive->SetValue(sample);
  EXPECT_FALSE(archive->Value());  // not saved yet
  EXPECT_FALSE(Exists(archive->FilePath()));
  EXPECT_TRUE(Await(archive->Save()));
  auto copy = archive->Value();
  // Value() hands out a separate copy, so this edit reaches neither the archive nor its working
  // value.
  copy->level = 99;
  EXPECT_EQ(archive->Value()->level, 3);
  // MemoryValue() does reach the working value, but the 5 is never saved. Value() keeps answering
  // 3, and so does the file after the relaunch.
  archive->MemoryValue()->level = 5;
  EXPECT_EQ(archive->Value()->level, 3);
  Relaunch();
  EXPECT_EQ(Json()->Value()->level, 3);
}

TEST_F(ObjectArchiveTest, OverlappingSavesShareOneLoopAndEndWithTheLastValue) {
  auto archive = Json();
  archive->SetValue(Level(1));
  auto first = archive->Save();
  // The value changes while the first save is still under way. Both saves report success and the
  // file ends with level 2, so a caller may save again without waiting.
  archive->SetValue(Level(2));
  auto second = archive->Save();
  EXPECT_TRUE(Await(first));
  EXPECT_TRUE(Await(second));
  EXPECT_EQ(Read(archive->FilePath()), R"({"level":2,"name":"","tags":[]})");
  EXPECT_FALSE(archive->IsTempFileExist());
}

TEST_F(ObjectArchiveTest, ClearDeletesTheFileAndItsBackupAtOnceOrAfterTheRunningSave) {
  auto archive = Json();
  archive->SetValue(sample);
  Await(archive->Save());
  // Plants a backup next to the good file. If Clear left it behind, the next load would bring back
  // a value that had been cleared.
  Write(archive->TempPath(), R"({"level":8})");
  archive->Clear();
  EXPECT_FALSE(archive->Value());
  EXPECT_FALSE(Exists(archive->FilePath()));
  EXPECT_FALSE(Exists(archive->TempPath()));

  archive->SetValue(sample);
  auto saving = archive->Save();
  // A save is running now, so the deletion waits for it. The save still reports success, and both
  // files are gone by the time it has been awaited.
  archive->Clear();
  EXPECT_TRUE(Await(saving));
  EXPECT_FALSE(Exists(archive->FilePath()));
  EXPECT_FALSE(Exists(archive->TempPath()));
  Relaunch();
  EXPECT_FALSE(Json()->Value());
}

TEST_F(ObjectArchiveTest, ALoadFallsBackOnTheBackupAndOtherwiseDropsIt) {
  const auto dir = DataDir() / "ObjectFiles";
  // Three cases: "a" has a damaged file and a good backup, "b" has two good files, "c" has a
  // damaged file and no backup. They load as level 4, level 5 and no value.
  Write(dir / "a.json", "not json");
  Write(dir / "a.json.tmp", R"({"level":4})");
  Write(dir / "b.json", R"({"level":5})");
  Write(dir / "b.json.tmp", R"({"level":6})");
  Write(dir / "c.json", "{broken");
  EXPECT_EQ(Json("a")->Value()->level, 4);
  EXPECT_TRUE(Exists(dir / "a.json.tmp"));  // kept until a save writes the main file
  EXPECT_TRUE(Logged("Deserialize failed:"));
  EXPECT_EQ(Json("b")->Value()->level, 5);
  // The main file was readable, so its older backup is removed. Left in place, it could later
  // replace newer data.
  EXPECT_FALSE(Exists(dir / "b.json.tmp"));
  EXPECT_FALSE(Json("c")->Value());
  auto a = Json("a");
  // Saves the recovered value unchanged. This writes a good main file, and from then on the backup
  // is no longer needed.
  a->SetValue(a->Value());
  EXPECT_TRUE(Await(a->Save()));
  EXPECT_FALSE(Exists(dir / "a.json.tmp"));
}

// A failed write reports false and keeps the last good file as the backup, however often it fails.
TEST_F(ObjectArchiveTest, AFailedWriteIsReportedAndKeepsTheGoodBackup) {
  auto archive = Json();
  archive->SetValue(Level(1));
  EXPECT_TRUE(Await(archive->Save()));
  // Two rounds matter. After the first the main file is torn, and the second must not copy that
  // over the backup, which has to stay at level 1 while levels 2 and 3 fail.
  for (int attempt = 0; attempt < 2; ++attempt) {
    env_->failWrites = 1;  // leaves a torn main file behind
    archive->SetValue(Level(2 + attempt));
    EXPECT_FALSE(Await(archive->Save()));
    EXPECT_TRUE(archive->IsTempFileExist());
    EXPECT_EQ(Read(archive->TempPath()), R"({"level":1,"name":"","tags":[]})");
  }
  EXPECT_TRUE(Logged("saving"));
  Relaunch();
  archive = Json();
  // The torn main file cannot be read, so the load takes the backup and the last successful save
  // comes back.
  EXPECT_EQ(archive->Value()->level, 1);
  archive->SetValue(Level(7));
  EXPECT_TRUE(Await(archive->Save()));
  EXPECT_FALSE(archive->IsTempFileExist());
}

TEST_F(ObjectArchiveTest, AClosedArchiveRefusesToSave) {
  auto archive = Json();
  archive->Dispose();
  EXPECT_TRUE(archive->IsDisposed());
  // Save does not throw by itself. It returns a result that has already failed, and the error
  // appears when Get is called.
  auto saving = archive->Save();
  ASSERT_TRUE(saving.Failed());
  EXPECT_THAT([&] { saving.Get(); }, ::testing::ThrowsMessage<ArgumentError>("Archive is Disposed!"));
  // A closed archive is no longer handed out under its name; the next request creates a new one.
  EXPECT_NE(Json(), archive);
}

TEST_F(ObjectArchiveTest, WholeImagesAndUnknownXmlMembers) {
  auto xml = Archives::GetArchive<IXmlArchive<Record>>("x");
  // Takes a complete serialised image and makes it the value. The unknown attribute and element
  // are logged and skipped, and the known level still loads.
  Await(xml->WriteAllAsync(
      R"(<Value type="object" colour="red"><level type="integer">6</level><extra type="string">e</extra></Value>)"));
  EXPECT_EQ(xml->Value()->level, 6);
  EXPECT_TRUE(Logged("Unknown attribute colour='red'"));
  EXPECT_TRUE(Logged("Unknown Node:extra\te"));
  EXPECT_THAT(Await(xml->ReadAllAsync()), HasSubstr(R"(<level type="integer">6</level>)"));
  // The XML and binary kinds report an unreadable image as a failure. The JSON kind below
  // completes instead and leaves the value empty.
  EXPECT_TRUE(xml->WriteAllAsync("<not xml").Failed());
  EXPECT_TRUE(Archives::GetArchive<IBinaryArchive<Record>>("x")->WriteAllAsync("junk").Failed());

  auto json = Json("j");
  Await(json->WriteAllAsync("junk"));  // the JSON kind logs and takes no value
  EXPECT_FALSE(json->Value());
}

}  // namespace
}  // namespace base::archive
