// Opening the data folder, and the capped journal of JSON lines.
#include "engine/io/data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::optional<Path> DataFolder::DefaultPath(const char* xdgDataHome, const char* home) {
  // Relative values are to be ignored, as the base directory rules say.
  if (xdgDataHome && Path(xdgDataHome).is_absolute()) return Path(xdgDataHome) / "tanglet";
  if (home && Path(home).is_absolute()) return Path(home) / ".local" / "share" / "tanglet";
  return std::nullopt;
}

std::optional<Path> DataFolder::DefaultPath() { return DefaultPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

DataFolderOpening DataFolder::Open(Env& env, const Path& folder) {
  const auto failed = [&](std::string why) { return DataFolderOpening{std::nullopt, std::move(why)}; };
  if (auto made = env.CreateDirectories(folder); !made)
    return failed("The data folder " + folder.string() + " cannot be created (" + made.error + ").");
  // Before the lock: a folder that takes no writes refuses the lock file too, and must not pass for a locked one.
  const Path probe = folder / ".write-check";
  if (auto written = env.WriteAtomic(probe, "ok"); !written)
    return failed("The data folder " + folder.string() + " does not take writes (" + written.error + ").");
  env.Remove(probe);
  // The folder itself is locked, so that removing the lock file cannot let a second copy in; the file keeps its lock
  // as well, for a copy that looks for it there.
  const auto busy = [&] {
    return failed("Another copy of Tanglet is using the data folder " + folder.string() + "; close it first.");
  };
  std::string why;
  auto folderLock = env.TryLockFolder(folder, &why);
  if (!folderLock && why.empty()) return busy();
  if (!folderLock) return failed("The data folder " + folder.string() + " cannot be locked (" + why + ").");
  auto fileLock = env.TryLock(folder / kLockName, &why);
  if (!fileLock && why.empty()) return busy();
  if (!fileLock)
    return failed("The lock file " + (folder / kLockName).string() + " cannot be used (" + why +
                  "); remove it and start again.");
  return {DataFolder(folder, std::move(folderLock), std::move(fileLock)), {}};
}

IoResult SetAside(Env& env, const Path& file, Path* aside) {
  Path free = file;
  free += ".damaged";
  for (int n = 2; env.Exists(free); ++n) {
    free = file;
    free += ".damaged-" + std::to_string(n);
  }
  if (aside) *aside = free;
  return env.Rename(file, free);
}

IoResult MakeSubfolder(Env& env, const Path& dir) {
  // Only the real disk has links; for any other Env the name is simply not one.
  std::error_code ec;
  if (std::filesystem::is_symlink(dir, ec))
    if (auto removed = env.Remove(dir); !removed) return removed;
  return env.CreateDirectories(dir);
}

Journal::Journal(Env& env, Path file, uint64_t capBytes) : env_(env), file_(std::move(file)), cap_(capBytes) {
  previous_ = file_;
  previous_ += ".1";
  if (auto text = env_.Read(file_)) {
    size_ = text->size();
    tornTail_ = !text->empty() && text->back() != '\n';
  }
}

IoResult Journal::Append(std::string_view line) {
  if (line.find_first_of("\r\n") != std::string_view::npos) return IoResult::Fail("a journal entry is one line");
  std::string entry = tornTail_ ? "\n" : "";
  entry += line;
  entry += '\n';
  if (size_ > 0 && size_ + entry.size() > cap_) {
    out_.reset();  // the handle would follow the file to its new name
    if (auto moved = env_.Rename(file_, previous_); !moved) return moved;
    size_ = 0;
    entry.erase(0, tornTail_ ? 1 : 0);
    tornTail_ = false;
  }
  IoResult result = Write(entry);
  if (result) {
    size_ += entry.size();
    tornTail_ = false;
  } else {
    // Part of the entry may have reached the file: look again, so the next entry starts on a line of its own.
    out_.reset();
    const auto text = env_.Read(file_);
    size_ = text ? text->size() : 0;
    tornTail_ = text && !text->empty() && text->back() != '\n';
  }
  return result;
}

IoResult Journal::Write(std::string_view entry) {
  if (!out_) {
    auto opened = env_.OpenAppend(file_);
    if (!opened.file) return IoResult::Fail(std::move(opened.error));
    out_ = std::move(opened.file);
  }
  return out_->Append(entry);
}

}  // namespace engine
