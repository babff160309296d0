// The archive registry: creators by kind, the cache of loaded archives, and the drain of their writers at close.
#include "base/archive/archives.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/archive/object_archive.h"
#include "base/archive/preference_archive.h"
#include "base/archive/sqlite_archive.h"
#include "base/errors.h"
#include "engine/core/application.h"
#include "engine/io/data_folder.h"
#include "engine/io/env.h"

namespace base::archive {

namespace {

// The built-in one-object kinds: each makes the family's own class for name + extension.
class ObjectKindCreator final : public IArchiveCreator {
 public:
  explicit ObjectKindCreator(std::string extension) : extension_(std::move(extension)) {}
  // The name arrives without an extension, so "slot" asked of the ".json" creator builds
  // "slot.json". Archives::Create turns a null result into an error.
  std::shared_ptr<IArchive> CreateInstance(const KindRequest& kind, const std::string& name) override {
    return kind.makeBuiltIn ? kind.makeBuiltIn(name + extension_) : nullptr;
  }

 private:
  std::string extension_;
};

// The plain built-in kinds and the callers' kinds: a function from archive name to archive.
class CustomArchiveCreator final : public IArchiveCreator {
 public:
  explicit CustomArchiveCreator(CreatorFunction func) : func_(std::move(func)) {}
  std::shared_ptr<IArchive> CreateInstance(const KindRequest&, const std::string& name) override { return func_(name); }

 private:
  CreatorFunction func_;
};

struct Registry {
  std::map<std::string, std::shared_ptr<IArchiveCreator>> creators;
  // Keyed by the kind's cache text followed by the reduced name, such as "IJsonArchiveslot". The
  // value type is not part of a family's text, so asking for "slot" as another IJsonArchive<T>
  // finds the first object and the cast in GetArchive throws std::bad_cast.
  std::map<std::string, std::shared_ptr<ILoader>> cache;
  // Weak, so that tracking a writer does not keep a closed archive alive.
  std::vector<std::weak_ptr<IDrainable>> writers;
  engine::Lifetime lifetime;

  Registry() {
    struct Row {
      std::string key;
      const char* extension;
    };
    const Row objectKinds[] = {
        {kBinaryKind, ".bin"}, {kDataContractKind, ".xxml"}, {kDataContractJsonKind, ".xjson"},
        {kJsonKind, ".json"},  {kXmlKind, ".xml"},
    };
    // Keyed by family name, not by value type: one creator serves each T, because the request's
    // makeBuiltIn carries the type.
    for (const auto& row : objectKinds) creators[row.key] = std::make_shared<ObjectKindCreator>(row.extension);
    creators[typeid(IFileArchive).name()] = std::make_shared<CustomArchiveCreator>(
        [](const std::string& name) { return std::make_shared<FileArchive>(name + ".txt"); });
    creators[typeid(IPreferenceArchive).name()] = std::make_shared<CustomArchiveCreator>(
        [](const std::string& name) { return std::make_shared<PreferenceArchive>(name); });
    creators[typeid(ISqliteArchive).name()] = std::make_shared<CustomArchiveCreator>(
        [](const std::string& name) { return std::make_shared<SqliteArchiveImpl>(name + ".db"); });
    engine::Application::Current().OnQuitting.Add(lifetime, [] { Archives::DrainAll(); });
  }
};

engine::RunLocal<Registry> registry;

// True for an empty string as well. The lambda takes unsigned char because std::isspace is
// undefined for negative values other than EOF.
bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void RuntimeChecker::CheckMainThread() {
  if (!engine::Application::Current().IsMainThread()) throw AssertionFailed("Method Called required on main thread.");
}

// Folders go first, so a dot in a folder name is not mistaken for an extension.
// "saves/slot.1.json" becomes "slot.1", while "slot.1" becomes "slot"; ".json" leaves nothing and
// throws. Deletes and releases reduce the same way, so an archive closing under its file name
// "slot.json" finds the entry for "slot".
std::string ReduceArchiveName(std::string_view name) {
  std::string_view base = name;
  if (const size_t slash = base.find_last_of("/\\"); slash != std::string_view::npos) base = base.substr(slash + 1);
  if (const size_t dot = base.rfind('.'); dot != std::string_view::npos) base = base.substr(0, dot);
  if (Blank(base) || base.find('\0') != std::string_view::npos)
    throw ArgumentError("Invalidated archive name :" + std::string(name));
  return std::string(base);
}

void CheckFileName(const std::string& fileName) {
  // The explicit length of 3 keeps the NUL in the searched set; without it the view would end
  // before that character.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    throw ArgumentError("Invalidated archive name :" + fileName);
}

std::string ArchiveFolder(const char* folder) {
  auto& app = engine::Application::Current();
  const engine::Path dir = app.Options().dataDir / folder;
  engine::MakeSubfolder(app.Environment(), dir);
  return dir.string();
}

// --- loaders ---------------------------------------------------------------------------------------------------

SyncLoader::SyncLoader(std::shared_ptr<IArchive> value) : CompletedLoader(std::move(value)) {
  // An archive that is not ILoadable counts as loaded once it is constructed.
  if (auto* loadable = dynamic_cast<ILoadable*>(value_.get())) loadable->PostLoading(loadable->LoadingOnBackground());
}

AsyncLoader::AsyncLoader(std::shared_ptr<IArchive> value, std::function<void(const std::shared_ptr<IArchive>&)> loaded)
    : value_(std::move(value)) {
  std::shared_ptr<ILoadable> loadable = std::dynamic_pointer_cast<ILoadable>(value_);
  // The lambdas hold the archive and the shared state themselves, so a load still finishes for its
  // waiting callers when the cache entry, and the loader with it, is dropped.
  loadingTask_ = detail::Background::Run(
      [loadable, shared = shared_] {
        if (loadable) shared->result = loadable->LoadingOnBackground();
      },
      [archive = value_, shared = shared_, loaded = std::move(loaded)] {
        try {
          // The order matters: the archive takes in its data, then the callback turns the cache
          // entry into a completed one, and only then is the pending result resolved.
          PostLoad(*shared, *archive);
          if (loaded) loaded(archive);
          shared->loaded.Resolve(archive);
        } catch (...) {
          shared->loaded.Fail(std::current_exception());
        }
      });
}

void AsyncLoader::PostLoad(Shared& shared, IArchive& archive) {
  // Both Value() and the continuation come here, and the first moves the result out. When
  // GetArchive overtakes a GetArchiveAsync, Value() post-loads and the later continuation skips
  // this. The flag is set before the call, so a PostLoading that throws is not tried again.
  if (shared.postResult) return;
  shared.postResult = true;
  if (auto* loadable = dynamic_cast<ILoadable*>(&archive)) loadable->PostLoading(std::move(shared.result));
}

std::shared_ptr<IArchive> AsyncLoader::Value() {
  // Leaves the continuation for later: the cache entry stays an AsyncLoader and Loaded() stays
  // pending until that runs.
  loadingTask_->WaitWork();
  PostLoad(*shared_, *value_);
  return value_;
}

std::shared_ptr<ICompletedLoader> AsyncLoader::WhenCompleted() {
  Value();
  return std::make_shared<CompletedLoader>(value_);
}

// --- the registry ----------------------------------------------------------------------------------------------

const engine::Lifetime& Archives::Lifetime() { return registry->lifetime; }

std::shared_ptr<IArchive> Archives::Create(const KindInfo& kind, const std::string& reduced) {
  auto& creators = registry->creators;
  auto it = creators.find(kind.creatorKey);
  if (it == creators.end()) throw KeyNotFound(kind.displayName + "'s creator not found.");
  auto archive = it->second->CreateInstance({kind.displayName, kind.makeBuiltIn}, reduced);
  // Stops a null archive here, since the loaders dereference it for its paths.
  if (!archive) throw std::runtime_error("Create instance for " + reduced + " failed.");
  return archive;
}

std::shared_ptr<IArchive> Archives::Get(const KindInfo& kind, std::string_view name) {
  RuntimeChecker::CheckMainThread();
  const std::string reduced = ReduceArchiveName(name);
  const std::string key = kind.cacheText + reduced;
  auto& cache = registry->cache;
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto async = std::dynamic_pointer_cast<IAsyncLoader>(it->second)) return async->Value();
    if (auto done = std::dynamic_pointer_cast<ICompletedLoader>(it->second)) return done->Value();
    throw NotSupported("Specified method is not supported.");
  }
  auto archive = Create(kind, reduced);
  // The loader is made before the entry is, so a load that throws leaves nothing cached and the
  // next request starts afresh.
  cache[key] = std::make_shared<SyncLoader>(archive);
  return archive;
}

Pending<std::shared_ptr<IArchive>> Archives::GetAsync(const KindInfo& kind, std::string_view name) {
  try {
    RuntimeChecker::CheckMainThread();
    const std::string reduced = ReduceArchiveName(name);
    const std::string key = kind.cacheText + reduced;
    auto& cache = registry->cache;
    if (auto it = cache.find(key); it != cache.end()) {
      // A load under way completes this request too, after its one post-loading.
      if (auto async = std::dynamic_pointer_cast<AsyncLoader>(it->second)) return async->Loaded();
      if (auto done = std::dynamic_pointer_cast<ICompletedLoader>(it->second))
        return Pending<std::shared_ptr<IArchive>>::Ready(done->Value());
      throw NotSupported("Specified method is not supported.");
    }
    auto archive = Create(kind, reduced);
    auto loader = std::make_shared<AsyncLoader>(archive, [key](const std::shared_ptr<IArchive>& loaded) {
      // Back on the main thread: the entry becomes a completed one, unless it was dropped meanwhile.
      auto& cache = registry->cache;
      auto it = cache.find(key);
      if (it == cache.end()) return;
      // The identity test covers a name deleted and asked for again during the load: the entry
      // then belongs to a newer loader with another archive and is left as it is. Value() finishes
      // that newer load's file step first if it has to.
      if (auto async = std::dynamic_pointer_cast<AsyncLoader>(it->second); async && async->Value() == loaded)
        it->second = std::make_shared<CompletedLoader>(loaded);
    });
    cache[key] = loader;
    return loader->Loaded();
  } catch (...) {
    return Pending<std::shared_ptr<IArchive>>::Failed(std::current_exception());
  }
}

void Archives::Delete(const KindInfo& kind, std::string_view name) {
  RuntimeChecker::CheckMainThread();
  const std::string reduced = ReduceArchiveName(name);
  auto& cache = registry->cache;
  std::string file, temp;
  if (auto it = cache.find(kind.cacheText + reduced); it != cache.end()) {
    // The paths are read before the erase, which may destroy the loader and the archive.
    file = it->second->FilePath();
    temp = it->second->TempPath();
    cache.erase(it);
  } else {
    auto archive = Create(kind, reduced);  // not loaded: only its paths are wanted
    file = archive->FilePath();
    temp = archive->TempPath();
  }
  auto& env = engine::Application::Current().Environment();
  env.Remove(file);
  // The backup goes too, or the next load would bring the deleted content back.
  if (!temp.empty()) env.Remove(temp);
}

void Archives::Release(const KindInfo& kind, std::string_view name) {
  RuntimeChecker::CheckMainThread();
  // Drops only the registry's reference: the files stay, and callers that hold the archive keep
  // it.
  registry->cache.erase(kind.cacheText + ReduceArchiveName(name));
}

void Archives::Register(const KindInfo& kind, CreatorFunction creator) {
  if (kind.closedObjectArchive) throw InvalidOperation("Please call 'DelegateArchiveCreator' instead.");
  // For plain kinds exactKey equals creatorKey, so those set up by the Registry constructor, such
  // as IFileArchive, count as registered.
  if (registry->creators.count(kind.exactKey))
    throw InvalidOperation("ArchiveCreator of type " + kind.displayName + " is already registered.");
  registry->creators[kind.exactKey] = std::make_shared<CustomArchiveCreator>(std::move(creator));
}

void Archives::RegisterCreator(const std::string& key, CreatorFunction creator) {
  // Archives already in the cache stay as the earlier creator made them.
  registry->creators[key] = std::make_shared<CustomArchiveCreator>(std::move(creator));
}

void Archives::TrackWriter(std::weak_ptr<IDrainable> archive) { registry->writers.push_back(std::move(archive)); }

void Archives::DrainAll() {
  if (!registry.Exists()) return;
  // A finished pass may queue the next one, so go round until nothing is busy.
  for (bool busy = true; busy;) {
    busy = false;
    // Works on a copy, because finishing writes can run callers' callbacks, and a save started
    // there may add to the list and invalidate the iteration.
    auto writers = registry->writers;
    for (auto& weak : writers)
      if (auto archive = weak.lock(); archive && archive->Busy()) {
        archive->DrainWrites();
        // Asks for another round even though this archive is drained: the second archive's
        // callback may have saved the first again, which this round has already passed.
        busy = true;
      }
    std::erase_if(registry->writers, [](const auto& w) { return w.expired(); });
  }
}

}  // namespace base::archive
