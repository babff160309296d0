// The in-memory outside world. Each file has a live copy (what readers see) and a synced copy (what a crash
// leaves); folders and their changes are always synced.
#include "engine/io/memory_env.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <set>

namespace engine {

namespace {

constexpr size_t kOps = static_cast<size_t>(MemoryEnv::Op::COUNT);

// One spelling for each path, since the maps compare plain strings: /data/./a/ and /data/a both
// give /data/a. The root keeps its slash.
std::string Key(const Path& path) {
  std::string key = path.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// The parent of a bare relative name is the empty key and the parent of / is / itself, which is
// why State::folders starts out with both.
std::string ParentKey(const std::string& key) { return Key(Path(key).parent_path()); }

}  // namespace

// All that the environment, its locks and its append handles share. The mutex is not recursive:
// the public methods take it, while the members of State and MemoryEnv::Lock expect it to be held
// already and must not call a public method.
struct MemoryEnv::State {
  mutable std::mutex mutex;
  // What Read, Size and List see, and what counts against the capacity. Write and Append change
  // this map alone; WriteAtomic and Copy change `synced` as well.
  std::map<std::string, std::string> live;
  std::map<std::string, std::string> synced;
  std::set<std::string> folders{"", "/", "."};
  std::optional<uint64_t> capacity;
  std::array<int, kOps> failures{};
  // How many bytes the next write may keep. It is used up by that write even when the data is
  // short enough to fit.
  std::optional<uint64_t> tear;
  std::map<std::pair<Op, std::string>, uint64_t> calls;
  std::map<std::string, uint64_t> locks;      // path -> token of the lock that holds it
  std::map<uint64_t, std::string> appending;  // token of an open append handle -> the path its file has now
  uint64_t nextToken = 1;

  // Takes the injected failure of `op` if one is pending; counts the call.
  bool Injected(Op op, const Path& path);
  IoResult WriteLocked(const Path& path, std::string_view data, bool append);
  IoResult CheckParent(const Path& path) const;
  uint64_t UsedLocked() const;
};

// Holds the state weakly, so a lock that outlives the environment has nothing to release and its
// destructor returns early.
class MemoryEnv::MemoryLock final : public FileLock {
 public:
  MemoryLock(std::weak_ptr<State> state, std::string key, uint64_t token)
      : state_(std::move(state)), key_(std::move(key)), token_(token) {}
  ~MemoryLock() override {
    // Declared before the guard on purpose: the guard goes first, so the mutex is unlocked before
    // this reference, perhaps the last one, can destroy the state that contains it.
    auto state = state_.lock();
    if (!state) return;
    std::lock_guard lock(state->mutex);
    // After a crash the path may be held by a newer lock, which this one must not release.
    if (auto it = state->locks.find(key_); it != state->locks.end() && it->second == token_) state->locks.erase(it);
  }

 private:
  std::weak_ptr<State> state_;
  std::string key_;
  uint64_t token_;
};

// Appends at the path its file has now: Rename moves it along, and once the file is gone it starts one anew at the
// path it opened, as the real handle does.
class MemoryEnv::MemoryAppendFile final : public AppendFile {
 public:
  MemoryAppendFile(std::shared_ptr<State> state, std::string key, uint64_t token)
      : state_(std::move(state)), key_(std::move(key)), token_(token) {}
  // The member state_ is destroyed after this body, so the mutex is released while the state still
  // exists.
  ~MemoryAppendFile() override {
    std::lock_guard lock(state_->mutex);
    state_->appending.erase(token_);
  }
  MemoryAppendFile(const MemoryAppendFile&) = delete;
  MemoryAppendFile& operator=(const MemoryAppendFile&) = delete;

  IoResult Append(std::string_view data) override {
    std::lock_guard lock(state_->mutex);
    // The entry was made by OpenAppend and stays until the destructor. It is taken by reference so
    // that falling back to key_ on the next line is remembered for later appends.
    std::string& at = state_->appending[token_];
    if (!state_->live.contains(at)) at = key_;
    return state_->WriteLocked(at, data, true);
  }

 private:
  std::shared_ptr<State> state_;
  std::string key_;
  uint64_t token_;
};

MemoryEnv::MemoryEnv() : state_(std::make_shared<State>()) {}
MemoryEnv::~MemoryEnv() = default;

void MemoryEnv::SetCapacity(std::optional<uint64_t> bytes) {
  std::lock_guard lock(state_->mutex);
  state_->capacity = bytes;
}

void MemoryEnv::FailNext(Op op, int count) {
  std::lock_guard lock(state_->mutex);
  // Adds to what is pending: two calls with 1 make the next two uses of `op` fail, whatever their
  // paths.
  state_->failures[static_cast<size_t>(op)] += count;
}

void MemoryEnv::TearNextWrite(uint64_t keepBytes) {
  std::lock_guard lock(state_->mutex);
  state_->tear = keepBytes;
}

// Drops pending failures and the tear; the capacity and the call counts stay as they are.
void MemoryEnv::ClearFaults() {
  std::lock_guard lock(state_->mutex);
  state_->failures.fill(0);
  state_->tear.reset();
}

// Leaves what a restart would find. After WriteAtomic of "A" and Append of "B" a reader sees "AB",
// but after the crash "A"; a file made by Write alone is gone. Locks are dropped as if their
// holders had died, though the lock objects may still exist.
void MemoryEnv::Crash() {
  std::lock_guard lock(state_->mutex);
  state_->live = state_->synced;
  state_->locks.clear();
}

// Without a path the counts for `op` are summed over all paths. Calls that were made to fail count
// too. A WriteAtomic that gets as far as its last step also counts as a Rename of its target, and
// file and folder locks share Op::Lock.
uint64_t MemoryEnv::Calls(Op op, const std::optional<Path>& path) const {
  std::lock_guard lock(state_->mutex);
  uint64_t total = 0;
  const std::string key = path ? Key(*path) : std::string();
  for (const auto& [which, count] : state_->calls)
    if (which.first == op && (!path || which.second == key)) total += count;
  return total;
}

uint64_t MemoryEnv::UsedBytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->UsedLocked();
}

// Summed afresh at each call, so no running total has to be kept right by the methods that change
// `live`.
uint64_t MemoryEnv::State::UsedLocked() const {
  uint64_t used = 0;
  for (const auto& [key, data] : live) used += data.size();
  return used;
}

// Called once at the start of an operation, before its other checks, so a call that fails for a
// missing folder is still counted. Failures are pending for an operation as a whole, not for a
// path.
bool MemoryEnv::State::Injected(Op op, const Path& path) {
  ++calls[{op, Key(path)}];
  int& pending = failures[static_cast<size_t>(op)];
  if (pending <= 0) return false;
  --pending;
  return true;
}

// Common test for a path about to become a file: it must not name a folder, and its parent must
// exist already, because writing does not create folders.
IoResult MemoryEnv::State::CheckParent(const Path& path) const {
  const std::string key = Key(path);
  if (folders.contains(key)) return IoResult::Fail(key + ": is a folder");
  if (!folders.contains(ParentKey(key))) return IoResult::Fail(key + ": no such folder");
  return IoResult::Ok();
}

std::optional<std::string> MemoryEnv::Read(const Path& path) {
  std::lock_guard lock(state_->mutex);
  // An injected failure looks the same to the caller as a missing file, as Env::Read promises no
  // reason.
  if (state_->Injected(Op::Read, path)) return std::nullopt;
  auto it = state_->live.find(Key(path));
  if (it == state_->live.end()) return std::nullopt;
  return it->second;
}

bool MemoryEnv::Exists(const Path& path) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(path);
  return state_->live.contains(key) || state_->folders.contains(key);
}

std::optional<uint64_t> MemoryEnv::Size(const Path& path) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->live.find(Key(path));
  if (it == state_->live.end()) return std::nullopt;
  return it->second.size();
}

// Shared by Write, Append and the append handles. A failure past the checks still leaves bytes
// behind, as a real write in place can: the file keeps the part that fitted.
IoResult MemoryEnv::State::WriteLocked(const Path& path, std::string_view data, bool append) {
  if (Injected(append ? Op::Append : Op::Write, path))
    return IoResult::Fail((append ? "append " : "write ") + Key(path) + ": injected failure");
  if (auto parent = CheckParent(path); !parent) return parent;
  std::string& file = live[Key(path)];
  if (!append) file.clear();  // truncated first, as open(O_TRUNC) does
  uint64_t keep = data.size();
  std::string why;
  // The tear and the capacity both shorten `keep`, and the smaller one wins, naming the reason.
  // With capacity 10, 7 bytes used and 5 to write, 3 are kept and the call fails for lack of
  // space.
  if (tear) {
    if (*tear < keep) {
      keep = *tear;
      why = "torn";
    }
    tear.reset();
  }
  if (capacity) {
    // Measured after the truncation above, so overwriting a file first gives back the room its old
    // content took. The comparison keeps the unsigned subtraction from wrapping when the capacity
    // was set below what is used.
    const uint64_t used = UsedLocked();
    const uint64_t room = used < *capacity ? *capacity - used : 0;
    if (room < keep) {
      keep = room;
      why = "no space left on device";
    }
  }
  file.append(data.substr(0, keep));
  if (keep < data.size()) return IoResult::Fail("write " + Key(path) + ": " + why);
  return IoResult::Ok();
}

IoResult MemoryEnv::Write(const Path& path, std::string_view data) {
  std::lock_guard lock(state_->mutex);
  return state_->WriteLocked(path, data, false);
}

IoResult MemoryEnv::Append(const Path& path, std::string_view data) {
  std::lock_guard lock(state_->mutex);
  return state_->WriteLocked(path, data, true);
}

AppendOpening MemoryEnv::OpenAppend(const Path& path) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(path);
  if (state_->Injected(Op::OpenAppend, path)) return {nullptr, "open " + key + ": injected failure"};
  if (auto parent = state_->CheckParent(path); !parent) return {nullptr, parent.error};
  // A file that exists keeps its content. A new one is made in `live` alone, so a crash before
  // anything syncs it removes it.
  state_->live.try_emplace(key);  // created, as open(O_CREAT) does
  const uint64_t token = state_->nextToken++;
  state_->appending[token] = key;
  return {std::make_unique<MemoryAppendFile>(state_, key, token), {}};
}

// Every check comes before the first change, so a failure leaves the old file as it was, both live
// and synced.
IoResult MemoryEnv::WriteAtomic(const Path& path, std::string_view data) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(path);
  if (state_->Injected(Op::WriteAtomic, path)) return IoResult::Fail("write " + key + ": injected failure");
  if (auto parent = state_->CheckParent(path); !parent) return parent;
  // The sibling copy is written first; a tear or a full disk stops there and the sibling is removed.
  if (state_->tear) {
    const bool torn = *state_->tear < data.size();
    state_->tear.reset();
    if (torn) return IoResult::Fail("write " + key + ".writing: torn");
  }
  // Old and new content exist side by side until the rename, so both must fit. With capacity 10,
  // replacing a 6-byte file by 5 bytes fails at 11, though 5 would remain in the end.
  if (state_->capacity && state_->UsedLocked() + data.size() > *state_->capacity)
    return IoResult::Fail("write " + key + ".writing: no space left on device");
  // The final step fails separately: FailNext with Op::Rename hits an atomic write here as well as
  // a plain Rename.
  if (state_->Injected(Op::Rename, path)) return IoResult::Fail("rename " + key + ": injected failure");
  state_->live[key] = std::string(data);
  state_->synced[key] = std::string(data);
  return IoResult::Ok();
}

IoResult MemoryEnv::Remove(const Path& path) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(path);
  if (state_->Injected(Op::Remove, path)) return IoResult::Fail("remove " + key + ": injected failure");
  if (state_->folders.contains(key)) {
    for (const auto& [file, data] : state_->live)
      if (ParentKey(file) == key) return IoResult::Fail("remove " + key + ": folder not empty");
    for (const auto& folder : state_->folders)
      if (folder != key && ParentKey(folder) == key) return IoResult::Fail("remove " + key + ": folder not empty");
    state_->folders.erase(key);
    return IoResult::Ok();
  }
  // A missing file gives Ok, as Env promises. The synced copy goes too, so a crash does not bring
  // the file back.
  state_->live.erase(key);
  state_->synced.erase(key);
  return IoResult::Ok();
}

// Moves files only; a folder as `from` is reported as no such file. An existing target file is
// replaced.
IoResult MemoryEnv::Rename(const Path& from, const Path& to) {
  std::lock_guard lock(state_->mutex);
  const std::string source = Key(from);
  const std::string target = Key(to);
  if (state_->Injected(Op::Rename, from)) return IoResult::Fail("rename " + source + ": injected failure");
  auto it = state_->live.find(source);
  if (it == state_->live.end()) return IoResult::Fail("rename " + source + ": no such file");
  if (auto parent = state_->CheckParent(to); !parent) return parent;
  // Returned early so that renaming a file to itself cannot reach the synced part below, which
  // would give a never synced file an empty synced copy.
  if (source == target) return IoResult::Ok();
  std::string data = std::move(it->second);
  state_->live.erase(it);
  state_->live[target] = std::move(data);
  // Open handles go along with their file, so their later appends land under the new name.
  // Journal::Append closes its handle before it rotates for this reason.
  for (auto& [token, at] : state_->appending)
    if (at == source) at = target;
  // The name change is synced; the content that a crash leaves under the new name is what had been synced.
  if (auto synced = state_->synced.find(source); synced != state_->synced.end()) {
    std::string kept = std::move(synced->second);
    state_->synced.erase(synced);
    state_->synced[target] = std::move(kept);
  } else {
    // Nothing of the source was synced, so a crash leaves an empty file under the new name, even
    // where the target had synced content before.
    state_->synced[target].clear();
  }
  return IoResult::Ok();
}

IoResult MemoryEnv::Copy(const Path& from, const Path& to) {
  std::lock_guard lock(state_->mutex);
  const std::string target = Key(to);
  if (state_->Injected(Op::Copy, from)) return IoResult::Fail("copy " + Key(from) + ": injected failure");
  auto it = state_->live.find(Key(from));
  if (it == state_->live.end()) return IoResult::Fail("read " + Key(from) + ": no such file");
  if (auto parent = state_->CheckParent(to); !parent) return parent;
  // As in WriteAtomic, the target's old content still takes up room while the copy is made.
  if (state_->capacity && state_->UsedLocked() + it->second.size() > *state_->capacity)
    return IoResult::Fail("write " + target + ".writing: no space left on device");
  std::string data = it->second;
  state_->synced[target] = data;
  state_->live[target] = std::move(data);
  return IoResult::Ok();
}

IoResult MemoryEnv::CreateDirectories(const Path& path) {
  std::lock_guard lock(state_->mutex);
  if (state_->Injected(Op::CreateDirectories, path))
    return IoResult::Fail("create " + Key(path) + ": injected failure");
  std::vector<std::string> missing;
  // Climbs until it meets a known folder: with /a present, /a/b/c collects /a/b/c and /a/b. The
  // starting entries of `folders` make sure that the climb ends.
  for (std::string key = Key(path); !state_->folders.contains(key); key = ParentKey(key)) {
    if (state_->live.contains(key)) return IoResult::Fail("create " + Key(path) + ": " + key + " is a file");
    missing.push_back(key);
  }
  // Inserted once the whole climb has succeeded, so a file in the way leaves no folders half made.
  state_->folders.insert(missing.begin(), missing.end());
  return IoResult::Ok();
}

std::vector<Path> MemoryEnv::List(const Path& directory) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(directory);
  std::vector<Path> names;
  if (!state_->folders.contains(key)) return names;
  for (const auto& [file, data] : state_->live)
    if (ParentKey(file) == key) names.push_back(Path(file).filename());
  // The starting entries are skipped because they stand for places rather than names.
  for (const auto& folder : state_->folders)
    if (folder != key && !folder.empty() && folder != "/" && folder != "." && ParentKey(folder) == key)
      names.push_back(Path(folder).filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<FileLock> MemoryEnv::TryLock(const Path& path, std::string* why) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(path);
  const auto failed = [why](std::string text) -> std::unique_ptr<FileLock> {
    if (why) *why = std::move(text);
    return nullptr;
  };
  if (state_->Injected(Op::Lock, path)) return failed("lock " + key + ": injected failure");
  if (auto parent = state_->CheckParent(path); !parent) return failed(parent.error);
  // Happens before the lock is tried, so the file appears even when the lock turns out to be
  // taken.
  state_->live.try_emplace(key);  // the lock file is created, as open(O_CREAT) does
  return Lock(key, why);
}

std::unique_ptr<FileLock> MemoryEnv::TryLockFolder(const Path& folder, std::string* why) {
  std::lock_guard lock(state_->mutex);
  const std::string key = Key(folder);
  if (state_->Injected(Op::Lock, folder)) {
    if (why) *why = "lock " + key + ": injected failure";
    return nullptr;
  }
  if (!state_->folders.contains(key)) {
    if (why) *why = key + " is not a folder";
    return nullptr;
  }
  // Key strips trailing slashes, so no file's key can equal this one: the folder /data is locked
  // as /data/ and a file as /data.
  return Lock(key + "/", why);  // apart from a file lock of the same name
}

// With the state's mutex held.
std::unique_ptr<FileLock> MemoryEnv::Lock(const std::string& key, std::string* why) {
  // An empty `why` is how a caller tells a lock held elsewhere from a real failure;
  // DataFolder::Open picks its message by it. A second attempt through the same environment is
  // refused as well, which lets a test play two copies of the game.
  if (state_->locks.contains(key)) {
    if (why) why->clear();
    return nullptr;
  }
  // Tokens are not reused, so after Crash a stale lock object can be told from the new holder of
  // the same path.
  const uint64_t token = state_->nextToken++;
  state_->locks[key] = token;
  return std::make_unique<MemoryLock>(state_, key, token);
}

}  // namespace engine
