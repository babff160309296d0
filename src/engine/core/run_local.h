// RunLocal<T>: a class-wide value that belongs to the running Application, built on first use and destroyed with
// the run, in reverse order of creation. It is the only way to keep a single instance, so that a test can quit and
// relaunch the game in one process. Declare one as a static (the key is immutable; the value lives in the run):
//
//   UIManager& UIManager::Instance() { static engine::RunLocal<UIManager> instance; return *instance; }
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace engine {

class Application;

namespace detail {
// Storage of RunLocal values inside an Application; defined in application.cpp.
struct RunLocalSlot {
  virtual ~RunLocalSlot() = default;
};
void* FindRunLocal(size_t key);
void* StoreRunLocal(size_t key, std::unique_ptr<RunLocalSlot> slot, void* value);
size_t NewRunLocalKey();
}  // namespace detail

template <class T>
class RunLocal {
 public:
  RunLocal() : key_(detail::NewRunLocalKey()) {}
  RunLocal(const RunLocal&) = delete;
  RunLocal& operator=(const RunLocal&) = delete;

  T& Get() const {
    if (void* found = detail::FindRunLocal(key_)) return *static_cast<T*>(found);
    auto slot = std::make_unique<Holder>();
    T* value = &slot->value;
    return *static_cast<T*>(detail::StoreRunLocal(key_, std::move(slot), static_cast<void*>(value)));
  }
  // True once the value exists in the current run (asking does not build it).
  bool Exists() const { return detail::FindRunLocal(key_) != nullptr; }

  T& operator*() const { return Get(); }
  T* operator->() const { return &Get(); }

 private:
  struct Holder : detail::RunLocalSlot {
    T value;
  };
  size_t key_;
};

}  // namespace engine
