// The remote-configuration module and its two sources: the outside service (defaults handed in, one fetch a run,
// activation, values with their source) and the Debug source that serves the built-in defaults directly.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "services/framework/log.h"
#include "services/framework/module.h"
#include "services/remoteconfig/remote_config.h"
#include "services/remoteconfig/remote_config_setting.h"

namespace device {
class RemoteConfigService;
}

namespace services::remoteconfig {

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  virtual engine::Completion<FetchResult> OnGetFetchResultAsync(RemoteSource source) = 0;
  virtual ConfigValue OnGetConfigValue(std::string_view key) = 0;
};

class IRemoteConfigModule : public virtual IModule {
 public:
  virtual ~IRemoteConfigModule() = default;
  // The first service registered for a source stays.
  virtual void Register(RemoteSource source, IRemoteConfigService& service) = 0;
  virtual RemoteConfigSetting* Setting() const = 0;
};

// "K_REMOTE_CONFIG", with the asset's mask (0 without an asset); one a run.
ILogger& RemoteConfigLogger();

class RemoteConfigModule final : public ModuleBase, public IRemoteConfig, public IRemoteConfigModule {
 public:
  RemoteConfigModule();
  ~RemoteConfigModule() override;

  ModuleSetting* GetModuleSetting() const override { return setting_; }
  ILogger& Logger() override { return RemoteConfigLogger(); }

  engine::Completion<FetchResult> GetFetchResultAsync(RemoteSource source) override;
  ConfigValue GetValue(std::string_view key, RemoteSource source) override;
  void Register(RemoteSource source, IRemoteConfigService& service) override;
  RemoteConfigSetting* Setting() const override { return setting_; }

 protected:
  void OnInit() override;

 private:
  IRemoteConfigService* Find(RemoteSource source);

  RemoteConfigSetting* setting_;
  std::mutex lock_;
  std::map<RemoteSource, IRemoteConfigService*> services_;
  std::vector<std::unique_ptr<IServiceBase>> owned_;
};

// The outside service as a source.
class FirebaseService final : public ServiceBase<IRemoteConfigModule>, public IRemoteConfigService {
 public:
  FirebaseService();
  ServiceSetting* GetServiceSetting() const override { return setting_; }
  ILogger& Logger() override { return logger_; }
  std::string_view Name() const override { return "FirebaseService"; }

  engine::Completion<FetchResult> OnGetFetchResultAsync(RemoteSource) override { return fetch_; }
  ConfigValue OnGetConfigValue(std::string_view key) override;

 protected:
  void OnInit(IRemoteConfigModule& module) override;

 private:
  engine::Task<> Start(IRemoteConfigModule& module);
  void FetchDataAsync(std::chrono::seconds cacheExpiry);
  void FetchComplete(int outcome);
  device::RemoteConfigService* Sdk() const;

  FirebaseSetting* setting_;
  ServiceLogger logger_;
  engine::Completion<FetchResult> fetch_;
};

// The built-in defaults, served directly; enabled by the module asset's Debug flag.
class DebugService final : public ServiceBase<IRemoteConfigModule>, public IRemoteConfigService {
 public:
  DebugService();
  ServiceSetting* GetServiceSetting() const override { return &setting_; }
  ILogger& Logger() override { return logger_; }
  std::string_view Name() const override { return "DebugService"; }

  engine::Completion<FetchResult> OnGetFetchResultAsync(RemoteSource) override { return fetch_; }
  ConfigValue OnGetConfigValue(std::string_view key) override;

 protected:
  void OnInit(IRemoteConfigModule& module) override;

 private:
  mutable ServiceSetting setting_;
  ServiceLogger logger_;
  engine::Completion<FetchResult> fetch_;
  std::map<std::string, ConfigValue, std::less<>> configDict_;
};

}  // namespace services::remoteconfig
