// Archives: the one entry point of the archive library. A caller names a kind (an interface such as
// IPreferenceArchive or IJsonArchive<T>) and an archive name; the registry finds the kind's creator, makes the
// archive, loads it once and caches it, so that every later request for the same kind and name returns the same
// object until it is closed or deleted. Every operation but the registrations must run on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "base/archive/archive.h"
#include "base/archive/background.h"

namespace base::archive {

struct RuntimeChecker {
  // Throws AssertionFailed "Method Called required on main thread." off the main thread.
  static void CheckMainThread();
};

// The name an archive name reduces to: the file name without folders and without its last extension. Throws
// ArgumentError "Invalidated archive name :" + name when nothing (or only white space) is left.
std::string ReduceArchiveName(std::string_view name);
// Throws ArgumentError unless `fileName` is a plain file name that stays inside its folder.
void CheckFileName(const std::string& fileName);
// The persistent data folder joined with `folder`, created when missing.
std::string ArchiveFolder(const char* folder);

// --- cache entries -----------------------------------------------------------------------------------------------

class ILoader {
 public:
  virtual ~ILoader() = default;
  virtual std::string FilePath() const = 0;
  virtual std::string TempPath() const = 0;
};

class ICompletedLoader : public ILoader {
 public:
  virtual std::shared_ptr<IArchive> Value() = 0;
};

class IAsyncLoader : public ILoader {
 public:
  virtual detail::Background& LoadingTask() = 0;
  // The archive once its post-loading has run (waiting for the file step, or running it here, when needed).
  virtual std::shared_ptr<IArchive> Value() = 0;
  virtual std::shared_ptr<ICompletedLoader> WhenCompleted() = 0;
};

class CompletedLoader : public ICompletedLoader {
 public:
  explicit CompletedLoader(std::shared_ptr<IArchive> value) : value_(std::move(value)) {}
  std::shared_ptr<IArchive> Value() override { return value_; }
  std::string FilePath() const override { return value_->FilePath(); }
  std::string TempPath() const override { return value_->TempPath(); }

 protected:
  std::shared_ptr<IArchive> value_;
};

// Loads and post-loads the archive on the calling thread when made.
class SyncLoader : public CompletedLoader {
 public:
  explicit SyncLoader(std::shared_ptr<IArchive> value);
};

// Starts the archive's file step on a worker when made.
class AsyncLoader : public IAsyncLoader {
 public:
  // `loaded` is resolved with the archive on the main thread once the file step is done and post-loading ran.
  AsyncLoader(std::shared_ptr<IArchive> value, std::function<void(const std::shared_ptr<IArchive>&)> loaded);
  detail::Background& LoadingTask() override { return *loadingTask_; }
  std::shared_ptr<IArchive> Value() override;
  std::shared_ptr<ICompletedLoader> WhenCompleted() override;
  std::string FilePath() const override { return value_->FilePath(); }
  std::string TempPath() const override { return value_->TempPath(); }
  Pending<std::shared_ptr<IArchive>> Loaded() const { return shared_->loaded; }

 private:
  // Shared with the continuation, which holds no reference back to the loader.
  struct Shared {
    std::any result;  // written by the file step, read after it
    bool postResult = false;
    Pending<std::shared_ptr<IArchive>> loaded;
  };
  static void PostLoad(Shared& shared, IArchive& archive);
  std::shared_ptr<IArchive> value_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::shared_ptr<detail::Background> loadingTask_;
};

// --- creators ----------------------------------------------------------------------------------------------------

using CreatorFunction = std::function<std::shared_ptr<IArchive>(const std::string& name)>;

// What a creator is asked for: the kind's name and, for the generic families, how to build their archive class.
struct KindRequest {
  std::string kindName;
  std::function<std::shared_ptr<IArchive>(const std::string& fileName)> makeBuiltIn;
};

class IArchiveCreator {
 public:
  virtual ~IArchiveCreator() = default;
  virtual std::shared_ptr<IArchive> CreateInstance(const KindRequest& kind, const std::string& name) = 0;
};

// An archive with file work in flight that closing must wait for.
class IDrainable {
 public:
  virtual ~IDrainable() = default;
  virtual bool Busy() const = 0;
  // Main thread: finishes the work in flight, here and now.
  virtual void DrainWrites() = 0;
};

class Archives {
 public:
  template <class K>
  static std::shared_ptr<K> GetArchive(std::string_view name) {
    return Cast<K>(Get(Info<K>(), name));
  }
  // The file step of a first load runs on a worker; failures before it (thread, name) fail the result.
  template <class K>
  static Pending<std::shared_ptr<K>> GetArchiveAsync(std::string_view name) {
    Pending<std::shared_ptr<K>> result;
    auto loading = GetAsync(Info<K>(), name);
    loading.OnDone(Lifetime(), [result](const auto& outcome) mutable {
      if (outcome.error) {
        result.Fail(outcome.error);
        return;
      }
      try {
        result.Resolve(Cast<K>(*outcome.value));
      } catch (...) {
        result.Fail(std::current_exception());
      }
    });
    return result;
  }
  // Drops the cache entry and deletes the archive's files (the main file and its backup).
  template <class K>
  static void DeleteArchive(std::string_view name) {
    Delete(Info<K>(), name);
  }
  template <class K>
  static void ReleaseArchive(std::string_view name) {
    Release(Info<K>(), name);
  }
  // A creator for a kind that is not an IObjectArchive<T>.
  template <class K>
  static void RegisterArchiveCreator(CreatorFunction creator) {
    Register(Info<K>(), std::move(creator));
  }
  // Defined in object_archive.h.
  template <class T, class D>
  static void RegisterObjectArchiveCreator(std::string extension, std::shared_ptr<D> archiveDelegate);

  // Closing: finishes every archive's writes in flight on the calling (main) thread.
  static void DrainAll();
  static void TrackWriter(std::weak_ptr<IDrainable> archive);

  struct KindInfo {
    std::string cacheText;
    std::string creatorKey;
    std::string exactKey;
    std::string displayName;
    bool closedObjectArchive = false;
    std::function<std::shared_ptr<IArchive>(const std::string&)> makeBuiltIn;
  };
  static const engine::Lifetime& Lifetime();
  // Registers or replaces the creator under a creator key (the custom one-object kinds).
  static void RegisterCreator(const std::string& key, CreatorFunction creator);

 private:
  template <class K>
  static KindInfo Info() {
    using Kind = ArchiveKind<K>;
    return {Kind::CacheText(),          Kind::CreatorKey(),
            typeid(K).name(),           TypeName(typeid(K)),
            Kind::kClosedObjectArchive, [](const std::string& fileName) { return Kind::MakeBuiltIn(fileName); }};
  }
  template <class K>
  static std::shared_ptr<K> Cast(const std::shared_ptr<IArchive>& archive) {
    if (!archive) return nullptr;
    auto typed = std::dynamic_pointer_cast<K>(archive);
    if (!typed) throw std::bad_cast();
    return typed;
  }
  static std::shared_ptr<IArchive> Get(const KindInfo& kind, std::string_view name);
  static Pending<std::shared_ptr<IArchive>> GetAsync(const KindInfo& kind, std::string_view name);
  static void Delete(const KindInfo& kind, std::string_view name);
  static void Release(const KindInfo& kind, std::string_view name);
  static void Register(const KindInfo& kind, CreatorFunction creator);
  static std::shared_ptr<IArchive> Create(const KindInfo& kind, const std::string& reduced);
};

}  // namespace base::archive
