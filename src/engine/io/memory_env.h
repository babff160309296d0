// MemoryEnv: the outside world held in memory, for tests. It behaves like the real Env (env.h) and can also fill
// up, fail chosen operations, tear a write part way and crash, so that a full disk or a killed process is an
// ordinary test case. Safe to use from the writer threads of the code under test.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/env.h"

namespace engine {

class MemoryEnv final : public Env {
 public:
  // The kinds of operation that faults and counts refer to.
  // An append handle's opening is OpenAppend; each of its appends counts and fails as an Append.
  enum class Op { Read, Write, WriteAtomic, Append, OpenAppend, Remove, Rename, Copy, CreateDirectories, Lock, COUNT };

  MemoryEnv();
  ~MemoryEnv() override;

  // --- faults ------------------------------------------------------------------------------------------------
  // The disk holds `bytes` of file data in all (none: unlimited). A plain Write or Append that does not fit
  // writes the bytes that fit and fails, leaving the file torn. WriteAtomic needs room for the whole new copy
  // beside the old one, as on a real disk, and otherwise fails with the old file untouched.
  void SetCapacity(std::optional<uint64_t> bytes);
  // The next `count` operations of `op` fail without effect. The rename step inside WriteAtomic counts as a
  // Rename, as it would fail on a real disk.
  void FailNext(Op op, int count = 1);
  // The next Write, Append or WriteAtomic stops after `keepBytes` bytes and fails: a plain write leaves those bytes
  // in the file, WriteAtomic leaves the old file.
  void TearNextWrite(uint64_t keepBytes);
  // Drops every failure and tear still pending.
  void ClearFaults();
  // The process is killed: everything not yet synced is gone and every lock is released. What survives is what
  // WriteAtomic and Copy completed, and the folder changes (create, rename, remove); a rename carries the synced
  // content of its source, which for a file never synced is nothing (an empty file).
  void Crash();

  // --- inspection --------------------------------------------------------------------------------------------
  // Calls of `op` so far, on `path` only when given; failed ones count too.
  uint64_t Calls(Op op, const std::optional<Path>& path = std::nullopt) const;
  uint64_t UsedBytes() const;

  // --- Env -----------------------------------------------------------------------------------------------------
  std::optional<std::string> Read(const Path& path) override;
  bool Exists(const Path& path) override;
  std::optional<uint64_t> Size(const Path& path) override;
  IoResult Write(const Path& path, std::string_view data) override;
  IoResult WriteAtomic(const Path& path, std::string_view data) override;
  IoResult Append(const Path& path, std::string_view data) override;
  AppendOpening OpenAppend(const Path& path) override;
  IoResult Remove(const Path& path) override;
  IoResult Rename(const Path& from, const Path& to) override;
  IoResult Copy(const Path& from, const Path& to) override;
  IoResult CreateDirectories(const Path& path) override;
  std::vector<Path> List(const Path& directory) override;
  std::unique_ptr<FileLock> TryLock(const Path& path, std::string* why = nullptr) override;
  std::unique_ptr<FileLock> TryLockFolder(const Path& folder, std::string* why = nullptr) override;

 private:
  struct State;
  class MemoryLock;
  class MemoryAppendFile;

  std::unique_ptr<FileLock> Lock(const std::string& key, std::string* why);

  std::shared_ptr<State> state_;  // shared with the locks it handed out, which may outlive it
};

}  // namespace engine
