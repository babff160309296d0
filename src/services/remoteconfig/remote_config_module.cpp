// The remote-configuration module: its sources, their start, the outside service's one fetch and activation.
#include "services/remoteconfig/remote_config_module.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "device/remote_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "services/framework/container.h"
#include "services/framework/utilities.h"

namespace services::remoteconfig {

namespace {

std::string NotEnabledMessage(RemoteSource source) {
  return fmt::format("[{}]{} 没有启用", "RemoteSource", SourceName(source));
}

// "06:00:00"; a span of days reads "1.06:00:00".
std::string SpanText(std::chrono::seconds span) {
  const int64_t total = span.count();
  const int64_t days = total / 86400, rest = total % 86400;
  // For 5025 seconds the parts are 5025 / 3600 = 1, 5025 / 60 % 60 = 83 % 60 = 23 and 5025 % 60 =
  // 45, giving "01:23:45".
  std::string clock = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
  return days ? fmt::format("{}.{}", days, clock) : clock;
}

std::string_view SdkSourceName(device::RemoteValueSource source) {
  switch (source) {
    case device::RemoteValueSource::Static: return "StaticValue";
    case device::RemoteValueSource::Default: return "DefaultValue";
    case device::RemoteValueSource::Remote: return "RemoteValue";
  }
  return "?";
}

// Static becomes None. Together with an empty text, that is what RemoteConfigUtil takes as a key
// without a value, so this mapping decides between its quiet fallback and a logged error.
ValueSource FromSdk(device::RemoteValueSource source) {
  switch (source) {
    case device::RemoteValueSource::Static: return ValueSource::None;
    case device::RemoteValueSource::Default: return ValueSource::Local;
    case device::RemoteValueSource::Remote: return ValueSource::Remote;
  }
  return ValueSource::None;
}

// Can give null, so callers test the result before using it.
RemoteConfigSetting* Asset() { return SerializeSetting::LoadSetting<RemoteConfigSetting>(); }

}  // namespace

ILogger& RemoteConfigLogger() {
  struct Made {
    // The mask is worked out when the logger is built, which happens on first use; without a
    // setting it is 0.
    TaggedLogger logger{"K_REMOTE_CONFIG", [] {
                          const auto* setting = K::ResolveSetting<RemoteConfigSetting>();
                          return setting ? setting->LogLevel : 0;
                        }()};
  };
  static engine::RunLocal<Made> made;
  return made->logger;
}

// --- module ------------------------------------------------------------------------------------------------------

RemoteConfigModule::RemoteConfigModule() : setting_(Asset()) {}
RemoteConfigModule::~RemoteConfigModule() = default;

void RemoteConfigModule::OnInit() {
  // The Debug source, then the outside one; a disabled one stays out.
  owned_.push_back(std::make_unique<DebugService>());
  owned_.push_back(std::make_unique<FirebaseService>());
  // The list holds IServiceBase pointers while Init belongs to ServiceBase<IRemoteConfigModule>.
  // The cast is not checked at run time, so whatever is added to owned_ must derive from that
  // base.
  for (auto& service : owned_) static_cast<ServiceBase<IRemoteConfigModule>&>(*service).Init(*this);
  // The module counts as initialised without waiting for the outside service, whose start is a
  // coroutine. Callers learn of its end through the completion of GetFetchResultAsync.
  SetStatus(ModuleStatus::Initialized);
}

void RemoteConfigModule::Register(RemoteSource source, IRemoteConfigService& service) {
  Logger().Log(fmt::format("Register {}", SourceName(source)), LogLevel::Info);
  std::lock_guard lock(lock_);
  // emplace does nothing if the source already has an entry, which is what keeps the first
  // registration.
  services_.emplace(source, &service);
}

// The lock covers the lookup only. The pointer returned is not owning; the services created in
// OnInit belong to owned_.
IRemoteConfigService* RemoteConfigModule::Find(RemoteSource source) {
  std::lock_guard lock(lock_);
  auto it = services_.find(source);
  return it == services_.end() ? nullptr : it->second;
}

// Starts no fetch itself: it hands back the completion of the service, which started its work
// during initialisation. Before initialisation the answer is a completion already set to Failure.
// An unregistered source throws straight from the call, not through the completion.
engine::Completion<FetchResult> RemoteConfigModule::GetFetchResultAsync(RemoteSource source) {
  if (!InitSucceed()) {
    engine::LogError("framework", "IRemoteConfigModule 尚未初始化成功");
    engine::Completion<FetchResult> failed;
    failed.Set(FetchResult::Failure);
    return failed;
  }
  IRemoteConfigService* service = Find(source);
  if (!service) throw SourceNotEnabled(NotEnabledMessage(source));
  return service->OnGetFetchResultAsync(source);
}

// Does not check whether the fetch has ended, so a caller that needs fetched values must await
// GetFetchResultAsync first.
ConfigValue RemoteConfigModule::GetValue(std::string_view key, RemoteSource source) {
  if (!InitSucceed()) {
    engine::LogError("framework", "IRemoteConfigModule 尚未初始化成功");
    return {};
  }
  IRemoteConfigService* service = Find(source);
  if (!service) throw SourceNotEnabled(NotEnabledMessage(source));
  return service->OnGetConfigValue(key);
}

// --- the outside service -----------------------------------------------------------------------------------------

FirebaseService::FirebaseService()
    : setting_(Asset() ? Asset()->Firebase.get() : nullptr),
      logger_("FIREBASE", setting_ ? setting_->LogLevel : 0, ServiceLogger::Rule::EveryBit,
              []() -> ILogger& { return RemoteConfigLogger(); }) {}

// Looked up afresh on each call and possibly null, which Start and OnGetConfigValue allow for.
device::RemoteConfigService* FirebaseService::Sdk() const {
  return engine::Application::Current().Service<device::RemoteConfigService>();
}

void FirebaseService::OnInit(IRemoteConfigModule& module) { engine::Start(lifetime_, Start(module)); }

engine::Task<> FirebaseService::Start(IRemoteConfigModule& module) {
  // Registered before the first co_await, so a caller that asks while the service is still
  // starting gets the pending completion instead of SourceNotEnabled.
  module.Register(RemoteSource::Firebase, *this);
  const InitResult ready = co_await FirebaseUtil::Init();
  device::RemoteConfigService* sdk = Sdk();
  if (ready != InitResult::Success || !sdk) {
    SetStatus(ServiceStatus::InitializeFailed);
    // The completion must be set on this exit too, or whoever awaits the fetch would wait forever.
    fetch_.Set(FetchResult::Failure);
    co_return;
  }
  SetStatus(ServiceStatus::Initialized);
  std::map<std::string, std::string> defaults;
  // Without an asset the defaults stay empty and the start goes on. If a key is listed twice, the
  // later entry wins.
  if (const RemoteConfigSetting* asset = module.Setting())
    for (const auto& entry : asset->ConfigList) defaults[entry.Key] = entry.Text();
  engine::Owner owner(lifetime_);
  // The fetch starts from the callback, so the defaults have been handed over before it begins.
  // The owner is checked first because the callback may arrive after this service is gone.
  sdk->SetDefaults(std::move(defaults), [this, owner] {
    if (owner.Alive()) FetchDataAsync(setting_->CacheExpirationTimeSpan());
  });
}

void FirebaseService::FetchDataAsync(std::chrono::seconds cacheExpiry) {
  const RemoteConfigSetting* asset = Asset();
  // Both conditions must hold for the span to drop to zero; otherwise the configured expiry is
  // passed on unchanged.
  if (K::IsInnerDebug() && asset && asset->Debug) cacheExpiry = std::chrono::seconds(0);
  logger_.Log("Fetching CacheExpiration " + SpanText(cacheExpiry), LogLevel::Debug);
  logger_.Log("Fetching data...", LogLevel::Info);
  engine::Owner owner(lifetime_);
  Sdk()->Fetch(cacheExpiry, [this, owner](device::FetchOutcome outcome) {
    if (owner.Alive()) FetchComplete(int(outcome));
  });
}

// Takes a plain int because the header only forward-declares the device service and does not know
// FetchOutcome. The outcome chooses a log line and nothing more; the result comes from the status
// of the last fetch, read below.
void FirebaseService::FetchComplete(int outcome) {
  switch (device::FetchOutcome(outcome)) {
    case device::FetchOutcome::Cancelled: logger_.Log("Fetch canceled.", LogLevel::Info); break;
    case device::FetchOutcome::Faulted: logger_.Log("Fetch encountered an error.", LogLevel::Info); break;
    case device::FetchOutcome::Completed: logger_.Log("Fetch completed successfully!", LogLevel::Info); break;
  }
  device::RemoteConfigService* sdk = Sdk();
  const device::FetchInfo info = sdk->LastFetch();
  switch (info.status) {
    case device::LastFetchStatus::Success: {
      engine::Owner owner(lifetime_);
      // Activation ends in a callback, and only there is the completion set to Success. An
      // awaiting caller therefore resumes after activation and reads the new values, not the old
      // ones.
      sdk->Activate([this, owner, info] {
        if (!owner.Alive()) return;
        logger_.Log(fmt::format("Remote data loaded and ready (last fetch time {:%m/%d/%Y %H:%M:%S}).",
                                std::chrono::floor<std::chrono::seconds>(info.fetchTime)),
                    LogLevel::Info);
        for (const auto& [key, value] : Sdk()->AllValues())
          logger_.Log(fmt::format("[{}]{}:{}", SdkSourceName(value.source), key, value.text), LogLevel::Debug);
        fetch_.Set(FetchResult::Success);
      });
      // Leaves before the common Failure at the end, which would otherwise finish the completion
      // while activation is still under way.
      return;
    }
    case device::LastFetchStatus::Failure:
      if (info.reason == device::FetchFailureReason::Throttled)
        logger_.Log(fmt::format("Fetch throttled until {:%m/%d/%Y %H:%M:%S}",
                                std::chrono::floor<std::chrono::seconds>(info.throttledEnd)),
                    LogLevel::Info);
      else if (info.reason == device::FetchFailureReason::Error)
        logger_.Log("Fetch failed for unknown reason", LogLevel::Info);
      break;
    case device::LastFetchStatus::Pending: logger_.Log("Latest Fetch call still pending.", LogLevel::Info); break;
  }
  // Shared by the failed and the still pending status: in both cases waiting callers are released
  // and go on with the values at hand.
  fetch_.Set(FetchResult::Failure);
}

// Without the device service the result is the empty value with source None, the same as for an
// unknown key.
ConfigValue FirebaseService::OnGetConfigValue(std::string_view key) {
  device::RemoteConfigService* sdk = Sdk();
  if (!sdk) return {};
  const device::RemoteValue value = sdk->GetValue(key);
  return {value.text, FromSdk(value.source)};
}

// --- the Debug source --------------------------------------------------------------------------------------------

DebugService::DebugService()
    : logger_("DEBUG", -1, ServiceLogger::Rule::EveryBit, []() -> ILogger& { return RemoteConfigLogger(); }) {
  const RemoteConfigSetting* asset = Asset();
  // A missing asset also leaves the source disabled.
  setting_.Enable = asset && asset->Debug;
}

// Needs no waiting: the list is copied into the dictionary, and the completion is set to Success
// last, when every entry can be read. Without an asset it fails before registering.
void DebugService::OnInit(IRemoteConfigModule& module) {
  const RemoteConfigSetting* asset = module.Setting();
  if (!asset) {
    SetStatus(ServiceStatus::InitializeFailed);
    fetch_.Set(FetchResult::Failure);
    return;
  }
  module.Register(RemoteSource::Debug, *this);
  for (const auto& entry : asset->ConfigList) {
    const std::string text = entry.Text();
    // Assignment by key means that the later of two equal keys wins, as it does in the defaults of
    // the outside service.
    configDict_[entry.Key] = ConfigValue(text, ValueSource::Local);
    logger_.Log(fmt::format("[{}]{}:{}", SourceName(ValueSource::Local), entry.Key, text), LogLevel::Debug);
  }
  SetStatus(ServiceStatus::Initialized);
  fetch_.Set(FetchResult::Success);
}

ConfigValue DebugService::OnGetConfigValue(std::string_view key) {
  // The map's transparent comparison (std::less<>) lets the string_view be looked up without
  // building a string.
  auto it = configDict_.find(key);
  return it == configDict_.end() ? ConfigValue() : it->second;
}

}  // namespace services::remoteconfig
