// The phone's report of internet reachability, as the engine gives it: by carrier data, by local network, or not
// at all. The desktop's stand-in answers what device.json's "reachable" says.
#pragma once

#include <cstdint>

namespace device {

enum class Reachability : int32_t { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class NetworkState {
 public:
  virtual ~NetworkState() = default;
  virtual Reachability Current() const = 0;
};

// The report of the run's NetworkState; by local network when the run was given none.
Reachability InternetReachability();
inline bool IsReachable() { return InternetReachability() != Reachability::NotReachable; }

}  // namespace device
