// Whole-file reads and writes on a worker: the bytes come back whole, a write replaces what was there, and a failure
// reaches the caller as a failed result.
#include "base/archive/file_utils.h"

#include "base/base_fixture.h"
#include "base/errors.h"

namespace base::archive {
namespace {

class FileUtilsTest : public testing::BaseTest {
 protected:
  std::filesystem::path file = DataDir() / "blob.bin";
};

TEST_F(FileUtilsTest, AWriteReplacesTheWholeFileAndTheReadGivesItsBytesBack) {
  Write(file, "a much longer old content");
  const std::string bytes("new\0bytes\xff", 10);
  auto written = FileUtils::WriteBytesAsync(file, bytes);
  EXPECT_FALSE(written.Done());  // the write runs on a worker
  Await(written);
  EXPECT_EQ(Read(file), bytes);
  EXPECT_EQ(Await(FileUtils::ToBytesAsync(file)), bytes);
}

TEST_F(FileUtilsTest, FailuresFailTheResult) {
  auto missing = FileUtils::ToBytesAsync(DataDir() / "absent.bin");
  FramesUntil([&] { return missing.Done(); });
  EXPECT_THROW(missing.Get(), FileNotFound);

  auto unreadable = FileUtils::ToBytesAsync(DataDir());  // a folder holds no bytes
  FramesUntil([&] { return unreadable.Done(); });
  EXPECT_THROW(unreadable.Get(), IoError);

  auto unwritable = FileUtils::WriteBytesAsync(DataDir() / "no" / "such" / "folder.bin", "x");
  FramesUntil([&] { return unwritable.Done(); });
  EXPECT_THROW(unwritable.Get(), IoError);
}

}  // namespace
}  // namespace base::archive
