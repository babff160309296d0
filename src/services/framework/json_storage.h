// JsonStorage<T>: the framework's JSON file of one record (a record of engine/io/record.h) in the data folder,
// named by its key, with no extension. The record loads on first read: a missing file gives a fresh record; an empty
// or "null" one is deleted and gives a fresh record; a broken one is logged, deleted and gives a fresh record. Save
// writes the record and logs a failure without passing it on. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "services/framework/service_locator.h"

namespace services::framework {

template <class T>
class IStorage {
 public:
  virtual ~IStorage() = default;
  virtual const std::string& Key() const = 0;
  virtual T& Load() = 0;
  virtual void Clear() = 0;
  virtual void Save() = 0;
};

template <class T>
class JsonStorage : public IStorage<T> {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  // Touches no file.
  explicit JsonStorage(std::string key, Factory create = {}) : key_(std::move(key)), create_(std::move(create)) {}

  const std::string& Key() const override { return key_; }
  // The record, loaded by the first read.
  T& Data() { return data_ ? *data_ : Load(); }
  // Reads the file again into the record. Reading an existing file that cannot be read throws.
  T& Load() override;
  // Deletes the file and forgets the record.
  void Clear() override {
    Env().Remove(StoragePath());
    data_.reset();
  }
  // Forgets the record; the next read loads the file again.
  void Refresh() { data_.reset(); }
  // Writes the record (loading it first when it was never read); a failed write is logged, the record stays.
  void Save() override;

  engine::Path StoragePath() const { return engine::Application::Current().Options().dataDir / key_; }
  bool Exists() const { return Env().Exists(StoragePath()); }

 private:
  static engine::Env& Env() { return engine::Application::Current().Environment(); }
  std::unique_ptr<T> Make() const {
    if (create_) {
      K::Log("Load : Create", LogLevel::Debug);
      if (auto made = create_()) return made;
    } else {
      K::Log("Load : New", LogLevel::Debug);
    }
    return std::make_unique<T>();
  }

  std::string key_;
  Factory create_;
  std::unique_ptr<T> data_;
};

template <class T>
T& JsonStorage<T>::Load() {
  auto& env = Env();
  const auto path = StoragePath();
  if (!env.Exists(path)) return *(data_ = Make());
  auto text = env.Read(path);
  if (!text) throw std::runtime_error("could not read " + path.string());
  K::Log("Load: " + *text, LogLevel::Debug);
  auto parsed = engine::FromJson<T>(*text);
  if (parsed.IsOk()) return *(data_ = std::make_unique<T>(std::move(*parsed)));
  if (parsed.IsError()) engine::LogError("engine", "{}: {}", path.string(), parsed.Error());
  env.Remove(path);
  return *(data_ = Make());
}

template <class T>
void JsonStorage<T>::Save() {
  const std::string text = engine::ToJson(Data());
  K::Log("Save: " + text, LogLevel::Debug);
  if (auto written = Env().WriteAtomic(StoragePath(), text); !written)
    engine::LogError("engine", "{}: {}", StoragePath().string(), written.error);
}

}  // namespace services::framework
