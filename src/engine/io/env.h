// Env: the outside world as one replaceable object (files, folders, locks). The real one touches the disk; tests
// hand in a memory one that can fill up, tear a write or fail a rename, so that those are ordinary test cases.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Path = std::filesystem::path;

struct IoResult {
  bool ok = true;
  std::string error;  // what went wrong, for the log
  explicit operator bool() const { return ok; }
  static IoResult Ok() { return {}; }
  static IoResult Fail(std::string why) { return {false, std::move(why)}; }
};

class FileLock {
 public:
  virtual ~FileLock() = default;
};

// A file held open for appending, for a writer of many small entries (the journal) that should not open and close
// the file for each. Every Append goes to the file's end and is handed to the system before it returns, so a
// process killed afterwards loses none of it; like Env::Append it is not synced. A handle follows its file when the
// file is renamed and, once the file is removed, creates it anew at the path it opened. Closed when destroyed.
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  virtual IoResult Append(std::string_view data) = 0;
};

struct AppendOpening {
  std::unique_ptr<AppendFile> file;  // absent on failure
  std::string error;                 // why, for the log
};

class Env {
 public:
  virtual ~Env() = default;
  static std::shared_ptr<Env> Real();

  // The whole file, or nothing when it is missing or unreadable.
  virtual std::optional<std::string> Read(const Path& path) = 0;
  virtual bool Exists(const Path& path) = 0;
  virtual std::optional<uint64_t> Size(const Path& path) = 0;
  // Creates or truncates the file and writes it in place, without a sync: a failure or a crash part way leaves it
  // torn. For scratch files; anything a player would miss goes through WriteAtomic.
  virtual IoResult Write(const Path& path, std::string_view data) = 0;
  // Replaces the file whole: writes a sibling, syncs it, renames it over the old one. A reader sees the old file
  // or the new one, never a torn one.
  virtual IoResult WriteAtomic(const Path& path, std::string_view data) = 0;
  virtual IoResult Append(const Path& path, std::string_view data) = 0;
  // Opens the file (creating it when missing) for appending through the handle returned.
  virtual AppendOpening OpenAppend(const Path& path) = 0;
  virtual IoResult Remove(const Path& path) = 0;  // a missing file is not an error
  virtual IoResult Rename(const Path& from, const Path& to) = 0;
  virtual IoResult Copy(const Path& from, const Path& to) = 0;
  virtual IoResult CreateDirectories(const Path& path) = 0;
  virtual std::vector<Path> List(const Path& directory) = 0;  // names of the entries, sorted
  // An exclusive lock held while the returned object lives, on a regular file (created when missing; a link or
  // anything else under its name is refused) or on a folder itself, whose lock no change to its entries can
  // release. Nothing when it cannot be had: `why` is then left empty when another process holds the lock, and
  // otherwise tells what is wrong.
  virtual std::unique_ptr<FileLock> TryLock(const Path& path, std::string* why = nullptr) = 0;
  virtual std::unique_ptr<FileLock> TryLockFolder(const Path& folder, std::string* why = nullptr) = 0;
};

}  // namespace engine
