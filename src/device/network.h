// The phone's network reachability as the engine reports it: none, the carrier's data network or a local network.
// The desktop stand-in answers from device.json's "reachable".
#pragma once

#include <cstdint>

namespace device {

enum class Reachability : int32_t { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class Network {
 public:
  virtual ~Network() = default;
  virtual Reachability InternetReachability() const = 0;
};

// The report of the run's Network; by local network when the run was given none.
Reachability InternetReachability();
inline bool IsReachable() { return InternetReachability() != Reachability::NotReachable; }

}  // namespace device
