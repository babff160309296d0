// Object archives: one value of a type T in one file of the "ObjectFiles" folder. The holder works on an in-memory
// working value and asks for a save; a background loop writes the saved value through a backup copy, so that a
// process killed while writing leaves a readable file. The kinds differ only in their codec (object_codecs.h).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/archive/archives.h"
#include "base/archive/object_codecs.h"
#include "base/errors.h"
#include "engine/core/application.h"

namespace base::archive {

template <class T>
class IObjectArchive : public virtual IArchive {
 public:
  // Completes once the saved value is in the file: true, or false (logged) when the write failed.
  virtual Pending<bool> Save() = 0;
  // Forgets the value and deletes the file and its backup.
  virtual void Clear() = 0;
  // A copy of the saved value.
  virtual std::optional<T> Value() const = 0;
  // Replaces the working value; nothing is saved.
  virtual void SetValue(std::optional<T> value) = 0;
  // The working value itself.
  virtual std::optional<T>& MemoryValue() = 0;
  virtual bool IsTempFileExist() const = 0;
};

template <class T>
class IJsonArchive : public virtual IObjectArchive<T> {};
template <class T>
class IXmlArchive : public virtual IObjectArchive<T> {};
template <class T>
class IBinaryArchive : public virtual IObjectArchive<T> {};
template <class T>
class IDataContractArchive : public virtual IObjectArchive<T> {};
template <class T>
class IDataContractJsonArchive : public virtual IObjectArchive<T> {};
class IFileArchive : public virtual IObjectArchive<std::string> {};

// A caller's own serialiser for a custom one-object kind.
template <class T>
class IObjectArchiveDelegate {
 public:
  virtual ~IObjectArchiveDelegate() = default;
  virtual void SerializeToFile(const std::string& path, const T& value) = 0;
  virtual std::string SerializeToBytes(const T& value) = 0;
  virtual std::optional<T> DeserializeBytes(std::string_view bytes) = 0;
  virtual std::optional<T> DeserializeFile(const std::string& path) = 0;
};

template <class T>
class BasicObjectArchive : public virtual IObjectArchive<T>,
                           public ILoadable,
                           public IDrainable,
                           public std::enable_shared_from_this<BasicObjectArchive<T>> {
 public:
  BasicObjectArchive(std::string fileName, std::shared_ptr<const ObjectCodec<T>> codec)
      : archiveName_(std::move(fileName)), codec_(std::move(codec)) {
    CheckFileName(archiveName_);
    rootDir_ = ArchiveFolder("ObjectFiles");
    files_.env = engine::Application::Current().Options().env;
    files_.main = (engine::Path(rootDir_) / archiveName_).string();
    files_.temp = files_.main + ".tmp";
  }

  std::string FilePath() const override { return files_.main; }
  std::string ArchiveName() const override { return archiveName_; }
  std::string RootDir() const override { return rootDir_; }
  std::string TempPath() const override { return files_.temp; }
  bool IsDisposed() const override { return disposed_; }
  bool IsTempFileExist() const override { return files_.env->Exists(files_.temp); }

  std::optional<T> Value() const override {
    std::lock_guard lock(shared_->lock);
    return shared_->origin;
  }
  void SetValue(std::optional<T> value) override { memory_ = std::move(value); }
  std::optional<T>& MemoryValue() override { return memory_; }

  Pending<bool> Save() override {
    if (disposed_) return Pending<bool>::Failed(std::make_exception_ptr(ArgumentError("Archive is Disposed!")));
    {
      std::lock_guard lock(shared_->lock);
      shared_->origin = memory_;
    }
    shared_->modifier.exchange(1);
    if (!loop_) {  // saves while a loop runs share it: it goes on until no work is pending
      loop_ = Pending<bool>();
      if (!tracked_) {
        tracked_ = true;
        Archives::TrackWriter(this->weak_from_this());
      }
      RunPasses();
    }
    return *loop_;
  }

  void Clear() override {
    memory_.reset();
    {
      std::lock_guard lock(shared_->lock);
      shared_->origin.reset();
    }
    if (loop_) {
      shared_->modifier.store(-1);  // the loop's next pass deletes the files
      return;
    }
    // The backup goes too, or the next load would bring the value back.
    files_.env->Remove(files_.main);
    files_.env->Remove(files_.temp);
  }

  Pending<> WriteAllAsync(std::string image) override {
    try {
      memory_ = codec_->ReadBytes(image);
    } catch (...) {
      return Pending<>::Failed(std::current_exception());
    }
    Pending<> result;
    Save().OnDone(Archives::Lifetime(), [result, path = files_.main](const auto& outcome) mutable {
      if (outcome.error) {
        result.Fail(outcome.error);
      } else if (!*outcome.value) {
        result.Fail(std::make_exception_ptr(std::runtime_error("writing " + path + " failed")));
      } else {
        result.Resolve();
      }
    });
    return result;
  }

  Pending<std::string> ReadAllAsync() override {
    const auto saved = Value();
    return Pending<std::string>::Ready(saved ? codec_->ToBytes(*saved) : std::string());
  }

  void Dispose() override {
    disposed_ = true;
    OnDisposed();
  }

  std::any LoadingOnBackground() override {
    auto& env = *files_.env;
    const bool hadBackup = env.Exists(files_.temp);
    if (env.Exists(files_.main))
      if (auto value = ReadSafely(files_.main)) {
        if (hadBackup) env.Remove(files_.temp);
        return value;
      }
    if (!hadBackup) return std::optional<T>();
    // The backup stays until a save has written the main file again.
    return ReadSafely(files_.temp);
  }

  void PostLoading(std::any result) override {
    auto* value = std::any_cast<std::optional<T>>(&result);
    if (!value) return;
    memory_ = *value;
    std::lock_guard lock(shared_->lock);
    shared_->origin = std::move(*value);
  }

  bool Busy() const override { return loop_.has_value(); }
  void DrainWrites() override {
    while (inFlight_) {
      auto job = inFlight_;
      job->Finish();
      if (inFlight_ == job) inFlight_.reset();
    }
  }

 protected:
  virtual void OnDisposed() = 0;

 private:
  // The saved value and the pending file work, shared with the worker.
  struct Shared {
    std::atomic<int32_t> modifier{0};  // 1: write the saved value, -1: delete the file, 0: nothing
    mutable std::mutex lock;           // guards origin
    std::optional<T> origin;
  };
  struct Files {
    std::shared_ptr<engine::Env> env;
    std::string main;
    std::string temp;
  };

  std::optional<T> ReadSafely(const std::string& path) const {
    try {
      return codec_->ReadFile(*files_.env, path);
    } catch (...) {
      return std::nullopt;
    }
  }

  // One file pass (worker thread).
  static bool OnePass(const Files& f, Shared& shared, const ObjectCodec<T>& codec) {
    auto& env = *f.env;
    const bool existed = env.Exists(f.main);
    // An older backup is the last good file after a failed write: it stays until a write succeeds.
    if (existed && !env.Exists(f.temp))
      if (!env.Copy(f.main, f.temp)) return false;
    const int32_t work = shared.modifier.exchange(0);
    try {
      if (work >= 0) {
        std::optional<T> value;
        {
          std::lock_guard lock(shared.lock);
          value = shared.origin;
        }
        if (value) {
          codec.WriteFile(env, f.main, *value);
        } else if (!env.Remove(f.main)) {
          return false;
        }
      } else if (existed && !env.Remove(f.main)) {
        return false;
      }
    } catch (...) {
      return false;
    }
    env.Remove(f.temp);
    return true;
  }

  void RunPasses() {
    auto ok = std::make_shared<bool>(true);
    std::weak_ptr<BasicObjectArchive> weak = this->weak_from_this();
    inFlight_ = detail::Background::Run(
        [files = files_, shared = shared_, codec = codec_, ok] {
          do {
            *ok = OnePass(files, *shared, *codec);
          } while (*ok && shared->modifier.load() != 0);
        },
        [weak, ok] {
          if (auto self = weak.lock()) self->AfterPasses(*ok);
        });
  }

  void AfterPasses(bool ok) {
    inFlight_.reset();
    if (ok && shared_->modifier.load() != 0) {
      RunPasses();
      return;
    }
    if (!ok) engine::LogError("Archive", "saving {} failed; the backup is kept", files_.main);
    auto loop = std::move(*loop_);
    loop_.reset();
    loop.Resolve(ok);
  }

  std::string archiveName_;
  std::string rootDir_;
  Files files_;
  std::shared_ptr<const ObjectCodec<T>> codec_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::optional<T> memory_;
  bool disposed_ = false;
  bool tracked_ = false;
  std::optional<Pending<bool>> loop_;
  std::shared_ptr<detail::Background> inFlight_;
};

// A kind of the built-in families: its interface, its codec and the name its family shares in the registry.
template <class T, template <class> class Kind, const char* Name, class Codec>
class FamilyArchive final : public BasicObjectArchive<T>, public Kind<T> {
 public:
  static constexpr const char* kKindName = Name;
  explicit FamilyArchive(std::string fileName) : BasicObjectArchive<T>(std::move(fileName), MakeCodec()) {}

 protected:
  void OnDisposed() override { Archives::ReleaseArchive<Kind<T>>(this->ArchiveName()); }

 private:
  static std::shared_ptr<const ObjectCodec<T>> MakeCodec() { return std::make_shared<Codec>(); }
};

inline constexpr char kJsonKind[] = "IJsonArchive";
inline constexpr char kXmlKind[] = "IXmlArchive";
inline constexpr char kBinaryKind[] = "IBinaryArchive";
inline constexpr char kDataContractKind[] = "IDataContractArchive";
inline constexpr char kDataContractJsonKind[] = "IDataContractJsonArchive";

template <class T>
using JsonArchive = FamilyArchive<T, IJsonArchive, kJsonKind, JsonCodec<T>>;
template <class T>
using XmlArchive = FamilyArchive<T, IXmlArchive, kXmlKind, XmlCodec<T, false>>;
template <class T>
using BinaryArchive = FamilyArchive<T, IBinaryArchive, kBinaryKind, BinaryCodec<T>>;
template <class T>
using DataContractArchive = FamilyArchive<T, IDataContractArchive, kDataContractKind, XmlCodec<T, true>>;
template <class T>
using DataContractJsonArchive =
    FamilyArchive<T, IDataContractJsonArchive, kDataContractJsonKind, DataContractJsonCodec<T>>;

class FileArchive final : public BasicObjectArchive<std::string>, public IFileArchive {
 public:
  explicit FileArchive(std::string fileName)
      : BasicObjectArchive<std::string>(std::move(fileName), std::make_shared<TextCodec>()) {}

 protected:
  void OnDisposed() override { Archives::ReleaseArchive<IFileArchive>(ArchiveName()); }
};

// The codec of a custom kind: whatever the caller's delegate does.
template <class T>
class DelegateCodec final : public ObjectCodec<T> {
 public:
  explicit DelegateCodec(std::shared_ptr<IObjectArchiveDelegate<T>> d) : delegate_(std::move(d)) {}
  std::string ToBytes(const T& value) const override { return delegate_->SerializeToBytes(value); }
  std::optional<T> FromBytes(std::string_view bytes) const override { return delegate_->DeserializeBytes(bytes); }
  std::optional<T> ReadFile(engine::Env&, const std::string& path) const override {
    return delegate_->DeserializeFile(path);
  }
  void WriteFile(engine::Env&, const std::string& path, const T& value) const override {
    delegate_->SerializeToFile(path, value);
  }

 private:
  std::shared_ptr<IObjectArchiveDelegate<T>> delegate_;
};

template <class T>
class CustomObjectArchive final : public BasicObjectArchive<T> {
 public:
  CustomObjectArchive(std::string fileName, std::shared_ptr<IObjectArchiveDelegate<T>> d)
      : BasicObjectArchive<T>(std::move(fileName), std::make_shared<DelegateCodec<T>>(std::move(d))) {}

 protected:
  void OnDisposed() override { Archives::ReleaseArchive<IObjectArchive<T>>(this->ArchiveName()); }
};

// --- registry descriptions of the families -------------------------------------------------------------------------

template <class Impl>
struct FamilyKind {
  static std::string CacheText() { return Impl::kKindName; }
  static std::string CreatorKey() { return Impl::kKindName; }
  static constexpr bool kClosedObjectArchive = false;
  static std::shared_ptr<IArchive> MakeBuiltIn(const std::string& fileName) { return std::make_shared<Impl>(fileName); }
};
template <class T>
struct ArchiveKind<IJsonArchive<T>> : FamilyKind<JsonArchive<T>> {};
template <class T>
struct ArchiveKind<IXmlArchive<T>> : FamilyKind<XmlArchive<T>> {};
template <class T>
struct ArchiveKind<IBinaryArchive<T>> : FamilyKind<BinaryArchive<T>> {};
template <class T>
struct ArchiveKind<IDataContractArchive<T>> : FamilyKind<DataContractArchive<T>> {};
template <class T>
struct ArchiveKind<IDataContractJsonArchive<T>> : FamilyKind<DataContractJsonArchive<T>> {};

// A closed IObjectArchive<T> has a creator of its own, registered by a caller; the cache text is the family's.
template <class T>
struct ArchiveKind<IObjectArchive<T>> {
  static std::string CacheText() { return "IObjectArchive"; }
  static std::string CreatorKey() { return std::string("IObjectArchive:") + typeid(T).name(); }
  static constexpr bool kClosedObjectArchive = true;
  static std::shared_ptr<IArchive> MakeBuiltIn(const std::string&) { return nullptr; }
};

template <class T, class D>
void Archives::RegisterObjectArchiveCreator(std::string extension, std::shared_ptr<D> archiveDelegate) {
  std::shared_ptr<IObjectArchiveDelegate<T>> d = std::move(archiveDelegate);
  // A later registration for the same T replaces the earlier one.
  RegisterCreator(ArchiveKind<IObjectArchive<T>>::CreatorKey(),
                  [extension = std::move(extension), d](const std::string& name) {
                    return std::make_shared<CustomObjectArchive<T>>(name + extension, d);
                  });
}

}  // namespace base::archive
