// Object pools: queue pools (ObjectPool, ComponentPool behind IObjectPool, worked by ObjectPoolExtension) that hand
// out the member freed longest ago, and stack pools (PoolSO, ComponentPoolSO, ObjectPoolSO::ObjectPool behind
// IPool) that hand out the member returned last. The board's pools and effect cache are in object_pool_manager.h.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"

namespace base {

// Members are handles (pointers or Refs). A capacity of 0 or less means no bound.
template <class T>
class IObjectPool {
 public:
  virtual ~IObjectPool() = default;
  virtual int Capacity() const = 0;
  virtual std::deque<T>& FreeQueue() = 0;
  // The members handed out, in the order they were handed out; no member twice.
  virtual std::vector<T>& UsingSet() = 0;
  virtual T CreateObject() = 0;
};

template <class T>
class ObjectPool final : public IObjectPool<T> {
 public:
  explicit ObjectPool(std::function<T()> create = {}) : create_(std::move(create)) {}
  int Capacity() const override { return capacity_; }
  void SetCapacity(int capacity) { capacity_ = capacity; }
  std::deque<T>& FreeQueue() override { return free_; }
  std::vector<T>& UsingSet() override { return using_; }
  T CreateObject() override { return create_ ? create_() : T{}; }
  void SetCreateObject(std::function<T()> create) { create_ = std::move(create); }

 private:
  int capacity_ = -1;
  std::deque<T> free_;
  std::vector<T> using_;
  std::function<T()> create_;
};

// A queue pool of copies of a template (by address) made under a parent node; the copies keep the template's
// active flag.
template <class T>
class ComponentPool final : public IObjectPool<T*> {
 public:
  ComponentPool(std::string templateAddress, engine::Ref<engine::Node> parent, int capacity = -1)
      : template_(std::move(templateAddress)), parent_(parent), capacity_(capacity) {}
  int Capacity() const override { return capacity_; }
  std::deque<T*>& FreeQueue() override { return free_; }
  std::vector<T*>& UsingSet() override { return using_; }
  T* CreateObject() override { return engine::Assets::Instance().Instantiate<T>(template_, parent_.Alive()); }

 private:
  std::string template_;
  engine::Ref<engine::Node> parent_;
  int capacity_;
  std::deque<T*> free_;
  std::vector<T*> using_;
};

struct ObjectPoolExtension {
  // The member freed longest ago, else a new one; none when `allowCreate` is false or a bounded pool is full.
  template <class T>
  static T GetObject(IObjectPool<T>& pool, bool allowCreate) {
    T member{};
    auto& free = pool.FreeQueue();
    auto& used = pool.UsingSet();
    if (!free.empty()) {
      member = free.front();
      free.pop_front();
    } else {
      if (!allowCreate) return T{};
      if (pool.Capacity() > 0 && static_cast<int>(used.size()) >= pool.Capacity()) return T{};
      member = pool.CreateObject();
    }
    if (std::find(used.begin(), used.end(), member) == used.end()) used.push_back(member);
    return member;
  }
  // The pool does not check that the member was in use: callers free each member once.
  template <class T>
  static void FreeObject(IObjectPool<T>& pool, T member, const std::function<void(T&)>& action = {}) {
    std::erase(pool.UsingSet(), member);
    if (action) action(member);
    pool.FreeQueue().push_back(member);
  }
  template <class T>
  static void FreeAllObject(IObjectPool<T>& pool, const std::function<void(T&)>& action = {}) {
    auto used = std::move(pool.UsingSet());
    pool.UsingSet().clear();
    for (T& member : used) {
      if (action) action(member);
      pool.FreeQueue().push_back(member);
    }
  }
};

// --- stack pools ---------------------------------------------------------------------------------------------------

template <class M>
class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Prewarm(int num) = 0;
  virtual M Request() = 0;
  virtual void Return(M member) = 0;
};

template <class M>
class IFactory {
 public:
  virtual ~IFactory() = default;
  virtual M Create() = 0;
};
template <class M>
class FactorySO : public IFactory<M> {};

namespace detail {
// The shared part of the stack pools: a stack of free members and the prewarm flag.
template <class M>
class StackPool : public IPool<M> {
 public:
  void Prewarm(int num) final {
    if (hasBeenPrewarmed_) {
      engine::LogWarning("Pool", "Pool {} has already been prewarmed.", PoolName());
      return;
    }
    for (int i = 0; i < num; ++i) available_.push_back(Create());
    hasBeenPrewarmed_ = true;
  }
  M Request() override {
    if (available_.empty()) return Create();
    M member = std::move(available_.back());
    available_.pop_back();
    return member;
  }
  void Return(M member) override { available_.push_back(std::move(member)); }
  bool HasBeenPrewarmed() const { return hasBeenPrewarmed_; }
  size_t AvailableCount() const { return available_.size(); }

 protected:
  virtual M Create() = 0;
  virtual std::string PoolName() const = 0;
  void Reset() {
    available_.clear();
    hasBeenPrewarmed_ = false;
  }

 private:
  std::vector<M> available_;
  bool hasBeenPrewarmed_ = false;
};
}  // namespace detail

// A data-asset pool whose members come from a factory.
template <class M>
class PoolSO : public detail::StackPool<M> {
 public:
  explicit PoolSO(std::string name = {}) : name_(std::move(name)) {}
  virtual IFactory<M>* Factory() const = 0;
  virtual void SetFactory(IFactory<M>* factory) = 0;
  using detail::StackPool<M>::Return;
  virtual void Return(const std::vector<M>& members) {
    for (const M& m : members) this->Return(m);
  }
  // Run when the asset is disabled or unloaded; ClearPool runs it too.
  virtual void OnDisable() { this->Reset(); }
  void ClearPool() { OnDisable(); }
  const std::string& Name() const { return name_; }

 protected:
  M Create() override { return Factory()->Create(); }
  std::string PoolName() const override { return name_; }

 private:
  std::string name_;
};

// Members are components; they are parked deactivated under a pool root node made on demand.
template <class T>
class ComponentPoolSO : public PoolSO<T*> {
 public:
  using PoolSO<T*>::PoolSO;
  void SetParent(engine::Node* parent) {
    parent_ = engine::Ref<engine::Node>(parent);
    PoolRoot().SetParent(parent, true);
  }
  T* Request() override {
    T* member = PoolSO<T*>::Request();
    member->GetNode().SetActive(true);  // it stays under the pool root: the caller moves it
    return member;
  }
  void Return(T* member) override {
    member->GetNode().SetParent(&PoolRoot(), false);
    member->GetNode().SetActive(false);
    PoolSO<T*>::Return(member);
  }
  using PoolSO<T*>::Return;
  void OnDisable() override {
    PoolSO<T*>::OnDisable();
    if (engine::Node* root = root_.Alive()) root->Destroy();  // the parked members go with it
    root_.Reset();
  }

 protected:
  T* Create() override {
    T* member = PoolSO<T*>::Create();
    member->GetNode().SetParent(&PoolRoot(), false);
    member->GetNode().SetActive(false);
    return member;
  }

 private:
  engine::Node& PoolRoot() {
    if (engine::Node* root = root_.Alive()) return *root;
    engine::Node& root = engine::Node::Create(this->Name());
    if (engine::Node* parent = parent_.Alive()) root.SetParent(parent, true);
    root_ = engine::Ref<engine::Node>(root);
    return root;
  }
  engine::Ref<engine::Node> parent_;
  engine::Ref<engine::Node> root_;
};

namespace ObjectPoolSO {
// A plain pool of default-made objects.
template <class T>
class ObjectPool final : public detail::StackPool<std::shared_ptr<T>> {
 protected:
  std::shared_ptr<T> Create() override { return std::make_shared<T>(); }
  std::string PoolName() const override { return ShortTypeName(typeid(T)); }
};
}  // namespace ObjectPoolSO

}  // namespace base
