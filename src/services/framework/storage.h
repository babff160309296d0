// How the framework keeps its records: a whole record as a JSON file in the data folder, named by its key
// (JsonStorage, for the extensions and the purchasing module), and single values in the engine's settings store
// (StoredSettingProvider, for the privacy answer). Both are small, synchronous and for the main thread.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "services/framework/container.h"

namespace services {

template <class T>
class IStorage {
 public:
  virtual ~IStorage() = default;
  virtual const std::string& Key() const = 0;
  virtual T Load() = 0;
  virtual void Clear() = 0;
  virtual void Save() = 0;
};

// T is a record (engine/io/record.h). Making a storage touches no file; the first read of Data loads it.
template <class T>
class JsonStorage : public IStorage<T> {
 public:
  explicit JsonStorage(std::string key, std::function<T()> create = {})
      : key_(std::move(key)), create_(std::move(create)) {}

  const std::string& Key() const override { return key_; }
  T& Data() {
    if (!data_) data_.emplace(Load());
    return *data_;
  }

  // The file's record: a missing file gives a new one; an empty or "null" one is deleted and gives a new one; a
  // broken one is logged, deleted and gives a new one. Reading an existing file that cannot be read throws.
  T Load() override {
    auto& env = Env();
    const auto path = StoragePath();
    if (!env.Exists(path)) return Make();
    auto text = env.Read(path);
    if (!text) throw std::runtime_error("could not read " + path.string());
    K::Log("Load: " + *text, LogLevel::Debug);
    auto parsed = engine::FromJson<T>(*text);
    if (parsed.IsOk()) return std::move(*parsed);
    if (parsed.IsError()) engine::LogError("engine", "{}: {}", path.string(), parsed.Error());
    env.Remove(path);
    return Make();
  }
  // A failed write is logged; the record in memory stays.
  void Save() override {
    const std::string text = engine::ToJson(Data());
    K::Log("Save: " + text, LogLevel::Debug);
    if (auto written = Env().WriteAtomic(StoragePath(), text); !written)
      engine::LogError("engine", "{}: {}", StoragePath().string(), written.error);
  }
  void Clear() override {
    Env().Remove(StoragePath());
    data_.reset();
  }
  // The next read loads the file again.
  void Refresh() { data_.reset(); }

  engine::Path StoragePath() const { return engine::Application::Current().Options().dataDir / key_; }
  bool Exists() const { return Env().Exists(StoragePath()); }

 private:
  static engine::Env& Env() { return engine::Application::Current().Environment(); }
  T Make() const {
    if (create_) {
      K::Log("Load : Create", LogLevel::Debug);
      return create_();
    }
    K::Log("Load : New", LogLevel::Debug);
    return T{};
  }

  std::string key_;
  std::function<T()> create_;
  std::optional<T> data_;
};

// One key of the settings store seen as an int, a float, a bool (a non-zero int) or a text; every access goes to
// the store.
class StoredSettingProvider {
 public:
  explicit StoredSettingProvider(std::string key) : Key(std::move(key)) {}
  std::string Key;
  int32_t DefaultInt = 0;
  float DefaultFloat = 0;
  bool DefaultBool = false;
  std::optional<std::string> DefaultString;

  int32_t GetInt() const;
  void SetInt(int32_t value) const;
  float GetFloat() const;
  void SetFloat(float value) const;
  bool GetBool() const;
  void SetBool(bool value) const;
  std::optional<std::string> GetString() const;
  void SetString(std::string_view value) const;
};

}  // namespace services
