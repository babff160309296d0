// Initialisation of the facade: the core module (built-in and cached configuration, statistics, database), the
// consent module, and the plug-in module (the Android plug-in manager, then every network of the build).
#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "base/dispatch/main_thread_context.h"
#include "mediation/debugger.h"
#include "mediation/event_thread.h"
#include "mediation/fill_records.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/analytics.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/prefs.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

// Starts the mediation layer in two independent strands: the core strand loads settings and ad
// configuration, while the consent strand asks the user and then starts the plug-in manager and
// the ad networks. The strands meet in InitializeAdsPluginsModule, which waits for
// platformSettings_ before touching a network. initializeCalled_ lets this run once; a repeated
// call returns before its callback is registered. state_ and supported_ carry the outcome to the
// rest of the facade, and the registered callbacks are told last, with the platforms that are
// available.
void HalyardMediation::InitializeAsync(InitializedCallbackFn onCompleted) {
  CheckMainThread();
  if (initializeCalled_) return;
  initializeCalled_ = true;
  L::I("InitializeAsync -> 开始");
  if (onCompleted) initializedCallback_.Add([onCompleted](std::vector<Platform> platforms) { onCompleted(platforms); });
  engine::Start(engine::Owner(lifetime_), RunCore(this));
  InitializeUmpModule(true);
}

engine::Task<> HalyardMediation::RunCore(HalyardMediation* self) {
  try {
    // The settings are published only after the whole core module has finished, so whoever waits
    // on platformSettings_ also finds the session data and the refreshed configuration in place.
    auto settings = co_await self->InitializeCoreModule();
    self->platformSettings_ = std::move(settings);
  } catch (const std::exception& e) {
    // The plug-in module keeps waiting for settings that never come: the layer stays uninitialised.
    L::E(std::string("InitializeAsync 初始化Core模块 -> 失败: ") + e.what());
  }
}

engine::Task<PlatformSettings> HalyardMediation::InitializeCoreModule() {
  CheckMainThread();
  L::I("InitializeAsync 初始化Core模块 -> 开始");
  if (testMode_ && debugMode_) {
    ExceptionHandler::ExceptionEvent().Add(
        engine::Owner(lifetime_), [](ExceptionType type, std::string condition, std::string stackTrace) {
          if (type == ExceptionType::Observed) return;
          L::D(fmt::format("ExceptionHandler::type={}↓↓↓\n",
                           type == ExceptionType::Unobserved ? "Unobserved" : "Observed") +
               "**********condition**********\n" + condition +
               "\n**********condition**********\n\n**********stackTrace**********\n" + stackTrace +
               "\n**********stackTrace**********\n\n\n");
        });
    ExceptionHandler::Install();
  }
  // firstOpen_ was read in the constructor, so clearing the stored flag here does not change it
  // for this run, and the consent module still receives the original value.
  if (firstOpen_) {
    AdPrefs::SetNotFirstOpen();
    const int64_t t = MediationClock::GetTimestamps();
    AdPrefs::SetFirstOpenTime(t);
    MediationAnalysisModule::SendEvent(
        "lib_ad_fot", {{"first_install_time", AppInfo::GetAppFirstInstallTime()}, {"first_open_time", t}});
  }
  DatabaseHandler::GetInstance().Init();
  MediationAnalyticApi::Proxy();

  const auto configText = co_await LoadTextResource(std::string(ConfigFileName));
  // A missing resource and an empty one are reported apart; either exception ends the core module
  // and is logged by RunCore.
  if (!configText) throw std::runtime_error("Load config file failed for name halyard_mediation_config");
  if (configText->empty()) throw std::runtime_error("mediation config file's content is null!");
  // Text that does not parse gives default settings instead of an error here, and those then have
  // to pass the app_id test below.
  auto settings = PlatformSettings::Parse(*configText).value_or(PlatformSettings{});
  if (settings.appId.empty()) throw std::runtime_error("app_id in mediation config file is null or empty.");
  // The app id is checked twice: first the raw entry from the file, then the value extracted from
  // it, which may still be blank.
  const std::string appId = AppIdParser::GetAppId(settings.appId);
  if (Utils::IsNullOrEmptyOrWhiteSpace(appId))
    throw std::runtime_error("app_id in mediation config file for Android is null or whitespace");
  appId_ = appId;
  L::I("Mediation Appid : " + appId);

  std::optional<ResponseData> cached;
  try {
    cached = co_await MediationConfigManager::GetCachedConfig();
  } catch (...) {
    // A damaged cache must not stop the start that would repair it: the built-in list serves meanwhile.
    cached.reset();
  }
  std::vector<MediationController> controllers;
  AdsGlobalConfig global;
  // A cache that was read but holds no controllers counts as no cache, and the built-in list is
  // used.
  if (cached && !cached->controller.empty()) {
    controllers = cached->controller;
    global = cached->config_global;
  } else {
    L::I("未发现Mediation缓存配置,读取缺省配置");
    const auto text = co_await LoadTextResource(std::string(ControllerFileName));
    if (!text)
      throw std::runtime_error("Load default mediation config file failed for name mediation_default_controller");
    if (text->empty()) throw std::runtime_error("Default mediation config file's content is null!");
    L::I("开始解析缺省Mediation配置");
    auto response = ParseResponse(*text);
    if (!response || !response->data) throw std::runtime_error("Default mediation config file parse failed!");
    // The built-in list must belong to the app id of the settings file; a list bundled for another
    // app stops the start here.
    if (response->data->app_id != appId)
      throw std::runtime_error("Default mediation config file's appId is not matched settings file!");
    controllers = response->data->controller;
    global = response->data->config_global;
    // Only the built-in list has its ADX switch forced to NONE; a cached configuration keeps the
    // switch it was stored with.
    global.SetAdxSwitch(AdxSwitch::NONE);
  }
  // The order matters: the monitor configuration may replace the session data just set, so the
  // Applovin placement ids are taken afterwards from SessionControllers, and the refresh comes
  // last.
  api_->SetSessionData(controllers, global);
  co_await LoadMonitorConfig();
  PluginManagerHelper::SetApplovinPlacementIds(api_->SessionControllers());
  api_->RefreshMediationConfig();
  L::I("InitializeAsync 初始化Core模块 -> 结束");
  co_return settings;
}

// Leaves the session data alone unless monitor ads are on and the app is not the test runner. Once
// past those checks, a missing or unparsable monitor file throws, which fails the whole core
// module.
engine::Task<> HalyardMediation::LoadMonitorConfig() {
  if (!IsMonitorAdOn()) co_return;
  if (base::dispatch::AppRuntime::ApplicationIdentifier() == TestRunnerIdentifier) {
    L::D("单元测试包，MonitorConfig 无需加载");
    co_return;
  }
  const auto text = co_await MediationDebugger::GetPhoneMonitorConfigAsync();
  if (!text || text->empty())
    throw std::runtime_error(
        "Mediation Monitor config file is not exist or it's content is null or empty, Please check it!");
  auto response = ParseResponse(*text);
  if (!response || !response->data) throw std::runtime_error("Mediation Monitor config file parse failed!");
  api_->SetSessionData(response->data->controller, response->data->config_global);
  L::D("MonitorConfig 加载完成");
}

// Does nothing until InitializeAsync has been called. The argument only changes the log prefix,
// which the callback holds by copy because it may run after this method has returned.
void HalyardMediation::InitializeUmpModule(bool fromInitialize) {
  if (!initializeCalled_) return;
  const std::string prefix = fromInitialize ? "InitializeAsync " : "";
  L::I(prefix + "初始化UMP模块 -> 开始");
  UmpController::GatherConsent(firstOpen_, [this, prefix](std::optional<FormError> error) {
    L::I(fmt::format("{}初始化UMP模块 -> 结束(结果 => canRequestAd={}, consentStatus={}, errorCode={}, errorMsg={})",
                     prefix, UmpController::CanRequestAds() ? "True" : "False", UmpController::ConsentStatus(),
                     error ? std::to_string(error->code) : "", error ? error->message : ""));
    // The decision rests on CanRequestAds and not on the error: a form that failed still lets the
    // networks start if ads may be requested.
    if (UmpController::CanRequestAds()) engine::Start(engine::Owner(lifetime_), RunAdsPlugins(this));
  });
}

engine::Task<> HalyardMediation::RunAdsPlugins(HalyardMediation* self) {
  try {
    co_await self->InitializeAdsPluginsModule();
  } catch (const std::exception& e) {
    L::E(std::string("InitializeAsync 初始化AdsPlugins模块 -> 失败: ") + e.what());
  }
}

namespace {
// The networks that started, filled from any thread, and the count of those that answered.
struct Started {
  std::mutex lock;
  std::vector<std::pair<Platform, PlatformClientPtr>> list;
  std::atomic<int32_t> answered{0};
  std::atomic<int32_t> expected{0};
  std::atomic<bool> done{false};

  // Counts one answer and raises done at the expected number. With two expected, the first answer
  // compares 1 with 2 and changes nothing; the second compares 2 with 2 and ends the wait.
  void Answer() {
    if (++answered >= expected) done.store(true);
  }
};
}  // namespace

engine::Task<> HalyardMediation::InitializeAdsPluginsModule() {
  CheckMainThread();
  // Consent can be gathered more than once, so a start that is running or has succeeded is not
  // repeated. After InitializeFailed another attempt may pass.
  if (state_ == MediationState::Initializing || state_ == MediationState::Initialized) co_return;
  state_ = MediationState::Initializing;
  L::I("InitializeAsync 初始化AdsPlugins模块[PluginManager] -> 开始");

  L::I("调用平台插件初始化");
  engine::Completion<> pluginReady;
  {
    auto callback = std::make_shared<InitializedCallback>();
    // The plug-in's answer is passed through the main thread before it releases the coroutine. Its
    // result is ignored, so the start goes on whichever value is reported.
    callback->InitializeEvent().Add(
        [pluginReady](bool) { PostToMainThread([pluginReady]() mutable { pluginReady.Set(); }); });
    callback->InitializeEvent().Add([](bool) { L::I("平台插件初始化完成"); });
    PluginManagerHelper::Initialize(testMode_, debugMode_, callback);
  }
  co_await pluginReady;
  commandBridge_->Init();
  L::I("InitializeAsync 初始化AdsPlugins模块[PluginManager] -> 结束");

  // Consent may be settled before the core module is done, and the list of networks comes from the
  // settings.
  co_await engine::Until([this] { return platformSettings_.has_value(); });
  L::I("InitializeAsync 初始化AdsPlugins模块[AdsSdk] -> 开始");
  const auto entries = platformSettings_->SupportedRuntimePlatforms();
  if (entries.empty()) throw std::runtime_error("Can not found supported platforms in you mdp file.");

  auto started = std::make_shared<Started>();
  std::vector<PlatformInfo> required;
  for (const auto& entry : entries) {
    const Platform platform = entry.GetPlatform();
    // The try block sits inside the loop so that a network that throws, such as one without a
    // client in the table, does not keep the others from starting.
    try {
      if (PlatformExtension::IsRequiredInitSucceed(platform)) {
        required.push_back(entry);
        continue;
      }
      // A network that need not confirm its start is listed at once and given an empty callback;
      // nothing waits for it.
      auto client = PlatformExtension::GetPlatformClient(platform);
      {
        std::lock_guard guard(started->lock);
        started->list.emplace_back(platform, client);
      }
      client->Initialize(entry, {});
    } catch (const std::exception& e) {
      L::I(fmt::format("{}初始化失败:{}", Name(platform), e.what()));
    }
  }
  if (!required.empty()) {
    // Must be stored before the first Initialize call. A network may answer at once, and against
    // an expected count of 0 its single answer would already set done.
    started->expected.store(static_cast<int32_t>(required.size()));
    for (const auto& entry : required) {
      const Platform platform = entry.GetPlatform();
      // Shared by the callback and the catch block, so a network that answers twice, or answers
      // and then throws, is counted once.
      auto once = std::make_shared<std::atomic<bool>>(false);
      try {
        auto client = PlatformExtension::GetPlatformClient(platform);
        client->Initialize(entry, [started, platform, client, once](bool succeed) {
          if (once->exchange(true)) return;
          // The entry is added before Answer, so the list is complete by the time done is seen. A
          // refusal is counted as an answer but not listed.
          if (succeed) {
            std::lock_guard guard(started->lock);
            started->list.emplace_back(platform, client);
          }
          started->Answer();
        });
      } catch (const std::exception& e) {
        // A network whose initialiser throws counts as one that failed.
        L::I(fmt::format("{}初始化失败:{}", Name(platform), e.what()));
        if (!once->exchange(true)) started->Answer();
      }
    }
    co_await engine::Until([started] { return started->done.load(); });
  }

  std::vector<std::pair<Platform, PlatformClientPtr>> list;
  {
    std::lock_guard guard(started->lock);
    list = started->list;
  }
  L::I(fmt::format("所有平台初始化完成.初始化成功的平台数为：{}", list.size()));
  // One started network is enough for success; those that failed are simply absent from the list.
  if (!list.empty()) {
    state_ = MediationState::Initialized;
    L::I("InitializeAsync 初始化AdsPlugins模块[AdsSdk] -> 结束(状态为初始化成功)");
    for (const auto& [platform, client] : list) {
      // Keeps one entry for each platform: a platform already in supported_ gets its client
      // replaced, so repeated starts add no duplicates.
      auto it =
          std::find_if(supported_.begin(), supported_.end(), [p = platform](const auto& e) { return e.first == p; });
      if (it != supported_.end()) {
        it->second = client;
      } else {
        supported_.emplace_back(platform, client);
      }
    }
  } else {
    state_ = MediationState::InitializeFailed;
    L::I("InitializeAsync 初始化AdsPlugins模块[AdsSdk] -> 结束(状态为初始化失败，无成功平台)");
  }
  L::I("InitializeAsync -> 结束");
  std::vector<Platform> keys;
  for (const auto& [platform, client] : supported_) keys.push_back(platform);
  // Runs after state_ and supported_ are final, so a callback can load ads straight away. It is
  // also called after a failed start, with whatever supported_ holds, possibly nothing. Clearing
  // afterwards makes each registration good for one call.
  initializedCallback_.Invoke(keys);
  initializedCallback_.Clear();
}

}  // namespace mediation
