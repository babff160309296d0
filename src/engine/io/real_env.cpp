// The real outside world: POSIX files under the given paths. A writer never follows a symbolic link and never
// opens anything but a regular file: a link or a FIFO planted in the data folder must not send the game's writes
// elsewhere or hang it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/io/env.h"

namespace engine {
namespace {

std::string ErrnoText(const char* what, const Path& path) {
  // O_NOFOLLOW answers a link with ELOOP, whose own text speaks of too many links.
  if (errno == ELOOP) return std::string(what) + " " + path.string() + ": it is a symbolic link";
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Opens `path` for writing with `flags` added, refusing a link and anything that is not a regular file. Non-blocking
// so that a FIFO fails at once instead of waiting for a reader; that flag is cleared again for the writes.
int OpenForWriting(const Path& path, int flags, std::string* why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0644);
  if (fd < 0) {
    *why = ErrnoText("open", path);
    return -1;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *why = "open " + path.string() + ": not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

IoResult WriteAll(int fd, std::string_view data, const Path& path) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoResult::Fail(ErrnoText("write", path));
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return IoResult::Ok();
}

class PosixAppendFile final : public AppendFile {
 public:
  PosixAppendFile(Path path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~PosixAppendFile() override { ::close(fd_); }
  PosixAppendFile(const PosixAppendFile&) = delete;
  PosixAppendFile& operator=(const PosixAppendFile&) = delete;

  static int Open(const Path& path, std::string* why) { return OpenForWriting(path, O_CREAT | O_APPEND, why); }

  IoResult Append(std::string_view data) override {
    // A file that lost its last name takes writes that nobody will read: the path gets a new one. One fstat is
    // far cheaper than the open and close that the handle saves.
    struct stat info{};
    if (::fstat(fd_, &info) == 0 && info.st_nlink == 0) {
      std::string why;
      const int fd = Open(path_, &why);
      if (fd < 0) return IoResult::Fail(why);
      ::close(fd_);
      fd_ = fd;
    }
    return WriteAll(fd_, data, path_);
  }

 private:
  Path path_;
  int fd_;
};

class PosixLock final : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }

 private:
  int fd_;
};

class RealEnv final : public Env {
 public:
  // A read error part way is a failed read, not a short file: a caller that took it for the whole file would
  // judge a good save damaged.
  std::optional<std::string> Read(const Path& path) override {
    // Non-blocking: a FIFO under a save's name would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return std::nullopt;
    }
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return std::nullopt;
      }
      if (n == 0) break;
      data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
  }

  bool Exists(const Path& path) override {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
  }

  std::optional<uint64_t> Size(const Path& path) override {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
  }

  IoResult Write(const Path& path, std::string_view data) override {
    std::string why;
    const int fd = OpenForWriting(path, O_CREAT | O_TRUNC, &why);
    if (fd < 0) return IoResult::Fail(why);
    IoResult result = WriteAll(fd, data, path);
    if (::close(fd) != 0 && result) result = IoResult::Fail(ErrnoText("close", path));
    return result;
  }

  IoResult WriteAtomic(const Path& path, std::string_view data) override {
    Path temp = path;
    temp += ".writing";
    // The sibling is made anew: whatever holds its name (a copy left by a crash, or a link planted there) goes
    // first, and unlink removes a link itself, never what it points at.
    ::unlink(temp.c_str());
    std::string why;
    const int fd = OpenForWriting(temp, O_CREAT | O_EXCL, &why);
    if (fd < 0) return IoResult::Fail(why);
    IoResult result = WriteAll(fd, data, temp);
    if (result && ::fsync(fd) != 0) result = IoResult::Fail(ErrnoText("sync", temp));
    if (::close(fd) != 0 && result) result = IoResult::Fail(ErrnoText("close", temp));
    if (result && ::rename(temp.c_str(), path.c_str()) != 0) result = IoResult::Fail(ErrnoText("rename", path));
    if (!result) {
      ::unlink(temp.c_str());
      return result;
    }
    // Make the rename itself durable.
    const Path dir = path.has_parent_path() ? path.parent_path() : Path(".");
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return IoResult::Ok();
  }

  IoResult Append(const Path& path, std::string_view data) override {
    std::string why;
    const int fd = OpenForWriting(path, O_CREAT | O_APPEND, &why);
    if (fd < 0) return IoResult::Fail(why);
    IoResult result = WriteAll(fd, data, path);
    ::close(fd);
    return result;
  }

  AppendOpening OpenAppend(const Path& path) override {
    std::string why;
    const int fd = PosixAppendFile::Open(path, &why);
    if (fd < 0) return {nullptr, why};
    return {std::make_unique<PosixAppendFile>(path, fd), {}};
  }

  IoResult Remove(const Path& path) override {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return IoResult::Fail("remove " + path.string() + ": " + ec.message());
    return IoResult::Ok();
  }

  IoResult Rename(const Path& from, const Path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return IoResult::Fail(ErrnoText("rename", from));
    return IoResult::Ok();
  }

  IoResult Copy(const Path& from, const Path& to) override {
    auto data = Read(from);
    if (!data) return IoResult::Fail("read " + from.string());
    return WriteAtomic(to, *data);
  }

  IoResult CreateDirectories(const Path& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return IoResult::Fail("create " + path.string() + ": " + ec.message());
    return IoResult::Ok();
  }

  std::vector<Path> List(const Path& directory) override {
    std::vector<Path> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(directory, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      names.push_back(it->path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<FileLock> TryLock(const Path& path, std::string* why) override {
    // Read-only is enough for flock, and O_NONBLOCK keeps a FIFO from hanging the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(why, ErrnoText("open", path));
    return Hold(fd, S_IFREG, path, why);
  }

  std::unique_ptr<FileLock> TryLockFolder(const Path& folder, std::string* why) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(why, ErrnoText("open", folder));
    return Hold(fd, S_IFDIR, folder, why);
  }

 private:
  static std::unique_ptr<FileLock> Failed(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return nullptr;
  }

  // Locks the open `fd` when it is of the `kind` asked for; closes it otherwise.
  static std::unique_ptr<FileLock> Hold(int fd, mode_t kind, const Path& path, std::string* why) {
    struct stat info{};
    if (::fstat(fd, &info) != 0 || (info.st_mode & S_IFMT) != kind) {
      ::close(fd);
      return Failed(why, path.string() + (kind == S_IFDIR ? " is not a folder" : " is not a regular file"));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return Failed(why, "");
      errno = error;
      return Failed(why, ErrnoText("lock", path));
    }
    return std::make_unique<PosixLock>(fd);
  }
};

}  // namespace

std::shared_ptr<Env> Env::Real() { return std::make_shared<RealEnv>(); }

}  // namespace engine
