// The Java-side classes the analytics library calls, played on the desktop: the network monitor, the package's
// install and update times, its version code, a device identifier and the install referrer. The install time is
// stored at the first run in device_state.json, never read from a file date; a new version code is an update.
#include <nlohmann/json.hpp>

#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/consent_standin.h"
#include "device/desktop/device_settings.h"
#include "device/desktop/outside_services.h"
#include "device/desktop/standin_journal.h"
#include "device/desktop/store_standin.h"
#include "device/java_bridge.h"
#include "device/network.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace device {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kStateFile = "device_state.json";

int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

// The simulated package state; made on the main thread and only read afterwards, also from worker threads.
struct PackageState {
  int64_t firstInstallTime = 0;
  int64_t lastUpdateTime = 0;
  std::string deviceId;
  int32_t versionCode = 0;
};

PackageState LoadPackageState(const DesktopPackage& package) {
  auto& app = engine::Application::Current();
  const auto path = app.Options().dataDir / kStateFile;
  Json json = Json::object();
  if (auto text = app.Environment().Read(path)) {
    json = Json::parse(*text, nullptr, false);
    if (!json.is_object()) {
      engine::LogWarning("device", "{} is unreadable; the package counts as newly installed", path.string());
      json = Json::object();
    }
  }
  PackageState state;
  state.versionCode = package.versionCode;
  state.firstInstallTime = json.value("first_install_time", int64_t(0));
  state.lastUpdateTime = json.value("last_update_time", int64_t(0));
  state.deviceId = json.value("device_id", std::string());
  const bool installed = state.firstInstallTime > 0;
  const bool updated = json.value("version_code", int32_t(0)) != package.versionCode;
  if (installed && !updated && !state.deviceId.empty()) return state;
  const int64_t now = NowMilliseconds();
  if (!installed) state.firstInstallTime = now;
  if (!installed || updated) state.lastUpdateTime = now;
  if (state.deviceId.empty()) state.deviceId = fmt::format("simulated-{:016x}", app.Rng().NextU64());
  json["first_install_time"] = state.firstInstallTime;
  json["last_update_time"] = state.lastUpdateTime;
  json["version_code"] = state.versionCode;
  json["device_id"] = state.deviceId;
  if (auto written = app.Environment().WriteAtomic(path, json.dump(2)); !written)
    engine::LogWarning("device", "package state not kept: {}", written.error);
  return state;
}

}  // namespace

void RegisterPackageClasses(const DesktopPackage& package) {
  auto state = std::make_shared<const PackageState>(LoadPackageState(package));
  auto& bridge = JavaBridge::Instance();

  bridge.Register("com.corbel.bi.NetworkMonitor").Static("Register", [](const JavaArgs& args) {
    auto observer = Arg<std::shared_ptr<JavaProxy>>(args, 0);
    AnswerLater([observer] {
      const bool reachable = DeviceSettings::Current().reachable;
      observer->Invoke("onNetworkChanged", {std::string(reachable ? "WIFI" : "NONE")});
    });
    return JavaValue{};
  });
  bridge.Register("com.corbel.analysis.appusage.AppVersion").Static("getAppVersionCode", [state](const JavaArgs&) {
    return JavaValue(state->versionCode);
  });
  bridge.Register("com.corbel.analysis.appusage.DeviceId").Static("getDeviceId", [state](const JavaArgs&) {
    return JavaValue(state->deviceId);
  });
  bridge.Register("com.util.kit.AppPackageHelper")
      .Static("getFirstInstallTime", [state](const JavaArgs&) { return JavaValue(state->firstInstallTime); })
      .Static("getLastUpdateTime", [state](const JavaArgs&) { return JavaValue(state->lastUpdateTime); });
  bridge.Register("com.game.util.firebase.referrer.Manager")
      .Constructor(
          [](const JavaArgs&) { return std::make_shared<JavaObject>("com.game.util.firebase.referrer.Manager"); })
      .Static("getReferrer", [](const JavaArgs& args) {
        auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 0);
        AnswerLater([callback] {
          if (DeviceSettings::Current().reachable)
            callback->Invoke("onSuccess", {std::string("utm_source=desktop&utm_medium=simulated")});
          else
            callback->Invoke("onError", {std::string("the install referrer service is unreachable (simulated)")});
        });
        return JavaValue{};
      });
}

// In analytics_standin.cpp, remote_config_standin.cpp and url_opener_standin.cpp.
void InstallAnalyticsStandIns(engine::Application& app);
void InstallRemoteConfigStandIn(engine::Application& app);
void InstallUrlOpener(engine::Application& app);

void InstallOutsideServices(engine::Application& app, const DesktopPackage& package) {
  InstallAnalyticsStandIns(app);
  InstallRemoteConfigStandIn(app);
  InstallUrlOpener(app);
  RegisterPackageClasses(package);
  RegisterStoreClasses(app);
  RegisterConsentClasses(app);
  RegisterAdPluginClasses(app);
}

}  // namespace device
