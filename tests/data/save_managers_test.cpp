// The single-file save managers: round trips off the main thread, a missing file, and a file of another type.
#include "data/save_managers.h"

#include "data/data_fixture.h"

namespace data {
namespace {

// Sends small records through JsonSaveManager and BinarySaveManager, whose calls are routines that
// need frames to finish. Run starts such a routine, steps frames until it has a result or an
// error, and hands either to the test as if the call were an ordinary one. Note and Other share
// the field id, so that a mix-up of types must be noticed by type and not by a missing field.
struct Note {
  int32_t id = 0;
  std::string text;
};
TANGLET_RECORD(Note, id, text);
struct Other {
  int32_t id = 0;
};
TANGLET_RECORD(Other, id);

class SaveManagerTest : public testing::DataTest {
 protected:
  // Runs `task` as a routine and steps frames until it ends; rethrows what it threw.
  template <class T>
  T Run(engine::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    // Declared after result and error, which the routine writes through references, so the owner
    // is destroyed before them.
    engine::Lifetime owner;
    auto body = [](engine::Task<T> t, std::optional<T>& out, std::exception_ptr& err) -> engine::Task<> {
      try {
        out.emplace(co_await std::move(t));
      } catch (...) {
        // The error is carried out of the routine and thrown again in the test's own call, where
        // EXPECT_THROW can catch it.
        err = std::current_exception();
      }
    };
    engine::Start(owner, body(std::move(task), result, error));
    for (int i = 0; i < 10 && !result && !error; ++i) Frames(1);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
  void Run(engine::Task<> task) {
    // A task without a value has nothing to put in the optional, so it is wrapped in one that
    // returns true.
    auto wrap = [](engine::Task<> t) -> engine::Task<bool> {
      co_await std::move(t);
      co_return true;
    };
    Run(wrap(std::move(task)));
  }
};

TEST_F(SaveManagerTest, JsonAndBinaryFormsComeBack) {
  JsonSaveManager<Note> json("note.json");
  // A missing file is no error: the read ends with an empty optional.
  EXPECT_FALSE(Run(json.ReadData()));
  Run(json.SaveData(Note{3, "hi"}));
  EXPECT_EQ(App().Environment().Read(DataDir() / "note.json"), R"({"id":3,"text":"hi"})");
  EXPECT_EQ(Run(json.ReadData())->text, "hi");
  EXPECT_EQ(json.GetFillFullPath(), DataDir().string() + "/note.json");

  BinarySaveManager<Note> binary("note.bin");
  Run(binary.SaveData(Note{4, "yo"}));
  EXPECT_EQ(Run(binary.ReadData())->id, 4);
  BinarySaveManager<Other> other("note.bin");
  EXPECT_THROW(Run(other.ReadData()), std::bad_cast);
}

TEST_F(SaveManagerTest, FailuresEndTheTaskWithTheirError) {
  UseMemoryDisk();
  JsonSaveManager<Note> json("note.json");
  disk->FailNext(engine::MemoryEnv::Op::Rename);
  EXPECT_THROW(Run(json.SaveData(Note{1, "x"})), std::runtime_error);
  ASSERT_TRUE(disk->WriteAtomic("/data/note.json", "{"));
  EXPECT_THROW(Run(json.ReadData()), std::runtime_error);
  // An empty file counts as no data, like a missing one, while the half object above is an error.
  ASSERT_TRUE(disk->WriteAtomic("/data/note.json", ""));
  EXPECT_FALSE(Run(json.ReadData()));
}

}  // namespace
}  // namespace data
