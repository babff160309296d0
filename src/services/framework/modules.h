// The framework's building blocks: a module (ModuleBase) is a public interface with a status and an init task, made
// and started by the container (container.h); its services (ServiceBase) start the outside providers; settings
// assets (ModuleSetting, ServiceSetting) switch them on and set their log masks.
#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/task.h"
#include "services/framework/logging.h"

namespace services::framework {

enum class InitResult : int32_t { Success = 0, Failure = 1 };
enum class ModuleStatus : int32_t { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };
enum class ServiceStatus : int32_t { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };

// Marks a public module interface that the container registers.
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
  // Completed with Success or Failure when the module's start has ended.
  virtual engine::Completion<InitResult> InitTask() = 0;
};

// The base of the settings assets (the built-in resource "Settings/" + the type's short name).
class SerializeSetting {
 public:
  virtual ~SerializeSetting() = default;
  virtual bool IsValid() const;

  bool Enable = true;
  framework::LogLevel LogLevel = framework::LogLevel(-2);  // every level but Debug

  // The settings asset of type T, or nullptr when it is missing.
  template <class T>
  static T* LoadSetting() {
    return dynamic_cast<T*>(LoadSetting(typeid(T)));
  }
  static SerializeSetting* LoadSetting(const std::type_info& type);
};

class ModuleSetting : public SerializeSetting {
 public:
  bool AutoInit = true;
  bool Debug = false;
};

class ExtensionSetting : public SerializeSetting {};

// Per-service settings inside a module's settings asset.
class ServiceSetting {
 public:
  virtual ~ServiceSetting() = default;
  virtual bool IsValid() const;

  bool Enable = true;
  framework::LogLevel LogLevel = framework::LogLevel::All;
};

class ServiceCore;

class IModule {
 public:
  virtual ~IModule() = default;
  // Logs "Init" at Debug, then the module's own start.
  virtual void Init() = 0;
  // Records one of the module's services (which the module itself made and owns).
  virtual void InjectService(ServiceCore& service) = 0;
  virtual framework::ModuleSetting* ModuleSetting() = 0;
  virtual ILogger& Logger() = 0;
};

class ModuleBase : public IModule, public IStatus<ModuleStatus>, public IAwaitInit {
 public:
  ModuleBase();
  ~ModuleBase() override;

  void Init() final;
  void InjectService(ServiceCore& service) override;
  std::vector<ServiceCore*> GetServices() const;
  ModuleStatus CurrentStatus() const override;
  bool InitSucceed() const;
  engine::Completion<InitResult> InitTask() override;

 protected:
  // The module's own start; it ends by calling SetStatus.
  virtual void OnInit() = 0;
  // Under the lock: a new status is stored, logged "SetStatus : {0}" and completes the init task (Success for
  // Initialized, Failure for InitializeFailed).
  void SetStatus(ModuleStatus status);
};

// What every service shares, whatever its module.
class ServiceCore : public IStatus<ServiceStatus> {
 public:
  ~ServiceCore() override;

  virtual framework::ServiceSetting* ServiceSetting() = 0;
  virtual ILogger& Logger() = 0;
  ServiceStatus CurrentStatus() const override;
  bool InitSucceed() const;

 protected:
  // With settings present and enabled and not yet initialised: stores the module, injects this service into it,
  // logs "Init" and answers true; otherwise logs "{0} Disabled" (when disabled) and answers false.
  bool BeginInit(IModule& module);
  void SetStatus(ServiceStatus status);
  // Initialized at once, for services with nothing to wait for.
  void DefaultInit();
};

// A service of a module of internal interface TModule.
template <class TModule>
class ServiceBase : public ServiceCore {
 public:
  void Init(TModule& module) {
    if (BeginInit(module)) {
      module_ = &module;
      OnInit(module);
    }
  }
  TModule* Module() const { return module_; }

 protected:
  virtual void OnInit(TModule& module) = 0;

 private:
  TModule* module_ = nullptr;
};

class IExtension {
 public:
  virtual ~IExtension() = default;
  virtual framework::ExtensionSetting* ExtensionSetting() = 0;
  virtual void Init() = 0;
};

}  // namespace services::framework
