// The remote-configuration module and its two sources: the outside service (defaults handed in, one fetch a run,
// activation, values with their source) and the Debug source that serves the built-in defaults directly.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "services/framework/logging.h"
#include "services/framework/modules.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config/remote_config_setting.h"

namespace device {
class RemoteConfigService;
}

namespace services::remote_config {

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  virtual engine::Completion<FetchResult> OnGetFetchResultAsync(RemoteSource source) = 0;
  virtual std::shared_ptr<const IConfigValue> OnGetConfigValue(std::string_view key) = 0;
};

class IRemoteConfigModule : public virtual framework::IModule {
 public:
  ~IRemoteConfigModule() override = default;
  // The first service registered for a source stays.
  virtual void Register(RemoteSource source, IRemoteConfigService& service) = 0;
  virtual RemoteConfigSetting* Setting() const = 0;
};

// "K_REMOTE_CONFIG", with the asset's mask (0 without an asset); one a run.
framework::ILogger& RemoteConfigLogger();

class RemoteConfigModule final : public framework::ModuleBase, public IRemoteConfig, public IRemoteConfigModule {
 public:
  RemoteConfigModule();
  ~RemoteConfigModule() override;

  framework::ModuleSetting* ModuleSetting() override { return setting_; }
  framework::ILogger& Logger() override { return RemoteConfigLogger(); }

  engine::Completion<FetchResult> GetFetchResultAsync(RemoteSource source) override;
  std::shared_ptr<const IConfigValue> GetValue(std::string_view key, RemoteSource source) override;
  void Register(RemoteSource source, IRemoteConfigService& service) override;
  RemoteConfigSetting* Setting() const override { return setting_; }

 protected:
  void OnInit() override;

 private:
  IRemoteConfigService* Find(RemoteSource source);

  RemoteConfigSetting* setting_;
  std::mutex lock_;
  std::map<RemoteSource, IRemoteConfigService*> services_;
  std::vector<std::unique_ptr<framework::ServiceBase<IRemoteConfigModule>>> owned_;
};

// The outside service as a source.
class FirebaseService final : public framework::ServiceBase<IRemoteConfigModule>, public IRemoteConfigService {
 public:
  FirebaseService();
  framework::ServiceSetting* ServiceSetting() override { return setting_; }
  framework::ILogger& Logger() override { return logger_; }

  engine::Completion<FetchResult> OnGetFetchResultAsync(RemoteSource) override { return fetch_; }
  std::shared_ptr<const IConfigValue> OnGetConfigValue(std::string_view key) override;

 protected:
  void OnInit(IRemoteConfigModule& module) override;

 private:
  engine::Task<> Start(IRemoteConfigModule& module);
  void FetchDataAsync(std::chrono::seconds cacheExpiry);
  void FetchComplete(int outcome);
  device::RemoteConfigService* Sdk() const;

  FirebaseSetting* setting_;
  framework::ServiceLogger logger_;
  engine::Completion<FetchResult> fetch_;
};

// The built-in defaults, served directly; enabled by the module asset's Debug flag.
class DebugService final : public framework::ServiceBase<IRemoteConfigModule>, public IRemoteConfigService {
 public:
  DebugService();
  framework::ServiceSetting* ServiceSetting() override { return &setting_; }
  framework::ILogger& Logger() override { return logger_; }

  engine::Completion<FetchResult> OnGetFetchResultAsync(RemoteSource) override { return fetch_; }
  std::shared_ptr<const IConfigValue> OnGetConfigValue(std::string_view key) override;

 protected:
  void OnInit(IRemoteConfigModule& module) override;

 private:
  framework::ServiceSetting setting_;
  framework::ServiceLogger logger_;
  engine::Completion<FetchResult> fetch_;
  std::map<std::string, std::shared_ptr<const ConfigValue>, std::less<>> configDict_;
};

}  // namespace services::remote_config
