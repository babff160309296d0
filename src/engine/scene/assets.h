// Assets by address: templates (builder functions that fill a fresh node) and data assets (one object an address
// for the whole run). They come synchronously or on the next frame and are reference-counted; a missing one is
// absent, not fatal. A copy of a template is named after it plus "(Clone)".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"

namespace engine {

// A load that completes later. Handlers added after completion still fire; it can be awaited in a routine.
template <class T>
class AssetLoad {
 public:
  AssetLoad() = default;
  explicit AssetLoad(Completion<T> c) : done_(std::move(c)) {}
  bool IsDone() const { return done_.Done(); }
  const T& Result() const { return done_.Result(); }
  template <class F>
  void OnCompleted(Owner owner, F&& f) {
    done_.OnDone(std::move(owner), std::forward<F>(f));
  }
  bool await_ready() const noexcept { return done_.Done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    done_.await_suspend(h);
  }
  const T& await_resume() const { return done_.Result(); }

 private:
  Completion<T> done_;
};

class Assets {
 public:
  static Assets& Instance();

  using TemplateBuilder = std::function<void(Node& root)>;
  void RegisterTemplate(std::string address, TemplateBuilder builder);
  template <class T>
  void RegisterData(std::string address, std::function<std::unique_ptr<T>()> factory) {
    data_[std::move(address)] =
        DataEntry{[factory = std::move(factory)]() -> std::shared_ptr<void> { return std::shared_ptr<T>(factory()); },
                  nullptr, 0, &typeid(T)};
  }
  bool Has(std::string_view address) const;

  // A new instance under `parent` (a root of the active scene when null); nullptr, logged, when the address is
  // unknown.
  Node* Instantiate(std::string_view address, Node* parent = nullptr);
  template <class T>
  T* Instantiate(std::string_view address, Node* parent = nullptr) {
    Node* n = Instantiate(address, parent);
    return n ? n->Get<T>() : nullptr;
  }
  // The same on the next frame; the result is absent when the address is unknown or the parent went meanwhile.
  AssetLoad<Ref<Node>> InstantiateAsync(std::string_view address, Node* parent = nullptr);
  // Destroys an instance made by address and answers true; answers false (and leaves it) for any other node.
  bool ReleaseInstance(Node& node);
  bool IsInstance(const Node& node) const { return instances_.count(node.Id().serial) > 0; }
  // How many instances are remembered: those alive, and at most as many again already gone.
  size_t InstanceRecords() const { return instances_.size(); }

  // The data asset at `address`, built on first use; nullptr, logged, when unknown or of another type.
  template <class T>
  T* Load(std::string_view address) {
    void* p = LoadData(address, typeid(T));
    return static_cast<T*>(p);
  }
  template <class T>
  AssetLoad<T*> LoadAsync(std::string_view address) {
    Completion<T*> done;
    std::string key(address);
    PostLoad([this, key, done]() mutable { done.Set(Load<T>(key)); });
    return AssetLoad<T*>(done);
  }
  void Release(std::string_view address);
  int RefCount(std::string_view address) const;

 private:
  struct DataEntry {
    std::function<std::shared_ptr<void>()> factory;
    std::shared_ptr<void> object;
    int refs = 0;
    const std::type_info* type = nullptr;
  };
  void* LoadData(std::string_view address, const std::type_info& type);
  void PostLoad(std::function<void()> work);

  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::map<std::string, DataEntry, std::less<>> data_;
  // Nodes made by address, by serial. Most are destroyed without a release (with their parent, or by Destroy), so
  // the records of those gone are swept out whenever the table has doubled since the last sweep.
  std::unordered_map<uint64_t, ObjectId> instances_;
  size_t sweepAt_ = 1024;
};

}  // namespace engine
