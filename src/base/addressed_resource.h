// Wrappers that give a holder one object per address through the engine's addressed assets: a loaded data asset,
// an instance of a template under a parent, or a sprite array. Each load replaces the handle, only a finished
// handle is released, and a variant address (modifier + "-" + key) swaps in once it has loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/dispatch/pending.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"

namespace base {

class IDynamicResource {
 public:
  virtual ~IDynamicResource() = default;
  virtual const std::string& Key() const = 0;
  virtual void SetKey(std::string key) = 0;
  virtual void Dispose() = 0;
};

namespace detail {
// One load of a data asset: its address and the load, released at most once.
template <class T>
struct AssetHandle {
  std::string address;
  engine::AssetLoad<T*> load;
  bool released = false;
  bool Valid() const { return !address.empty(); }
  bool Done() const { return Valid() && load.IsDone(); }
  void Release() {
    if (released) return;
    released = true;
    engine::Assets::Instance().Release(address);
  }
};
}  // namespace detail

template <class T>
class AddressedResource : public IDynamicResource {
 public:
  explicit AddressedResource(std::string key) { AddressedResource::SetKey(std::move(key)); }

  const std::string& Key() const override { return key_; }
  void SetKey(std::string key) override { key_ = std::move(key); }
  bool IsFinished() const { return handle_.Done(); }
  T* Object() const { return IsFinished() ? handle_.load.Result() : nullptr; }
  const engine::AssetLoad<T*>& Task() const { return handle_.load; }

  T* LoadSync() {
    if (IsFinished()) handle_.Release();
    Completion done;
    done.Set(engine::Assets::Instance().Load<T>(key_));
    handle_ = {key_, engine::AssetLoad<T*>(done)};
    return handle_.load.Result();
  }
  engine::AssetLoad<T*> LoadAsync() {
    if (IsFinished()) handle_.Release();
    handle_ = {key_, engine::Assets::Instance().LoadAsync<T>(key_)};
    return handle_.load;
  }
  // The old asset stays in Object until the variant has loaded.
  Pending<T*> LoadWithModifier(const std::string& modifier) {
    Pending<T*> result;
    detail::AssetHandle<T> next{modifier + "-" + key_, engine::Assets::Instance().LoadAsync<T>(modifier + "-" + key_)};
    next.load.OnCompleted(lifetime_, [this, next, result](T* asset) mutable {
      if (IsFinished()) handle_.Release();
      handle_ = next;
      result.Resolve(asset);
    });
    return result;
  }
  void Dispose() override {
    engine::LogInfo("Assets", "Dispose Called");
    if (!IsFinished()) {
      engine::LogInfo("Assets", "Async operation isn't completed.");
      return;
    }
    engine::LogInfo("Assets", "Release Resources");
    handle_.Release();
  }

 protected:
  using Completion = engine::Completion<T*>;
  std::string key_;
  detail::AssetHandle<T> handle_;
  engine::Lifetime lifetime_;  // ends the swaps of loads still under way with the wrapper
};

// The sprites stored at one address; it logs only the unfinished case on Dispose.
template <class Sprite>
class AddressedSpriteSheet final : public AddressedResource<std::vector<Sprite>> {
 public:
  using AddressedResource<std::vector<Sprite>>::AddressedResource;
  void Dispose() override {
    if (!this->IsFinished()) {
      engine::LogInfo("Assets", "Async operation isn't completed.");
      return;
    }
    this->handle_.Release();
  }
};

// One instance of an addressed template under a parent; every new instance gets the active flag `enabled`.
class AddressedSceneObject final : public IDynamicResource {
 public:
  AddressedSceneObject(std::string key, bool enabled) : key_(std::move(key)), enabled_(enabled) {}
  const std::string& Key() const override { return key_; }
  void SetKey(std::string key) override { key_ = std::move(key); }
  bool Enabled() const { return enabled_; }
  bool IsFinished() const { return started_ && load_.IsDone(); }
  engine::Node* Object() const { return IsFinished() ? load_.Result().Get() : nullptr; }

  // A handle held before is replaced without release.
  Pending<engine::Node*> InstantiateAsync(engine::Node* parent);
  template <class C>
  Pending<C*> InstantiateAsync(engine::Node* parent) {
    return Typed<C>(InstantiateAsync(parent));
  }
  // The old instance is released once the variant's is there.
  Pending<engine::Node*> InstantiateWithModifier(const std::string& modifier, engine::Node* parent);
  template <class C>
  Pending<C*> InstantiateWithModifier(const std::string& modifier, engine::Node* parent) {
    return Typed<C>(InstantiateWithModifier(modifier, parent));
  }
  void Dispose() override;

 private:
  template <class C>
  Pending<C*> Typed(Pending<engine::Node*> node) {
    Pending<C*> typed;
    node.OnDone(lifetime_, [typed](const auto& o) mutable {
      typed.Resolve(o.value && *o.value ? (*o.value)->template Get<C>() : nullptr);
    });
    return typed;
  }
  std::string key_;
  bool enabled_;
  bool started_ = false;
  engine::AssetLoad<engine::Ref<engine::Node>> load_;
  engine::Lifetime lifetime_;
};

struct ComponentExtension {
  // Releases an instance made by address, and destroys any other node.
  static void Release(engine::Node& node) {
    if (!engine::Assets::Instance().ReleaseInstance(node)) node.Destroy();
  }
};

}  // namespace base
