// Component: behaviour attached to a node. Its hooks run in the frame order of Application: Awake once when its
// node first becomes active (after the whole template or scene it belongs to exists), OnEnable and OnDisable as it
// and its node switch, OnStart once before its first Update, OnDestroy at the end of the frame it was destroyed in.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {

class Node;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Node& GetNode() const { return *node_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, not destroyed, and its node active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // Destroys this component only; its node stays.
  void Destroy();

  // Starts a routine owned by this component: it runs to its first wait now and ends with the component.
  Routine Start(Task<> task) { return engine::Start(Owner(this), std::move(task)); }

  // Application events, delivered to active and enabled components.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // Every frame while active and enabled. A type that keeps this one (an override never calls it) is not visited
  // again: the update loop learns so from its first call.
  virtual void Update();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Application;
  friend struct SceneInternals;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran last (not OnDisable)
  bool started_ = false;
  bool startQueued_ = false;
  bool baseUpdate_ = false;  // the base Update ran: the type has none of its own
  size_t registryIndex_ = 0;
  size_t updaterIndex_ = SIZE_MAX;  // its place in the update loop's list, if it has one
};

}  // namespace engine
