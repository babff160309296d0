// Small bridges from the analytics library to the Java side: the network monitor whose latest description goes
// with every event as "lib_net_status", the application's version code, and a device identifier.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "device/java_bridge.h"

namespace services::analytics {

// Implements "com.corbel.bi.INetworkObserver"; the monitor may call it on a Java thread.
class NetworkObserver final : public device::JavaProxy {
 public:
  NetworkObserver() : JavaProxy("com.corbel.bi.INetworkObserver") {}
  static std::shared_ptr<NetworkObserver> Default();

  void OnNetworkChanged(std::string networkDescription);
  std::optional<std::string> CurrentNetworkType() const;
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;

 private:
  mutable std::mutex lock_;
  std::optional<std::string> current_;
};

struct NetworkWatcher {
  static void StartWatch();
  // None before the monitor's first report.
  static std::optional<std::string> GetNetwork() { return NetworkObserver::Default()->CurrentNetworkType(); }
};

struct ApplicationExtension {
  static int32_t GetAppVersionCode();
  // None for an empty or blank answer.
  static std::optional<std::string> GetClientId();
};

}  // namespace services::analytics
