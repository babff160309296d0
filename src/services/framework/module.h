// The three kinds of framework unit: modules (long-lived, registered under their public interfaces, owning
// services), services (one outside provider behind a module) and extensions (self-contained add-ons). Their
// statuses, the init task that module interfaces await, and the service start protocol live here.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "services/framework/log.h"
#include "services/framework/settings.h"

namespace services {

enum class InitResult { Success = 0, Failure = 1 };
enum class ModuleStatus { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };
enum class ServiceStatus { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };

std::string_view StatusName(ModuleStatus status);
std::string_view StatusName(ServiceStatus status);

// Marks a public module interface: the container registers a module under each one its table row names.
class IAPI {
 public:
  virtual ~IAPI() = default;
};

template <class T>
class IStatus {
 public:
  virtual ~IStatus() = default;
  virtual T CurrentStatus() const = 0;
};

class IAwaitInit {
 public:
  virtual ~IAwaitInit() = default;
  // Completes once, with the first of Initialized (Success) or InitializeFailed (Failure).
  virtual engine::Completion<InitResult> InitTask() const = 0;
};

class IServiceBase;

class IModule {
 public:
  virtual ~IModule() = default;
  virtual std::vector<IServiceBase*> GetServices() const = 0;
  virtual void InjectService(IServiceBase& service) = 0;
  virtual ModuleSetting* GetModuleSetting() const = 0;
  // Logs "Init" at Debug, then runs the module's own start.
  virtual void Init() = 0;
  virtual ILogger& Logger() = 0;
};

class IServiceBase {
 public:
  virtual ~IServiceBase() = default;
  virtual ServiceSetting* GetServiceSetting() const = 0;
  virtual ILogger& Logger() = 0;
  virtual std::string_view Name() const = 0;  // the class name of the "{0} Disabled" line
};

// A service of a module whose internal interface is M.
template <class M>
class IService : public IServiceBase {
 public:
  virtual void Init(M& module) = 0;
};

class IExtension {
 public:
  virtual ~IExtension() = default;
  virtual ExtensionSetting* GetExtensionSetting() const = 0;
  virtual void Init() = 0;
};

class ModuleBase : public virtual IModule, public virtual IStatus<ModuleStatus>, public virtual IAwaitInit {
 public:
  std::vector<IServiceBase*> GetServices() const override;
  void InjectService(IServiceBase& service) override;
  void Init() final;
  ModuleStatus CurrentStatus() const override;
  engine::Completion<InitResult> InitTask() const override { return initTask_; }
  bool InitSucceed() const { return CurrentStatus() == ModuleStatus::Initialized; }

 protected:
  virtual void OnInit() = 0;
  // Stores a changed status and completes the init task with its first outcome; an equal status does nothing.
  virtual void SetStatus(ModuleStatus status);
  // Owns the module's routines and callbacks; they end with the module.
  engine::Lifetime lifetime_;

 private:
  engine::Completion<InitResult> initTask_;
  std::vector<IServiceBase*> services_;  // a set: no duplicates, in the order injected
  mutable std::mutex statusLock_;
  ModuleStatus status_ = ModuleStatus::Uninitialized;
};

template <class M>
class ServiceBase : public IService<M>, public IStatus<ServiceStatus> {
 public:
  // Starts an enabled service once; a disabled or unset one only logs "{Name} Disabled".
  void Init(M& module) final {
    const ServiceSetting* setting = this->GetServiceSetting();
    if (!setting || !setting->Enable) {
      this->Logger().Log(std::string(this->Name()) + " Disabled", LogLevel::Debug);
      return;
    }
    if (InitSucceed()) return;
    module_ = &module;
    module.InjectService(*this);
    this->Logger().Log("Init", LogLevel::Debug);
    OnInit(module);
  }
  ServiceStatus CurrentStatus() const override {
    std::lock_guard lock(statusLock_);
    return status_;
  }
  bool InitSucceed() const { return CurrentStatus() == ServiceStatus::Initialized; }
  // For a module whose service failed to start with an error: the service counts as failed.
  void MarkFailed() { SetStatus(ServiceStatus::InitializeFailed); }

 protected:
  virtual void OnInit(M& module) = 0;
  virtual void SetStatus(ServiceStatus status) {
    bool changed = false;
    {
      std::lock_guard lock(statusLock_);
      changed = status != status_;
      status_ = status;
    }
    if (changed) this->Logger().Log("SetStatus : " + std::string(StatusName(status)), LogLevel::Debug);
  }
  // For services with nothing to wait for.
  void DefaultInit() { SetStatus(ServiceStatus::Initialized); }
  M* Module() const { return module_; }
  engine::Lifetime lifetime_;

 private:
  M* module_ = nullptr;
  mutable std::mutex statusLock_;
  ServiceStatus status_ = ServiceStatus::Uninitialized;
};

}  // namespace services
