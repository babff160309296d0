// The phone's remote-configuration service: built-in defaults, one fetch with a cache expiry, activation of the
// fetched values, and values with their source. Activated values survive a restart. Answers arrive later on the
// main thread. The desktop stand-in lives in device/desktop.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class RemoteValueSource { Static, Default, Remote };  // Static: neither a default nor a fetched value

struct RemoteValue {
  std::string text;
  RemoteValueSource source = RemoteValueSource::Static;
};

enum class FetchOutcome { Completed, Faulted, Cancelled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::Pending;
  FetchFailureReason reason = FetchFailureReason::None;
  std::chrono::system_clock::time_point fetchTime;
  std::chrono::system_clock::time_point throttledEnd;
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
  virtual void Fetch(std::chrono::seconds cacheExpiry, std::function<void(FetchOutcome)> done) = 0;
  virtual FetchInfo LastFetch() const = 0;
  virtual void Activate(std::function<void()> done) = 0;
  virtual RemoteValue GetValue(std::string_view key) const = 0;
  // Every key that has a default or an activated value, in key order.
  virtual std::vector<std::pair<std::string, RemoteValue>> AllValues() const = 0;
};

}  // namespace device
