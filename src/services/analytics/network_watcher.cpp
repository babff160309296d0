// The network monitor's observer and the version and device-identifier calls.
#include "services/analytics/network_watcher.h"

#include <algorithm>
#include <cctype>

#include "engine/core/run_local.h"

namespace services::analytics {

// Keeps the latest network description reported from Java and fetches the version code and device
// identifier. StartWatch registers the shared default observer, whose Invoke passes each report to
// OnNetworkChanged; readers then get a copy through CurrentNetworkType. The mutex guards that text
// between the reporting and the reading thread.
std::shared_ptr<NetworkObserver> NetworkObserver::Default() {
  struct Made {
    std::shared_ptr<NetworkObserver> observer = std::make_shared<NetworkObserver>();
  };
  static engine::RunLocal<Made> made;
  return made->observer;
}

void NetworkObserver::OnNetworkChanged(std::string networkDescription) {
  std::lock_guard lock(lock_);
  current_ = std::move(networkDescription);
}

std::optional<std::string> NetworkObserver::CurrentNetworkType() const {
  std::lock_guard lock(lock_);
  return current_;
}

device::JavaValue NetworkObserver::Invoke(std::string_view method, const device::JavaArgs& args) {
  // Other method names are ignored and get the same empty answer.
  if (method == "onNetworkChanged") OnNetworkChanged(device::Arg<std::string>(args, 0));
  return {};
}

void NetworkWatcher::StartWatch() {
  device::JavaBridge::Instance().CallStatic("com.corbel.bi.NetworkMonitor", "Register",
                                            std::shared_ptr<device::JavaProxy>(NetworkObserver::Default()));
}

int32_t ApplicationExtension::GetAppVersionCode() {
  // The single result is wrapped in an argument list so that Arg can convert the element at index
  // 0.
  return device::Arg<int32_t>(
      {device::JavaBridge::Instance().CallStatic("com.corbel.analysis.appusage.AppVersion", "getAppVersionCode")}, 0);
}

std::optional<std::string> ApplicationExtension::GetClientId() {
  auto id = device::As<std::string>(
      device::JavaBridge::Instance().CallStatic("com.corbel.analysis.appusage.DeviceId", "getDeviceId"));
  // all_of is true for an empty range, so this one test covers both the empty and the blank
  // identifier.
  if (std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); })) return std::nullopt;
  return id;
}

}  // namespace services::analytics
