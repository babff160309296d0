// The preference archive: memory, the write queue, the writer passes, compactions and the two-step load.
#include "base/archive/preference_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_set>

#include "base/errors.h"
#include "base/log_anywhere.h"
#include "engine/core/application.h"
#include "engine/io/env.h"

namespace base::archive {

namespace {

// Keeps the key values in memory on the main thread and mirrors them to a file of records.
// SetValue and DeleteKey change memory, queue actions with file offsets and call Sync, which lets
// WriterPass apply them on a worker; AfterPass decides what follows. GC replaces the whole file
// from a snapshot through Cycle, Rewrite and AfterCycle. The flags syncing_ and gcRunning_ keep
// these two jobs from overlapping, and the lock in shared_ guards the queue. Both jobs back up an
// existing main file under the temp name first, and a load prefers that copy.
struct LoadResult {
  std::optional<FileHandle> handle;  // none: the load failed
};

// Keeps an existing backup: it is the last good state left by a pass that failed, and must not be replaced by the
// file that pass damaged.
bool Backup(const PreferenceArchive::Files& f) {
  // With no main file there is nothing to save, so a first write goes ahead without a backup.
  if (f.env->Exists(f.temp) || !f.env->Exists(f.main)) return true;
  return bool(f.env->Copy(f.main, f.temp));
}

bool WriteAt(int fd, const std::string& data, int32_t offset) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset) + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // pwrite may take fewer bytes than asked. With 100 bytes for offset 40, a first call that
    // takes 60 leaves 40 bytes for offset 100.
    done += static_cast<size_t>(n);
  }
  return true;
}

// One writer pass (worker thread): applies queued writes in order until the queue is empty or a compaction is asked
// for; those left are superseded by the compaction's snapshot.
bool WriterPass(const PreferenceArchive::Files& f, PreferenceArchive::Shared& shared) {
  if (!Backup(f)) return false;
  // Never through a link planted under the file's name, and never on anything but a file (a FIFO would hang).
  const int fd = ::open(f.main.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (struct stat info{}; ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  // Read before each action, so a compaction request stops the pass after the write in hand.
  while (shared.gcRequired.load() == 0) {
    DataAction action;
    {
      // Held only while one action is taken out, so the main thread can queue more during the disk
      // write.
      std::lock_guard lock(shared.lock);
      if (shared.pending.empty()) break;
      action = std::move(shared.pending.front());
      shared.pending.pop_front();
    }
    if (!WriteAt(fd, action.bytes, action.offset)) {
      ok = false;
      break;
    }
  }
  // The data must be on disk before the backup is removed below; after any failure the backup
  // stays and the next load starts from it.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) f.env->Remove(f.temp);
  return ok;
}

// The rewrite of a compaction (worker thread): only the snapshot's live records, in its order.
std::optional<FileHandle> Rewrite(const PreferenceArchive::Files& f,
                                  const std::vector<std::pair<std::string, Value>>& snapshot) {
  // A failure of any kind becomes an empty result, which AfterCycle handles.
  try {
    if (!Backup(f)) return std::nullopt;
    FileHandle handle;
    std::string image;
    for (const auto& [key, v] : snapshot) {
      const std::string record = DataClient::ToBytes(key, v.data, v.typeId);
      // The offset is the image size before this record is added. Records of 20 and 30 bytes get
      // offsets 0 and 20 and format lengths 16 and 26, and the file length ends at 50.
      handle.dataFromFile.Set(
          key, Value{v.typeId, static_cast<int32_t>(image.size()), static_cast<int32_t>(record.size() - 4), v.data});
      image += record;
    }
    if (!f.env->WriteAtomic(f.main, image)) return std::nullopt;
    // Only after the new main file is written; until then the backup is what a load would use.
    f.env->Remove(f.temp);
    handle.fileLength = static_cast<int32_t>(image.size());
    return handle;
  } catch (...) {
    return std::nullopt;
  }
}

// Gives one part more than there are semicolons: "a;b;" yields "a", "b" and an empty part, and
// empty text yields one empty part.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t semi; (semi = text.find(';', start)) != std::string::npos; start = semi + 1)
    parts.push_back(text.substr(start, semi - start));
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

PreferenceArchive::PreferenceArchive(std::string name) {
  CheckFileName(name + ".prefs");
  archiveName_ = name + ".prefs";
  rootDir_ = ArchiveFolder("Preferences");
  filePath_ = (engine::Path(rootDir_) / archiveName_).string();
  tempPath_ = (engine::Path(rootDir_) / (name + ".tmp")).string();
  files_ = {engine::Application::Current().Options().env, filePath_, tempPath_};
}

std::shared_ptr<PreferenceArchive> PreferenceArchive::CreatePreferenceSync(const std::string& name) {
  auto archive = std::make_shared<PreferenceArchive>(name);
  // Not done in the constructor: PostLoading may start a compaction, and that needs
  // weak_from_this, which works only once a shared_ptr owns the archive.
  archive->PostLoading(archive->LoadingOnBackground());
  return archive;
}

Pending<std::shared_ptr<PreferenceArchive>> PreferenceArchive::CreatePreferenceAsync(const std::string& name) {
  Pending<std::shared_ptr<PreferenceArchive>> result;
  auto archive = std::make_shared<PreferenceArchive>(name);
  auto loaded = std::make_shared<std::any>();
  // Both steps hold the archive and the result slot, so they outlive this call. The result
  // resolves with the archive even when the load failed; it is then empty.
  detail::Background::Run([archive, loaded] { *loaded = archive->LoadingOnBackground(); },
                          [archive, loaded, result]() mutable {
                            archive->PostLoading(std::move(*loaded));
                            result.Resolve(archive);
                          });
  return result;
}

std::vector<std::pair<std::string, Data>> PreferenceArchive::LoadPreferenceOnly(const std::string& name) {
  PreferenceArchive archive(name);
  std::vector<std::pair<std::string, Data>> pairs;
  // Runs the read step alone, so no compaction starts on this local archive. With false a failure
  // reaches the caller and no file is set aside, but a backup that was read is still renamed to
  // the main file.
  for (const auto& [key, v] : archive.ReadFileStep(false).dataFromFile) pairs.emplace_back(key, v.data);
  return pairs;
}

// --- loading ---------------------------------------------------------------------------------------------------

FileHandle PreferenceArchive::ReadFileStep(bool setAsideOnFailure) {
  auto& env = *files_.env;
  // A backup still present means that the last pass or rewrite did not finish, so it wins over the
  // main file.
  const bool fromBackup = env.Exists(tempPath_);
  const std::string& source = fromBackup ? tempPath_ : filePath_;
  // Neither file exists: a new archive, empty and starting at offset 0.
  if (!env.Exists(source)) return {};
  try {
    const auto size = env.Size(source);
    if (!size) throw std::runtime_error("cannot read " + source);
    // Checked before the read, so an oversized file is never brought into memory.
    if (*size > DataClient::kMaxImage) throw NotSupported("file is too large!=>" + std::to_string(*size));
    const auto image = env.Read(source);
    if (!image) throw std::runtime_error("cannot read " + source);
    FileHandle handle = Bytes2FileHandle(*image);
    // Renamed only after it has been parsed, so a backup that cannot be read does not replace the
    // main file.
    if (fromBackup)
      if (auto moved = env.Rename(tempPath_, filePath_); !moved) throw std::runtime_error(moved.error);
    return handle;
  } catch (const std::exception& e) {
    if (!setAsideOnFailure) throw;
    // An unreadable or oversized file is kept aside, not overwritten: appends from offset 0 would otherwise mix
    // new records into its old bytes.
    LogAnywhere(engine::LogLevel::Error, "Archive",
                fmt::format("{} cannot be loaded ({}); set aside as .bad", filePath_, e.what()));
    // Both files go, whichever was the source, so that neither is picked up by the next load.
    for (const std::string& path : {filePath_, tempPath_})
      if (env.Exists(path)) env.Rename(path, path + ".bad");
    throw;
  }
}

std::any PreferenceArchive::LoadingOnBackground() {
  try {
    return LoadResult{ReadFileStep(true)};
  } catch (...) {
    // An empty handle tells PostLoading that the load failed; the exception itself ends here.
    return LoadResult{};
  }
}

void PreferenceArchive::PostLoading(std::any result) {
  auto* loaded = std::any_cast<LoadResult>(&result);
  if (!loaded) return;
  if (!loaded->handle) {
    position_ = 0;
    garbageCounter_ = 0;
    return;
  }
  // The end of the loaded records is where the next new record goes.
  position_ = loaded->handle->fileLength;
  garbageCounter_ = loaded->handle->garbageCount;
  for (const auto& [key, v] : loaded->handle->dataFromFile) keyValues_.Set(key, v);
  // A damaged tail is cut off by the rewrite.
  if (loaded->handle->occurError || garbageCounter_ > kRubbishThreshold) GC();
}

// --- changes ---------------------------------------------------------------------------------------------------

void PreferenceArchive::CheckOpen() const {
  RuntimeChecker::CheckMainThread();
  if (disposed_) throw ArgumentError("Archive is Disposed!");
}

void PreferenceArchive::Enqueue(DataAction action) {
  std::lock_guard lock(shared_->lock);
  // Queued actions that Compare matches with the new one are dropped, and the new one goes to the
  // back of the queue.
  std::erase_if(shared_->pending, [&](const DataAction& queued) { return DataAction::Compare(queued, action); });
  shared_->pending.push_back(std::move(action));
}

void PreferenceArchive::SetValue(const std::string& key, Data value) {
  CheckOpen();
  const TypeId id = DataClient::TypeOf(value);
  const Value* found = keyValues_.Find(key);
  const std::optional<Value> old = found ? std::optional<Value>(*found) : std::nullopt;
  if (old) {
    // A key keeps its type until it is deleted.
    if (old->typeId != id) throw ArgumentError("The different type of Key " + key + " already exist.");
    // An equal value costs no write and does not count as garbage.
    if (DataClient::ValueEquals(old->data, value)) return;
  }
  std::string record = DataClient::ToBytes(key, value);
  Value entry = old.value_or(Value{});
  entry.typeId = id;
  entry.data = value;
  // A record of the same size overwrites the old one in place; any other size moves to the end.
  // With a format length of 26 the old record takes 30 bytes: a new one of 30 keeps its offset,
  // while one of 34 goes to position_, which then advances by 34.
  const bool lengthChanged = !old || record.size() != static_cast<size_t>(entry.formatLength) + 4;
  if (lengthChanged) {
    entry.offset = position_;
    entry.formatLength = static_cast<int32_t>(record.size() - 4);
    position_ += static_cast<int32_t>(record.size());
    ++garbageCounter_;  // a new key counts too, although it leaves no dead record
  }
  // A moved record leaves its old place to be marked deleted. During a compaction the offsets are
  // about to change, so only the new value is queued and HandleAdditiveActions queues the delete
  // for the new layout.
  if (!gcRunning_ && lengthChanged && old)
    Enqueue({true, old->offset, DataClient::ToDeleteBytes(old->formatLength), key, old->data, old->typeId});
  Enqueue({false, entry.offset, std::move(record), key, value, id});
  // Must come before the GC call below: a compaction clears the queue and takes its snapshot from
  // this map.
  keyValues_.Set(key, std::move(entry));
  // AfterCycle picks up the queue when the compaction ends.
  if (gcRunning_) return;
  if (garbageCounter_ <= kRubbishThreshold) {
    Sync();
  } else {
    garbageCounter_ = 0;
    GC();
  }
}

void PreferenceArchive::SetTextArray(const std::string& key, const std::vector<std::string>& value) {
  std::string joined;
  for (size_t i = 0; i < value.size(); ++i) joined += (i ? ";" : "") + value[i];
  SetText(key, joined);
}

std::vector<std::string> PreferenceArchive::GetTextArray(const std::string& key,
                                                         const std::vector<std::string>& fallback) const {
  // The fallback is for a missing key only; a stored empty text comes back as one empty part.
  if (!HasKey(key)) return fallback;
  return Split(GetText(key, {}));
}

std::vector<std::pair<std::string, Data>> PreferenceArchive::GetAll() const {
  std::vector<std::pair<std::string, Data>> all;
  for (const auto& [key, v] : keyValues_) all.emplace_back(key, v.data);
  return all;
}

Value PreferenceArchive::GetValue(const std::string& key) const {
  const Value* v = keyValues_.Find(key);
  return v ? *v : Value{};
}

bool PreferenceArchive::DeleteKey(const std::string& key) {
  CheckOpen();
  const Value* found = keyValues_.Find(key);
  if (!found) return false;
  // A copy, because Erase destroys the entry that found points to.
  const Value old = *found;
  keyValues_.Erase(key);
  {
    std::lock_guard lock(shared_->lock);
    // Pushed without the matching done in Enqueue, so earlier actions stay queued and are applied
    // before this one.
    shared_->pending.push_back(
        {true, old.offset, DataClient::ToDeleteBytes(old.formatLength), key, old.data, old.typeId});
  }
  ++garbageCounter_;
  if (gcRunning_) return true;
  if (garbageCounter_ > kRubbishThreshold) {
    garbageCounter_ = 0;
    GC();
  } else {
    Sync();
  }
  return true;
}

int32_t PreferenceArchive::DeleteAll() {
  CheckOpen();
  const auto count = static_cast<int32_t>(keyValues_.Size());
  // No delete actions are queued: the compaction writes an empty snapshot over the file. If a
  // rewrite is already running, the request makes AfterCycle discard its result and start again
  // from the empty map.
  keyValues_.Clear();
  GC();
  return count;
}

// --- the writer ------------------------------------------------------------------------------------------------

void PreferenceArchive::Track() {
  if (tracked_) return;
  tracked_ = true;
  // Registered with the first job rather than at construction, as weak_from_this needs an owning
  // shared_ptr.
  Archives::TrackWriter(weak_from_this());
}

void PreferenceArchive::Sync() {
  if (syncing_) return;  // the running pass and its follow-up take the new actions
  // After a failed write the file may not match the offsets in memory, so the next change rewrites
  // it whole instead of patching it.
  if (rewriteNeeded_) {
    GC();
    return;
  }
  syncing_ = true;
  Track();
  auto ok = std::make_shared<bool>(false);
  // The worker gets its own copies of the paths and the shared queue and only a weak reference
  // here, so it can finish even if the archive is gone; AfterPass is then skipped.
  std::weak_ptr<PreferenceArchive> weak = weak_from_this();
  inFlight_ = detail::Background::Run([files = files_, shared = shared_, ok] { *ok = WriterPass(files, *shared); },
                                      [weak, ok] {
                                        if (auto self = weak.lock()) self->AfterPass(*ok);
                                      });
}

void PreferenceArchive::AfterPass(bool ok) {
  // Cleared before anything else, since GC and Sync below return early while syncing_ is set and
  // store their own job in inFlight_.
  inFlight_.reset();
  syncing_ = false;
  if (!ok) {
    engine::LogError("Archive", "writing {} failed; the backup is kept and the file will be rewritten", filePath_);
    rewriteNeeded_ = true;
  }
  // A compaction asked for meanwhile is served even on a closed archive, or the queued writes would be lost.
  if (shared_->gcRequired.load() != 0) {
    GC();
    return;
  }
  if (!ok) {
    // No retry here: rewriteNeeded_ turns the next Sync into a compaction.
    CompleteWaiters(false);
    return;
  }
  bool empty;
  {
    std::lock_guard lock(shared_->lock);
    empty = shared_->pending.empty();
  }
  // Actions queued after the worker saw an empty queue, but before this continuation, found
  // syncing_ set and started nothing, so a further pass takes them.
  if (!empty) {
    Sync();
  } else {
    CompleteWaiters(true);
  }
}

// --- compaction ------------------------------------------------------------------------------------------------

void PreferenceArchive::GC() {
  RuntimeChecker::CheckMainThread();
  // Raised before the early return below: it stops a running WriterPass, and AfterPass or
  // AfterCycle sees it and starts the compaction.
  ++shared_->gcRequired;
  if (gcRunning_ || syncing_) return;  // the running one serves the request when it ends
  gcRunning_ = true;
  Track();
  Cycle();
}

void PreferenceArchive::Cycle() {
  // Reset before the snapshot is taken, so a nonzero count in AfterCycle means a request that came
  // in during the rewrite.
  shared_->gcRequired.store(0);
  {
    std::lock_guard lock(shared_->lock);
    shared_->pending.clear();  // the snapshot supersedes them
  }
  // Copied on the main thread, so the worker never touches keyValues_ while SetValue goes on
  // changing it.
  std::vector<std::pair<std::string, Value>> snapshot(keyValues_.begin(), keyValues_.end());
  auto result = std::make_shared<std::optional<FileHandle>>();
  std::weak_ptr<PreferenceArchive> weak = weak_from_this();
  inFlight_ = detail::Background::Run(
      [files = files_, snapshot = std::move(snapshot), result] { *result = Rewrite(files, snapshot); },
      [weak, result] {
        if (auto self = weak.lock()) self->AfterCycle(std::move(*result));
      });
}

void PreferenceArchive::AfterCycle(std::optional<FileHandle> rewritten) {
  inFlight_.reset();
  if (shared_->gcRequired.load() != 0) {  // asked for again during the rewrite: a fresh snapshot
    Cycle();
    return;
  }
  gcRunning_ = false;
  // Memory keeps its values and the queue stays as it is. The next Sync goes to GC, whose snapshot
  // already contains those changes.
  if (!rewritten) {
    engine::LogError("Archive", "rewriting {} failed; the backup is kept", filePath_);
    rewriteNeeded_ = true;
    CompleteWaiters(false);
    return;
  }
  rewriteNeeded_ = false;
  int32_t offset = rewritten->fileLength;
  // Changes made during the rewrite are in keyValues_ and in the queue but not in the rewritten
  // map. They must be merged before that map replaces keyValues_, or they would be lost.
  HandleAdditiveActions(rewritten->dataFromFile, offset);
  keyValues_ = std::move(rewritten->dataFromFile);
  // Past the new file and the records just queued for its end.
  position_ = offset;
  bool empty;
  {
    std::lock_guard lock(shared_->lock);
    empty = shared_->pending.empty();
  }
  if (!empty) {
    Sync();
  } else {
    CompleteWaiters(true);
  }
}

void PreferenceArchive::HandleAdditiveActions(OrderedMap<Value>& map, int32_t& offset) {
  std::lock_guard lock(shared_->lock);
  // Only the newest action of each key counts.
  std::vector<DataAction> newest;
  std::unordered_set<std::string> seen;
  // Walks backwards to keep the last action of each key, and the loop below walks backwards again
  // to restore the order. From set a=1, delete b, set a=2 it keeps a=2 and delete b, then handles
  // delete b before a=2.
  for (auto it = shared_->pending.rbegin(); it != shared_->pending.rend(); ++it)
    if (seen.insert(it->key).second) newest.push_back(std::move(*it));
  // The old actions carry offsets of the layout before the rewrite, so the queue is built anew.
  shared_->pending.clear();
  for (auto it = newest.rbegin(); it != newest.rend(); ++it) {
    DataAction& action = *it;
    // The key's record in the rewritten file, if it has one, is marked deleted first. A key both
    // added and deleted during the rewrite has none, and nothing is queued for it.
    const Value* entry = map.Find(action.key);
    if (entry)
      shared_->pending.push_back({true, entry->offset, DataClient::ToDeleteBytes(entry->formatLength), action.key,
                                  entry->data, entry->typeId});
    if (action.isDelete) {
      map.Erase(action.key);
      continue;
    }
    std::string record = DataClient::ToBytes(action.key, action.value, action.typeId);
    const auto length = static_cast<int32_t>(record.size());
    // Comes after the delete above has read the old offset, because Set overwrites the value that
    // entry points to. With the file ending at 50, a record of 24 bytes gets offset 50 and format
    // length 20, and the next one starts at 74.
    map.Set(action.key, Value{action.typeId, offset, length - 4, action.value});
    shared_->pending.push_back({false, offset, std::move(record), action.key, action.value, action.typeId});
    offset += length;
  }
}

void PreferenceArchive::CompleteWaiters(bool ok) {
  if (!taskSource_) return;
  auto waiters = std::move(*taskSource_);
  // Emptied before resolving, so a caller that waits again from its continuation gets a new
  // Pending.
  taskSource_.reset();
  waiters.Resolve(ok);
}

Pending<bool> PreferenceArchive::WaitForCompletion() {
  RuntimeChecker::CheckMainThread();
  if (!Busy()) return Pending<bool>::Ready(true);
  // Callers that wait during the same busy time share one Pending.
  if (!taskSource_) taskSource_ = Pending<bool>();
  return *taskSource_;
}

void PreferenceArchive::DrainWrites() {
  while (inFlight_) {
    // Held locally, because the continuation clears inFlight_ or replaces it with the next job,
    // which the loop then finishes too.
    auto job = inFlight_;
    job->Finish();  // its continuation clears inFlight_ or starts the next pass
    // Ends the loop if the continuation left the finished job in place.
    if (inFlight_ == job) inFlight_.reset();
  }
}

// --- whole images ----------------------------------------------------------------------------------------------

Pending<> PreferenceArchive::WriteAllAsync(std::string image) {
  // A closed archive or a call from the wrong thread is reported through the returned Pending, not
  // thrown.
  try {
    CheckOpen();
  } catch (...) {
    return Pending<>::Failed(std::current_exception());
  }
  Pending<> result;
  auto parsed = std::make_shared<std::optional<FileHandle>>();
  auto error = std::make_shared<std::exception_ptr>();
  std::weak_ptr<PreferenceArchive> weak = weak_from_this();
  detail::Background::Run(
      [image = std::move(image), parsed, error] {
        try {
          *parsed = Bytes2FileHandle(image);
        } catch (...) {
          *error = std::current_exception();
        }
      },
      [weak, parsed, error, result]() mutable {
        auto self = weak.lock();
        // The image is parsed before anything is replaced, so a bad one leaves memory and file as
        // they were.
        if (*error || !self) {
          result.Fail(*error ? *error : std::make_exception_ptr(ArgumentError("Archive is Disposed!")));
          return;
        }
        self->position_ = (*parsed)->fileLength;
        self->garbageCounter_ = (*parsed)->garbageCount;
        self->keyValues_ = std::move((*parsed)->dataFromFile);
        // Writes the new content to the file. A rewrite already running with older content is
        // discarded by AfterCycle because of this request.
        self->GC();
        // Resolves once memory is replaced and the rewrite requested, not when the file is
        // written; WaitForCompletion covers that.
        result.Resolve();
      });
  return result;
}

Pending<std::string> PreferenceArchive::ReadAllAsync() {
  Pending<std::string> result;
  // Built from memory, not from the file, so it includes changes still in the queue and holds no
  // deleted records.
  std::vector<std::pair<std::string, Value>> snapshot(keyValues_.begin(), keyValues_.end());
  auto image = std::make_shared<std::string>();
  detail::Background::Run(
      [snapshot = std::move(snapshot), image] {
        for (const auto& [key, v] : snapshot) *image += DataClient::ToBytes(key, v.data, v.typeId);
      },
      [image, result]() mutable { result.Resolve(std::move(*image)); });
  return result;
}

void PreferenceArchive::Dispose() {
  // From here CheckOpen refuses changes, while AfterPass and AfterCycle do not look at this flag
  // and go on writing what is queued.
  disposed_ = true;
  Archives::ReleaseArchive<IPreferenceArchive>(archiveName_);
}

}  // namespace base::archive
