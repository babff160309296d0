// Storage<T>: one record of the player's progress kept as a JSON file in the data folder, named by its key. The record
// loads on first use; a missing, empty or garbled file gives a fresh record (the garbled one is reported and
// deleted); Save replaces the file whole by write, sync and rename. AssetObjectStorage<T> does the same for a data
// asset object. The JSON form comes from the record's field description (engine/io records).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/env.h"
#include "engine/io/json.h"

namespace data {

// The JSON form of a record (its field description, engine/io/record.h): compact, fields in declaration order,
// the before-write hooks run first and the after-read hooks last. A record type may offer
// `static void AdaptJson(engine::Value&)` to accept older forms of its file before it is read.
enum class ReadOutcome { Filled, NoRecord, Garbled };
namespace detail {
void ReportUnreadableJson(std::string_view error);
}
template <class T>
struct RecordJson {
  static std::string Write(T& record) { return engine::ToJson(record); }
  static ReadOutcome Read(std::string_view text, T& record) {
    auto parsed = engine::ParseJson(text);
    if (parsed.IsEmpty() || (parsed.IsOk() && parsed->IsNull())) return ReadOutcome::NoRecord;
    if (parsed.IsError()) {
      detail::ReportUnreadableJson(parsed.Error());
      return ReadOutcome::Garbled;
    }
    if constexpr (requires(engine::Value& v) { T::AdaptJson(v); }) T::AdaptJson(*parsed);
    engine::ReadContext context;
    T out{};
    if (!engine::FromValue(*parsed, out, context)) {
      detail::ReportUnreadableJson(context.error);
      return ReadOutcome::Garbled;
    }
    record = std::move(out);
    return ReadOutcome::Filled;
  }
};

// The file of a storage key: the data folder joined with the key.
engine::Path StoragePath(std::string_view key);
bool StorageExists(std::string_view key);
struct SerializelUtil {
  static engine::Path StoragePath(std::string_view key) { return data::StoragePath(key); }
  static bool Exists(std::string_view key) { return StorageExists(key); }
};

namespace detail {
struct FileText {
  enum class Kind { Missing, Unreadable, Text } kind = Kind::Missing;
  std::string text;
};
// Reads the whole file of `key` and logs "Load Storage: " with its text.
FileText ReadStorageFile(std::string_view key);
void DeleteStorageFile(std::string_view key);
// Sends "to_json_error" {"path"} for the file of `key`.
void ReportGarbled(std::string_view key);
// Logs "Save: " with the text and replaces the file; on failure sends "save_error" {"path", "error"} and answers
// false.
bool WriteStorageFile(std::string_view key, std::string_view text);
// What WriteStorageFile reports of a failed write, for a write made elsewhere (on a worker).
void ReportSaveFailure(std::string_view key, std::string_view error);
// Logs that the file of `key` could not be read and is kept as it is.
void ReportUnreadable(std::string_view key, std::string_view action);
void LogCreate(bool factory);
}  // namespace detail

template <class T>
class IStorage {
 public:
  virtual ~IStorage() = default;
  virtual const std::string& Key() const = 0;
  virtual T& Load() = 0;
  virtual void Clear() = 0;
  virtual bool Save() = 0;
};

// T: a record with a parameterless constructor. The record object is shared with every holder that reads Data and
// changes it in place before Save. A record replaced by Clear or Refresh stays alive as long as the storage, so a
// holder's reference never dangles (it just no longer is the storage's record).
template <class T>
class Storage : public IStorage<T> {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  explicit Storage(std::string key, Factory create = {}) : key_(std::move(key)), create_(std::move(create)) {}
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  const std::string& Key() const override { return key_; }
  const Factory& Create() const { return create_; }

  // The record, loaded by the first read.
  T& Data() { return current_ ? *current_ : Load(); }
  bool Loaded() const { return current_ != nullptr; }

  // Reads or creates the record and makes it the storage's. A file that exists but cannot be read gives a fresh
  // record in memory and is left alone: Save will not overwrite it in this run.
  T& Load() override {
    auto text = detail::ReadStorageFile(key_);
    unreadable_ = false;
    if (text.kind == detail::FileText::Kind::Missing) return Install(CreateNew());
    if (text.kind == detail::FileText::Kind::Unreadable) {
      detail::ReportUnreadable(key_, "load");
      unreadable_ = true;
      return Install(CreateNew());
    }
    auto record = std::make_unique<T>();
    switch (RecordJson<T>::Read(text.text, *record)) {
      case ReadOutcome::Filled: return Install(std::move(record));
      case ReadOutcome::NoRecord: detail::DeleteStorageFile(key_); return Install(CreateNew());
      case ReadOutcome::Garbled:
        detail::ReportGarbled(key_);
        detail::DeleteStorageFile(key_);
        return Install(CreateNew());
    }
    return Install(CreateNew());
  }

  // Writes the record (loading it first when never read). False when the write failed (reported as "save_error")
  // or the file was unreadable at load and so is left as it is.
  bool Save() override {
    T& record = Data();
    if (unreadable_) {
      detail::ReportUnreadable(key_, "save");
      return false;
    }
    return detail::WriteStorageFile(key_, RecordJson<T>::Write(record));
  }
  // What Save would write, for a caller that writes it itself (off the main thread); nothing when the file was
  // unreadable at load and so is left as it is.
  std::optional<std::string> TextToSave() {
    T& record = Data();
    if (unreadable_) {
      detail::ReportUnreadable(key_, "save");
      return std::nullopt;
    }
    return RecordJson<T>::Write(record);
  }

  // Deletes the file; the next read of Data gives a fresh record.
  void Clear() override {
    detail::DeleteStorageFile(key_);
    unreadable_ = false;
    Retire();
  }
  // Forgets the record without touching the file; the next read of Data loads it again.
  void Refresh() { Retire(); }

 private:
  std::unique_ptr<T> CreateNew() {
    detail::LogCreate(bool(create_));
    if (create_) {
      if (auto made = create_()) return made;
    }
    return std::make_unique<T>();
  }
  T& Install(std::unique_ptr<T> record) {
    Retire();
    current_ = std::move(record);
    return *current_;
  }
  void Retire() {
    if (current_) retired_.push_back(std::move(current_));
  }

  std::string key_;
  Factory create_;
  std::unique_ptr<T> current_;
  std::vector<std::unique_ptr<T>> retired_;
  bool unreadable_ = false;
};

// The same for a data asset object (its factory makes the fresh asset that the file's fields overwrite).
template <class T>
using AssetObjectStorage = Storage<T>;

}  // namespace data
