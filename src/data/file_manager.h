// FileManager: whole-file text helpers over the data folder, for callers that keep no record of their own. Every
// name is joined to the data folder.
#pragma once

#include <string>
#include <string_view>

namespace data {

struct FileManager {
  // Replaces the file whole; a failure is logged and thrown (std::runtime_error).
  static bool WriteToFile(std::string_view fileName, std::string_view content);
  // The file's text: true when it was read; a missing file is created empty, and it and a failed read give false
  // with empty content.
  static bool LoadFromFile(std::string_view fileName, std::string& content);
  // Moves the file over `newFileName`. A missing source changes nothing (the destination stays) and answers false.
  static bool MoveFile(std::string_view fileName, std::string_view newFileName);
};

}  // namespace data
