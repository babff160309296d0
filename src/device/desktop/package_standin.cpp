// The Java-side classes the analytics library calls, played on the desktop: the network monitor, the package's
// install and update times, its version code, a device identifier and the install referrer. The install time is
// stored at the first run in device_state.json, never read from a file date; a new version code is an update.
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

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
#include "engine/io/outside_json.h"

namespace device {

namespace {

using Json = nlohmann::ordered_json;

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

// The whole number stored under `key`, or `fallback` when it is missing, not a whole number or out of T's range
// (the file is the player's to damage: 1e20 or "3" must not become a time or a version).
template <class T>
T StoredInteger(const Json& json, std::string_view key, T fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  if (it->is_number_unsigned()) {
    const auto value = it->get<uint64_t>();
    return value <= uint64_t(std::numeric_limits<T>::max()) ? T(value) : fallback;
  }
  if (it->is_number_integer()) {
    const auto value = it->get<int64_t>();
    return std::in_range<T>(value) ? T(value) : fallback;
  }
  return fallback;
}

std::string StoredText(const Json& json, std::string_view key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

PackageState LoadPackageState(const DesktopPackage& package) {
  auto& app = engine::Application::Current();
  const auto path = app.Options().dataDir / kDeviceStateFile;
  Json json = Json::object();
  if (auto text = app.Environment().Read(path)) {
    json = engine::ParseOutsideJson<Json>(*text);
    if (!json.is_object()) {
      engine::LogWarning("device", "{} is unreadable; the package counts as newly installed", path.string());
      json = Json::object();
    }
  }
  PackageState state;
  state.versionCode = package.versionCode;
  state.firstInstallTime = StoredInteger(json, "first_install_time", int64_t(0));
  state.lastUpdateTime = StoredInteger(json, "last_update_time", int64_t(0));
  state.deviceId = StoredText(json, "device_id");
  const bool installed = state.firstInstallTime > 0;
  const bool updated = StoredInteger(json, "version_code", int32_t(0)) != package.versionCode;
  const bool ordered = state.lastUpdateTime >= state.firstInstallTime;
  if (installed && !updated && ordered && !state.deviceId.empty()) return state;
  const int64_t now = NowMilliseconds();
  if (!installed) state.firstInstallTime = now;
  if (!installed || updated)
    state.lastUpdateTime = now;
  else if (!ordered)
    state.lastUpdateTime = state.firstInstallTime;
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
