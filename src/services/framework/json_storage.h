// JsonStorage<T>: the framework's JSON file of one record in the data folder, named by its key. The record loads
// on first read (a missing, empty or unreadable file gives a fresh record and is deleted when it cannot be read);
// Save writes it and logs a failure without passing it on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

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

  explicit JsonStorage(std::string key, Factory create = {}) : key_(std::move(key)), create_(std::move(create)) {}

  const std::string& Key() const override { return key_; }
  // The record, loaded by the first read.
  T& Data();
  T& Load() override;
  // Deletes the file and forgets the record.
  void Clear() override;
  // Forgets the record; the next read loads the file again.
  void Refresh();
  void Save() override;

 private:
  std::string key_;
  Factory create_;
  std::unique_ptr<T> data_;
};

// Temporary bodies until the framework's storage is written: a fresh record, nothing written.
template <class T>
T& JsonStorage<T>::Data() {
  return data_ ? *data_ : Load();
}
template <class T>
T& JsonStorage<T>::Load() {
  data_ = create_ ? create_() : std::make_unique<T>();
  if (!data_) data_ = std::make_unique<T>();
  return *data_;
}
template <class T>
void JsonStorage<T>::Clear() {
  data_.reset();
}
template <class T>
void JsonStorage<T>::Refresh() {
  data_.reset();
}
template <class T>
void JsonStorage<T>::Save() {}

}  // namespace services::framework
