// A place on the main thread where library code without a scene component of its own runs routines, timed calls
// and per-frame handlers: one host component kept across scenes (MainThreadHandlerContext), reached through the
// process-wide IContext of MainThreadContext. SingletonComponent<T> is the self-creating component it is built on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "engine/core/run_local.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace base::dispatch {

// A scene component that exists once: Instance finds a live one in the loaded scenes or makes a host node for it,
// kept across scene loads. A second instance destroys its own node when it is created. A subclass that has its
// own Awake calls SingletonComponent<T>::Awake first.
template <class T>
class SingletonComponent : public engine::Component {
 public:
  static bool Exists() { return bool(*instance_); }
  static T& Instance() {
    if (T* live = instance_->Alive()) return *live;
    if (T* found = engine::Scenes::Instance().FindObjectOfType<T>(); found && found->IsAlive()) {
      *instance_ = engine::Ref<T>(found);
      return *found;
    }
    engine::Node& host = engine::Node::Create({});
    host.MakePersistent();
    T& made = host.Add<T>();
    *instance_ = engine::Ref<T>(made);
    host.SetName(made.GetHostObjectName());
    return made;
  }
  // Destroys the instance's host node and forgets it.
  static void DestroySingleton() {
    if (T* live = instance_->Alive()) live->GetNode().Destroy();
    instance_->Reset();
  }

  // The name of a host node made for the instance.
  virtual std::string GetHostObjectName() const { return ShortTypeName(typeid(T)); }

 protected:
  void Awake() override {
    T* live = instance_->Alive();
    if (live && live != static_cast<T*>(this)) {
      GetNode().Destroy();
      return;
    }
    *instance_ = engine::Ref<T>(static_cast<T*>(this));
  }

 private:
  static inline engine::RunLocal<engine::Ref<T>> instance_;
};

using HandlerId = uint64_t;

// Raises its handlers once every frame while it has any.
class FrameComponent final : public engine::Component {
 public:
  HandlerId Add(std::function<void()> handler);
  void Remove(HandlerId id);
  int GetCurrentObserverCount() const { return static_cast<int>(handlers_.size()); }

 protected:
  void Update() override;

 private:
  std::vector<std::pair<HandlerId, std::function<void()>>> handlers_;
};

class MainThreadHandlerContext final : public SingletonComponent<MainThreadHandlerContext> {
 public:
  bool IsStarted() const { return started_; }
  HandlerId AddStartHandler(std::function<void()> handler);
  void RemoveStartHandler(HandlerId id);

  // Timed calls by name: the name is what CancelInvoke and IsInvoking refer to.
  void Invoke(const std::string& name, float delay, std::function<void()> action);
  void InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> action);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;

  engine::Routine StartRoutine(engine::Task<> routine);
  engine::Routine StartRoutine(const std::string& name, engine::Task<> routine);
  void StopRoutine(engine::Routine& routine) { routine.Stop(); }
  void StopRoutine(const std::string& name);
  void StopAllRoutines();

  std::string GetHostObjectName() const override { return "MainThreadHandlerContext"; }

 protected:
  void OnStart() override;

 private:
  void Track(std::multimap<std::string, engine::Routine>& table, const std::string& name, engine::Routine r);
  bool started_ = false;
  std::vector<std::pair<HandlerId, std::function<void()>>> onStart_;
  std::multimap<std::string, engine::Routine> invokes_;
  std::multimap<std::string, engine::Routine> named_;
  std::vector<engine::Routine> routines_;
};

// What library code asks of the main thread's host.
class IContext {
 public:
  virtual ~IContext() = default;
  // Before the host's first frame the handler waits for it; afterwards it runs at once.
  virtual HandlerId AddFirstFrameHandler(std::function<void()> handler) = 0;
  virtual void RemoveFirstFrameHandler(HandlerId id) = 0;
  virtual HandlerId AddUpdateHandler(std::function<void()> handler) = 0;
  // The last removal destroys the frame component at the end of the frame; a later add gets a new one.
  virtual void RemoveUpdateHandler(HandlerId id) = 0;
  virtual void Invoke(const std::string& name, float delay, std::function<void()> action) = 0;
  virtual void CancelInvoke() = 0;
  virtual bool IsInvoking() = 0;
  virtual void InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> action) = 0;
  virtual void CancelInvoke(const std::string& name) = 0;
  virtual engine::Routine StartRoutine(const std::string& name, engine::Task<> routine) = 0;
  virtual engine::Routine StartRoutine(engine::Task<> routine) = 0;
  virtual void StopRoutine(engine::Routine& routine) = 0;
  virtual void StopRoutine(const std::string& name) = 0;
  virtual void StopAllRoutines() = 0;
};

// Forwards every operation to the host component, made on first use.
class MainThreadContextImpl final : public IContext {
 public:
  HandlerId AddFirstFrameHandler(std::function<void()> handler) override;
  void RemoveFirstFrameHandler(HandlerId id) override;
  HandlerId AddUpdateHandler(std::function<void()> handler) override;
  void RemoveUpdateHandler(HandlerId id) override;
  void Invoke(const std::string& name, float delay, std::function<void()> action) override;
  void CancelInvoke() override;
  bool IsInvoking() override;
  void InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> action) override;
  void CancelInvoke(const std::string& name) override;
  engine::Routine StartRoutine(const std::string& name, engine::Task<> routine) override;
  engine::Routine StartRoutine(engine::Task<> routine) override;
  void StopRoutine(engine::Routine& routine) override;
  void StopRoutine(const std::string& name) override;
  void StopAllRoutines() override;
};

struct MainThreadContext {
  static IContext& Instance();
};

// Tells a debug or test package from a release one by the application identifier.
struct AppRuntime {
  // The identifier the application runs under; set by the application at start.
  static void SetApplicationIdentifier(std::string identifier);
  static const std::string& ApplicationIdentifier();
  static void SetApplicationVersion(std::string version);
  static const std::string& ApplicationVersion();  // "2.0.0" unless set
  static bool IsDebugPackage();
  static bool IsDebugIdentifier(std::string_view identifier);
};

}  // namespace base::dispatch
