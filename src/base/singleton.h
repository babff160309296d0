// The two singleton bases of the game's managers: Singleton<T>, made on first use through T's private constructor
// (T befriends Singleton<T>) and kept for the run, and SceneSingleton<T>, a scene component that registers the first
// live instance, keeps its node across scenes and removes later copies of itself.
#pragma once

#include <memory>

#include "engine/core/run_local.h"
#include "engine/scene/node.h"

namespace base {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static engine::RunLocal<std::unique_ptr<T>> instance;
    if (!*instance) instance->reset(new T());
    return **instance;
  }

 protected:
  Singleton() = default;
};

template <class T>
class SceneSingleton : public engine::Component {
 public:
  // The registered live instance, or none; it is not cleared when the component goes.
  static T* Instance() { return registered_->Alive(); }

 protected:
  // A subclass with its own Awake runs this first.
  void Awake() override {
    if (T* live = registered_->Alive(); live && live != static_cast<T*>(this)) {
      Destroy();  // its node stays
      return;
    }
    *registered_ = engine::Ref<T>(static_cast<T*>(this));
    GetNode().Root().MakePersistent();
  }

 private:
  static inline engine::RunLocal<engine::Ref<T>> registered_;
};

}  // namespace base
