// The framework's building blocks: a module (ModuleBase) is a public interface with a status and an init task, made
// and started by the container (container.h); its services (ServiceBase) start the outside providers; settings
// assets (ModuleSetting, ServiceSetting) switch them on and set their log masks. The assets are the built-in JSON
// files "Settings/<TypeName>" (assets/settings/framework/<TypeName>.json), one object each for the whole run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "services/framework/logging.h"

namespace services::framework {

enum class InitResult : int32_t { Success = 0, Failure = 1 };
enum class ModuleStatus : int32_t { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };
enum class ServiceStatus : int32_t { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };

std::string_view StatusName(ModuleStatus status);
std::string_view StatusName(ServiceStatus status);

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
  // Completed with Success or Failure when the module's start has ended; it keeps its first result.
  virtual engine::Completion<InitResult> InitTask() = 0;
};

// --- settings ------------------------------------------------------------------------------------------------------

// A read-only view of one JSON object of a settings asset. Every Read leaves `out` as it was when the key is absent
// or holds another kind of value, so a class's defaults stand for whatever the asset leaves out.
class SettingsReader {
 public:
  explicit SettingsReader(const void* json) : json_(json) {}
  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, int32_t& out) const;
  void Read(std::string_view key, int64_t& out) const;
  void Read(std::string_view key, float& out) const;
  void Read(std::string_view key, double& out) const;
  void Read(std::string_view key, std::string& out) const;
  template <class E>
    requires std::is_enum_v<E>
  void Read(std::string_view key, E& out) const {
    int64_t v = int64_t(out);
    Read(key, v);
    out = E(v);
  }
  bool Has(std::string_view key) const;
  std::optional<SettingsReader> Object(std::string_view key) const;
  std::vector<SettingsReader> Array(std::string_view key) const;

 private:
  const void* json_;  // an nlohmann::ordered_json object
};

// The base of the settings assets.
class SerializeSetting {
 public:
  virtual ~SerializeSetting() = default;
  virtual bool IsValid() const;
  // Fills the fields from the asset's object; absent keys keep the defaults.
  virtual void Read(const SettingsReader& reader);

  bool Enable = true;
  framework::LogLevel LogLevel = framework::LogLevel(-2);  // every level but Debug

  // The settings asset of type T (T::kAssetName names it), loaded at the first call of the run; nullptr when it
  // is missing or unreadable.
  template <class T>
  static T* LoadSetting();
};

class ModuleSetting : public SerializeSetting {
 public:
  bool AutoInit = true;  // read by nothing
  bool Debug = false;
  void Read(const SettingsReader& reader) override;
};

class ExtensionSetting : public SerializeSetting {};

// The core's asset: its LogLevel is the mask of the core logger.
class CoreSetting final : public ModuleSetting {
 public:
  static constexpr std::string_view kAssetName = "CoreSetting";
};

// Per-service settings inside a module's settings asset.
class ServiceSetting {
 public:
  virtual ~ServiceSetting() = default;
  virtual bool IsValid() const;
  virtual void Read(const SettingsReader& reader);

  bool Enable = true;
  framework::LogLevel LogLevel = framework::LogLevel::All;
};

// The record at `key` of `reader` as a fresh T; nullptr when the asset has no such object.
template <class T>
std::unique_ptr<T> ReadServiceSetting(const SettingsReader& reader, std::string_view key) {
  auto object = reader.Object(key);
  if (!object) return nullptr;
  auto setting = std::make_unique<T>();
  setting->Read(*object);
  return setting;
}

// Where the built-in settings come from: the asset folder's files, or texts handed in (tests, the driver).
class BuiltInSettings {
 public:
  static BuiltInSettings& Instance();

  // Replaces the asset's text for this run; an empty optional makes the asset missing.
  void Override(std::string name, std::optional<std::string> json);

  template <class T>
  T* Load() {
    auto it = loaded_.find(T::kAssetName);
    if (it == loaded_.end()) {
      std::shared_ptr<SerializeSetting> made;
      if (auto object = Parse(T::kAssetName)) {
        made = std::make_shared<T>();
        made->Read(SettingsReader(object.get()));
      }
      it = loaded_.emplace(std::string(T::kAssetName), std::move(made)).first;
    }
    return static_cast<T*>(it->second.get());
  }

 private:
  // The asset's JSON object, or nothing when it is missing or not an object.
  std::shared_ptr<const void> Parse(std::string_view name);

  std::map<std::string, std::optional<std::string>, std::less<>> overrides_;
  std::map<std::string, std::shared_ptr<SerializeSetting>, std::less<>> loaded_;
};

template <class T>
T* SerializeSetting::LoadSetting() {
  return BuiltInSettings::Instance().Load<T>();
}

// --- modules and services ------------------------------------------------------------------------------------------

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

// A module's public interfaces share its status and init task: they inherit these two virtually.
class ModuleBase : public virtual IModule, public virtual IStatus<ModuleStatus>, public virtual IAwaitInit {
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
  // Initialized, Failure for InitializeFailed). An equal status changes nothing.
  void SetStatus(ModuleStatus status);
  // Owns the module's routines and callbacks; they end with the module.
  engine::Lifetime lifetime_;

 private:
  engine::Completion<InitResult> initTask_;
  std::vector<ServiceCore*> services_;  // a set: no duplicates, in the order injected
  mutable std::mutex statusLock_;
  ModuleStatus status_ = ModuleStatus::Uninitialized;
};

// What every service shares, whatever its module.
class ServiceCore : public IStatus<ServiceStatus> {
 public:
  ~ServiceCore() override;

  virtual framework::ServiceSetting* ServiceSetting() = 0;
  virtual ILogger& Logger() = 0;
  ServiceStatus CurrentStatus() const override;
  bool InitSucceed() const;
  // For a module whose service failed to start with an error: the service counts as failed.
  void MarkFailed() { SetStatus(ServiceStatus::InitializeFailed); }

 protected:
  // With settings present and enabled and not yet initialised: injects this service into the module, logs "Init"
  // and answers true; otherwise logs "{0} Disabled" (when disabled) and answers false.
  bool BeginInit(IModule& module);
  // A changed status is stored under the lock and logged "SetStatus : {0}" after it.
  virtual void SetStatus(ServiceStatus status);
  // Initialized at once, for services with nothing to wait for.
  void DefaultInit();
  // Owns the service's routines and callbacks.
  engine::Lifetime lifetime_;

 private:
  mutable std::mutex statusLock_;
  ServiceStatus status_ = ServiceStatus::Uninitialized;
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
