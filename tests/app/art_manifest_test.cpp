// The art folder's manifest: every picture is listed once with its size and what it shows, every listed picture is
// there, and no two pictures are one drawing under two names (a copy standing in for art not yet drawn).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/launch_options.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

using support::ReadAll;

TEST(ArtManifestTest, ListsEveryPictureOnceAndNoTwoPicturesAreTheSameDrawing) {
  std::string error;
  const auto assets = app::FindAssets(error);
  ASSERT_TRUE(assets) << error;
  const fs::path art = *assets / "art";

  std::ifstream manifest(art / "manifest.txt");
  ASSERT_TRUE(manifest) << "no manifest in " << art;
  std::set<std::string> listed;
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    std::string path, size, description;
    fields >> path >> size;
    std::getline(fields >> std::ws, description);
    EXPECT_TRUE(listed.insert(path).second) << path << " is listed twice";
    EXPECT_TRUE(fs::is_regular_file(art / path)) << path << " is listed but missing";
    EXPECT_NE(size.find('x'), std::string::npos) << path << ": no size";
    EXPECT_FALSE(description.empty()) << path << ": no description";
  }

  std::map<std::string, std::string> drawings;  // a file's bytes -> the first picture that holds them
  size_t pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(art, fs::directory_options::follow_directory_symlink)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    ++pictures;
    const std::string name = entry.path().lexically_relative(art).generic_string();
    EXPECT_TRUE(listed.contains(name)) << name << " is not in the manifest";
    const auto [first, fresh] = drawings.emplace(ReadAll(entry.path()), name);
    EXPECT_TRUE(fresh) << name << " is the same drawing as " << first->second;
  }
  EXPECT_EQ(pictures, listed.size());
}

}  // namespace
