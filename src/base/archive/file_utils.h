// Whole-file reads and writes of the archive library, done on a worker; the result arrives on the main thread.
#pragma once

#include <stdexcept>
#include <string>

#include "base/dispatch/pending.h"
#include "engine/io/env.h"

namespace base::archive {

struct FileUtils {
  // The file's bytes, read in one go; fails with FileNotFound for a missing file and IoError when it cannot be read.
  static Pending<std::string> ToBytesAsync(const engine::Path& path);
  // Creates or truncates the file and writes all of `bytes`; fails with IoError when the write does not go through.
  static Pending<> WriteBytesAsync(const engine::Path& path, std::string bytes);
};

// A file that could not be read or written.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace base::archive
