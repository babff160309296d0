// PreferenceArchive: typed key-value pairs held in memory and mirrored into one record file (preference_format.h)
// in the "Preferences" folder. Reads come from memory; a change queues record writes that a background writer
// applies in place or appends; past 20 dead records a compaction rewrites the file. Every pass first copies the
// file to a backup, which the next load restores if the process died in the middle.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/archive/archives.h"
#include "base/archive/preference_format.h"
#include "base/archive/serialization.h"
#include "base/errors.h"

namespace engine {
class Env;
}

namespace base::archive {

class IPreferenceArchive : public virtual IArchive {
 public:
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetLong(const std::string& key, int64_t value) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  virtual void SetText(const std::string& key, const std::string& value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetDouble(const std::string& key, double value) = 0;
  virtual void SetTextArray(const std::string& key, const std::vector<std::string>& value) = 0;
  virtual void SetBytes(const std::string& key, const Bytes& value) = 0;
  template <class T>
  void SetSerializableObject(const std::string& key, const T& value) {
    SetBytes(key, ToBinary(value));
  }

  virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
  virtual int64_t GetLong(const std::string& key, int64_t fallback = 0) const = 0;
  virtual bool GetBool(const std::string& key, bool fallback = false) const = 0;
  virtual double GetDouble(const std::string& key, double fallback = 0) const = 0;
  virtual std::string GetText(const std::string& key, const std::string& fallback = {}) const = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;
  virtual Bytes GetBytes(const std::string& key, const Bytes& fallback = {}) const = 0;
  virtual std::vector<std::string> GetTextArray(const std::string& key,
                                                const std::vector<std::string>& fallback = {}) const = 0;
  // A stored value that does not deserialise as T throws.
  template <class T>
  T GetSerializableObject(const std::string& key, T fallback = {}) const {
    if (!HasKey(key)) return fallback;
    return FromBinary<T>(GetBytes(key));
  }

  virtual std::vector<std::pair<std::string, Data>> GetAll() const = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
  virtual int32_t DeleteAll() = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  // Completes (true) when no writer pass and no compaction runs; false when the file work ended on an error.
  virtual Pending<bool> WaitForCompletion() = 0;
};

class PreferenceArchive final : public IPreferenceArchive,
                                public ILoadable,
                                public IDrainable,
                                public std::enable_shared_from_this<PreferenceArchive> {
 public:
  static constexpr int32_t kRubbishThreshold = 20;

  explicit PreferenceArchive(std::string name);

  static std::shared_ptr<PreferenceArchive> CreatePreferenceSync(const std::string& name);
  static Pending<std::shared_ptr<PreferenceArchive>> CreatePreferenceAsync(const std::string& name);
  // Only the file step; its failures reach the caller.
  static std::vector<std::pair<std::string, Data>> LoadPreferenceOnly(const std::string& name);

  std::string FilePath() const override { return filePath_; }
  std::string ArchiveName() const override { return archiveName_; }
  std::string RootDir() const override { return rootDir_; }
  std::string TempPath() const override { return tempPath_; }
  bool IsDisposed() const override { return disposed_; }
  Pending<> WriteAllAsync(std::string image) override;
  Pending<std::string> ReadAllAsync() override;
  void Dispose() override;

  void SetInt(const std::string& key, int32_t value) override { SetValue(key, value); }
  void SetLong(const std::string& key, int64_t value) override { SetValue(key, value); }
  void SetBool(const std::string& key, bool value) override { SetValue(key, value); }
  void SetText(const std::string& key, const std::string& value) override { SetValue(key, value); }
  void SetFloat(const std::string& key, float value) override { SetValue(key, value); }
  void SetDouble(const std::string& key, double value) override { SetValue(key, value); }
  void SetTextArray(const std::string& key, const std::vector<std::string>& value) override;
  void SetBytes(const std::string& key, const Bytes& value) override { SetValue(key, value); }

  int32_t GetInt(const std::string& key, int32_t fallback) const override { return Get(key, fallback); }
  int64_t GetLong(const std::string& key, int64_t fallback) const override { return Get(key, fallback); }
  bool GetBool(const std::string& key, bool fallback) const override { return Get(key, fallback); }
  double GetDouble(const std::string& key, double fallback) const override { return Get(key, fallback); }
  std::string GetText(const std::string& key, const std::string& fallback) const override { return Get(key, fallback); }
  float GetFloat(const std::string& key, float fallback) const override { return Get(key, fallback); }
  Bytes GetBytes(const std::string& key, const Bytes& fallback) const override { return Get(key, fallback); }
  std::vector<std::string> GetTextArray(const std::string& key,
                                        const std::vector<std::string>& fallback) const override;

  std::vector<std::pair<std::string, Data>> GetAll() const override;
  bool DeleteKey(const std::string& key) override;
  int32_t DeleteAll() override;
  bool HasKey(const std::string& key) const override { return keyValues_.Contains(key); }
  Pending<bool> WaitForCompletion() override;
  // The key's entry, or an empty one.
  Value GetValue(const std::string& key) const;

  std::any LoadingOnBackground() override;
  void PostLoading(std::any result) override;

  bool Busy() const override { return syncing_ || gcRunning_; }
  void DrainWrites() override;

  // What the worker passes share with the main thread: the write queue (guarded by its lock) and the count of
  // compaction requests not yet served.
  struct Shared {
    std::mutex lock;
    std::deque<DataAction> pending;
    std::atomic<int32_t> gcRequired{0};
  };
  struct Files {
    std::shared_ptr<engine::Env> env;
    std::string main;
    std::string temp;
  };

 private:
  template <class T>
  T Get(const std::string& key, const T& fallback) const {
    const Value* v = keyValues_.Find(key);
    if (!v) return fallback;
    if (const T* typed = std::get_if<T>(&v->data)) return *typed;
    throw FormatError("The value type of the key [" + key + "] is not matched.");
  }
  void CheckOpen() const;
  void SetValue(const std::string& key, Data value);
  void Enqueue(DataAction action);
  void Sync();
  void AfterPass(bool ok);
  void GC();
  void Cycle();
  void AfterCycle(std::optional<FileHandle> rewritten);
  void HandleAdditiveActions(OrderedMap<Value>& map, int32_t& offset);
  void CompleteWaiters(bool ok);
  void Track();
  FileHandle ReadFileStep(bool setAsideOnFailure);

  std::string archiveName_, rootDir_, filePath_, tempPath_;
  Files files_;
  OrderedMap<Value> keyValues_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  int32_t position_ = 0;
  int32_t garbageCounter_ = 0;
  bool syncing_ = false;
  bool gcRunning_ = false;
  bool disposed_ = false;
  bool rewriteNeeded_ = false;  // a pass failed: the file is rebuilt from memory by the next compaction
  bool tracked_ = false;
  std::optional<Pending<bool>> taskSource_;
  std::shared_ptr<detail::Background> inFlight_;
};

}  // namespace base::archive
