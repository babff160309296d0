// The data folder where saves live: $XDG_DATA_HOME/tanglet (~/.local/share/tanglet by default) or a folder the
// launch names. Opening it creates it, checks that it takes writes and locks it (the folder itself and its lock
// file) against a second copy of the game, each failure told in one sentence. Beside it, the journal: an append-only
// file of JSON lines, capped in size, where the desktop stand-ins of the phone's services note what they would have
// sent.
//
//   auto opened = DataFolder::Open(env, folder ? *folder : *DataFolder::DefaultPath());
//   if (!opened.folder) { std::fprintf(stderr, "%s\n", opened.error.c_str()); return 1; }
//   Journal journal(env, opened.folder->Dir() / "journal.jsonl");
//   journal.Append(R"({"service":"ads","kind":"request","name":"reward","params":{}})");
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/env.h"

namespace engine {

struct DataFolderOpening;

class DataFolder {
 public:
  static constexpr std::string_view kLockName = "tanglet.lock";

  // $XDG_DATA_HOME/tanglet when that is an absolute path, else $HOME/.local/share/tanglet; nothing without a home.
  static std::optional<Path> DefaultPath(const char* xdgDataHome, const char* home);
  static std::optional<Path> DefaultPath();  // from this process's environment

  static DataFolderOpening Open(Env& env, const Path& folder);

  DataFolder(DataFolder&&) noexcept = default;
  DataFolder& operator=(DataFolder&&) noexcept = default;

  const Path& Dir() const { return dir_; }

 private:
  DataFolder(Path dir, std::unique_ptr<FileLock> folderLock, std::unique_ptr<FileLock> fileLock)
      : dir_(std::move(dir)), folderLock_(std::move(folderLock)), fileLock_(std::move(fileLock)) {}

  Path dir_;
  std::unique_ptr<FileLock> folderLock_;  // both held while the folder is open
  std::unique_ptr<FileLock> fileLock_;
};

struct DataFolderOpening {
  std::optional<DataFolder> folder;  // absent on failure
  std::string error;                 // why, as one sentence for the player
};

// Moves a damaged file to a free name beside it (NAME.damaged, then NAME.damaged-2 and on), for whoever wants to
// look at it, so that the next write starts a new file without destroying what may still be recovered. `aside`
// gets the name it took.
IoResult SetAside(Env& env, const Path& file, Path* aside = nullptr);

// Makes a folder inside the data folder. A link planted under its name would send everything written inside it
// elsewhere: it is removed first (the link only, never what it points at).
IoResult MakeSubfolder(Env& env, const Path& dir);

class Journal {
 public:
  static constexpr uint64_t kDefaultCap = uint64_t{1024} * 1024;

  // Appends to `file`; once a line would take it past `capBytes`, the file moves to `file`.1 (replacing the one
  // there) and a new one begins, so the journal never holds much more than twice the cap. The file is held open
  // from the first line on; each line reaches the system before Append returns, so a killed game keeps every
  // line it wrote. Main thread only.
  Journal(Env& env, Path file, uint64_t capBytes = kDefaultCap);

  // One JSON text, without line ends of its own.
  IoResult Append(std::string_view line);

 private:
  IoResult Write(std::string_view entry);

  Env& env_;
  Path file_;
  Path previous_;
  uint64_t cap_;
  std::unique_ptr<AppendFile> out_;  // closed around a rotation and after a failed write, opened again at need
  uint64_t size_ = 0;
  bool tornTail_ = false;  // the file ends in a line cut short; the next line starts on a line of its own
};

}  // namespace engine
