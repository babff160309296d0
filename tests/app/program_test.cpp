// The program as a player starts it, from another working directory: whatever keeps it from running is said in
// one line on its way out with a non-zero code, and the saves in its data folder stay as they were.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "engine/io/data_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of the folder but the lock, with its contents.
std::map<std::string, std::string> Saves(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != engine::DataFolder::kLockName)
      files[fs::relative(entry.path(), folder).string()] = Read(entry.path());
  return files;
}

struct Outcome {
  int code = 0;
  std::string output;  // standard output and error together
};

// Runs the game from / with `environment` (assignments, or `-u NAME`) before it; ends it after 20 seconds.
Outcome RunGame(const std::string& environment, const std::string& args) {
  const std::string command =
      "cd / && exec env " + environment + " timeout 20 " + std::string(TANGLET_PROGRAM) + " " + args + " 2>&1";
  Outcome out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::array<char, 512> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tanglet-program-XXXXXX";
    root_ = ::mkdtemp(pattern);
    data_ = root_ / "data";
    fs::create_directories(data_ / "ObjectFiles");
    std::ofstream(data_ / "settings.json") << R"({"key_level":7,"key_privacy":1})";
    std::ofstream(data_ / "ObjectFiles" / "pkg_coins.json") << R"({"coins":1265})";
    std::ofstream(root_ / "fonts.conf") << R"(<?xml version="1.0"?><fontconfig><dir>/nonexistent</dir>)"
                                        << "<cachedir>" << (root_ / "fontcache").string() << "</cachedir></fontconfig>";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_, data_;
};

TEST_F(ProgramTest, WhatStopsTheGameIsOneLineAndANonZeroExitAndNoSaveChanges) {
  const std::string dir = " --data-dir " + data_.string();
  struct Case {
    const char* what;
    std::string environment, args, says;
    std::function<void()> prepare = [] {};
    std::function<void()> undo = [] {};
  };
  std::optional<engine::DataFolder> first;
  const Case cases[] = {
      {"bad option", "", "--bogus" + dir, "--bogus"},
      {"bad screen", "", "--screen 12x34" + dir, "--screen wants WIDTHxHEIGHT"},
      {"missing assets", "TANGLET_ASSETS=/nonexistent", dir, "TANGLET_ASSETS names no folder"},
      {"missing font", "FONTCONFIG_FILE=" + (root_ / "fonts.conf").string(), dir, "is not installed"},
      // SDL's probing of display servers would add lines of its own where no runtime folder is set.
      {"no display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR", dir, "no display"},
      // A folder that refuses the write check, even to a superuser.
      {"unwritable folder", "", dir, "does not take writes",
       [&] { fs::create_directories(data_ / ".write-check" / "in-the-way"); }},
      {"second copy", "", dir, "Another copy of Tanglet is using the data folder",
       [&] {
         auto opened = engine::DataFolder::Open(*engine::Env::Real(), data_);
         ASSERT_TRUE(opened.folder) << opened.error;
         first.emplace(std::move(*opened.folder));
       }},
      {"lock file a folder", "", dir, "The lock file " + (data_ / "tanglet.lock").string() + " cannot be used",
       [&] {
         fs::remove(data_ / "tanglet.lock");
         fs::create_directories(data_ / "tanglet.lock");
       },
       [&] { fs::remove_all(data_ / "tanglet.lock"); }},
      {"a name longer than a folder takes", "", " --data-dir " + (root_ / std::string(300, 'n')).string(),
       "File name too long"},
  };
  const auto before = Saves(data_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const Outcome out = RunGame(c.environment, c.args);
    EXPECT_NE(out.code, 0);
    EXPECT_THAT(out.output, StartsWith("tanglet: "));
    EXPECT_THAT(out.output, HasSubstr(c.says));
    EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    fs::remove_all(data_ / ".write-check");
    c.undo();
    first.reset();
    EXPECT_EQ(Saves(data_), before);
  }
}

}  // namespace
}  // namespace app
