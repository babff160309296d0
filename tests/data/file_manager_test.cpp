// Whole-file helpers: a move never costs the destination when the source is missing.
#include "data/file_manager.h"

#include "data/data_fixture.h"
#include "engine/io/env.h"

namespace data {
namespace {

class FileManagerTest : public testing::DataTest {
 protected:
  // Fetched on each call, because Relaunch replaces the application. Reading through it checks the
  // disk without relying on FileManager's own loader.
  engine::Env& env() { return App().Environment(); }
};

TEST_F(FileManagerTest, MoveKeepsTheDestinationWhenTheSourceIsMissing) {
  FileManager::WriteToFile("kept", "precious");
  EXPECT_FALSE(FileManager::MoveFile("absent", "kept"));
  EXPECT_EQ(env().Read(DataDir() / "kept"), "precious");

  // With a source present, the move replaces the old content and leaves no source behind.
  FileManager::WriteToFile("new", "fresh");
  EXPECT_TRUE(FileManager::MoveFile("new", "kept"));
  EXPECT_EQ(env().Read(DataDir() / "kept"), "fresh");
  EXPECT_FALSE(env().Exists(DataDir() / "new"));
}

// The content starts as "stale" to show that a failed load clears the caller's string. The file it
// creates makes later loads succeed, but a missing folder is not created: the write throws.
TEST_F(FileManagerTest, LoadingAMissingFileCreatesItEmpty) {
  std::string content = "stale";
  EXPECT_FALSE(FileManager::LoadFromFile("notes", content));
  EXPECT_EQ(content, "");
  EXPECT_TRUE(env().Exists(DataDir() / "notes"));
  FileManager::WriteToFile("notes", "hello");
  EXPECT_TRUE(FileManager::LoadFromFile("notes", content));
  EXPECT_EQ(content, "hello");
  EXPECT_THROW(FileManager::WriteToFile("no/such/folder/file", "x"), std::runtime_error);
}

}  // namespace
}  // namespace data
